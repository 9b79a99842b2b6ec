/*
 * Each test fills the register trees of a fiscal text file through the `...New()` calls, has them
 * written, and compares the resulting lines with literal text. The block tests build one block
 * alone, set its delimiter, money mask and period by hand, and read `Conteudo` after the opening
 * and closing writers have run. The `TEST_F` cases drive the whole component through `Fixture`,
 * which gives a test its own folder, period and error list, and read the finished file back from
 * disk. A register hangs under the last parent added, so the order of the `New` calls in a test
 * decides both the tree and the order of the lines. Expected closing lines count themselves, so
 * adding a register to a shared filler changes the totals in the tests that use it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "sped/contribuicoes/sped_pis_cofins.h"

namespace quinvo::sped::contribuicoes {
namespace {

namespace fs = std::filesystem;

// The folder under the test output root, made if it is missing. The root is the environment
// variable when it is set, and the fallback covers `getenv` giving null, from which a path must
// not be built.
fs::path OutputDir(const std::string& sub) {
  const char* o = std::getenv("QUINVO_TEST_OUTPUT");
  fs::path p = fs::path(o ? o : "/tmp/quinvo-test-output") / sub;
  fs::create_directories(p);
  return p;
}

std::string ReadBytes(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk, which the checks on CRLF and on the one-byte
  // accented letter depend on. A file that can't be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on CRLF without keeping it. "|A|\r\n|B|\r\n" gives two lines: the second search ends at
// 8, `pos` becomes 10, which is the size, and the loop stops, so the closing CRLF adds no empty
// third line.
std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> out;
  std::string bytes = ReadBytes(p);
  for (size_t pos = 0; pos < bytes.size();) {
    size_t e = bytes.find("\r\n", pos);
    // A last line without CRLF is still returned, up to the end of the bytes. `pos` then goes past
    // the size and ends the loop.
    if (e == std::string::npos) e = bytes.size();
    out.push_back(bytes.substr(pos, e - pos));
    pos = e + 2;
  }
  return out;
}

// Skips the leading bar and takes the four characters of the register code, so "|C100|1|" gives
// "C100". An empty line makes `substr` throw `std::out_of_range`, which fails the test.
std::string Code(const std::string& line) { return line.substr(1, 4); }

// An access key of the Federal District for January 2024 with its modulo-11
// check digit, repeating the document's model, series and number.
std::string ValidKey(const std::string& model, int series, int number, const std::string& cnpj = "11222333000181") {
  // The body has 43 digits: 6 fixed, 14 of the CNPJ, 2 of the model, 3 of the series, 9 of the
  // number, a fixed 1 and 8 derived from the number. The loop below starts at index 42, so it
  // holds only while the CNPJ has 14 digits, the model 2, and series and number fit their widths.
  char body[64];
  std::snprintf(body, sizeof body, "532401%s%s%03d%09d1%08d", cnpj.c_str(), model.c_str(), series, number,
                (number * 7 + 13) % 100000000);
  // Weights run 2 to 9 from the rightmost digit and start again at 2. For model 55, series 1,
  // number 1 and the default CNPJ the sum is 295.
  int sum = 0, weight = 2;
  for (int i = 42; i >= 0; --i) {
    sum += (body[i] - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  // 295 % 11 is 9, so that key ends in 2. Remainders 0 and 1 would give 11 and 10, which don't fit
  // one digit, and are written as 0.
  const int digit = 11 - sum % 11;
  return std::string(body) + std::to_string(digit >= 10 ? 0 : digit);
}

int CountOf(const std::vector<std::string>& lines, const std::string& code) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& l : lines) n += Code(l) == code;
  return n;
}

// The text before the first bar is part 0 and empty, which is why the register code has index 1.
// "|C001|0|" splits into "", "C001" and "0".
std::string Field(const std::string& line, int index) {  // 1 = the register code
  std::vector<std::string> parts;
  std::stringstream s(line);
  std::string part;
  while (std::getline(s, part, '|')) parts.push_back(part);
  // The closing bar yields no extra part, so an index past the last field throws
  // `std::out_of_range` and fails the test rather than reading as an empty field.
  return parts.at(static_cast<size_t>(index));
}

// Every 9900 entry equals its code's lines, none is 0, and the totals hold.
void ExpectBlock9Consistent(const std::vector<std::string>& lines) {
  // Works as a checklist: the lines are tallied per code first, then each 9900 entry is compared
  // with its tally and struck off.
  std::map<std::string, int> counted;
  for (const auto& l : lines) ++counted[Code(l)];
  int entries = 0;
  for (const auto& l : lines) {
    if (Code(l) != "9900") continue;
    ++entries;
    const std::string code = Field(l, 2);
    const int n = std::stoi(Field(l, 3));
    EXPECT_GT(n, 0) << l;
    EXPECT_EQ(n, counted[code]) << code;
    // Striking the code off catches a second entry for it: `counted[code]` would come back as 0
    // and differ from the entry's number. What is left after the loop are codes that no entry
    // names.
    counted.erase(code);
  }
  // The text after `<<` is evaluated only when the check fails, so `begin()` is not dereferenced
  // on an empty map.
  EXPECT_TRUE(counted.empty()) << "codes without a 9900 entry: " << counted.begin()->first;
  // Guards `size() - 2` below from wrapping round on a file of fewer than two lines. The ASSERT
  // leaves this helper only, and the calling test goes on.
  ASSERT_GE(lines.size(), 2u);
  // The closing line of block 9 counts the 9900 entries plus three more lines: 9001, 9990 and
  // 9999. With 23 entries it reads 26.
  EXPECT_EQ(lines[lines.size() - 2], "|9990|" + std::to_string(entries + 3) + "|");
  // The last line counts all lines of the file, itself among them.
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
}

// GoogleTest builds a new `Fixture` for each test, so the component, the messages and the folder
// are not shared between tests. Tests that save more than once do so on the same `spec` and must
// fill it again for each run.
struct Fixture : ::testing::Test {
  TFiscSPEDPisCofins spec;
  std::vector<std::string> errors;
  fs::path dir;

  void SetUp() override {
    // The folder carries the name of the running test without its suite, so two tests of the same
    // name in different suites would share it.
    dir = OutputDir("sped/contribuicoes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // `OutputDir` has already made the folder. It is removed and made anew to drop what an earlier
    // run left, since one test checks that nothing but the target lies in it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Messages from the component are collected here instead of stopping the test. A test that
    // expects none has to look at `errors` itself, as the whole-file test does at its end.
    spec.OnError = [this](const std::string& m) { errors.push_back(m); };
    Period(Date{2024, 1, 1}, Date{2024, 1, 31});
    spec.SetArquivo((dir / "efd.txt").string());
  }
  void Period(Date ini, Date fin) {
    spec.SetDT_INI(ini);
    spec.SetDT_FIN(fin);
  }
  fs::path Target() const { return dir / "efd.txt"; }

  // One establishment with two participants, a unit and an item. No 0110 is added, yet the written
  // block holds one. The whole-file test depends on details here: the hyphen in CEP, the eleven
  // digits of FONE, and the municipality given for X1 although its country is foreign.
  void FillBlock0() {
    auto& r = spec.Bloco_0.Registro0000();
    r.COD_VER = TFiscCodVer::vlVersao320;
    r.NOME = "Comércio Exemplo Ltda";
    r.CNPJ = "11222333000181";
    r.UF = "DF";
    r.COD_MUN = 5300108;
    r.IND_NAT_PJ = TFiscIndNatPJ::indNatPJSocEmpresariaGeral;
    r.IND_ATIV = TFiscIndAtiv::indAtivComercio;
    auto* c = spec.Bloco_0.Registro0100New();
    c->NOME = "Contador";
    c->CPF = "52998224725";
    c->CRC = "DF012345";
    c->CEP = "70000-000";
    c->FONE = "61999998888";
    c->COD_MUN = 5300108;
    auto* e = spec.Bloco_0.Registro0140New();
    e->COD_EST = "1";
    e->NOME = "Matriz";
    e->CNPJ = "11222333000181";
    e->UF = "DF";
    e->COD_MUN = 5300108;
    auto* p = spec.Bloco_0.Registro0150New();
    p->COD_PART = "C1";
    p->NOME = "Cliente";
    p->COD_PAIS = "01058";
    p->COD_MUN = 5300108;
    auto* f = spec.Bloco_0.Registro0150New();
    f->COD_PART = "X1";
    f->NOME = "Foreign";
    f->COD_PAIS = "05860";
    f->COD_MUN = 5300108;
    auto* unit = spec.Bloco_0.Registro0190New();
    unit->UNID = "UN";
    unit->DESCR = "Unidade";
    auto* i = spec.Bloco_0.Registro0200New();
    i->COD_ITEM = "P1";
    i->DESCR_ITEM = "Produto";
    i->UNID_INV = "UN";
    i->ALIQ_ICMS = 18.0;
  }

  // Appends a model 55 document with one item under the last establishment, so a C010 must exist
  // first. `num` has to be plain decimal text, because `std::stoi` turns it into the number
  // repeated in the key.
  TRegistroC100* AddC100(const std::string& num) {
    auto* d = spec.Bloco_C.RegistroC100New();
    d->IND_OPER = TFiscIndTipoOper::tpSaidaPrestacao;
    d->COD_MOD = "55";
    d->SER = "1";
    d->NUM_DOC = num;
    d->CHV_NFE = ValidKey("55", 1, std::stoi(num));
    d->DT_DOC = Date{2024, 1, 10};
    d->VL_DOC = 100;
    // The item attaches to the document just added. Creating it after another C100 would move it
    // there.
    auto* item = spec.Bloco_C.RegistroC170New();
    item->NUM_ITEM = "1";
    item->COD_ITEM = "P1";
    item->QTD = 1.0;
    item->CFOP = "5102";
    return d;
  }

  // The C010 comes before the documents because `RegistroC100New` throws without one. Alone this
  // makes seven lines: C001, C010, two C100 with a C170 each, and C990.
  void FillBlockC() {
    spec.Bloco_C.RegistroC001().IND_MOV = TFiscIndMov::imComDados;
    spec.Bloco_C.RegistroC010New()->CNPJ = "11222333000181";
    AddC100("1");
    AddC100("2");
  }
};

TEST(Codes, CentralConversions) {
  using V = TFiscCodVer;
  // Two layout versions may share a code: `vlVersao101` and `vlVersao200` both give "002".
  EXPECT_EQ(CodigoCodVer(V::vlVersao101), "002");
  EXPECT_EQ(CodigoCodVer(V::vlVersao200), "002");
  EXPECT_EQ(CodigoCodVer(V::vlVersao320), "006");
  // The inner `try` checks the text of the exception and then rethrows it, so that `EXPECT_THROW`
  // still sees it. If nothing is thrown, `EXPECT_THROW` fails and the text is not looked at.
  EXPECT_THROW(
      try { CodigoCodVer(static_cast<V>(9)); } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TFiscCodVer");
        throw;
      },
      Exception);
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisValorAliquotaNormal), "01");
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisOutrasOperacoes), "99");
  // The "none" members of these enumerations turn into empty text, which shows in a line as an
  // empty field.
  EXPECT_EQ(CodigoCstPis(TFiscCstPis::stpisNenhum), "");
  EXPECT_EQ(CodigoCstCofins(TFiscCstCofins::stcofinsOperAquiPorST), "75");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsNenhum), "");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsTributadaIntegralmente), "000");
  EXPECT_EQ(CodigoCstIcms(TFiscCstIcms::sticmsSimplesNacionalTributadaComPermissaoCredito), "101");
  EXPECT_EQ(CodigoCstIpi(TFiscCstIpi::stipiOutrasSaidas), "99");
  EXPECT_EQ(CodigoCstIpi(TFiscCstIpi::stipiVazio), "");
  EXPECT_EQ(CodigoCstPisCofins(TFiscCstPisCofins::stpiscofinsOutrasDespesas), "99");
  EXPECT_EQ(CodigoIndFrt(TFiscIndFrt::tfSemCobrancaFrete), "9");
  EXPECT_EQ(CodigoIndFrt(TFiscIndFrt::tfNenhum), "");
  EXPECT_EQ(CodigoCodSit(TFiscCodSit::sdfInutilizado), "05");
  EXPECT_EQ(CodigoOrigemProcesso(TFiscOrigemProcesso::opOutros), "9");
  // A name without a conversion gives null, so the result has to be tested before it is called.
  EXPECT_EQ(FindConversion("Nada"), nullptr);
  // "no payment" changed its code in July 2012
  Conversion pgto = FindConversion("IndPgto");
  // Stops the test here, since the next lines call `pgto`.
  ASSERT_NE(pgto, nullptr);
  // The first member of the second argument is the date that picks the code: value 2 is "9" on 1
  // June 2012 and "2" from 1 July on.
  EXPECT_EQ(pgto(2, {Date{2012, 6, 1}, {}, 0}), "9");
  EXPECT_EQ(pgto(2, {Date{2012, 7, 1}, {}, 0}), "2");
  EXPECT_EQ(pgto(3, {Date{2012, 7, 1}, {}, 0}), "");
}

// A cancelled and a regular document side by side, the latter with two items. The block is set up
// by hand, and only the opening and closing writers are called: the opening one walks the whole
// tree.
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
  // The cancelled situation makes the writer leave out the date, the amount and the payment set
  // below. The operation, model, situation, series, number and key stay.
  c->COD_SIT = TFiscCodSit::sdfCancelado;
  c->SER = "1";
  c->NUM_DOC = "123";
  c->CHV_NFE = "K";
  c->DT_DOC = Date{2024, 1, 5};
  c->VL_DOC = 100;
  c->IND_PGTO = TFiscIndPgto::tpPrazo;
  auto* regular = b.RegistroC100New();
  regular->COD_MOD = "55";
  auto* item = b.RegistroC170New();
  item->QTD = 1.0;
  item->CFOP = "102";
  // `std::monostate` is the unassigned state of an optional amount. Most such amounts give an
  // empty field, but `VL_COFINS` of a C170 is written as 0,00.
  item->VL_COFINS = std::monostate{};  // unassigned: the required amount counts as 0
  auto* item2 = b.RegistroC170New();
  item2->CFOP = "51020";
  b.WriteRegistroC001();
  b.WriteRegistroC990();
  ASSERT_EQ(b.Conteudo.size(), 7u);
  EXPECT_EQ(b.Conteudo[0], "|C001|0|");
  // "123" is filled with zeros on the left to the fourteen digits of a CNPJ.
  EXPECT_EQ(b.Conteudo[1], "|C010|00000000000123|1|");
  EXPECT_EQ(b.Conteudo[2], "|C100|1|0||55|02|1|123|K|||||||||||||||||||||");
  EXPECT_EQ(b.Conteudo[3],
            "|C100|0|0||55|00||||||0,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
            "0,00|0,00|");
  // The quantity takes five decimals although the money mask has two, and the CFOP "102" is filled
  // to "0102".
  EXPECT_EQ(b.Conteudo[4], "|C170||||1,00000||0,00|0,00|0||0102||0,00|0,00|0,00|0,00|0,00|0,00|0|00|||||01|||||0,00|01|"
                           "||||0,00||");
  // A CFOP longer than four characters is cut at the end: "51020" becomes "5102".
  EXPECT_EQ(Field(b.Conteudo[5], 11), "5102");
  EXPECT_EQ(Field(b.Conteudo[5], 5), "");  // QTD unassigned
  // The closing line counts itself: C001, C010, two C100, two C170 and C990 make 7.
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
  // With the number voided, the participant code set below disappears from the line along with the
  // key, while the model and the number stay.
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
  // `IND_PROC` is left at its default, which is written as "1". The process above sets another
  // origin and gets "3".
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
  EXPECT_EQ(c[2], "|C100|0|0||55|05||7||||||||||||||||||||||");
  EXPECT_EQ(c[3], "|C110|01|Texto|");
  EXPECT_EQ(c[4], "|C111|123|3|");
  EXPECT_EQ(c[5], "|C111|456|1|");
  // The last field, which nothing assigns, is filled to twenty zeros. The COFINS amount beside it,
  // also unassigned, is 0,00 and not empty.
  EXPECT_EQ(c[6], "|C120|1|DI1|1,50|0,00|00000000000000000000|");
  EXPECT_EQ(c[7], "|C175|5102|100,00||01||||||01||||||||");
  const std::pair<const char*, int> counts[] = {{"C100", 1}, {"C110", 1}, {"C111", 2}, {"C120", 1}, {"C175", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;

  // The first two rows sit on either side of the change of code, 30 June and 1 July 2012. The
  // others show that immediate payment is "0" and that "none" leaves the field empty.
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
    // The document needs an establishment above it. With the opening line that makes three lines,
    // so the document is at index 2, and its field 13 is the payment code.
    p.RegistroC010New();
    p.RegistroC100New()->IND_PGTO = k.pgto;
    p.WriteRegistroC001();
    ASSERT_EQ(p.Conteudo.size(), 3u);
    EXPECT_EQ(Field(p.Conteudo[2], 13), k.code) << k.inicio.year << "-" << k.inicio.month;
  }
}

TEST(BlockC, ParentsAreRequired) {
  TBloco_C b;
  // Without a C010 there is nothing to hang a document on, so the call throws.
  EXPECT_THROW(b.RegistroC100New(), EFiscSPEDException);
  b.RegistroC010New();
  try {
    b.RegistroC170New();
    // Reached only when the call above does not throw. `FAIL` then reports it and leaves the test.
    FAIL();
  } catch (const EFiscSPEDException& e) {
    // The message names the parent that is missing directly above: the establishment exists here,
    // the document doesn't.
    EXPECT_STREQ(e.what(), "O registro C170 deve ser filho do registro C100, e não existe nenhum C100 pai!");
  }
}

// Start and end of the period are set to the same day. The tests of this block pick that day to
// land on one side or the other of a layout change.
TBloco_D NewBlockD(const Date& inicio) {
  TBloco_D b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = inicio;
  b.DT_FIN = inicio;
  return b;
}

size_t FieldCount(const std::string& line) {  // fields after the register code
  // Two bars are taken off, the leading one and the one that ends the code: "|C001|0|" has three
  // bars and one field. A line with fewer than two bars would wrap round to a huge `size_t`.
  return static_cast<size_t>(std::count(line.begin(), line.end(), '|')) - 2;
}

// One tree with an example of each register used here, then the lines at fixed positions. The
// fourteen lines follow the order of the calls, so a register added in the middle shifts each
// index after it.
TEST(BlockD, TreeLinesCodesAndCounts) {
  TBloco_D b = NewBlockD(Date{2025, 4, 1});
  std::vector<std::string> errors;
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  b.RegistroD010New();  // empty CNPJ: fourteen zeros, no message
  auto* cancelado = b.RegistroD100New();
  cancelado->COD_MOD = "57";
  cancelado->COD_SIT = TFiscCodSit::sdfCancelado;
  cancelado->VL_DESC = 3;  // a non-zero amount of a cancelled document stays
  cancelado->IND_FRT = TFiscIndFrt::tfPorContaEmitente;
  auto* regular = b.RegistroD100New();
  regular->COD_MOD = "58";  // outside the list: reported, still written
  auto* d101 = b.RegistroD101New();
  // The credit nature is written for this register only. The next D101 has none, and its field
  // must be empty and not carry this one over.
  d101->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  d101->ALIQ_PIS = 1.65;
  b.RegistroD101New();  // bccVazio after a coded one
  b.RegistroD111New()->IND_PROC = TFiscOrigemProcesso::opSecexRFB;
  auto* d200 = b.RegistroD200New();
  // An empty model is reported like a wrong one, and the line is still written.
  d200->COD_MOD = "";
  // The field holds nine characters, so 1234567890 is written as 123456789. The final number,
  // which is not set, becomes nine zeros.
  d200->NUM_DOC_INI = 1234567890;
  auto* d350 = b.RegistroD350New();
  d350->COD_MOD = "2E";
  d350->GT_FIN = 1234.5;
  d350->VL_BC_PIS = 10.0;
  d350->ALIQ_PIS = 1.65;
  auto* d500 = b.RegistroD500New();
  d500->COD_MOD = "21";
  // A denied bill leaves the situation field empty, while the bill's key is kept as the last of
  // its 22 fields.
  d500->COD_SIT = TFiscCodSit::sdfDenegado;
  d500->CHV_DOC_E = "K";
  auto* d600 = b.RegistroD600New();
  d600->COD_MOD = "22";
  d600->IND_REC = TFiscIndRec::irOutras;
  b.RegistroD601New()->VL_ITEM = 5.0;  // VL_PIS left unassigned
  b.RegistroD010New()->CNPJ = "112223330001819";  // reported as stored, written cut to 14
  b.WriteRegistroD001();
  b.WriteRegistroD990();

  const auto& c = b.Conteudo;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0], "|D001|0|");
  EXPECT_EQ(c[1], "|D010|00000000000000|");
  // Field 15, the document amount, is zero and therefore empty in the cancelled document, while
  // the discount of 3 in field 16 is kept. The regular document in the next line writes both as
  // amounts.
  EXPECT_EQ(c[2], "|D100||0||57|02||||||||||3,00|0|||||||");
  EXPECT_EQ(c[3], "|D100||0||58|00|||||||||0,00|0,00|0|0,00|0,00|0,00|0,00|||");
  EXPECT_EQ(c[4], "|D101|0|0,00|01|01|0,00|1,6500|0,00||");
  EXPECT_EQ(Field(c[5], 5), "");  // NAT_BC_CRED of the second D101
  EXPECT_EQ(c[6], "|D111||3|");
  EXPECT_EQ(c[7], "|D200||00|||123456789|000000000|0000||0,00|0,00|");
  EXPECT_EQ(Field(c[8], 9), "1234,50");   // GT_FIN, fixed comma
  EXPECT_EQ(Field(c[8], 12), "10,00");    // VL_BC_PIS
  EXPECT_EQ(Field(c[8], 13), "1,6500");   // ALIQ_PIS
  EXPECT_EQ(Field(c[8], 16), "");         // VL_PIS unassigned
  EXPECT_EQ(FieldCount(c[9]), 22u);
  EXPECT_EQ(Field(c[9], 6), "");  // a denied bill has no D500 situation code
  EXPECT_EQ(Field(c[9], 23), "K");
  EXPECT_EQ(Field(c[10], 6), "9");  // IND_REC
  EXPECT_EQ(c[11], "|D601|0000|5,00||01|||||");
  EXPECT_EQ(c[12], "|D010|11222333000181|");
  EXPECT_EQ(c[13], "|D990|14|");
  // Messages come in the order the lines are written. The establishment with the empty CNPJ adds
  // none, though fourteen zeros go into its line.
  EXPECT_EQ(errors, (std::vector<std::string>{"(D-100) O Modelo do Documento \"58\" é inválido!",
                                              "(D-200) O Modelo do Documento \"\" é inválido!",
                                              "(D-010) ESTABELECIMENTO: O CNPJ \"112223330001819\" digitado é inválido!"}));
  // A register that was never added, such as D105, has a count of 0.
  const std::pair<const char*, int> counts[] = {{"D010", 2}, {"D100", 2}, {"D101", 2}, {"D105", 0}, {"D111", 1},
                                                {"D200", 1}, {"D350", 1}, {"D500", 1}, {"D600", 1}, {"D601", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
}

TEST(BlockD, FreightCodeAndBillKeyFollowThePeriod) {
  // The rows step over two boundaries. The default freight code changes from "1" to "0" in July
  // 2012, and the D500 gains its 22nd field in April 2025.
  struct Case {
    Date inicio;
    const char* ind_frt;
    size_t d500_fields;
  } cases[] = {{Date{2012, 6, 1}, "1", 21}, {Date{2012, 7, 1}, "0", 21}, {Date{2025, 3, 1}, "0", 21},
               {Date{2025, 4, 1}, "0", 22}};
  for (const auto& k : cases) {
    TBloco_D b = NewBlockD(k.inicio);
    b.RegistroD010New()->CNPJ = "11222333000181";
    b.RegistroD100New()->COD_MOD = "07";
    b.RegistroD500New()->COD_MOD = "22";
    b.WriteRegistroD001();
    ASSERT_EQ(b.Conteudo.size(), 4u);
    // `IND_FRT` is not set in this document, so the difference between the rows comes from the
    // period alone.
    EXPECT_EQ(Field(b.Conteudo[2], 17), k.ind_frt);
    EXPECT_EQ(FieldCount(b.Conteudo[3]), k.d500_fields);
  }
}

TEST(BlockD, WithoutDataParentsAndClearing) {
  TBloco_D b = NewBlockD(Date{2024, 1, 1});
  EXPECT_THROW(b.RegistroD100New(), EFiscSPEDException);
  b.RegistroD010New();
  EXPECT_THROW(b.RegistroD101New(), EFiscSPEDException);
  // The refused D101 must leave no trace: the establishment has no half-made D100 after the throw.
  EXPECT_TRUE(b.RegistroD001().RegistroD010.Items(0)->RegistroD100.Empty());
  b.RegistroD100New()->COD_MOD = "57";
  // `IND_MOV` decides, not the tree. Marked as without data, the block writes its opening and
  // closing lines, and the document added above is neither written nor counted.
  b.RegistroD001().IND_MOV = TFiscIndMov::imSemDados;
  b.WriteRegistroD001();
  b.WriteRegistroD990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
  EXPECT_EQ(b.RegistroCount("D100"), 0);
  // Clearing empties the tree and also brings the block back to "with data". The pass below
  // doesn't set `IND_MOV` and still writes the D010, which makes the closing count 3.
  b.LimpaRegistros();
  EXPECT_TRUE(b.RegistroD001().RegistroD010.Empty());
  b.RegistroD010New()->CNPJ = "11222333000181";
  b.WriteRegistroD001();
  b.WriteRegistroD990();
  EXPECT_EQ(b.Conteudo.back(), "|D990|3|");
  EXPECT_EQ(b.RegistroCount("D010"), 1);
}

// Unlike the helper of block D, this one spans a full month, from 1 to 31 January 2024.
TBloco_1 NewBlock1() {
  TBloco_1 b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.DT_FIN = Date{2024, 1, 31};
  return b;
}

// Builds nearly the whole tree of the block and checks it by position, 29 lines in all. The `New`
// calls attach to the last parent, so the three 1011 before the second 1010 belong to the first
// process and the two after it to the second.
TEST(Block1, TreeLinesAndCounts) {
  TBloco_1 b = NewBlock1();
  b.Registro1010New()->NUM_PROC = "J1";
  auto* com_valores = b.Registro1011New();
  com_valores->VL_BC_PIS = 100.0;
  // Zero counts as a value here: this field is written 0,00, while the same field of the next
  // 1011, left unassigned, is empty.
  com_valores->VL_PIS = 0.0;  // assigned zero: written, unlike the unset ones
  b.Registro1011New();
  b.Registro1011New();
  b.Registro1010New();
  b.Registro1011New();
  b.Registro1011New();
  // Twelve digits are filled on the left to 00112223330001. The next one has sixteen, and its last
  // two are dropped.
  b.Registro1050New()->CNPJ = "112223330001";
  b.Registro1050New()->CNPJ = "1122233300018199";
  auto* r1100 = b.Registro1100New();
  // A period is stored as a number, month first, so January 2023 loses its leading zero. The
  // writer fills it to six digits: 12023 becomes 012023.
  r1100->PER_APU_CRED = 12023;
  r1100->ORIG_CRED = 1;
  r1100->COD_CRED = 101;
  b.Registro1101New()->CST_PIS = 50;  // no apportionment line
  b.Registro1101New()->CST_PIS = 53;
  // It goes under the second 1101, the last one added. Unfilled as it is, it still gives a line,
  // with empty fields.
  b.Registro1102New();  // the 53's, never filled
  b.Registro1200New();
  auto* r1210 = b.Registro1210New();
  r1210->VL_BC_PIS = 100;
  r1210->ALIQ_PIS = 1.65;
  auto* r1220 = b.Registro1220New();
  r1220->PER_APU_CRED = 12023;
  r1220->ORIG_CRED = 1;
  r1220->COD_CRED = 101;
  r1220->VL_CRED = 5;
  b.Registro1300New();
  b.Registro1500New();
  b.Registro1501New()->CST_COFINS = 66;
  b.Registro1502New()->VL_CRED_COFINS_EXP = 2.5;
  b.Registro1600New();
  auto* r1610 = b.Registro1610New();
  r1610->VL_BC_COFINS = 100;
  r1610->ALIQ_COFINS = 7.6;
  auto* r1620 = b.Registro1620New();
  r1620->PER_APU_CRED = 12023;
  r1620->ORIG_CRED = 1;
  r1620->COD_CRED = 101;
  // A zero date is a valid "not given" and becomes an empty field.
  b.Registro1800New()->DT_REC_UNI = Date{};
  auto* r1809 = b.Registro1809New();
  r1809->NUM_PROC = "P1";
  // In this register "no origin" is an empty field. The F559 of block F writes it as 0.
  r1809->IND_PROC = TFiscOrigemProcesso::opNenhum;
  auto* r1900 = b.Registro1900New();
  r1900->CNPJ = "11222333000181";
  r1900->COD_MOD = "55";
  r1900->SER = "1";
  r1900->SUB_SER = "0";
  r1900->VL_TOT_REC = 1500;
  r1900->QUANT_DOC = 3;
  r1900->CFOP = 5102;
  b.Registro1900New()->COD_SIT = TFiscCodSitF::csfCancelado;  // CFOP 0: empty field
  b.WriteRegistro1001();
  b.WriteRegistro1990();

  const auto& c = b.Conteudo;
  ASSERT_EQ(c.size(), 29u);
  EXPECT_EQ(c[0], "|1001|0|");
  EXPECT_EQ(c[1], "|1010|J1|||00|||");
  // The base has four decimals and the contribution two, whatever the money mask says. The base of
  // the next 1011 is empty because it was never assigned.
  EXPECT_EQ(c[2], "|1011||||||0,00|00|100,0000||0,00|00||||00||||00|||||||");
  EXPECT_EQ(c[3], "|1011||||||0,00|00||||00||||00||||00|||||||");
  EXPECT_EQ(c[5], "|1010||||00|||");
  EXPECT_EQ(c[8], "|1050||01|00112223330001|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||");
  EXPECT_EQ(Field(c[9], 4), "11222333000181");  // 16 characters cut to 14
  EXPECT_EQ(c[10], "|1100|012023|01||101|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  EXPECT_EQ(Field(c[11], 14), "50");
  EXPECT_EQ(c[12], "|1101||||||0|||0,00|0000||0|53|0,000|0,0000|0,00||||000000||");
  EXPECT_EQ(c[13], "|1102||||");
  // An unset period is written as six zeros, while the unset date at the end of the line is empty.
  EXPECT_EQ(c[14], "|1200|000000||0,00|0,00|0,00|0,00|0,00|0,00|0,00||");  // zero DT_RECOL
  // Rates and bases don't share one precision: this register writes 100,00 and 1,65, and the 1610
  // further down writes 100,000 and 7,6000.
  EXPECT_EQ(c[15], "|1210||01|||0,00|100,00|1,65|0,00|||");
  EXPECT_EQ(c[16], "|1220|012023|01|101|5,00|");
  EXPECT_EQ(c[17], "|1300|00|000000|0,00|0,00|0,00|0,00|0,00|");
  EXPECT_EQ(Field(c[18], 1), "1500");
  EXPECT_EQ(Field(c[19], 14), "66");
  EXPECT_EQ(c[20], "|1502|||2,50|");
  EXPECT_EQ(Field(c[21], 1), "1600");
  EXPECT_EQ(c[22], "|1610||01|||0,00|100,000|7,6000|0,00|||");
  EXPECT_EQ(c[23], "|1620|012023|01|101|0,00|");
  EXPECT_EQ(c[24], "|1800||0,00|0,00|0,00|0,00|0,00|||");
  EXPECT_EQ(c[25], "|1809|P1||");
  EXPECT_EQ(c[26], "|1900|11222333000181|55|1|0|00|1500,00|3|01|01|5102|||");
  EXPECT_EQ(c[27], "|1900|||||02|0,00|0|01|01||||");
  EXPECT_EQ(c[28], "|1990|29|");
  const std::pair<const char*, int> counts[] = {
      {"1010", 2}, {"1011", 5}, {"1020", 0}, {"1050", 2}, {"1100", 1}, {"1101", 2}, {"1102", 1}, {"1200", 1},
      {"1210", 1}, {"1220", 1}, {"1300", 1}, {"1500", 1}, {"1501", 1}, {"1502", 1}, {"1600", 1}, {"1610", 1},
      {"1620", 1}, {"1700", 0}, {"1800", 1}, {"1809", 1}, {"1900", 2}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
}

TEST(Block1, WithoutDataParentsAndClearing) {
  TBloco_1 b = NewBlock1();
  EXPECT_THROW(b.Registro1011New(), EFiscSPEDException);
  EXPECT_THROW(b.Registro1809New(), EFiscSPEDException);
  // The 1100 is there, but no 1101 under it, so the 1102 is refused. The next check shows that the
  // refusal has not made a 1101 on the way.
  b.Registro1100New();
  EXPECT_THROW(b.Registro1102New(), EFiscSPEDException);  // no 1101 under the last 1100
  EXPECT_TRUE(b.Registro1001().Registro1100.Items(0)->Registro1101.Empty());
  b.Registro1900New();
  // As in block D, the two lines are all that a block without data writes, and the registers in
  // the tree are not counted.
  b.Registro1001().IND_MOV = TFiscIndMov::imSemDados;
  b.WriteRegistro1001();
  b.WriteRegistro1990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|1001|1|", "|1990|2|"}));
  EXPECT_EQ(b.RegistroCount("1900"), 0);
  EXPECT_EQ(b.RegistroCount("1100"), 0);

  b.LimpaRegistros();
  EXPECT_TRUE(b.Conteudo.empty());
  EXPECT_TRUE(b.Registro1001().Registro1900.Empty());
  // After clearing, the block stands at "with data" again, so the next passes need not set it.
  EXPECT_EQ(b.Registro1001().IND_MOV, TFiscIndMov::imComDados);
  // A value outside this enumeration makes the writer throw. Block 0 treats the account's nature
  // differently: it reports a message and writes an empty field.
  b.Registro1900New()->COD_SIT = static_cast<TFiscCodSitF>(7);
  try {
    b.WriteRegistro1001();
    FAIL() << "an out-of-range situation must stop the writing";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TFiscCodSitF");
  }
  // The failed pass leaves the faulty register in the tree. Without clearing, the next pass would
  // meet it again.
  b.LimpaRegistros();
  b.Registro1050New()->IND_APROP = static_cast<TFiscIndicadorApropAjuste>(3);
  EXPECT_THROW(b.WriteRegistro1001(), Exception);
  b.LimpaRegistros();
  b.Registro1700New();
  b.WriteRegistro1001();
  b.WriteRegistro1990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|1001|0|", "|1700|00|000000|0,00|0,00|0,00|0,00|0,00|", "|1990|3|"}));
  EXPECT_EQ(b.RegistroCount("1700"), 1);
}

// Three registers can be asked for but have no line layout, so the call itself throws. The table
// holds pointers to the member functions to run the same check on each.
TEST(BlockF, RegistersWithoutLineFormatAreRefused) {
  TBloco_F b;
  b.RegistroF010New();
  // Puts an F500 under the establishment before the three calls are made.
  b.RegistroF500New();
  struct Case {
    void (TBloco_F::*fn)() const;
    const char* codigo;
  } cases[] = {{&TBloco_F::RegistroF509New, "F509"}, {&TBloco_F::RegistroF519New, "F519"},
               {&TBloco_F::RegistroF569New, "F569"}};
  for (const auto& c : cases) {
    try {
      (b.*c.fn)();
      FAIL() << c.codigo;
    } catch (const EFiscSPEDException& e) {
      // Only the register code in the message is checked, not its wording.
      EXPECT_NE(std::string(e.what()).find(c.codigo), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(b.RegistroF111New(), EFiscSPEDException);  // no F100 yet
}

// With an empty block, each register that belongs to an establishment is refused, and the message
// names 0140 as the missing parent.
TEST(Block0, ParentsAndParticipantLines) {
  TBloco_0 b;
  const std::pair<const char*, TRegistro0150* (TBloco_0::*)()> none[] = {{"0150", &TBloco_0::Registro0150New}};
  // The table pairs a code with the function that adds it, so another register with the same
  // parent can join as one more row.
  for (const auto& [codigo, fn] : none) {
    try {
      (b.*fn)();
      FAIL() << codigo;
    } catch (const EFiscSPEDException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("O registro ") + codigo +
                                           " deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    }
  }
  EXPECT_THROW(b.Registro0190New(), EFiscSPEDException);
  EXPECT_THROW(b.Registro0200New(), EFiscSPEDException);
  EXPECT_THROW(b.Registro0450New(), EFiscSPEDException);
}

// Both ends of the period are the same day. The tests here depend on which side of a date limit it
// falls.
TBloco_0 NewBlock0(const Date& inicio) {
  TBloco_0 b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = inicio;
  b.DT_FIN = inicio;
  return b;
}

// Returns copies, in the order of the block, so the result stays valid when `Conteudo` is cleared
// later.
std::vector<std::string> LinesOfCode(const TBlocoSped& b, const std::string& code) {
  std::vector<std::string> out;
  for (const auto& l : b.Conteudo)
    if (l.substr(1, 4) == code) out.push_back(l);
  return out;
}

// The regime line follows the layout version, the incidence and the
// activity; the apportionment detail only follows a non-cumulative regime.
TEST(Block0, RegimeLineByLayoutVersion) {
  using V = TFiscCodVer;
  using I = TFiscCodIncTrib;
  using A = TFiscIndAproCred;
  // The rows pin these rules. The last field exists from version 201 on and is filled for a
  // cumulative regime unless the activity is financial. The apportionment method is dropped for a
  // cumulative regime from version 200 on, while version 100 still writes it. A 0111 appears in
  // the one row that combines proportional apportionment with a regime that is partly
  // non-cumulative.
  struct Case {
    V ver;
    I inc;
    A apro;
    TFiscIndAtiv ativ;
    const char* line;
    bool r0111;
  } cases[] = {
      {V::vlVersao320, I::codEscrOpIncNaoCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|1|1|1||", false},
      {V::vlVersao100, I::codEscrOpIncNaoCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|1|1|1|", false},
      {V::vlVersao100, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2|1|1|", false},
      {V::vlVersao200, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|", false},
      {V::vlVersao201, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|1|", false},
      {V::vlVersao320, I::codEscrOpIncCumulativo, A::indMetodoApropriacaoDireta, TFiscIndAtiv::indAtivoFincanceira,
       "|0110|2||1||", false},
      {V::vlVersao320, I::codEscrOpIncAmbos, A::indMetodoDeRateioProporcional, TFiscIndAtiv::indAtivComercio,
       "|0110|3|2|1||", true},
      {V::vlVersao320, I::codEscrOpIncCumulativo, A::indMetodoDeRateioProporcional, TFiscIndAtiv::indAtivComercio,
       "|0110|2||1|1|", false},
  };
  for (const auto& k : cases) {
    TBloco_0 b = NewBlock0(Date{2024, 1, 1});
    // Calling `Registro0000New` and `Registro0110New` twice must hand back the same register. A
    // second one would lose the version set here, or give two 0110 lines.
    b.Registro0000New()->COD_VER = k.ver;
    b.Registro0000New()->IND_ATIV = k.ativ;
    b.Registro0110New()->COD_INC_TRIB = k.inc;
    b.Registro0110New()->IND_APRO_CRED = k.apro;
    // The detail is filled in every row, so its absence from the output comes from the regime and
    // the method and not from missing data.
    b.Registro0111New()->REC_BRU_TOTAL = 1234.5;
    b.WriteRegistro0001();
    const auto l0110 = LinesOfCode(b, "0110");
    ASSERT_EQ(l0110.size(), 1u) << k.line;
    EXPECT_EQ(l0110[0], k.line);
    const auto l0111 = LinesOfCode(b, "0111");
    EXPECT_EQ(l0111.size(), k.r0111 ? 1u : 0u) << k.line;
    if (k.r0111) EXPECT_EQ(l0111[0], "|0111|0,00|0,00|0,00|0,00|1234,50|");
    EXPECT_EQ(b.RegistroCount("0111"), k.r0111 ? 1 : 0) << k.line;
  }
}

// Partner accounts exist from March 2014 and the revenue split of an
// establishment only before 2025, and only when it names its incidence.
TEST(Block0, PeriodGatesOfPartnerAccountsAndEstablishmentRevenue) {
  // The first two rows lie on either side of March 2014. The third has a permitted period but no
  // incidence, and the fourth has an incidence but falls in 2025, so both go without a 0145.
  struct Case {
    Date inicio;
    const char* cod_inc;
    int n0035;
    int n0145;
  } cases[] = {{Date{2014, 2, 1}, "1", 0, 1},
               {Date{2014, 3, 1}, "1", 1, 1},
               {Date{2024, 12, 1}, "", 1, 0},
               {Date{2025, 1, 1}, "1", 1, 0}};
  for (const auto& k : cases) {
    TBloco_0 b = NewBlock0(k.inicio);
    auto* scp = b.Registro0035New();
    scp->COD_SCP = "123";
    scp->DESC_SCP = "SCP";
    b.Registro0140New()->CNPJ = "11222333000181";
    auto* rec = b.Registro0145New();
    rec->COD_INC_TRIB = k.cod_inc;
    rec->VL_REC_TOT = 10;
    b.WriteRegistro0001();
    EXPECT_EQ(b.RegistroCount("0035"), k.n0035) << k.inicio.year << "-" << k.inicio.month;
    EXPECT_EQ(b.RegistroCount("0145"), k.n0145) << k.inicio.year << "-" << k.inicio.month;
    EXPECT_EQ(LinesOfCode(b, "0035").size(), static_cast<size_t>(k.n0035));
    EXPECT_EQ(LinesOfCode(b, "0145").size(), static_cast<size_t>(k.n0145));
    // The partner code is filled to fourteen digits like a CNPJ: "123" becomes 00000000000123.
    if (k.n0035) EXPECT_EQ(LinesOfCode(b, "0035")[0], "|0035|00000000000123|SCP||");
    // The two revenue parts not set are 0,00, because they are plain amounts. The fields at the
    // end are text and stay empty.
    if (k.n0145) EXPECT_EQ(LinesOfCode(b, "0145")[0], "|0145|1|10,00|0,00|0,00||");
  }
}

// The length of the sought value selects what it is compared with: fourteen characters search the
// CNPJ, and others can match a CPF or the participant's own code.
TEST(Block0, ReferenceListSearches) {
  TBloco_0 b;
  b.Registro0140New();
  auto* pj = b.Registro0150New();
  pj->COD_PART = "C1";
  pj->CNPJ = "11222333000181";
  auto* pf = b.Registro0150New();
  pf->COD_PART = "52998224725000";  // a code as long as a CNPJ is sought as a CNPJ
  pf->CPF = "52998224725";
  b.Registro0190New()->UNID = "UN";
  b.Registro0200New()->COD_ITEM = "A1";
  b.Registro0400New()->COD_NAT = "VENDA";
  b.Registro0500New()->COD_CTA = "1.1";
  // The lists hang under the establishment, so they are reached through the last 0140. The chart
  // of accounts belongs to the opening register and is searched there.
  const auto& e = *b.Registro0001().Registro0140.Last();
  const struct {
    std::string value;
    bool found;
  } parts[] = {{"11222333000181", true}, {"52998224725", true}, {"C1", true},
               {"52998224725000", false}, {"00000000000", false}, {"", false}};
  for (const auto& k : parts) EXPECT_EQ(LocalizaRegistro(e.Registro0150, k.value), k.found) << k.value;
  EXPECT_TRUE(LocalizaRegistro(e.Registro0190, "UN"));
  // The comparison respects upper and lower case, and two checks below "A" doesn't match "A1", so
  // a part of a code is not enough.
  EXPECT_FALSE(LocalizaRegistro(e.Registro0190, "un"));
  EXPECT_TRUE(LocalizaRegistro(e.Registro0200, "A1"));
  EXPECT_FALSE(LocalizaRegistro(e.Registro0200, "A"));
  EXPECT_TRUE(LocalizaRegistro(e.Registro0400, "VENDA"));
  EXPECT_TRUE(LocalizaRegistro(b.Registro0001().Registro0500, "1.1"));
  EXPECT_FALSE(LocalizaRegistro(b.Registro0001().Registro0500, "1.2"));
}

TEST(Block0, ItemChildrenAccountsAndRevenueTotals) {
  TBloco_0 b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.DT_FIN = Date{2024, 1, 31};
  std::vector<std::string> errors;
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  EXPECT_THROW(b.Registro0205New(), EFiscSPEDException);
  b.Registro0140New();
  // The establishment now exists, so the refusal is about the missing item, and the message must
  // name 0200 as the parent.
  try {
    b.Registro0208New();
    FAIL() << "0208 without 0200";
  } catch (const EFiscSPEDException& e) {
    EXPECT_STREQ(e.what(), "O registro 0208 deve ser filho do registro 0200, e não existe nenhum 0200 pai!");
  }
  b.Registro0200New()->COD_ITEM = "A";
  auto* r0205 = b.Registro0205New();
  r0205->DESCR_ANT_ITEM = "Antigo";
  r0205->DT_INI = Date{2023, 1, 1};  // DT_FIM left zero
  // The code is tested after its blanks are taken into account, so three spaces mean "no fuel
  // code". The first item therefore ends with its 0205, and the second one has both 0206 and 0208.
  b.Registro0206New()->COD_COMB = "   ";  // blanks only: no 0206; no incidence table: no 0208
  b.Registro0200New()->COD_ITEM = "B";
  b.Registro0206New()->COD_COMB = "320102001";
  auto* r0208 = b.Registro0208New();
  r0208->COD_TAB = TFiscIndCodIncidencia::codIndTabIII;
  r0208->COD_GRU = "G";
  r0208->MARCA_COM = "M";
  auto* conta = b.Registro0500New();
  conta->DT_ALT = Date{2024, 1, 2};
  conta->COD_NAT_CC = TFiscNaturezaConta::ncgOutras;
  conta->IND_CTA = TFiscIndCTA::indCTAnalitica;
  conta->NIVEL = "5";
  conta->COD_CTA = "1.1";
  conta->NOME_CTA = "Caixa";
  auto* fora = b.Registro0500New();  // values outside the enumerations: reported, still written
  // Out-of-range values are made with a cast. Both fields come out empty, and the messages show
  // the empty text between the quotes and not the number 9 or 5.
  fora->COD_NAT_CC = static_cast<TFiscNaturezaConta>(9);
  fora->IND_CTA = static_cast<TFiscIndCTA>(5);
  auto* ccus = b.Registro0600New();
  ccus->COD_CCUS = "CC1";
  ccus->CCUS = "Centro";
  auto* totais = b.Registro0900New();
  // There is one 0900 for the block: asking again returns the same pointer, so values set earlier
  // are kept.
  EXPECT_EQ(b.Registro0900New(), totais);
  totais->REC_TOTAL_BLOCO_A = 100;
  // The totals and the parts named NRB behave differently. A total not set is written 0,00, and an
  // unassigned part is empty. This part is assigned zero and so is the only one of its kind that
  // is filled in the line.
  totais->REC_NRB_BLOCO_C = 0.0;
  b.WriteRegistro0001();
  b.WriteRegistro0990();

  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  // The list starts at 0001 because the opening register 0000 is not written by this call. The
  // 0110 is there although nothing added it.
  EXPECT_EQ(codes, (std::vector<std::string>{"0001", "0110", "0140", "0200", "0205", "0200", "0206", "0208", "0500", "0500",
                                             "0600", "0900", "0990"}));
  const auto& c = b.Conteudo;
  EXPECT_EQ(c[4], "|0205|Antigo|01012023|||");
  EXPECT_EQ(c[6], "|0206|320102001|");
  EXPECT_EQ(c[7], "|0208|03|G|M|");
  EXPECT_EQ(c[8], "|0500|02012024|09|A|5|1.1|Caixa|||");
  EXPECT_EQ(c[9], "|0500|||||||||");
  EXPECT_EQ(c[10], "|0600||CC1|Centro|");
  EXPECT_EQ(c[11], "|0900|100,00||0,00|0,00|0,00||0,00||0,00||0,00||0,00||");
  EXPECT_EQ(c[12], "|0990|13|");
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "(0-0500) O código da natureza da conta/grupo de contas \"\" digitado é inválido!",
                        "(0-0500) O indicador \"\" do tipo de conta, deve ser informado  S ou A!"}));
  const std::pair<const char*, int> counts[] = {{"0200", 2}, {"0205", 1}, {"0206", 1}, {"0208", 1},
                                                {"0500", 2}, {"0600", 1}, {"0900", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;

  b.LimpaRegistros();
  // Clearing releases the single 0900 and leaves null, so a pointer such as `totais` must not be
  // used after this point.
  EXPECT_EQ(b.Registro0001().Registro0900, nullptr);
  EXPECT_EQ(b.RegistroCount("0900"), 0);
}

// The whole file's the consolidated NFC-e sales, the purchases by item and an
// electricity bill.
void FillWholeFileBlockC(TFiscSPEDPisCofins& spec) {
  // Appends to the establishment that `FillBlockC` has made, so it has to run after it. Its seven
  // registers raise the closing count from 7 to 14.
  auto& bc = spec.Bloco_C;
  auto* nfce = bc.RegistroC180New();
  nfce->COD_MOD = "65";
  nfce->DT_DOC_INI = Date{2024, 1, 1};
  nfce->DT_DOC_FIN = Date{2024, 1, 31};
  nfce->COD_ITEM = "P1";
  nfce->COD_NCM = "19059090";
  nfce->VL_TOT_ITEM = 850;
  auto* nfce_pis = bc.RegistroC181New();
  nfce_pis->CFOP = "5102";
  nfce_pis->VL_ITEM = 850;
  nfce_pis->VL_BC_PIS = 850.0;
  nfce_pis->ALIQ_PIS = 1.65;
  // The amounts agree with base and rate: 850 at 1,65 % is 14,025, rounded to 14,03, and 850 at
  // 7,6 % is 64,60. The component writes what it is given, so a change of base needs the amounts
  // changed by hand.
  nfce_pis->VL_PIS = 14.03;
  auto* nfce_cofins = bc.RegistroC185New();
  nfce_cofins->CST_COFINS = TFiscCstCofins::stcofinsValorAliquotaNormal;
  nfce_cofins->CFOP = "5102";
  nfce_cofins->VL_ITEM = 850;
  nfce_cofins->VL_BC_COFINS = 850.0;
  nfce_cofins->ALIQ_COFINS = 7.6;
  nfce_cofins->VL_COFINS = 64.6;
  auto* bought = bc.RegistroC190New();
  bought->COD_MOD = "55";
  bought->DT_REF_INI = Date{2024, 1, 1};
  bought->DT_REF_FIN = Date{2024, 1, 31};
  bought->COD_ITEM = "P1";
  bought->VL_TOT_ITEM = 300;
  auto* bought_pis = bc.RegistroC191New();
  bought_pis->CNPJ_CPF_PART = "11444777000161";
  bought_pis->CST_PIS = TFiscCstPis::stpisValorAliquotaNormal;
  bought_pis->CFOP = 1102;
  bought_pis->VL_ITEM = 300;
  bought_pis->VL_BC_PIS = 300.0;
  bought_pis->ALIQ_PIS = 1.65;
  bought_pis->VL_PIS = 4.95;
  auto* bill = bc.RegistroC500New();
  bill->COD_PART = "C1";
  bill->COD_MOD = "06";
  bill->NUM_DOC = 4471;
  bill->DT_DOC = Date{2024, 1, 8};
  bill->DT_ENT = Date{2024, 1, 12};
  bill->VL_DOC = 350;
  bill->VL_PIS = 5.78;
  bill->VL_COFINS = 26.6;
  auto* bill_pis = bc.RegistroC501New();
  // One value serves as item amount and base. At 1,65 % of 350 the contribution is 5,775, rounded
  // to 5,78.
  bill_pis->VL_ITEM = bill_pis->VL_BC_PIS = 350;
  bill_pis->NAT_BC_CRED = TFiscNatBcCred::bccEnergiaEletricaTermica;
  bill_pis->ALIQ_PIS = 1.65;
  bill_pis->VL_PIS = 5.78;
}

// The whole file's the financial institution block.
void FillWholeFileBlockI(TFiscSPEDPisCofins& spec) {
  // Gives eight lines with the opening and closing ones. The registers are added from the top down
  // because a child attaches to the last parent already there.
  spec.Bloco_I.RegistroI001().IND_MOV = TFiscIndMov::imComDados;
  auto* i010 = spec.Bloco_I.RegistroI010New();
  i010->CNPJ = "11222333000181";
  i010->IND_ATIV = 1;
  auto* i100 = spec.Bloco_I.RegistroI100New();
  i100->VL_REC = 1000;
  i100->ALIQ_PIS = 1.65;
  spec.Bloco_I.RegistroI199New()->NUM_PROC = "P1";
  spec.Bloco_I.RegistroI200New()->NUM_CAMPO = "3";
  spec.Bloco_I.RegistroI300New()->COD_COMP = "X";
  spec.Bloco_I.RegistroI399New()->IND_PROC = TFiscOrigemProcesso::opJusticaFederal;
}

// The whole file's a service rendered and a cancelled one.
void FillWholeFileBlockA(TFiscSPEDPisCofins& spec) {
  // Gives nine lines. The complements 110 to 170 are added before the second document, as they
  // would otherwise hang under the cancelled one.
  spec.Bloco_A.RegistroA001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_A.RegistroA010New()->CNPJ = "11222333000181";
  auto* a100 = spec.Bloco_A.RegistroA100New();
  a100->IND_OPER = TFiscIndOper::itoPrestado;
  a100->NUM_DOC = "10";
  a100->DT_DOC = Date{2024, 1, 5};
  a100->VL_DOC = 500;
  spec.Bloco_A.RegistroA110New()->COD_INF = "I1";
  spec.Bloco_A.RegistroA111New()->NUM_PROC = "P3";
  spec.Bloco_A.RegistroA120New()->VL_TOT_SERV = 500;
  auto* a170 = spec.Bloco_A.RegistroA170New();
  a170->NUM_ITEM = 1;
  a170->ALIQ_PIS = 1.65;
  auto* cancelled = spec.Bloco_A.RegistroA100New();
  // Of this document the line keeps the operation, the emitter, the situation, the number and the
  // 5,00 of ISS. Its key, date and zero amounts are left out.
  cancelled->COD_SIT = TFiscCodSit::sdfCancelado;
  cancelled->NUM_DOC = "11";
  cancelled->CHV_NFSE = "X";
  cancelled->DT_DOC = Date{2024, 1, 6};
  cancelled->VL_DOC = 0;
  cancelled->VL_ISS = 5;
}

// The whole file's the contribution on gross revenue.
void FillWholeFileBlockP(TFiscSPEDPisCofins& spec) {
  // Gives nine lines. The block is written with data only when an establishment has a 0145, which
  // the whole-file test adds to block 0.
  spec.Bloco_P.RegistroP001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_P.RegistroP010New()->CNPJ = "11222333000181";
  auto* p100 = spec.Bloco_P.RegistroP100New();
  p100->DT_INI = Date{2024, 1, 1};
  p100->ALIQ_CONT = 1.5;
  spec.Bloco_P.RegistroP110New()->NUM_CAMPO = "1";
  spec.Bloco_P.RegistroP199New()->NUM_PROC = "P4";
  spec.Bloco_P.RegistroP200New()->PER_REF = "012024";
  // No reference date is set for this one, so its field is empty. The second P210 has a date and
  // no amount.
  spec.Bloco_P.RegistroP210New()->VL_AJ = 1;
  spec.Bloco_P.RegistroP210New()->DT_REF = Date{2024, 1, 31};
}

// The whole file's freight bought on a purchase, with its PIS and COFINS
// credit.
void FillWholeFileBlockD(TFiscSPEDPisCofins& spec) {
  // Gives six lines. The rates match the amounts: 80 at 1,65 % is 1,32, and at 7,6 % it is 6,08.
  spec.Bloco_D.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_D.RegistroD010New()->CNPJ = "11222333000181";
  auto* cte = spec.Bloco_D.RegistroD100New();
  cte->IND_OPER = "0";
  cte->IND_EMIT = TFiscIndEmit::iedfTerceiro;
  cte->COD_PART = "C1";
  cte->COD_MOD = "57";
  cte->SER = "1";
  cte->NUM_DOC = "555";
  // The document was issued by a third party, so the key is built with that party's CNPJ and not
  // with the taxpayer's default one.
  cte->CHV_CTE = ValidKey("57", 1, 555, "11444777000161");
  cte->DT_DOC = cte->DT_A_P = Date{2024, 1, 9};
  cte->VL_DOC = cte->VL_SERV = 80;
  cte->IND_FRT = TFiscIndFrt::tfPorContaDestinatario;
  auto* cte_pis = spec.Bloco_D.RegistroD101New();
  cte_pis->IND_NAT_FRT = TFiscNaturezaFrtContratado::nfcCompraGeraCred;
  cte_pis->VL_ITEM = cte_pis->VL_BC_PIS = 80;
  cte_pis->CST_PIS = TFiscCstPis::stpisOperCredExcRecTribMercInt;
  cte_pis->NAT_BC_CRED = TFiscNatBcCred::bccAqServUtiComoInsumo;
  cte_pis->ALIQ_PIS = 1.65;
  cte_pis->VL_PIS = 1.32;
  auto* cte_cofins = spec.Bloco_D.RegistroD105New();
  cte_cofins->IND_NAT_FRT = TFiscNaturezaFrtContratado::nfcCompraGeraCred;
  cte_cofins->VL_ITEM = cte_cofins->VL_BC_COFINS = 80;
  cte_cofins->CST_COFINS = TFiscCstCofins::stcofinsOperCredExcRecTribMercInt;
  cte_cofins->NAT_BC_CRED = TFiscNatBcCred::bccAqServUtiComoInsumo;
  cte_cofins->ALIQ_COFINS = 7.6;
  cte_cofins->VL_COFINS = 6.08;
}

// The whole file's the other operations and a withholding at source.
void FillWholeFileBlockF(TFiscSPEDPisCofins& spec) {
  // Gives nine lines. In the F100 only the PIS side is filled, 1000 at 1,65 % being 16,50, and the
  // expected line shows zeros for the COFINS side.
  spec.Bloco_F.RegistroF001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_F.RegistroF010New()->CNPJ = "11222333000181";
  auto* f100 = spec.Bloco_F.RegistroF100New();
  f100->VL_BC_PIS = 1000;
  f100->ALIQ_PIS = 1.65;
  f100->VL_PIS = 16.5;
  spec.Bloco_F.RegistroF111New()->NUM_PROC = "P2";
  spec.Bloco_F.RegistroF500New()->VL_BC_PIS = 10;
  spec.Bloco_F.RegistroF510New();
  spec.Bloco_F.RegistroF560New()->QUANT_BC_PIS = 2;
  auto* retention = spec.Bloco_F.RegistroF600New();
  retention->IND_NAT_RET = TFiscIndNatRetFonte::indRetPesJuridicasDireitoPri;
  retention->DT_RET = Date{2024, 1, 20};
  retention->VL_BC_RET = 5000;
  // The amount withheld is 0,65 % of 5000.
  retention->VL_RET = 32.5;
  retention->COD_REC = "5952";
  retention->CNPJ = "11444777000161";
  retention->VL_RET_PIS = 32.5;
}

// The whole file's the PIS credit and contribution of the month.
void FillWholeFileCreditsM(TFiscSPEDPisCofins& spec) {
  // Expects block M to have been opened by the caller. The credit is 300 at 1,65 %, which is 4,95,
  // and the contribution is 1000 at 1,65 %, which is 16,50.
  auto* credit = spec.Bloco_M.RegistroM100New();
  credit->COD_CRED = "101";
  credit->VL_BC_PIS = 300.0;
  credit->ALIQ_PIS = 1.65;
  credit->VL_CRED = credit->VL_CRED_DISP = 4.95;
  credit->VL_CRED_DESC = 4.95;
  auto* base = spec.Bloco_M.RegistroM105New();
  base->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  base->VL_BC_PIS_TOT = base->VL_BC_PIS_NC = base->VL_BC_PIS = 300.0;
  auto* detail = spec.Bloco_M.RegistroM210New();
  detail->VL_REC_BRT = detail->VL_BC_CONT = detail->VL_BC_CONT_AJUS = 1000;
  detail->ALIQ_PIS = 1.65;
  detail->VL_CONT_APUR = detail->VL_CONT_PER = 16.5;
}

// The whole file's a lawsuit and the receipts by document model.
void FillWholeFileBlock1(TFiscSPEDPisCofins& spec) {
  // Gives five lines: the opening, a process with one operation, the receipts and the closing.
  spec.Bloco_1.Registro1001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_1.Registro1010New()->NUM_PROC = "J1";
  spec.Bloco_1.Registro1011New()->VL_OPER = 10;
  auto* r1900 = spec.Bloco_1.Registro1900New();
  r1900->CNPJ = "11222333000181";
  r1900->COD_MOD = "55";
  r1900->VL_TOT_REC = 1500;
  r1900->QUANT_DOC = 3;
  r1900->CFOP = 5102;
}

TEST_F(Fixture, WholeFileWithEveryBuiltBlock) {
  // The file goes into a folder outside the fixture's own and has a fixed name, so it stays there
  // after the run. `SetArquivo` replaces the target chosen in `SetUp`.
  fs::path out = OutputDir("sped") / "efd-contribuicoes.txt";
  spec.SetArquivo(out.string());
  FillBlock0();
  // Block P is filled further down, and with data it is written only when the establishment has a
  // 0145 naming its incidence.
  spec.Bloco_0.Registro0145New()->COD_INC_TRIB = "1";
  FillBlockC();
  FillWholeFileBlockC(spec);
  // The blocks are filled in an order of convenience. The file has its own order, with A before C
  // and M after I, which the list below checks.
  auto* m = spec.Bloco_M.RegistroM001New();
  m->IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_M.RegistroM200New()->VL_TOT_CONT_REC = 16.5;
  FillWholeFileBlockI(spec);
  FillWholeFileBlockA(spec);
  FillWholeFileBlockP(spec);
  FillWholeFileBlockD(spec);
  FillWholeFileBlockF(spec);
  FillWholeFileCreditsM(spec);
  FillWholeFileBlock1(spec);
  spec.SaveFileTXT();

  const std::string bytes = ReadBytes(out);
  ASSERT_FALSE(bytes.empty());
  // The file must not start with the UTF-8 byte order mark.
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("|Com\xE9rcio Exemplo Ltda|"), std::string::npos);  // CP1252
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  auto lines = Lines(out);
  ExpectBlock9Consistent(lines);
  // The dates are those of the fixture's period, which nothing in block 0 sets. In the name, the
  // escape `\xE9` ends before the "r", which is no hexadecimal digit.
  EXPECT_EQ(lines[0], "|0000|006|0|0||01012024|31012024|Com\xE9rcio Exemplo Ltda|11222333000181|DF|5300108||00|2|");
  // The order of the codes up to the end of block 1. Block 9 is not listed, as its entries are
  // checked against the lines themselves. M600 appears without being filled anywhere.
  const std::vector<std::string> want_order = {"0000", "0001", "0100", "0110", "0140", "0145", "0150", "0150",
                                               "0190", "0200", "0990", "A001", "A010", "A100",
                                               "A110", "A111", "A120", "A170", "A100", "A990", "C001", "C010", "C100",
                                               "C170", "C100", "C170", "C180", "C181", "C185", "C190",
                                               "C191", "C500", "C501", "C990", "D001", "D010", "D100", "D101", "D105", "D990", "F001", "F010",
                                               "F100", "F111", "F500", "F510", "F560", "F600", "F990",
                                               "I001", "I010", "I100", "I199", "I200", "I300", "I399", "I990",
                                               "M001", "M100", "M105", "M200", "M210", "M600", "M990", "P001", "P010",
                                               "P100", "P110", "P199", "P200", "P210", "P210", "P990", "1001",
                                               "1010", "1011", "1900", "1990"};
  // `lines.at` throws if the file is shorter than the list, so a truncated file fails the test
  // here.
  for (size_t k = 0; k < want_order.size(); ++k) EXPECT_EQ(Code(lines.at(k)), want_order[k]) << k;
  // Gives the line number `nth` of a code, counted from 0, or empty text if there is none. `nth`
  // goes down only on a line whose code matches, because `&&` skips the right side otherwise.
  auto line_of = [&](const std::string& code, int nth = 0) {
    for (const auto& l : lines)
      if (Code(l) == code && nth-- == 0) return l;
    return std::string();
  };
  // CEP as its eight digits, FONE cut to 10, an empty FAX stays empty
  EXPECT_EQ(line_of("0100"), "|0100|Contador|52998224725|DF012345||70000000|||||6199999888|||5300108|");
  // Both participants are given a municipality. It is written for the one whose country is Brazil
  // and left empty for the one abroad.
  EXPECT_EQ(Field(line_of("0150", 0), 8), "5300108");
  EXPECT_EQ(Field(line_of("0150", 1), 8), "");  // abroad: no municipality
  EXPECT_EQ(Field(line_of("0200"), 12), "18,00");
  EXPECT_EQ(line_of("0110"), "|0110|1|1|1||");
  EXPECT_EQ(line_of("I010"), "|I010|11222333000181|01||");
  EXPECT_EQ(Field(line_of("I100"), 7), "1,65");
  EXPECT_EQ(line_of("I990"), "|I990|8|");
  EXPECT_EQ(line_of("F100"), "|F100|0||||0,00|01|1000,0000|1,6500|16,50|01|0,0000|0,0000|0,00||0||||");
  EXPECT_EQ(line_of("F500"), "|F500|0,00|01|0,00|10,00|0,0000|0,00|01|0,00|0,00|0,0000|0,00|||||");
  EXPECT_EQ(line_of("F510"), "|F510|0,00|01|0,00|0,00|0,00|0,00|01|0,00|0,00|0,00|0,00||0000|||");
  EXPECT_EQ(Field(line_of("F560"), 5), "2,000");
  EXPECT_EQ(line_of("F990"), "|F990|9|");
  EXPECT_EQ(line_of("M990"), "|M990|7|");
  EXPECT_EQ(line_of("A100", 0), "|A100|1|0||00|||10||05012024||500,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  EXPECT_EQ(line_of("A100", 1), "|A100|0|0||02|||11|||||||||||||5,00|");  // cancelled
  EXPECT_EQ(Field(line_of("A170"), 11), "1,6500");
  EXPECT_EQ(line_of("A990"), "|A990|9|");
  EXPECT_EQ(line_of("D001"), "|D001|0|");
  EXPECT_EQ(line_of("D101"), "|D101|2|80,00|50|03|80,00|1,6500|1,32||");
  EXPECT_EQ(line_of("D990"), "|D990|6|");
  EXPECT_EQ(line_of("P100"), "|P100|01012024||0,00||0,00|0,00|0,00|1,50|0,00|||");
  EXPECT_EQ(line_of("P210", 0), "|P210||1,00|||||");  // a zero DT_REF is an empty field
  EXPECT_EQ(line_of("P990"), "|P990|9|");
  EXPECT_EQ(line_of("1900"), "|1900|11222333000181|55|||00|1500,00|3|01|01|5102|||");
  EXPECT_EQ(line_of("1990"), "|1990|5|");
  EXPECT_EQ(line_of("9001"), "|9001|0|");
  // Seven lines from `FillBlockC` and seven from `FillWholeFileBlockC`.
  EXPECT_EQ(line_of("C990"), "|C990|14|");
  EXPECT_EQ(line_of("0990"), "|0990|11|");
  // A message from the component fails the test with its own text, which tells more than a
  // comparison of the number of messages.
  for (const auto& e : errors) ADD_FAILURE() << e;
  // the run leaves the component cleared and closed
  EXPECT_EQ(spec.Bloco_C.RegistroC001().IND_MOV, TFiscIndMov::imSemDados);
  // The opening register no longer has a valid date, so what was filled for this run is gone.
  // Another run on the same object has to fill its registers anew.
  EXPECT_FALSE(spec.Bloco_0.Registro0000().DT_INI.Valid());
}

TEST_F(Fixture, OnlyBlockZeroGivesTheEmptyChain) {
  // Only block 0 is touched, and it is marked as without data. The component supplies the openings
  // and closings of the others.
  spec.Bloco_0.Registro0001().IND_MOV = TFiscIndMov::imSemDados;
  spec.SaveFileTXT();
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  // Block 0 is 0000, 0001 and 0990. The eight blocks A, C, D, F, I, M, P and 1 have an opening and
  // a closing each. Block 9 has 9001, its entries, 9990 and 9999.
  EXPECT_EQ(lines.size(), 45u);  // 3 + 8 blocks of 2 + 26
  // One entry per code: 3 of block 0, 16 of the eight blocks and the 4 codes of block 9 itself.
  EXPECT_EQ(CountOf(lines, "9900"), 23);
  // Block I is in every file from 2014 on, without data as its two lines.
  EXPECT_EQ(CountOf(lines, "I001"), 1);
  EXPECT_EQ(CountOf(lines, "I990"), 1);
}

TEST_F(Fixture, PeriodGatesOfBlocksIAndP) {
  // `i_lines` counts I001, I010 and I990, so 3 means a block with data. `p_lines` counts the
  // opening and closing, so 2 means block P is in the file and 0 that it has been left out.
  struct Case {
    Date ini, fin;
    bool p_data;
    int i_lines, p_lines;
  } cases[] = {
      {Date{2013, 12, 1}, Date{2013, 12, 31}, false, 0, 2},  // no block I before 2014, even with data
      {Date{2014, 1, 1}, Date{2014, 1, 31}, false, 3, 2},
      {Date{2025, 1, 1}, Date{2025, 1, 31}, false, 3, 0},  // no block P from 2025
      {Date{2024, 1, 1}, Date{2024, 1, 31}, true, 3, 0},   // P with data needs a 0145
  };
  for (const auto& c : cases) {
    // The period and the registers are set again in each turn, because a finished run clears the
    // registers.
    Period(c.ini, c.fin);
    spec.Bloco_I.RegistroI001().IND_MOV = TFiscIndMov::imComDados;
    spec.Bloco_I.RegistroI010New()->CNPJ = "11222333000181";
    if (c.p_data) spec.Bloco_P.RegistroP001().IND_MOV = TFiscIndMov::imComDados;
    spec.SaveFileTXT();
    auto lines = Lines(Target());
    ExpectBlock9Consistent(lines);
    EXPECT_EQ(CountOf(lines, "I001") + CountOf(lines, "I010") + CountOf(lines, "I990"), c.i_lines) << c.ini.year;
    EXPECT_EQ(CountOf(lines, "P001") + CountOf(lines, "P990"), c.p_lines) << c.ini.year;
  }
}

TEST_F(Fixture, BlockCInSlices) {
  spec.SetLinhasBuffer(2);
  // Blocks can be written one at a time only after the generation has been started. `SaveFileTXT`
  // at the end then completes it with the blocks not yet written.
  spec.IniciaGeracao();
  FillBlock0();
  FillBlockC();
  // `false` writes what has been added so far and leaves the block open, so more may follow.
  // `true` adds the closing line and marks the block as written.
  spec.WriteBloco_C(false);
  EXPECT_FALSE(spec.Bloco_C.Gravado);
  // Goes under the establishment written in the first slice. Its C010 must not be repeated, which
  // is why two C010 are expected and not three.
  AddC100("3");
  spec.WriteBloco_C(false);
  spec.Bloco_C.RegistroC010New()->CNPJ = "11222333000262";
  AddC100("4");
  spec.WriteBloco_C(true);
  EXPECT_TRUE(spec.Bloco_C.Gravado);
  spec.SaveFileTXT();
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(CountOf(lines, "C001"), 1);
  EXPECT_EQ(CountOf(lines, "C010"), 2);
  EXPECT_EQ(CountOf(lines, "C100"), 4);
  EXPECT_EQ(CountOf(lines, "C990"), 1);
  std::vector<std::string> nums;
  for (const auto& l : lines)
    if (Code(l) == "C100") nums.push_back(Field(l, 8));
  // The numbers show that no document is lost, repeated or moved between the slices.
  EXPECT_EQ(nums, (std::vector<std::string>{"1", "2", "3", "4"}));
  for (const auto& l : lines)
    if (Code(l) == "C990") {
      // The count runs over all slices: C001, two C010, four C100, four C170 and C990 make 12.
      EXPECT_EQ(l, "|C990|12|");
    }
}

TEST_F(Fixture, BlockAInSlices) {
  spec.IniciaGeracao();
  spec.Bloco_A.RegistroA001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_A.RegistroA010New();
  spec.Bloco_A.RegistroA100New()->NUM_DOC = "1";
  // The same contract as in block C: the second document arrives after the first slice and still
  // belongs to the one A010, which is written once.
  spec.WriteBloco_A(false);
  spec.Bloco_A.RegistroA100New()->NUM_DOC = "2";
  spec.WriteBloco_A(true);
  spec.SaveFileTXT();
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(CountOf(lines, "A001"), 1);
  EXPECT_EQ(CountOf(lines, "A010"), 1);
  EXPECT_EQ(CountOf(lines, "A100"), 2);
  EXPECT_EQ(CountOf(lines, "A990"), 1);
}

// The utility bill's key field follows the layout version the file's
// opening register declares.
TEST_F(Fixture, UtilityBillKeyFollowsTheFileLayoutVersion) {
  // Both rows have the same period, so the version alone makes the difference. The older one ends
  // with the two amounts, and the newer one adds the key after them.
  const struct {
    TFiscCodVer ver;
    const char* tail;
  } cases[] = {{TFiscCodVer::vlVersao310, "|0,00|0,00|"}, {TFiscCodVer::vlVersao320, "|0,00|0,00|K|"}};
  for (const auto& k : cases) {
    spec.IniciaGeracao();
    FillBlock0();
    // `FillBlock0` sets its own version, so the row's version must be set after it.
    spec.Bloco_0.Registro0000().COD_VER = k.ver;
    FillBlockC();
    auto* bill = spec.Bloco_C.RegistroC500New();
    bill->COD_MOD = "06";
    bill->CHV_DOCe = "K";
    spec.SaveFileTXT();
    auto lines = Lines(Target());
    ExpectBlock9Consistent(lines);
    std::string c500;
    for (const auto& l : lines)
      if (Code(l) == "C500") c500 = l;
    // If no C500 were written, `c500` would stay empty, and this check would fail.
    EXPECT_TRUE(c500.ends_with(k.tail)) << c500;
    EXPECT_EQ(FieldCount(c500), k.ver == TFiscCodVer::vlVersao320 ? 14u : 13u) << c500;
  }
}

TEST_F(Fixture, OpeningsAreWrittenOnce) {
  spec.IniciaGeracao();
  spec.Bloco_M.RegistroM001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_M.WriteRegistroM001();
  spec.Bloco_M.WriteRegistroM001();
  // M001, M200 and M600: a block with data writes its two totals even when nothing has been added.
  // The second call must not repeat them.
  EXPECT_EQ(spec.Bloco_M.Conteudo.size(), 3u);
  EXPECT_EQ(spec.Bloco_M.RegistroCount("M200"), 1);
  spec.Bloco_D.WriteRegistroD001();
  spec.Bloco_D.WriteRegistroD001();
  // Block D was not marked as having data, so its opening is the one line at this point.
  EXPECT_EQ(spec.Bloco_D.Conteudo.size(), 1u);
  spec.Bloco_P.RegistroP001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_P.RegistroP010New();
  // The 0145 is a part of the 0140 and can be set straight through it. Without its incidence,
  // block P with data would be left out of the file.
  spec.Bloco_0.Registro0140New()->Registro0145.COD_INC_TRIB = "1";
  spec.WriteBloco_P();
  spec.WriteBloco_P();  // a second call adds nothing
  spec.SaveFileTXT();
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(CountOf(lines, "M001"), 1);
  EXPECT_EQ(CountOf(lines, "D001"), 1);
  EXPECT_EQ(CountOf(lines, "P001"), 1);
  EXPECT_EQ(CountOf(lines, "P010"), 1);
}

TEST_F(Fixture, TargetOnlyEverHoldsACompleteFile) {
  { std::ofstream(Target(), std::ios::binary) << "old"; }
  // True when the folder holds nothing but the target. It doesn't require the target to exist,
  // which the checks on its content do.
  auto only_target = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path() != Target();
    return n == 0;
  };
  // a raise while writing: the old file stays, the temporary one is removed
  FillBlock0();
  // The rate can hold text as well as a number. Text gets past the assignment and fails when the
  // line is written, so the raise comes in the middle of the generation.
  spec.Bloco_0.Registro0200New()->ALIQ_ICMS = std::string("x");
  EXPECT_THROW(spec.SaveFileTXT(), EFiscTXTClassErro);
  // The lines go to a temporary file first, so a failed run leaves the target's old content as it
  // was.
  EXPECT_EQ(ReadBytes(Target()), "old");
  EXPECT_TRUE(only_target());
  // a cancelled run likewise
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  spec.IniciaGeracao();
  spec.WriteBloco_0();
  // Cancelling after block 0 has been written ends the run like a failure: no new target and no
  // file left beside it.
  spec.CancelaGeracao();
  EXPECT_EQ(ReadBytes(Target()), "old");
  EXPECT_TRUE(only_target());
  // block 9 replaces it
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  spec.SaveFileTXT();
  EXPECT_EQ(Lines(Target()).front().substr(0, 6), "|0000|");
  EXPECT_TRUE(only_target());
}

TEST_F(Fixture, StartChecks) {
  // The checks stop at the first thing missing, so each row leaves out just one: the start, the
  // end or the file name. A name of blanks counts as missing.
  struct Case {
    Date ini, fin;
    std::string arquivo, raised;
  } cases[] = {
      {{}, Date{2024, 1, 31}, "a.txt", "Informe a data inicial das informações contidas no arquivo!"},
      {Date{2024, 1, 1}, {}, "a.txt", "Informe a data final das informações contidas no arquivo!"},
      {Date{2024, 1, 1}, Date{2024, 1, 31}, " ", "Caminho ou nome do arquivo não informado!"},
  };
  for (const auto& c : cases) {
    // A new component for each row, so that no value of an earlier row fills the gap under test.
    TFiscSPEDPisCofins s;
    s.SetDT_INI(c.ini);
    s.SetDT_FIN(c.fin);
    s.SetArquivo(c.arquivo);
    try {
      s.IniciaGeracao();
      FAIL() << c.raised;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.raised);
    }
  }
  TFiscSPEDPisCofins s;
  // Nothing can be written before `IniciaGeracao`.
  EXPECT_THROW(s.WriteBloco_0(), Exception);
  // The blanks around the path are taken off and the closing slash is added.
  s.SetPath(" /tmp/x ");
  EXPECT_EQ(s.Path(), "/tmp/x/");
  // A file name with a folder replaces the path set before and is split in two.
  s.SetArquivo("/var/tmp/y.txt");
  EXPECT_EQ(s.Path(), "/var/tmp/");
  EXPECT_EQ(s.Arquivo(), "y.txt");

  // One period that breaks three rules: it doesn't start on the 1st, it ends before it starts, and
  // it doesn't end on the 31st. These are reported as messages, and the generation starts all the
  // same.
  Period(Date{2024, 1, 15}, Date{2024, 1, 10});
  spec.IniciaGeracao();
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!",
                        "CHECAGEM INICIAL: A data final deve se maior que a data inicial!",
                        "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"}));
  // Closes the generation that the messages did not stop.
  spec.CancelaGeracao();
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

// A block with data and one establishment, ready for documents. The block keeps the pointer `ver`
// and not a copy, so the version must outlive the block. Null means that no version is given.
TBloco_C NewBlockC(const Date& inicio, TFiscCodVer* ver = nullptr) {
  TBloco_C b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = inicio;
  b.DT_FIN = inicio;
  b.CodVer = ver;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  b.RegistroC010New()->CNPJ = "11222333000181";
  return b;
}

// The opening follows IND_MOV whatever the tree holds; an establishment's
// CNPJ is checked but always written.
TEST(BlockC, OpeningAndEstablishmentLines) {
  {
    TBloco_C b = NewBlockC(Date{2024, 1, 1});
    // Asks for the opening a second time and gets the one made by `NewBlockC`, so the flag is
    // changed and no second C001 appears.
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
    // The check digit is wrong. The writer reports it and still writes the number as given, so the
    // line is complete in spite of the message.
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
    // The block starts as "with data", which calls for an establishment. The opening line has
    // already been added when the exception comes and remains in `Conteudo`.
    EXPECT_THROW(b.WriteRegistroC001(), EFiscSPEDException);  // with data but no establishment
    EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C001|0|"}));
  }
}

// Documents hang under the last establishment only: an earlier one's
// documents are no parent for a new one's complements.
TEST(BlockC, ComplementsNeedADocumentOfTheLastEstablishment) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  b.RegistroC100New();
  b.RegistroC110New()->COD_INF = "1";
  // From here on the new establishment is the last one, and it has no documents. The C100 of the
  // first one is no longer reached.
  b.RegistroC010New();
  EXPECT_THROW(b.RegistroC110New(), EFiscSPEDException);
  EXPECT_THROW(b.RegistroC181New(), EFiscSPEDException);
  EXPECT_THROW(b.RegistroC481New(), EFiscSPEDException);
  b.RegistroC400New();
  // A C481 needs two levels above it. The printer alone is not enough without a C405 under it.
  EXPECT_THROW(b.RegistroC481New(), EFiscSPEDException);  // a C400 without a C405
  const auto& first = *b.RegistroC001().RegistroC010.Items(0);
  // The complement added before the second establishment is still in place: the refused calls have
  // not touched the first one.
  EXPECT_EQ(first.RegistroC100.Last()->RegistroC110.Count(), 1u);
  EXPECT_TRUE(b.RegistroC001().RegistroC010.Last()->RegistroC100.Empty());
}


// Returns copies in the order written. The tests take `.at(0)` of the result, which throws and so
// fails the test when the code is missing.
std::vector<std::string> LinesOf(const TBloco_C& b, const std::string& code) {
  std::vector<std::string> out;
  for (const auto& l : b.Conteudo)
    if (Code(l) == code) out.push_back(l);
  return out;
}

TEST(BlockC, ConsolidationsAndTheirDetails) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  auto* c180 = b.RegistroC180New();
  c180->COD_MOD = "65";
  c180->DT_DOC_INI = Date{2024, 1, 1};
  c180->COD_ITEM = "P1";
  c180->VL_TOT_ITEM = 10;
  auto* c181 = b.RegistroC181New();
  c181->CFOP = "5102";
  // The quantity is written with two decimals here, so 12,346 becomes 12,35.
  c181->QUANT_BC_PIS = 12.346;
  b.RegistroC185New()->VL_COFINS = 0.0;
  b.RegistroC188New()->IND_PROC = TFiscOrigemProcesso::opSecexRFB;
  b.RegistroC190New();  // no model, no dates
  // The first detail has a zero base and a rate, the second has nothing assigned. Side by side
  // they show that an assigned zero is 0,00 and an unassigned value is empty.
  for (int cfop : {1102, 0}) {
    auto* c191 = b.RegistroC191New();
    c191->CFOP = cfop;
    // The comma makes both assignments one statement, so both depend on the `if`.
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
  // After writing, the consolidation and its details are gone from the tree, so pointers such as
  // `c180` must not be used any more. The counts are kept.
  EXPECT_EQ(b.RegistroC001().RegistroC010.Last()->RegistroC190.Count(), 0u) << "written consolidations are freed";

  // A second pass writes only the consolidations appended since.
  b.Conteudo.clear();
  b.RegistroC190New()->COD_MOD = "55";
  // Text in an amount is accepted by the assignment and refused when the line is made.
  b.RegistroC191New()->VL_PIS = std::string("x");
  EXPECT_THROW(b.WriteRegistroC001(), EFiscTXTClassErro) << "text in an optional amount";
  // The consolidation is still in the tree, since it is freed only after it has been written. It
  // can be put right and written in the next pass.
  b.RegistroC001().RegistroC010.Last()->RegistroC190.Last()->RegistroC191.Last()->VL_PIS = 2.0;
  // Drops what the failed pass had already added, so that the comparison sees the last pass alone.
  b.Conteudo.clear();
  b.WriteRegistroC001();
  // No C001 and no C010: both were written in the first pass and are not repeated.
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|C190|55||||||0,00|", "|C191||01|0000|0,00||||||2,00||"}));
  // One from the first pass and one from the last. The pass that threw has not added to the count.
  EXPECT_EQ(b.RegistroCount("C190"), 2);
  try {
    NewBlockC(Date{2024, 1, 1}).RegistroC181New();
    ADD_FAILURE();
  } catch (const EFiscSPEDException& e) {
    EXPECT_STREQ(e.what(), "O registro C181 deve ser filho do registro C180, e não existe nenhum C180 pai!");
  }
}

TEST(BlockC, ConsumerSalesAndFiscalPrinters) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  // The field has six characters: 0 gives an empty field, 123 gives 000123, and 1234567 is cut to
  // 123456.
  for (int num : {0, 123, 1234567}) b.RegistroC380New()->NUM_DOC_INI = num;
  b.RegistroC381New()->ALIQ_PIS = 0.65;
  b.RegistroC385New();
  b.RegistroC395New()->COD_MOD = "02";
  auto* first = b.RegistroC396New();
  first->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  first->ALIQ_PIS = 1.65;
  // Nothing is assigned in this one. Its credit nature must be empty, and its rate is written as
  // 0,0000.
  b.RegistroC396New();
  auto* ecf = b.RegistroC400New();
  ecf->ECF_FAB = "BE1";
  ecf->ECF_CX = 2;
  // Two daily reductions of the same printer, each with its own PIS and COFINS details. The
  // details must be added inside the loop to stay with their reduction.
  for (int cro : {7, 8}) {
    auto* z = b.RegistroC405New();
    z->CRO = cro;
    z->CRZ = 15;
    auto* pis = b.RegistroC481New();
    pis->VL_BC_PIS = 0.0;
    pis->ALIQ_PIS = 0.65;
    b.RegistroC485New();
  }
  // The process belongs to the printer and not to a reduction, so it follows both groups in the
  // written order.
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
  EXPECT_EQ(Field(c396[1], 8), "0,0000");
  std::vector<std::string> order;
  for (const auto& l : b.Conteudo)
    if (l[1] == 'C' && l[2] == '4') order.push_back(Code(l));
  EXPECT_EQ(order, (std::vector<std::string>{"C400", "C405", "C481", "C485", "C405", "C481", "C485", "C489", "C490",
                                             "C491", "C491", "C495", "C499"}));
  EXPECT_EQ(LinesOf(b, "C400").at(0), "|C400|||BE1|002|");
  // Each counter has its own width: 7 becomes 007 and 15 becomes 000015.
  EXPECT_EQ(LinesOf(b, "C405").at(0), "|C405||007|000015|000000|0,00|0,00|");
  EXPECT_EQ(LinesOf(b, "C481").at(0), "|C481|01|0,00|0,00|0,6500||||||") << "no handler: only unassigned is empty";
  EXPECT_EQ(Field(LinesOf(b, "C491").at(0), 4), "5102");
  // A zero CFOP is 0000 in this register, not an empty field.
  EXPECT_EQ(Field(LinesOf(b, "C491").at(1), 4), "0000");
  const std::pair<const char*, int> counts[] = {{"C380", 3}, {"C381", 1}, {"C395", 1}, {"C396", 2}, {"C400", 1},
                                                {"C405", 2}, {"C481", 2}, {"C485", 2}, {"C489", 1}, {"C490", 1},
                                                {"C491", 2}, {"C495", 1}, {"C499", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
}

// A handler gets the register and a flag for each optional value just before the line is made. A
// true flag empties its field. Once a handler is set, the flags alone decide: an unassigned value
// without a flag is written as zero.
TEST(BlockC, BeforeWriteHandlersOfThePrinterDetails) {
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  b.RegistroC400New();
  b.RegistroC405New();
  for (int i = 0; i < 3; ++i) b.RegistroC481New();  // every value unassigned
  b.RegistroC490New();
  b.RegistroC495New()->VL_COFINS = 0.0;
  int calls = 0;
  b.OnBeforeWriteRegistroC481 = [&](TRegistroC481& r, bool&, bool& aliq, bool&, bool&, bool& vl) {
    ++calls;
    // The handler may also change the register itself, and the change shows in the line.
    if (calls == 1) r.COD_ITEM = "CHANGED";
    if (calls == 2) aliq = vl = true;  // still set for the third
  };
  // The amount is assigned and normally never empty in a C495, yet the flag empties it.
  b.OnBeforeWriteRegistroC495 = [](TRegistroC495&, bool&, bool&, bool&, bool&, bool& vl) { vl = true; };
  b.WriteRegistroC001();
  auto c481 = LinesOf(b, "C481");
  ASSERT_EQ(c481.size(), 3u);
  EXPECT_EQ(c481[0], "|C481|01|0,00|0,00|0,0000|0,000|0,0000|0,00|CHANGED||") << "no flag: zeros are written";
  // The handler raised no flag in the first call, so the rate, the quantity and the amount are
  // zeros in their own precisions, although none was assigned.
  EXPECT_EQ(c481[1], "|C481|01|0,00|0,00||0,000|0,0000||||");
  EXPECT_EQ(c481[2], c481[1]) << "the flags are kept for the next register";
  EXPECT_EQ(Field(LinesOf(b, "C495").at(0), 10), "");
}

TEST(BlockC, UtilityBillsAndSatSummaries) {
  // The two rows change version and month together. The C500 goes from 13 to 14 fields with the
  // newer version, and the C860 with its children appears in the row of May 2015.
  struct Case {
    TFiscCodVer ver;
    Date inicio;
    size_t c500_fields;
    bool c860;
  } cases[] = {{TFiscCodVer::vlVersao310, Date{2015, 4, 1}, 13, false},
               {TFiscCodVer::vlVersao320, Date{2015, 5, 1}, 14, true}};
  // `k` is a copy for the turn, and the block is given the address of its version. The block is
  // made inside the loop and is gone before `k` is.
  for (auto k : cases) {
    SCOPED_TRACE(k.inicio.month);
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
    // Two details with a rate of zero and different tax situations. Under situation 05 the rate is
    // an empty field, under 01 it is 0,0000.
    for (auto cst : {TFiscCstPis::stpisValorAliquotaPorST, TFiscCstPis::stpisValorAliquotaNormal})
      b.RegistroC870New()->CST_PIS = cst;
    b.RegistroC880New()->QUANT_BC_PIS = 12.346;
    b.RegistroC890New();
    b.WriteRegistroC001();
    auto c500 = LinesOf(b, "C500").at(0);
    EXPECT_EQ(FieldCount(c500), k.c500_fields);
    // The model "6" is filled to 06 and the number 123 to nine digits.
    EXPECT_EQ(c500.substr(0, 30), "|C500||06|00||000|000000123|||");
    if (k.c860) EXPECT_TRUE(c500.ends_with("|K|"));
    auto c501_lines = LinesOf(b, "C501");
    EXPECT_EQ(c501_lines[0], "|C501|01|0,00|04|0,00|1,6500|0,00||");
    EXPECT_EQ(Field(c501_lines[1], 4), "");
    EXPECT_EQ(LinesOf(b, "C600").at(0).substr(0, 32), "|C600|00|3550308|0001|000|01|0|0");
    EXPECT_EQ(LinesOf(b, "C860").empty(), !k.c860);
    EXPECT_EQ(b.RegistroCount("C870"), k.c860 ? 2 : 0);
    if (k.c860) {
      auto c870 = LinesOf(b, "C870");
      EXPECT_EQ(c870[0], "|C870||0000|0,00|0,00|05|0,00||0,00|01|0,00|0,0000|0,00||") << "CST 05, rate 0: empty";
      EXPECT_EQ(Field(c870[1], 8), "0,0000");
      EXPECT_EQ(LinesOf(b, "C880").at(0), "|C880||0000|0,00|01|12,35|0,00|0,00|01|0,00|0,00|0,00||");
      EXPECT_EQ(LinesOf(b, "C860").at(0), "|C860|00|000900001||000000|000000|");
    }
    // What is written is freed. In the first row the C860 was skipped, so it is still in the tree.
    EXPECT_EQ(b.RegistroC001().RegistroC010.Last()->RegistroC860.Count(), k.c860 ? 0u : 1u);
  }
  // These four registers have no line layout, so adding one throws although the block has an
  // establishment. The calls are wrapped in lambdas to share one check.
  TBloco_C b = NewBlockC(Date{2024, 1, 1});
  for (const auto& refuse : std::initializer_list<std::function<void()>>{
           [&] { b.RegistroC800New(); }, [&] { b.RegistroC810New(); }, [&] { b.RegistroC820New(); },
           [&] { b.RegistroC830New(); }}) {
    try {
      refuse();
      ADD_FAILURE();
    } catch (const EFiscSPEDException& e) {
      EXPECT_TRUE(std::string(e.what()).ends_with("não possui leiaute de linha definido e não pode ser gerado!"))
          << e.what();
    }
  }
}

TEST_F(Fixture, BlockCEventsReachTheBlockHandlers) {
  int calls = 0;
  // Counts its calls and raises the first flag each time, since the count is above 0 from the
  // first call on. That flag empties the base, while the other values are written as zeros.
  spec.EventsBloco_C.SetOnBeforeWriteRegistroC491(
      [&](TRegistroC491&, bool& bc, bool&, bool&, bool&, bool&) { bc = ++calls > 0; });
  // The event object and the block share one handler. At the end of the test it is removed through
  // the block and is gone from the event object too.
  EXPECT_TRUE(static_cast<bool>(spec.Bloco_C.OnBeforeWriteRegistroC491)) << "one handler, set through either";
  // The registers have to be filled again for the second file, but the handler is not set again,
  // and its layout still applies.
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
  spec.Bloco_C.OnBeforeWriteRegistroC491 = nullptr;
  EXPECT_FALSE(static_cast<bool>(spec.EventsBloco_C.OnBeforeWriteRegistroC491()));
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

// One row of the test below: the version and the legal nature that block 0 declares, the fields
// expected in an M210, and whether the cooperative's registers M211 and M611 are written.
struct BlockMCase {
  TFiscCodVer ver;
  TFiscIndNatPJ nat;
  size_t m210_fields;
  bool m211;
};

TEST(BlockM, TreeLayoutsAndConditions) {
  const BlockMCase cases[] = {
      {TFiscCodVer::vlVersao202, TFiscIndNatPJ::indNatPJSocCooperativa, 12, true},
      {TFiscCodVer::vlVersao310, TFiscIndNatPJ::indNatPJSocCooperativaSCP, 15, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.ver));
    // Block M reads the version and the legal nature from here. It holds a pointer, so `b0` is
    // declared first and thus outlives `b`.
    TBloco_0 b0;
    b0.Registro0000().COD_VER = k.ver;
    b0.Registro0000().IND_NAT_PJ = k.nat;
    TBloco_M b;
    b.Delimitador = "|";
    b.CurMascara = "#0.00";
    b.Bloco_0 = &b0;
    b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* m100 = b.RegistroM100New();
    m100->COD_CRED = "101";
    m100->IND_CRED_ORI = TFiscIndCredOri::icoEvenFusaoCisao;
    m100->QUANT_BC_PIS = 10.0;
    m100->IND_DESC_CRED = TFiscIndDescCred::idcParcial;
    // The second base has no credit nature. Its field must be empty and not repeat the one of the
    // base before it.
    for (auto nat : {TFiscNatBcCred::bccAqBensRevenda, TFiscNatBcCred::bccVazio}) {
      auto* m105 = b.RegistroM105New();
      m105->NAT_BC_CRED = nat;
      m105->QUANT_BC_PIS = 10.0;
    }
    auto* m110 = b.RegistroM110New();
    m110->IND_AJ = TFiscIndAJ::indAjAcressimo;
    m110->COD_AJ = TFiscCodAj::codAjIcmsDestDFCompl;
    b.RegistroM115New();
    // No M200 is asked for. The M205 has its parent all the same, and the M200 is written as part
    // of any block with data.
    b.RegistroM205New()->COD_REC = "6912";
    auto* m210 = b.RegistroM210New();
    m210->COD_CONT = TFiscCodCont::ccPISPasepSalarios;
    m210->ALIQ_PIS = 1.65;
    // Added in both rows, but written only in the first, where the legal nature is a cooperative.
    b.RegistroM211New()->IND_TIP_COOP = TFiscIndTipCoop::itcOutras;
    auto* m215 = b.RegistroM215New();
    m215->COD_AJ_BC = TFiscTabCodAjBaseCalcContrib::tcaICMSaRecolher;
    m215->CNPJ = "123";
    b.RegistroM220New();
    b.RegistroM225New();
    b.RegistroM230New();
    b.RegistroM300New()->NAT_CRED_DESC = TFiscNatCredDesc::ncdPresAgroindustria;
    b.RegistroM350New()->VL_TOT_FOL = 0;  // no payroll: no M350
    b.RegistroM400New()->COD_CTA = "3.1";
    b.RegistroM410New()->NAT_REC = "101";
    b.RegistroM500New();
    b.RegistroM610New();
    b.RegistroM611New();
    b.RegistroM800New();
    b.RegistroM810New();
    b.WriteRegistroM001();
    b.WriteRegistroM001();  // a second call adds nothing
    b.WriteRegistroM990();
    std::vector<std::string> codes;
    for (const auto& l : b.Conteudo) codes.push_back(Code(l));
    // M200 and M600 are in the list though no call adds them, and M350 is missing because its
    // payroll is zero.
    std::vector<std::string> want = {"M001", "M100", "M105", "M105", "M110", "M115", "M200", "M205", "M210"};
    if (k.m211) want.push_back("M211");
    for (const char* c : {"M215", "M220", "M225", "M230", "M300", "M400", "M410", "M500", "M600", "M610"})
      want.push_back(c);
    if (k.m211) want.push_back("M611");
    for (const char* c : {"M800", "M810", "M990"}) want.push_back(c);
    EXPECT_EQ(codes, want);
    auto line = [&](const std::string& code, int nth = 0) {
      for (const auto& l : b.Conteudo)
        if (Code(l) == code && nth-- == 0) return l;
      return std::string();
    };
    // The same quantity is 10,00 in the M100 and 10,000 in the M105, because the M100 uses the two
    // decimals of money for it.
    EXPECT_EQ(line("M100"), "|M100|101|1|||10,00||0,00|0,00|0,00|0,00|0,00|1||0,00|")
        << "unassigned optionals empty; the quantity with two decimals";
    EXPECT_EQ(Field(line("M105"), 2), "01");
    EXPECT_EQ(Field(line("M105", 1), 2), "") << "no nature after one that had it";
    EXPECT_EQ(Field(line("M105"), 9), "10,000");
    EXPECT_EQ(line("M110"), "|M110|1|0,00|25||||");
    EXPECT_EQ(line("M115"), "|M115|0,00|01|0,000|0,0000|||||") << "fixed decimals, never empty";
    EXPECT_EQ(line("M205"), "|M205|00|006912|0,00|");
    const std::string m210_line = line("M210");
    // The newer layout has 15 fields against 12, so the checks after this one look at the start
    // and the middle, which both layouts have in common.
    EXPECT_EQ(FieldCount(m210_line), k.m210_fields);
    EXPECT_TRUE(m210_line.starts_with("|M210|99|0,00|0,00|")) << m210_line;
    EXPECT_NE(m210_line.find("|1,6500|||0,00|0,00|0,00|||0,00|"), std::string::npos) << m210_line;
    // Elsewhere a short CNPJ is filled to fourteen digits. Here it is written as given.
    EXPECT_EQ(line("M215"), "|M215|0|0,00|21|||||123||") << "CNPJ not padded";
    EXPECT_EQ(line("M300"), "|M300|01|0,00|04|0,00|0,00|||");
    if (k.m211) EXPECT_EQ(line("M211"), "|M211|99|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(b.RegistroCount("M350"), 0);
    EXPECT_EQ(b.RegistroCount("M200"), 1);
    EXPECT_EQ(b.RegistroCount("M105"), 2);
    EXPECT_EQ(b.RegistroCount("M211"), k.m211 ? 1 : 0);
    // The closing line is already in `Conteudo` when the size is taken, so its number includes
    // itself.
    EXPECT_EQ(b.Conteudo.back(), "|M990|" + std::to_string(b.Conteudo.size()) + "|");
  }
}

TEST(BlockM, PayrollLookUpsAndParents) {
  TBloco_M b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* folha = b.RegistroM350New();
  folha->VL_TOT_FOL = 1000;
  folha->ALIQ_PIS_FOL = 1;
  // Two registers are identical, and the third differs only in its first letter. The search
  // returns the first match, and "VENDAS" finds none, so upper and lower case matter.
  for (const char* desc : {"Vendas", "Vendas", "vendas"}) {
    auto* m400 = b.RegistroM400New();
    m400->CST_PIS = TFiscCstPis::stpisAliquotaZero;
    m400->COD_CTA = "3.1";
    m400->DESC_COMPL = desc;
  }
  auto& m001 = b.RegistroM001();
  EXPECT_EQ(m001.LocalizaRegistroM400(TFiscCstPis::stpisAliquotaZero, "3.1", "Vendas"), m001.RegistroM400.Items(0));
  EXPECT_EQ(m001.LocalizaRegistroM400(TFiscCstPis::stpisAliquotaZero, "3.1", "VENDAS"), nullptr);
  // The lookup of the COFINS side searches its own list, which is empty, so the PIS registers are
  // not found there.
  EXPECT_EQ(m001.LocalizaRegistroM800(TFiscCstCofins::stcofinsAliquotaZero, "3.1", "Vendas"), nullptr);
  // Goes under the last M400, which is where the next line looks for it.
  b.RegistroM410New()->NAT_REC = "301";
  EXPECT_NE(m001.RegistroM400.Last()->LocalizaRegistroM410("301", "", ""), nullptr);
  b.WriteRegistroM001();
  // The line is third, after M001 and the M200 that a block with data writes by itself.
  EXPECT_EQ(b.Conteudo.at(2), "|M350|1000,00|0,00|0,00|1,00|0,00|") << "the rate too with two decimals";
  EXPECT_EQ(b.RegistroCount("M350"), 1);
  try {
    b.RegistroM225New();
    ADD_FAILURE();
  } catch (const EFiscSPEDException& e) {
    EXPECT_STREQ(e.what(), "O registro M225 deve ser filho do registro M210, e não existe nenhum M210 pai!");
  }
  b.RegistroM610New();
  // Two levels are missing below the M610. The call must neither create the M620 nor leave a
  // half-made one, as the next line checks.
  EXPECT_THROW(b.RegistroM625New(), EFiscSPEDException) << "no M620 under the last M610";
  EXPECT_EQ(m001.RegistroM600.RegistroM610.Last()->RegistroM620.Count(), 0u);
  EXPECT_THROW(b.RegistroM515New(), EFiscSPEDException);
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

TEST(BlockF, OtherRegistersTheirGatesAndCodes) {
  // In the first row, December 2011 with a cumulative regime, F205 and the registers F500 to F559
  // are left out. In the second, 2024 with both regimes, all are written. F560 is written in both.
  struct Case {
    Date inicio;
    TFiscCodIncTrib regime;
    bool caixa, f205;
  } cases[] = {{Date{2011, 12, 1}, TFiscCodIncTrib::codEscrOpIncCumulativo, false, false},
               {Date{2024, 1, 1}, TFiscCodIncTrib::codEscrOpIncAmbos, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.inicio.year);
    TBloco_0 b0;
    // The regime is read from block 0 through the pointer set below, so `b0` has to outlive the
    // block.
    b0.Registro0110New()->COD_INC_TRIB = k.regime;
    TBloco_F b;
    b.Delimitador = "|";
    b.CurMascara = "#0.00";
    b.DT_INI = k.inicio;
    b.Bloco_0 = &b0;
    b.RegistroF001New()->IND_MOV = TFiscIndMov::imComDados;
    b.RegistroF010New()->CNPJ = "11222333000181";
    auto* f120 = b.RegistroF120New();
    f120->IDENT_BEM_IMOB = TFiscIdentBemImob::iocInstalacoes;
    f120->IND_ORIG_CRED = TFiscIndOrigCred::opcVazio;
    b.RegistroF129New()->IND_PROC = TFiscOrigemProcesso::opJusticaFederal;
    b.RegistroF130New()->IND_NR_PARC = TFiscIndNrParc::inrOutra;
    b.RegistroF139New();
    b.RegistroF150New()->NAT_BC_CRED = TFiscNatBcCred::bccEstoqueAberturaBens;
    b.RegistroF200New()->IND_OPER = "01";
    b.RegistroF205New()->ALIQ_PIS = 1.65;
    b.RegistroF210New();
    b.RegistroF211New();
    b.RegistroF500New();
    b.RegistroF510New();
    b.RegistroF525New()->IND_REC = TFiscInd_Rec::crOutros;
    b.RegistroF550New()->CFOP = 0;
    auto* f559 = b.RegistroF559New();
    // The process number is filled to twenty digits in this register, while most others write it
    // as given.
    f559->NUM_PROC = "123";
    f559->IND_PROC = TFiscOrigemProcesso::opNenhum;
    b.RegistroF560New();
    auto* f600 = b.RegistroF600New();
    f600->IND_NAT_RET = TFiscIndNatRetFonte::indOutrasRetencoes;
    f600->IND_NAT_REC = 9;
    f600->VL_BC_RET = 100;
    b.RegistroF700New()->IND_NAT_DED = TFiscIndNatDeducao::indAcumulativa;
    b.RegistroF800New()->COD_CRED = TFiscCodCred::ccREPreAgroindustriaPCR;
    b.WriteRegistroF001();
    b.WriteRegistroF990();
    std::vector<std::string> codes;
    for (const auto& l : b.Conteudo) codes.push_back(Code(l));
    std::vector<std::string> want = {"F001", "F010", "F120", "F129", "F130", "F139", "F150", "F200"};
    if (k.f205) want.push_back("F205");
    // The registers are always added, and only the writer leaves some out, so the counts below are
    // 0 for those skipped.
    want.insert(want.end(), {"F210", "F211"});
    if (k.caixa) want.insert(want.end(), {"F500", "F510", "F525", "F550", "F559"});
    want.insert(want.end(), {"F560", "F600", "F700", "F800", "F990"});
    EXPECT_EQ(codes, want);
    auto line = [&](const std::string& code) {
      for (const auto& l : b.Conteudo)
        if (Code(l) == code) return l;
      return std::string();
    };
    // The same unset share is written 0,00 in the F120 and left empty in the F130, so the two
    // writers can't be merged without a switch for it.
    EXPECT_EQ(line("F120"), "|F120||03||1|0,00|0,00|01|0,00|0,0000|0,00|01|0,00|0,0000|0,00||||")
        << "no origin, zero share written 0,00";
    EXPECT_EQ(Field(line("F130"), 8), "") << "a zero share is empty in F130";
    EXPECT_EQ(Field(line("F130"), 10), "9");
    EXPECT_EQ(line("F129"), "|F129||1|");
    EXPECT_EQ(Field(line("F150"), 2), "18");
    EXPECT_EQ(FieldCount(line("F200")), 21u);
    if (k.f205) EXPECT_EQ(line("F205"), "|F205|0,00|0,00|0,00|0,00|0,00|01|1,6500|0,00|0,00|0,00|0,00|01|0,0000|0,00|0,00|0,00|0,00|");
    if (k.caixa) {
      EXPECT_EQ(line("F559"), "|F559|00000000000000000123|0|") << "no origin written 0";
      EXPECT_EQ(Field(line("F525"), 3), "99");
      EXPECT_EQ(Field(line("F550"), 14), "") << "a zero CFOP is empty";
      // The F510 writes an unset CFOP as 0000, whereas the F550 above leaves it empty.
      EXPECT_EQ(Field(line("F510"), 14), "0000");
    }
    EXPECT_EQ(line("F600"), "|F600|99||100,0000|0,00||||0,00|0,00||") << "nature of the revenue 9: empty";
    EXPECT_EQ(line("F700"), "|F700|01|1|0,00|0,00|0,00|||");
    EXPECT_EQ(Field(line("F800"), 6), "307");
    EXPECT_EQ(b.Conteudo.back(), "|F990|" + std::to_string(b.Conteudo.size()) + "|");
    EXPECT_EQ(b.RegistroCount("F205"), k.f205 ? 1 : 0);
    EXPECT_EQ(b.RegistroCount("F559"), k.caixa ? 1 : 0);
    EXPECT_EQ(b.RegistroCount("F129"), 1);
  }
  TBloco_F b;
  b.RegistroF010New();
  // An establishment alone is not enough for either: each of these needs its own parent register
  // in between.
  EXPECT_THROW(b.RegistroF205New(), EFiscSPEDException) << "no F200";
  EXPECT_THROW(b.RegistroF559New(), EFiscSPEDException) << "no F550";
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

// Revenues are written once and freed; the establishment stays and is not
// written again in a later pass.
TEST(BlockI, RevenuesWrittenInPassesAndFreed) {
  TBloco_I b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  std::vector<std::string> errors;
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  b.RegistroI001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* i010 = b.RegistroI010New();
  i010->CNPJ = "11222333000180";  // wrong check digit
  i010->IND_ATIV = 1;
  auto* i100 = b.RegistroI100New();
  i100->VL_REC = 1000;
  i100->ALIQ_PIS = 0.65;
  b.RegistroI199New()->IND_PROC = TFiscOrigemProcesso::opNenhum;
  // The first pass writes the opening, the establishment and its revenue, then frees the revenue
  // to keep the tree small.
  b.WriteRegistroI001();
  EXPECT_TRUE(b.RegistroI001().RegistroI010.Items(0)->RegistroI100.Empty()) << "written revenues are freed";
  EXPECT_THROW(b.RegistroI199New(), EFiscSPEDException) << "no I100 left to hang it on";
  // A second revenue under the same establishment. The list of codes shows one I010 followed by
  // the revenues of both passes.
  b.RegistroI100New()->VL_REC = 5;
  b.RegistroI200New()->COD_DET = "12";
  b.RegistroI299New();
  b.WriteRegistroI001();
  b.WriteRegistroI990();
  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  EXPECT_EQ(codes, (std::vector<std::string>{"I001", "I010", "I100", "I199", "I100", "I200", "I299", "I990"}));
  EXPECT_EQ(b.Conteudo[1], "|I010|11222333000180|01||");
  // The rate follows the two decimals of money in this block, 0,65 and not 0,6500.
  EXPECT_EQ(b.Conteudo[2], "|I100|1000,00|01|0,00|0,00|0,00|0,65|0,00|0,00|0,00|0,00||");
  EXPECT_EQ(b.Conteudo[3], "|I199|||");
  // The detail code is filled to five digits, "12" becoming 00012, and the unset field number is
  // 00.
  EXPECT_EQ(b.Conteudo[5], "|I200|00|00012|0,00|||");
  EXPECT_EQ(b.Conteudo.back(), "|I990|8|");
  // The wrong CNPJ is reported once, although the block is written twice, because the
  // establishment is written in the first pass only.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "(I-010) ESTABELECIMENTO: O CNPJ \"11222333000180\" digitado é inválido!"}));
  const std::pair<const char*, int> counts[] = {{"I010", 1}, {"I100", 2}, {"I199", 1}, {"I200", 1}, {"I299", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
  b.LimpaRegistros();
  // Counts survive the freeing of written registers, but not a clearing of the block.
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), 0) << code;
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

TEST(BlockP, WrittenOnlyForPeriodsBefore2025) {
  // The same registers under two periods. The amounts fit the rate: 10000 at 1,5 % is 150.
  struct Case {
    Date inicio;
    std::vector<std::string> linhas;
  } cases[] = {
      {Date{2024, 3, 1},
       {"|P001|0|", "|P010|11222333000181|", "|P100|01032024|31032024|10000,00|K|10000,00|0,00|10000,00|1,50|150,00|||",
        "|P990|4|"}},
      {Date{2025, 1, 1}, {}},
  };
  for (const auto& k : cases) {
    TBloco_P b;
    b.Delimitador = "|";
    b.CurMascara = "#0.00";
    b.DT_INI = k.inicio;
    b.RegistroP001New()->IND_MOV = TFiscIndMov::imComDados;
    b.RegistroP010New()->CNPJ = "11222333000181";
    auto* p100 = b.RegistroP100New();
    p100->DT_INI = Date{2024, 3, 1};
    p100->DT_FIM = Date{2024, 3, 31};
    p100->VL_REC_TOT_EST = 10000;
    p100->COD_ATIV_ECON = "K";
    p100->VL_REC_ATIV_ESTAB = 10000;
    p100->VL_BC_CONT = 10000;
    p100->ALIQ_CONT = 1.5;
    p100->VL_CONT_APU = 150;
    b.WriteRegistroP001();
    b.WriteRegistroP990();
    EXPECT_EQ(b.Conteudo, k.linhas) << k.inicio.year;
    // Registers that the period keeps out of the file are not counted, so they would get no entry
    // in block 9.
    EXPECT_EQ(b.RegistroCount("P100"), k.linhas.empty() ? 0 : 1) << k.inicio.year;
  }
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
