// Block C of the EFD Contribuições file: invoices, consolidations, consumer
// sales, fiscal printers and utility bills.
#include <stdexcept>

#include "sped/contribuicoes/tests/writer_fixture.h"
#include "platform/base/convert.h"

namespace quinvo::sped::contribuicoes {
namespace {

using namespace testing;

// Gives a block C that is open with data and has one establishment, so that documents can be
// appended at once. CodVer takes the pointer itself: a variable passed as ver has to outlive the
// block.
TBloco_C NewBlockC(const Date& inicio, TFiscCodVer* ver = nullptr) {
  auto b = NewBlock<TBloco_C>(inicio, inicio);
  b.CodVer = ver;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  b.RegistroC010New()->CNPJ = "11222333000181";
  return b;
}

TEST(BlockC, DocumentLines) {
  TBloco_C b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.RegistroC010New()->CNPJ = "123";
  auto* c = b.RegistroC100New();
  c->IND_OPER = TFiscIndTipoOper::tpSaidaPrestacao;
  c->COD_MOD = "55";
  c->COD_SIT = TFiscCodSit::sdfCancelado;
  c->SER = "1";
  c->NUM_DOC = "123";
  c->CHV_NFE = "K";
  c->DT_DOC = Date{2024, 1, 5};
  c->VL_DOC = 100;
  c->IND_PGTO = TFiscIndPgto::tpPrazo;
  auto* regular = b.RegistroC100New();
  regular->COD_MOD = "55";
  // The items go under the second document, because an append takes the last C100.
  auto* item = b.RegistroC170New();
  item->QTD = 1.0;
  item->CFOP = "102";
  item->VL_COFINS = std::monostate{};  // unassigned: the required amount counts as 0
  auto* item2 = b.RegistroC170New();
  item2->CFOP = "51020";
  b.WriteRegistroC001();
  b.WriteRegistroC990();
  ASSERT_EQ(b.Conteudo.size(), 7u);
  // RegistroC001New was never called, so 0, with data, is the state in which a new block starts.
  EXPECT_EQ(b.Conteudo[0], "|C001|0|");
  // The short CNPJ is padded to fourteen digits. The closing 1 is IND_ESCRI as a new register
  // holds it; IndEscriIndividualizado would give 2.
  EXPECT_EQ(b.Conteudo[1], "|C010|00000000000123|1|");
  // A cancelled document keeps its number and key, but the date, the value of 100 and the payment
  // term set above are all dropped. The regular document after it writes its unset amounts as 0,00
  // instead.
  EXPECT_EQ(b.Conteudo[2], "|C100|1|0||55|02|1|123|K|||||||||||||||||||||");
  EXPECT_EQ(b.Conteudo[3],
            "|C100|0|0||55|00||||||0,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
            "0,00|0,00|");
  EXPECT_EQ(b.Conteudo[4], "|C170||||1,00000||0,00|0,00|0||0102||0,00|0,00|0,00|0,00|0,00|0,00|0|00|||||01|||||0,00|01|"
                           "||||0,00||");
  // CFOP is forced to four digits from either side: 102 was padded to 0102 in the first item, and
  // 51020 is cut to 5102 here.
  EXPECT_EQ(Field(b.Conteudo[5], 11), "5102");
  EXPECT_EQ(Field(b.Conteudo[5], 5), "");  // QTD unassigned
  EXPECT_EQ(b.Conteudo[6], "|C990|7|");
  EXPECT_EQ(b.RegistroCount("C100"), 2);
  EXPECT_EQ(b.RegistroCount("C170"), 2);
}

// The complements of a document and the NFC-e analytic record; a void
// number loses its key as well, and "no payment" changed code in July 2012.
TEST(BlockC, DocumentComplementsAndPaymentCodes) {
  TBloco_C b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.RegistroC010New()->CNPJ = "11222333000181";
  auto* doc = b.RegistroC100New();
  doc->COD_MOD = "55";
  doc->COD_SIT = TFiscCodSit::sdfInutilizado;
  doc->NUM_DOC = "7";
  doc->CHV_NFE = "K";
  doc->COD_PART = "P1";
  auto* inf = b.RegistroC110New();
  inf->COD_INF = "01";
  inf->TXT_COMPL = "Texto";
  auto* proc = b.RegistroC111New();
  proc->NUM_PROC = "123";
  proc->IND_PROC = TFiscOrigemProcesso::opSecexRFB;
  b.RegistroC111New()->NUM_PROC = "456";  // opJusticaFederal
  auto* imp = b.RegistroC120New();
  imp->COD_DOC_IMP = TFiscDoctoImporta::diSimplificadaImport;
  imp->NUM_DOC__IMP = "DI1";
  imp->PIS_IMP = 1.5;
  auto* nfce = b.RegistroC175New();
  nfce->CFOP = "5102";
  nfce->VL_OPR = 100.0;
  nfce->CST_PIS = TFiscCstPis::stpisValorAliquotaNormal;
  b.WriteRegistroC001();
  const auto& c = b.Conteudo;
  ASSERT_EQ(c.size(), 8u);
  // Under situation 05 the participant P1 and the key K disappear and only the number 7 stays; a
  // cancelled document, situation 02, keeps its key.
  EXPECT_EQ(c[2], "|C100|0|0||55|05||7||||||||||||||||||||||");
  EXPECT_EQ(c[3], "|C110|01|Texto|");
  EXPECT_EQ(c[4], "|C111|123|3|");
  EXPECT_EQ(c[5], "|C111|456|1|");
  // The unassigned second amount is written as 0,00 and the unset last field still takes its full
  // width of twenty zeros, so neither is left empty.
  EXPECT_EQ(c[6], "|C120|1|DI1|1,50|0,00|00000000000000000000|");
  // The second 01 is the default CST of COFINS, which the test never sets. The unassigned amounts
  // and rates stay empty instead of becoming zeros.
  EXPECT_EQ(c[7], "|C175|5102|100,00||01||||||01||||||||");
  const std::pair<const char*, int> counts[] = {{"C100", 1}, {"C110", 1}, {"C111", 2}, {"C120", 1}, {"C175", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;

  const struct {
    Date inicio;
    TFiscIndPgto pgto;
    const char* code;
  } pagamentos[] = {{Date{2012, 6, 30}, TFiscIndPgto::tpSemPagamento, "9"},
                    {Date{2012, 7, 1}, TFiscIndPgto::tpSemPagamento, "2"},
                    {Date{2024, 1, 1}, TFiscIndPgto::tpVista, "0"},
                    {Date{2024, 1, 1}, TFiscIndPgto::tpNenhum, ""}};
  for (const auto& k : pagamentos) {
    TBloco_C p;
    p.Delimitador = "|";
    p.CurMascara = "#0.00";
    p.DT_INI = k.inicio;
    p.RegistroC010New();
    // No DT_DOC is set, so the code can only follow the block's DT_INI: 30 June 2012 gives 9 and
    // the next day gives 2.
    p.RegistroC100New()->IND_PGTO = k.pgto;
    p.WriteRegistroC001();
    ASSERT_EQ(p.Conteudo.size(), 3u);
    EXPECT_EQ(Field(p.Conteudo[2], 13), k.code) << k.inicio.year << "-" << k.inicio.month;
  }
}

// The item's optional numbers carry their own decimals (a quantity of five,
// rates of four, a base quantity of three); the NFC-e record's rates and
// quantities go through the file's amount mask.
TEST(BlockC, ItemAndNfceNumbersByTheirOwnFormat) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  b.RegistroC100New()->COD_MOD = "55";
  auto* item = b.RegistroC170New();
  item->QTD = 1.23456;
  item->VL_BC_PIS = 100.0;
  item->ALIQ_PIS_PERC = 1.65;
  item->QUANT_BC_PIS = 12.3456;
  item->ALIQ_PIS_R = 0.1234;
  item->ALIQ_COFINS_PERC = 7.6;
  auto* nfce = b.RegistroC175New();
  nfce->ALIQ_PIS = 1.65;
  // Nearly the same quantity takes both paths: 12.3456 in the C170 is rounded to three decimals as
  // 12,346, while 12.346 here passes through #0.00 and becomes 12,35.
  nfce->QUANT_BC_PIS = 12.346;
  nfce->ALIQ_PIS_QUANT = 0.5;
  nfce->ALIQ_COFINS = 7.6;
  b.WriteRegistroC001();
  // The table below holds references to these two strings, so both need names and must live as
  // long as the table is read.
  const std::string c170 = LinesOf(b, "C170").at(0);
  const std::string c175 = LinesOf(b, "C175").at(0);
  const struct {
    const std::string& line;
    int field;
    const char* want;
  } cases[] = {
      {c170, 5, "1,23456"},  {c170, 26, "100,00"}, {c170, 27, "1,6500"}, {c170, 28, "12,346"},
      {c170, 29, "0,1234"},  {c170, 33, "7,6000"}, {c170, 32, ""},       {c170, 34, ""},
      {c175, 7, "1,65"},     {c175, 8, "12,35"},   {c175, 9, "0,50"},    {c175, 13, "7,60"},
      {c175, 14, ""},        {c175, 15, ""},
  };
  for (const auto& k : cases) EXPECT_EQ(Field(k.line, k.field), k.want) << k.line << " field " << k.field;
}

// An append with no parent fails with the list's index error; nothing is
// appended.
TEST(BlockC, ParentsAreRequired) {
  TBloco_C b;
  EXPECT_THROW(b.RegistroC100New(), std::out_of_range);
  // The refused C100 must not create an establishment on its way.
  EXPECT_TRUE(b.RegistroC001().RegistroC010.Empty());
  b.RegistroC010New();
  // An establishment alone is not enough: C170 needs a C100, C396 a C395 and C870 a C860 as the
  // last of its kind under it.
  EXPECT_THROW(b.RegistroC170New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC396New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC870New(), std::out_of_range);
  EXPECT_TRUE(b.RegistroC001().RegistroC010.Last()->RegistroC100.Empty());
}

// The opening follows IND_MOV whatever the tree holds; an establishment's
// CNPJ is checked but always written.
TEST(BlockC, OpeningAndEstablishmentLines) {
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    // RegistroC001New returns the opening that NewBlockC already marked as having data, so this
    // overrides it. Nothing below the opening is then written or counted, and C990 counts just the
    // two lines.
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imSemDados;
    b.RegistroC100New();
    b.WriteRegistroC001();
    b.WriteRegistroC990();
    EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C001|1|", "|C990|2|"}));
    EXPECT_EQ(b.RegistroCount("C010"), 0);
    EXPECT_EQ(b.RegistroCount("C100"), 0);
  }
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    std::vector<std::string> errors;
    b.OnError = [&](const std::string& m) { errors.push_back(m); };
    auto* e = b.RegistroC001().RegistroC010.Last();
    // The last check digit is wrong (181 would be valid). The fault goes to OnError and the number
    // is written unchanged.
    e->CNPJ = "11222333000182";
    e->IND_ESCRI = TFiscIndEscrituracao::IndEscriIndividualizado;
    b.WriteRegistroC001();
    b.WriteRegistroC990();
    EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C001|0|", "|C010|11222333000182|2|", "|C990|3|"}));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "(C-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!"}));
  }
  {
    TBloco_C b;
    b.Delimitador = "|";
    EXPECT_THROW(b.WriteRegistroC001(), std::out_of_range);  // with data but no establishment
    // The opening line was added before the missing establishment stopped the walk, and a failure
    // does not take back lines already in Conteudo.
    EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C001|0|"}));
  }
}

// Documents hang under the last establishment only: an earlier one's
// documents are no parent for a new one's complements.
TEST(BlockC, ComplementsNeedADocumentOfTheLastEstablishment) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  b.RegistroC100New();
  b.RegistroC110New()->COD_INF = "1";
  b.RegistroC010New();
  // C110 and C181 are refused because the new, still empty establishment is now the last one; the
  // C100 of the first is out of reach.
  EXPECT_THROW(b.RegistroC110New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC181New(), std::out_of_range);
  EXPECT_THROW(b.RegistroC481New(), std::out_of_range);
  b.RegistroC400New();
  EXPECT_THROW(b.RegistroC481New(), std::out_of_range);  // a C400 without a C405
  const auto& first = *b.RegistroC001().RegistroC010.Items(0);
  // The refused appends left no trace: the first establishment still has its single C110 and the
  // last one has no document.
  EXPECT_EQ(first.RegistroC100.Last()->RegistroC110.Count(), 1u);
  EXPECT_TRUE(b.RegistroC001().RegistroC010.Last()->RegistroC100.Empty());
}

// Writes one block several times. A completed pass frees the consolidations it wrote, while the
// register counts keep adding up, so each later pass puts out only what the tree has gained.
TEST(BlockC, ConsolidationsAndTheirDetails) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  auto* c180 = b.RegistroC180New();
  c180->COD_MOD = "65";
  c180->DT_DOC_INI = Date{2024, 1, 1};
  c180->COD_ITEM = "P1";
  c180->VL_TOT_ITEM = 10;
  auto* c181 = b.RegistroC181New();
  c181->CFOP = "5102";
  c181->QUANT_BC_PIS = 12.346;
  b.RegistroC185New()->VL_COFINS = 0.0;
  b.RegistroC188New()->IND_PROC = TFiscOrigemProcesso::opSecexRFB;
  b.RegistroC190New();  // no model, no dates
  // CFOP is held as a number here and written with four digits, so 0 becomes 0000. Only the first
  // detail gets a base and a rate, which sets an assigned zero (0,00) beside unassigned values
  // (empty) in the same list.
  for (int cfop : {1102, 0}) {
    auto* c191 = b.RegistroC191New();
    c191->CFOP = cfop;
    if (cfop) c191->VL_BC_PIS = 0.0, c191->ALIQ_PIS = 1.65;
  }
  b.RegistroC195New();
  b.RegistroC198New()->NUM_PROC = "P9";
  auto* imp = b.RegistroC199New();
  imp->COD_DOC_IMP = TFiscDoctoImporta::diSimplificadaImport;
  imp->VL_PIS_IMP = 1.5;
  b.WriteRegistroC001();
  EXPECT_EQ(LinesOf(b, "C180").at(0), "|C180|65|01012024||P1|||10,00|");
  EXPECT_EQ(LinesOf(b, "C181").at(0), "|C181|01|5102|0,00||||12,35||||");
  // This 0,00 comes from the zero assigned above; in the C195 further down, the same field is 0,00
  // without any assignment.
  EXPECT_EQ(LinesOf(b, "C185").at(0), "|C185|01|0000|0,00||||||0,00||");
  EXPECT_EQ(LinesOf(b, "C188").at(0), "|C188||3|");
  EXPECT_EQ(LinesOf(b, "C190").at(0), "|C190|00||||||0,00|");
  auto c191 = LinesOf(b, "C191");
  ASSERT_EQ(c191.size(), 2u);
  EXPECT_EQ(c191[0], "|C191||01|1102|0,00||0,00|1,6500|||||");
  EXPECT_EQ(c191[1], "|C191||01|0000|0,00||||||||") << "unassigned values are empty fields";
  EXPECT_EQ(LinesOf(b, "C195").at(0), "|C195||01|0000|0,00||||||0,00||") << "VL_COFINS is never empty";
  EXPECT_EQ(LinesOf(b, "C199").at(0), "|C199|1||1,50|0,00||");
  const std::pair<const char*, int> counts[] = {{"C180", 1}, {"C181", 1}, {"C185", 1}, {"C188", 1}, {"C190", 1},
                                                {"C191", 2}, {"C195", 1}, {"C198", 1}, {"C199", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
  EXPECT_EQ(b.RegistroC001().RegistroC010.Last()->RegistroC190.Count(), 0u) << "written consolidations are freed";

  // A second pass writes only the consolidations appended since.
  b.Conteudo.clear();
  b.RegistroC190New()->COD_MOD = "55";
  b.RegistroC191New()->VL_PIS = std::string("x");
  EXPECT_THROW(b.WriteRegistroC001(), EFiscTXTClassErro) << "text in an optional amount";
  // The pass that failed did not free the C190, so the same register can be corrected and written
  // again. Conteudo is cleared once more to drop lines the broken pass may have left.
  b.RegistroC001().RegistroC010.Last()->RegistroC190.Last()->RegistroC191.Last()->VL_PIS = 2.0;
  b.Conteudo.clear();
  b.WriteRegistroC001();
  // The opening and the establishment went out in the first pass and are not repeated.
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C190|55||||||0,00|", "|C191||01|0000|0,00||||||2,00||"}));
  // One from the first pass and one from the last: the pass that stopped at the bad C191 added
  // nothing to the count.
  EXPECT_EQ(b.RegistroCount("C190"), 2);
  EXPECT_THROW(NewBlockC(Date{2024, 1, 1}).RegistroC181New(), std::out_of_range);
}

TEST(BlockC, ConsumerSalesAndFiscalPrinters) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  // The initial number is a six-digit field: 0 is written empty, 123 becomes 000123 and 1234567
  // keeps its first six digits, 123456. The C381 and C385 appended next belong to the third of
  // these registers.
  for (int num : {0, 123, 1234567}) b.RegistroC380New()->NUM_DOC_INI = num;
  b.RegistroC381New()->ALIQ_PIS = 0.65;
  b.RegistroC385New();
  b.RegistroC395New()->COD_MOD = "02";
  auto* first = b.RegistroC396New();
  first->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  first->ALIQ_PIS = 1.65;
  b.RegistroC396New();
  auto* ecf = b.RegistroC400New();
  ecf->ECF_FAB = "BE1";
  ecf->ECF_CX = 2;
  // Each C405 gets its own C481 and C485, since details attach to the last one. The written order
  // must therefore interleave them, not group them by code.
  for (int cro : {7, 8}) {
    auto* z = b.RegistroC405New();
    z->CRO = cro;
    z->CRZ = 15;
    auto* pis = b.RegistroC481New();
    pis->VL_BC_PIS = 0.0;
    pis->ALIQ_PIS = 0.65;
    b.RegistroC485New();
  }
  b.RegistroC489New()->NUM_PROC = "P1";
  b.RegistroC490New()->COD_MOD = "2D";
  for (int cfop : {5102, 0}) b.RegistroC491New()->CFOP = cfop;
  b.RegistroC495New();
  b.RegistroC499New();
  b.WriteRegistroC001();
  auto c380 = LinesOf(b, "C380");
  ASSERT_EQ(c380.size(), 3u);
  EXPECT_EQ(Field(c380[0], 5), "");
  EXPECT_EQ(Field(c380[1], 5), "000123");
  EXPECT_EQ(Field(c380[2], 5), "123456");
  EXPECT_EQ(LinesOf(b, "C381").at(0), "|C381|01||0,00||0,6500|||||");
  auto c396 = LinesOf(b, "C396");
  EXPECT_EQ(c396[0], "|C396||0,00|0,00|01|01|0,00|1,6500|0,00|01|0,00|0,0000|0,00||");
  EXPECT_EQ(Field(c396[1], 5), "") << "no credit nature after one that had it";
  // An unassigned rate is written as 0,0000 in a C396, while the C381 above leaves its unassigned
  // fields empty.
  EXPECT_EQ(Field(c396[1], 8), "0,0000");
  std::vector<std::string> order;
  for (const auto& l : b.Conteudo)
    if (l[1] == 'C' && l[2] == '4') order.push_back(Code(l));
  EXPECT_EQ(order, (std::vector<std::string>{"C400", "C405", "C481", "C485", "C405", "C481", "C485", "C489", "C490",
                                             "C491", "C491", "C495", "C499"}));
  EXPECT_EQ(LinesOf(b, "C400").at(0), "|C400|||BE1|002|");
  // The counters have fixed widths: CRO 7 becomes 007, CRZ 15 becomes 000015, and the unset one
  // after them is six zeros. LinesOf(...).at(0) is the C405 with CRO 7.
  EXPECT_EQ(LinesOf(b, "C405").at(0), "|C405||007|000015|000000|0,00|0,00|");
  EXPECT_EQ(LinesOf(b, "C481").at(0), "|C481|01|0,00|0,00|0,6500||||||") << "no handler: only unassigned is empty";
  EXPECT_EQ(Field(LinesOf(b, "C491").at(0), 4), "5102");
  EXPECT_EQ(Field(LinesOf(b, "C491").at(1), 4), "0000");
  const std::pair<const char*, int> counts[] = {{"C380", 3}, {"C381", 1}, {"C395", 1}, {"C396", 2}, {"C400", 1},
                                                {"C405", 2}, {"C481", 2}, {"C485", 2}, {"C489", 1}, {"C490", 1},
                                                {"C491", 2}, {"C495", 1}, {"C499", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
}

TEST(BlockC, BeforeWriteHandlersOfThePrinterDetails) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  b.RegistroC400New();
  b.RegistroC405New();
  for (int i = 0; i < 3; ++i) b.RegistroC481New();  // every value unassigned
  b.RegistroC490New();
  b.RegistroC495New()->VL_COFINS = 0.0;
  int calls = 0;
  // With a handler set, unassigned values go out as zeros unless a flag empties them: the second
  // flag governs the rate in field 5, the fifth the value in field 8. The register comes by
  // reference, so what the handler changes, such as COD_ITEM, reaches the line.
  b.OnBeforeWriteRegistroC481 = [&](TRegistroC481& r, bool&, bool& aliq, bool&, bool&, bool& vl) {
    ++calls;
    if (calls == 1) r.COD_ITEM = "CHANGED";
    if (calls == 2) aliq = vl = true;  // still set for the third
  };
  b.OnBeforeWriteRegistroC495 = [](TRegistroC495&, bool&, bool&, bool&, bool&, bool& vl) { vl = true; };
  b.WriteRegistroC001();
  auto c481 = LinesOf(b, "C481");
  ASSERT_EQ(c481.size(), 3u);
  EXPECT_EQ(c481[0], "|C481|01|0,00|0,00|0,0000|0,000|0,0000|0,00|CHANGED||") << "no flag: zeros are written";
  EXPECT_EQ(c481[1], "|C481|01|0,00|0,00||0,000|0,0000||||");
  EXPECT_EQ(c481[2], c481[1]) << "the flags are kept for the next register";
  // VL_COFINS was assigned 0.0, so the empty field comes from the flag and not from a missing
  // value.
  EXPECT_EQ(Field(LinesOf(b, "C495").at(0), 10), "");
}

// Null is absent like an unassigned value where the field is optional, but
// a value read as a number (a handler's detail, a SAT summary) cannot be
// Null: the writing stops with the conversion error. A number held as text
// is read as that number.
TEST(BlockC, NullValuesWhereNumbersAreRead) {
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    b.RegistroC400New();
    b.RegistroC405New();
    b.RegistroC481New()->VL_BC_PIS = SpedNull;
    b.RegistroC380New();
    b.RegistroC381New()->VL_BC_PIS = SpedNull;
    b.WriteRegistroC001();
    EXPECT_EQ(Field(LinesOf(b, "C481").at(0), 4), "") << "no handler: Null is empty";
    EXPECT_EQ(Field(LinesOf(b, "C381").at(0), 5), "");
  }
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    b.RegistroC490New();
    auto* c491 = b.RegistroC491New();
    c491->VL_PIS = std::string("2,5");
    // The handler does nothing, yet its presence alone changes how the detail is written: its
    // values are now read as numbers. That turns the text 2,5 into 2,50 here and makes the Null in
    // the next block raise.
    b.OnBeforeWriteRegistroC491 = [](TRegistroC491&, bool&, bool&, bool&, bool&, bool&) {};
    b.WriteRegistroC001();
    EXPECT_EQ(Field(LinesOf(b, "C491").at(0), 10), "2,50") << "a number held as text";
  }
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    b.RegistroC490New();
    b.RegistroC491New()->ALIQ_PIS = SpedNull;
    b.OnBeforeWriteRegistroC491 = [](TRegistroC491&, bool&, bool&, bool&, bool&, bool&) {};
    EXPECT_THROW(b.WriteRegistroC001(), ConversionError) << "handler: Null cannot be read";
  }
  {
    // The period matters: a block of April 2015 under vlVersao310 leaves the C860 group out, as a
    // later test shows, and the Null would then never be read.
    TBloco_C b = NewBlockC(Date{2015, 5, 1});
    b.RegistroC860New();
    b.RegistroC880New()->VL_PIS = SpedNull;
    EXPECT_THROW(b.WriteRegistroC001(), ConversionError) << "SAT summary: Null cannot be read";
  }
  // A document item's PIS and COFINS are amounts read as numbers; its
  // optional bases take Null as absent.
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    b.RegistroC100New();
    auto* item = b.RegistroC170New();
    item->VL_BC_PIS = SpedNull;
    item->VL_COFINS = std::string("7,6");
    b.WriteRegistroC001();
    const std::string c170 = LinesOf(b, "C170").at(0);
    EXPECT_EQ(Field(c170, 26), "") << "Null base is empty";
    EXPECT_EQ(Field(c170, 30), "0,00") << "unassigned PIS counts as 0";
    EXPECT_EQ(Field(c170, 36), "7,60") << "a number held as text";
  }
  // Text that is no number fails by where it stands: ConversionError for an item's VL_PIS, but
  // EFiscTXTClassErro for the optional VL_PIS of a C191.
  for (TSpedVariant bad : {TSpedVariant{SpedNull}, TSpedVariant{std::string("abc")}}) {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    b.RegistroC100New();
    b.RegistroC170New()->VL_PIS = bad;
    EXPECT_THROW(b.WriteRegistroC001(), ConversionError) << "item PIS that is no number";
    EXPECT_TRUE(LinesOf(b, "C170").empty()) << "no item line written";
  }
}

// Both cases append the same registers and differ only in version and period. The April 2015 one
// writes a shorter C500 and no C860 group; the May 2015 one adds CHV_DOCe as one more field at the
// end, 14 instead of 13, and writes the group.
TEST(BlockC, UtilityBillsAndSatSummaries) {
  struct Case {
    TFiscCodVer ver;
    Date inicio;
    size_t c500_fields;
    bool c860;
  } cases[] = {{TFiscCodVer::vlVersao310, Date{2015, 4, 1}, 13, false},
               {TFiscCodVer::vlVersao320, Date{2015, 5, 1}, 14, true}};
  for (auto k : cases) {
    SCOPED_TRACE(k.inicio.month);
    // The block receives the address of k.ver; k lasts for the whole pass of the loop, as long as
    // b does.
    TBloco_C b = NewBlockC(k.inicio, &k.ver);
    auto* bill = b.RegistroC500New();
    bill->COD_MOD = "6";
    bill->NUM_DOC = 123;
    bill->CHV_DOCe = "K";
    auto* c501 = b.RegistroC501New();
    c501->NAT_BC_CRED = TFiscNatBcCred::bccEnergiaEletricaTermica;
    c501->ALIQ_PIS = 1.65;
    b.RegistroC501New();
    b.RegistroC505New();
    b.RegistroC509New();
    auto* c600 = b.RegistroC600New();
    c600->SER = "1";
    c600->COD_MUN = 3550308;
    c600->COD_CONS = 1;
    b.RegistroC601New();
    b.RegistroC605New();
    b.RegistroC609New();
    b.RegistroC860New()->NR_SAT = 900001;
    for (auto cst : {TFiscCstPis::stpisValorAliquotaPorST, TFiscCstPis::stpisValorAliquotaNormal})
      b.RegistroC870New()->CST_PIS = cst;
    b.RegistroC880New()->QUANT_BC_PIS = 12.346;
    b.RegistroC890New();
    b.WriteRegistroC001();
    auto c500 = LinesOf(b, "C500").at(0);
    EXPECT_EQ(FieldCount(c500), k.c500_fields);
    // Model 6 is padded to 06 and the number 123 to nine digits, and the unset field before the
    // number becomes 000.
    EXPECT_EQ(c500.substr(0, 30), "|C500||06|00||000|000000123|||");
    if (k.c860) EXPECT_TRUE(c500.ends_with("|K|"));
    auto c501_lines = LinesOf(b, "C501");
    EXPECT_EQ(c501_lines[0], "|C501|01|0,00|04|0,00|1,6500|0,00||");
    // The second C501 has no credit nature and must not inherit the 04 of the one before it.
    EXPECT_EQ(Field(c501_lines[1], 4), "");
    EXPECT_EQ(LinesOf(b, "C600").at(0).substr(0, 32), "|C600|00|3550308|0001|000|01|0|0");
    EXPECT_EQ(LinesOf(b, "C860").empty(), !k.c860);
    EXPECT_EQ(b.RegistroCount("C870"), k.c860 ? 2 : 0);
    if (k.c860) {
      auto c870 = LinesOf(b, "C870");
      EXPECT_EQ(c870[0], "|C870||0000|0,00|0,00|05|0,00||0,00|01|0,00|0,0000|0,00||") << "CST 05, rate 0: empty";
      // Neither C870 has a rate assigned, and the CST decides how that looks: under 05 field 8 is
      // empty, under 01 it is 0,0000.
      EXPECT_EQ(Field(c870[1], 8), "0,0000");
      EXPECT_EQ(LinesOf(b, "C880").at(0), "|C880||0000|0,00|01|12,35|0,00|0,00|01|0,00|0,00|0,00||");
      EXPECT_EQ(LinesOf(b, "C860").at(0), "|C860|00|000900001||000000|000000|");
    }
    // A C860 that was written is freed, whereas one held back stays in the tree: 0 left in May, 1
    // in April.
    EXPECT_EQ(b.RegistroC001().RegistroC010.Last()->RegistroC860.Count(), k.c860 ? 0u : 1u);
  }
}

// The CF-e one by one is held under its establishment but never written or
// counted; the establishment's other lists are written as usual.
TEST(BlockC, SingleCfeRegistersAreHeldButNeverWritten) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  EXPECT_THROW(b.RegistroC810New(), std::out_of_range) << "no C800 yet";
  auto* cfe = b.RegistroC800New();
  cfe->NUM_CFE = 123;
  cfe->VL_CFE = 10.0;
  b.RegistroC810New()->VL_ITEM = 10;
  b.RegistroC820New();
  b.RegistroC830New()->NUM_PROC = "1";
  b.RegistroC500New();
  b.WriteRegistroC001();
  b.WriteRegistroC990();
  for (const auto& l : b.Conteudo) EXPECT_FALSE(l.starts_with("|C8")) << l;
  EXPECT_EQ(LinesOf(b, "C500").size(), 1u);
  for (const char* c : {"C800", "C810", "C820", "C830"}) EXPECT_EQ(b.RegistroCount(c), 0) << c;
  std::vector<Entry9900> entries;
  b.AppendChildEntries(entries);
  // C860 is excepted because the block does write that register; an entry for C800, C810, C820 or
  // C830 would announce lines that are not there.
  for (const auto& e : entries) EXPECT_FALSE(e.first.starts_with("C8") && e.first != "C860") << e.first;
  // The closing count must equal the lines present, itself included, so the held C800 group may
  // not leak into it.
  EXPECT_EQ(b.Conteudo.back(), "|C990|" + std::to_string(b.Conteudo.size()) + "|");
  const auto& c010 = *b.RegistroC001().RegistroC010.Last();
  ASSERT_EQ(c010.RegistroC800.Count(), 1u) << "not cleared by the walk";
  EXPECT_EQ(c010.RegistroC800.Last()->RegistroC810.Count(), 1u);
}

TEST_F(Fixture, BlockCEventsReachTheBlockHandlers) {
  int calls = 0;
  // The lambda counts the call and raises the first flag in one expression, since ++calls > 0 is
  // true on both runs. That flag empties the base in field 6, while the other unassigned values
  // are written as zeros.
  spec.EventsBloco_C.SetOnBeforeWriteRegistroC491(
      [&](TRegistroC491&, bool& bc, bool&, bool&, bool&, bool&) { bc = ++calls > 0; });
  EXPECT_TRUE(static_cast<bool>(spec.Bloco_C.OnBeforeWriteRegistroC491)) << "one handler, set through either";
  // The registers are filled again in each run but the handler is set only once, before the loop.
  // Two calls in the end mean one C491 per run: the first run's register is not written again.
  for (int run = 0; run < 2; ++run) {
    FillBlock0();
    spec.Bloco_C.RegistroC001().IND_MOV = TFiscIndMov::imComDados;
    spec.Bloco_C.RegistroC010New()->CNPJ = "11222333000181";
    spec.Bloco_C.RegistroC490New();
    spec.Bloco_C.RegistroC491New()->VL_PIS = 0.0;
    spec.SaveFileTXT();
    auto lines = Lines(Target());
    ExpectBlock9Consistent(lines);
    std::string c491;
    for (const auto& l : lines)
      if (Code(l) == "C491") c491 = l;
    EXPECT_EQ(c491, "|C491||01|0000|0,00||0,0000|0,000|0,0000|0,00||") << "the handler's layout";
  }
  EXPECT_EQ(calls, 2) << "kept across generations";
  // Clearing the handler on the block's side must show through the events object too.
  spec.Bloco_C.OnBeforeWriteRegistroC491 = nullptr;
  EXPECT_FALSE(static_cast<bool>(spec.EventsBloco_C.OnBeforeWriteRegistroC491()));
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
