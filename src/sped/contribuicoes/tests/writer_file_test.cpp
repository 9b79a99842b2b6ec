// The EFD Contribuições file as a whole: every block filled, the gates of the
// blocks by period, writing in slices, a target only ever whole, the checks
// at the start.
#include "platform/base/testing/built_locale.h"
#include "platform/codec/codec.h"
#include "sped/contribuicoes/tests/writer_fixture.h"

namespace quinvo::sped::contribuicoes {
namespace {

using namespace testing;

// The whole file's the consolidated NFC-e sales, the purchases by item and an
// electricity bill.
void FillWholeFileBlockC(TFiscSPEDPisCofins& spec) {
  // The C001 and C010 above these registers come from `FillBlockC`, which has to run first. Each
  // parent is created right before its children, so the children land under the intended one.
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
  // 850 at 1.65% is 14.025, entered as 14.03; the COFINS below is 850 at 7.6%, which is 64.60. The
  // figures are given to the component and written as they are.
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
  // A number in this register, while C181 and C185 above take the CFOP as text.
  bought_pis->CFOP = 1102;
  bought_pis->VL_ITEM = 300;
  bought_pis->VL_BC_PIS = 300.0;
  bought_pis->ALIQ_PIS = 1.65;
  // 300 at 1.65%, the same 4.95 that comes back as the credit of the month in block M.
  bought_pis->VL_PIS = 4.95;
  auto* bill = bc.RegistroC500New();
  bill->COD_PART = "C1";
  bill->COD_MOD = "06";
  bill->NUM_DOC = 4471;
  bill->DT_DOC = Date{2024, 1, 8};
  bill->DT_ENT = Date{2024, 1, 12};
  bill->VL_DOC = 350;
  // 350 at 1.65% is 5.775, entered as 5.78; at 7.6% it is 26.60.
  bill->VL_PIS = 5.78;
  bill->VL_COFINS = 26.6;
  auto* bill_pis = bc.RegistroC501New();
  bill_pis->VL_ITEM = bill_pis->VL_BC_PIS = 350;
  bill_pis->NAT_BC_CRED = TFiscNatBcCred::bccEnergiaEletricaTermica;
  bill_pis->ALIQ_PIS = 1.65;
  bill_pis->VL_PIS = 5.78;
}

// The whole file's the financial institution block.
void FillWholeFileBlockI(TFiscSPEDPisCofins& spec) {
  // The mark must be set for the registers below to be written: a block without data puts out only
  // its opening and closing lines.
  spec.Bloco_I.RegistroI001().IND_MOV = TFiscIndMov::imComDados;
  auto* i010 = spec.Bloco_I.RegistroI010New();
  i010->CNPJ = "11222333000181";
  i010->IND_ATIV = 1;
  auto* i100 = spec.Bloco_I.RegistroI100New();
  i100->VL_REC = 1000;
  i100->ALIQ_PIS = 1.65;
  // The calls from here down follow the tree from parent to child: I199 belongs to the I100, I200
  // opens the detail, and I300 and I399 go below it.
  spec.Bloco_I.RegistroI199New()->NUM_PROC = "P1";
  spec.Bloco_I.RegistroI200New()->NUM_CAMPO = "3";
  spec.Bloco_I.RegistroI300New()->COD_COMP = "X";
  spec.Bloco_I.RegistroI399New()->IND_PROC = TFiscOrigemProcesso::opJusticaFederal;
}

// The whole file's a service rendered and a cancelled one.
void FillWholeFileBlockA(TFiscSPEDPisCofins& spec) {
  spec.Bloco_A.RegistroA001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_A.RegistroA010New()->CNPJ = "11222333000181";
  // The first document gets one child of each kind, all added before the second document exists,
  // because a child goes to the last A100.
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
  // Added last so that it has no children. Its key and date are filled on purpose: the line of a
  // cancelled document must leave them empty.
  auto* cancelled = spec.Bloco_A.RegistroA100New();
  cancelled->COD_SIT = TFiscCodSit::sdfCancelado;
  cancelled->NUM_DOC = "11";
  cancelled->CHV_NFSE = "X";
  cancelled->DT_DOC = Date{2024, 1, 6};
  cancelled->VL_DOC = 0;
  // Unlike the other amounts, this one still shows up in the cancelled line, as its last field.
  cancelled->VL_ISS = 5;
}

// The whole file's the contribution on gross revenue.
void FillWholeFileBlockP(TFiscSPEDPisCofins& spec) {
  spec.Bloco_P.RegistroP001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_P.RegistroP010New()->CNPJ = "11222333000181";
  auto* p100 = spec.Bloco_P.RegistroP100New();
  p100->DT_INI = Date{2024, 1, 1};
  // The end date of this P100 is left unset and has to come out as an empty field.
  p100->ALIQ_CONT = 1.5;
  spec.Bloco_P.RegistroP110New()->NUM_CAMPO = "1";
  spec.Bloco_P.RegistroP199New()->NUM_PROC = "P4";
  spec.Bloco_P.RegistroP200New()->PER_REF = "012024";
  // Two adjustments under one P200, the first without a reference date and the second with one, to
  // see both ways of writing the field.
  spec.Bloco_P.RegistroP210New()->VL_AJ = 1;
  spec.Bloco_P.RegistroP210New()->DT_REF = Date{2024, 1, 31};
}

// The whole file's freight bought on a purchase, with its PIS and COFINS
// credit.
void FillWholeFileBlockD(TFiscSPEDPisCofins& spec) {
  spec.Bloco_D.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_D.RegistroD010New()->CNPJ = "11222333000181";
  auto* cte = spec.Bloco_D.RegistroD100New();
  cte->IND_OPER = "0";
  cte->IND_EMIT = TFiscIndEmit::iedfTerceiro;
  cte->COD_PART = "C1";
  cte->COD_MOD = "57";
  cte->SER = "1";
  cte->NUM_DOC = "555";
  // The key is built from the same model, series and number as the fields above, with the
  // carrier's CNPJ. It has to pass the checks, since the whole-file test fails on any reported
  // error.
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
  // 80 at 1.65% is 1.32, and for the COFINS below 80 at 7.6% is 6.08.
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
  spec.Bloco_F.RegistroF001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_F.RegistroF010New()->CNPJ = "11222333000181";
  auto* f100 = spec.Bloco_F.RegistroF100New();
  f100->VL_BC_PIS = 1000;
  f100->ALIQ_PIS = 1.65;
  f100->VL_PIS = 16.5;
  spec.Bloco_F.RegistroF111New()->NUM_PROC = "P2";
  spec.Bloco_F.RegistroF500New()->VL_BC_PIS = 10;
  // Left without values, to show the defaults of the register.
  spec.Bloco_F.RegistroF510New();
  // Only the quantity is set; it is expected with three decimals, "2,000".
  spec.Bloco_F.RegistroF560New()->QUANT_BC_PIS = 2;
  auto* retention = spec.Bloco_F.RegistroF600New();
  retention->IND_NAT_RET = TFiscIndNatRetFonte::indRetPesJuridicasDireitoPri;
  retention->DT_RET = Date{2024, 1, 20};
  retention->VL_BC_RET = 5000;
  // 5000 at 0.65% is 32.50, all of it entered as PIS withheld.
  retention->VL_RET = 32.5;
  retention->COD_REC = "5952";
  retention->CNPJ = "11444777000161";
  retention->VL_RET_PIS = 32.5;
}

// The whole file's the PIS credit and contribution of the month.
void FillWholeFileCreditsM(TFiscSPEDPisCofins& spec) {
  // The M200 already exists when this runs, yet M100 and M105 come before it in the file: the
  // writer goes by the tree and not by the order of the calls.
  auto* credit = spec.Bloco_M.RegistroM100New();
  credit->COD_CRED = "101";
  credit->VL_BC_PIS = 300.0;
  credit->ALIQ_PIS = 1.65;
  // 300 at 1.65% is 4.95. The credit is fully available and, by the next line, fully used.
  credit->VL_CRED = credit->VL_CRED_DISP = 4.95;
  credit->VL_CRED_DESC = 4.95;
  auto* base = spec.Bloco_M.RegistroM105New();
  base->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  base->VL_BC_PIS_TOT = base->VL_BC_PIS_NC = base->VL_BC_PIS = 300.0;
  auto* detail = spec.Bloco_M.RegistroM210New();
  detail->VL_REC_BRT = detail->VL_BC_CONT = detail->VL_BC_CONT_AJUS = 1000;
  detail->ALIQ_PIS = 1.65;
  // 1000 at 1.65% is 16.50, the same total the calling test puts into M200.
  detail->VL_CONT_APUR = detail->VL_CONT_PER = 16.5;
}

// The whole file's a lawsuit and the receipts by document model.
void FillWholeFileBlock1(TFiscSPEDPisCofins& spec) {
  spec.Bloco_1.Registro1001().IND_MOV = TFiscIndMov::imComDados;
  // The lawsuit is created before its 1011, which goes under it.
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
  fs::path out = OutputDir("sped") / "efd-contribuicoes.txt";
  spec.SetArquivo(out.string());
  FillBlock0();
  // Block P with data is written only when there is a 0145, so without this line its nine lines
  // would be missing.
  spec.Bloco_0.Registro0145New()->COD_INC_TRIB = "1";
  FillBlockC();
  FillWholeFileBlockC(spec);
  auto* m = spec.Bloco_M.RegistroM001New();
  m->IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_M.RegistroM200New()->VL_TOT_CONT_REC = 16.5;
  // Blocks I, A, P and D are filled out of file order on purpose; the order checked below is the
  // writer's.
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
  // The file must not begin with the UTF-8 byte order mark.
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // The escape ends at "r", which isn't a hexadecimal digit, so the literal holds the single byte
  // E9 for the accented letter.
  EXPECT_NE(bytes.find("|Com\xE9rcio Exemplo Ltda|"), std::string::npos);  // CP1252
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  auto lines = Lines(out);
  ExpectBlock9Consistent(lines);
  // `Lines` gives the bytes undecoded, so the company name is compared in its CP1252 form here
  // too.
  EXPECT_EQ(lines[0], "|0000|006|0|0||01012024|31012024|Com\xE9rcio Exemplo Ltda|11222333000181|DF|5300108||00|2|");
  // The registers of blocks 0 to 1 in full; the lines of block 9 that follow aren't listed. M600
  // appears without having been created by the test.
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
  // `at` turns a file that is too short into an exception instead of a read past the end.
  for (size_t k = 0; k < want_order.size(); ++k) EXPECT_EQ(Code(lines.at(k)), want_order[k]) << k;
  // Returns the line of that code after passing over `nth` earlier ones, or an empty string if
  // there is none.
  auto line_of = [&](const std::string& code, int nth = 0) {
    for (const auto& l : lines)
      if (Code(l) == code && nth-- == 0) return l;
    return std::string();
  };
  // CEP as its eight digits, FONE cut to 10, an empty FAX stays empty
  EXPECT_EQ(line_of("0100"), "|0100|Contador|52998224725|DF012345||70000000|||||6199999888|||5300108|");
  EXPECT_EQ(Field(line_of("0150", 0), 8), "5300108");
  EXPECT_EQ(Field(line_of("0150", 1), 8), "");  // abroad: no municipality
  EXPECT_EQ(Field(line_of("0200"), 12), "18,00");
  EXPECT_EQ(line_of("0110"), "|0110|1|1|1||");
  EXPECT_EQ(line_of("I010"), "|I010|11222333000181|01||");
  EXPECT_EQ(Field(line_of("I100"), 7), "1,65");
  EXPECT_EQ(line_of("I990"), "|I990|8|");
  // The base of 1000 and the rate of 1.65 take four decimals in F100, while the tax amount takes
  // two.
  EXPECT_EQ(line_of("F100"), "|F100|0||||0,00|01|1000,0000|1,6500|16,50|01|0,0000|0,0000|0,00||0||||");
  EXPECT_EQ(line_of("F500"), "|F500|0,00|01|0,00|10,00|0,0000|0,00|01|0,00|0,00|0,0000|0,00|||||");
  // An untouched F510 still has the code "01" twice and zeros in its amounts. It differs from F500
  // above in two ways: its rates have two decimals instead of four, and the unset CFOP is "0000"
  // instead of empty.
  EXPECT_EQ(line_of("F510"), "|F510|0,00|01|0,00|0,00|0,00|0,00|01|0,00|0,00|0,00|0,00||0000|||");
  EXPECT_EQ(Field(line_of("F560"), 5), "2,000");
  EXPECT_EQ(line_of("F990"), "|F990|9|");
  EXPECT_EQ(line_of("M990"), "|M990|7|");
  EXPECT_EQ(line_of("A100", 0), "|A100|1|0||00|||10||05012024||500,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  // Number, situation and ISS remain; the key "X", the date and the total entered for this
  // document are dropped.
  EXPECT_EQ(line_of("A100", 1), "|A100|0|0||02|||11|||||||||||||5,00|");  // cancelled
  EXPECT_EQ(Field(line_of("A170"), 11), "1,6500");
  EXPECT_EQ(line_of("A990"), "|A990|9|");
  EXPECT_EQ(line_of("D001"), "|D001|0|");
  EXPECT_EQ(line_of("D101"), "|D101|2|80,00|50|03|80,00|1,6500|1,32||");
  EXPECT_EQ(line_of("D990"), "|D990|6|");
  // The unset end date is empty, while unset amounts are written as zero.
  EXPECT_EQ(line_of("P100"), "|P100|01012024||0,00||0,00|0,00|0,00|1,50|0,00|||");
  EXPECT_EQ(line_of("P210", 0), "|P210||1,00|||||");  // a zero DT_REF is an empty field
  EXPECT_EQ(line_of("P990"), "|P990|9|");
  EXPECT_EQ(line_of("1900"), "|1900|11222333000181|55|||00|1500,00|3|01|01|5102|||");
  EXPECT_EQ(line_of("1990"), "|1990|5|");
  EXPECT_EQ(line_of("9001"), "|9001|0|");
  // The opening and closing lines, one C010, two C100 with a C170 each, and the seven registers
  // added by `FillWholeFileBlockC` make 14.
  EXPECT_EQ(line_of("C990"), "|C990|14|");
  EXPECT_EQ(line_of("0990"), "|0990|11|");
  // Validation errors are collected rather than thrown, so they have to be looked at here; each
  // becomes a failure of its own.
  for (const auto& e : errors) ADD_FAILURE() << e;
  // the run leaves the component cleared and closed
  EXPECT_EQ(spec.Bloco_C.RegistroC001().IND_MOV, TFiscIndMov::imSemDados);
  EXPECT_FALSE(spec.Bloco_0.Registro0000().DT_INI.Valid());
}

// Accented names and descriptions go out whole, each in its own field, one
// byte a character in the Windows code page.
TEST_F(Fixture, AccentedDescriptionsKeepTheirFields) {
  FillBlock0();
  // Added next to the registers of `FillBlock0`, whose lines serve below as the model for the
  // number of fields.
  auto* p = spec.Bloco_0.Registro0150New();
  p->COD_PART = "C2";
  p->NOME = "JOÃO DA CONCEIÇÃO";
  p->COD_PAIS = "01058";
  p->COD_MUN = 5300108;
  p->ENDERECO = "AVENIDA SÃO JOÃO";
  p->BAIRRO = "JARDIM SÃO JOSÉ";
  auto* i = spec.Bloco_0.Registro0200New();
  i->COD_ITEM = "P2";
  i->DESCR_ITEM = "AÇÚCAR E CAFÉ";
  i->UNID_INV = "UN";
  spec.SaveFileTXT();
  const std::string bytes = ReadBytes(Target());
  // One byte per accented letter; in UTF-8 each would take two.
  EXPECT_NE(bytes.find("|JO\xC3O DA CONCEI\xC7\xC3O|"), std::string::npos);
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  std::string l0150, l0200, sample0150, sample0200;
  for (const auto& l : lines) {
    // Decoded back to UTF-8 so that the literals of this source file can be compared with it
    // directly.
    const std::string u = codec::Decode(l, codec::CodePage::Win1252);
    // The conditional picks the variable to assign to: the line with code C2 goes to `l0150`,
    // others to `sample0150`, which keeps the last one seen.
    if (Code(u) == "0150") (u.find("|C2|") != std::string::npos ? l0150 : sample0150) = u;
    if (Code(u) == "0200") (u.find("|P2|") != std::string::npos ? l0200 : sample0200) = u;
  }
  EXPECT_TRUE(l0150.starts_with("|0150|C2|JOÃO DA CONCEIÇÃO|01058|")) << l0150;
  EXPECT_NE(l0150.find("|AVENIDA SÃO JOÃO|||JARDIM SÃO JOSÉ|"), std::string::npos) << l0150;
  // A letter damaged into a delimiter or a lost field would change this count, even where the
  // texts above still match.
  EXPECT_EQ(FieldCount(l0150), FieldCount(sample0150));
  EXPECT_TRUE(l0200.starts_with("|0200|P2|AÇÚCAR E CAFÉ|||UN|")) << l0200;
  EXPECT_EQ(FieldCount(l0200), FieldCount(sample0200));
}

TEST_F(Fixture, OnlyBlockZeroGivesTheEmptyChain) {
  spec.Bloco_0.Registro0001().IND_MOV = TFiscIndMov::imSemDados;
  spec.SaveFileTXT();
  auto lines = Lines(Target());
  ExpectBlock9Consistent(lines);
  // The 3 are 0000, 0001 and 0990; the eight blocks are A, C, D, F, I, M, P and 1, each with its
  // opening and closing; the 26 are block 9.
  EXPECT_EQ(lines.size(), 45u);  // 3 + 8 blocks of 2 + 26
  // One 9900 for each register code in the file: 3 + 16 from the blocks, plus 9001, 9900, 9990 and
  // 9999, which makes 23. With 9001, 9990 and 9999 themselves, block 9 has its 26 lines.
  EXPECT_EQ(CountOf(lines, "9900"), 23);
  // Block I is in every file from 2014 on, without data as its two lines.
  EXPECT_EQ(CountOf(lines, "I001"), 1);
  EXPECT_EQ(CountOf(lines, "I990"), 1);
}

TEST_F(Fixture, PeriodGatesOfBlocksIAndP) {
  // `i_lines` counts I001, I010 and I990, so 3 is a full block with its one establishment.
  // `p_lines` counts just P001 and P990, so 2 is a block that was written and 0 one that was held
  // back.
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
    Period(c.ini, c.fin);
    spec.Bloco_I.RegistroI001().IND_MOV = TFiscIndMov::imComDados;
    // Added in each round: the save clears the registers, also those of a block the period kept
    // out of the file. Otherwise the second case would find two I010.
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
  spec.IniciaGeracao();
  FillBlock0();
  FillBlockC();
  // `false` writes what has been filled so far and leaves the block open for more, so it isn't
  // marked as written yet.
  spec.WriteBloco_C(false);
  EXPECT_FALSE(spec.Bloco_C.Gravado);
  // No new C010 is needed: the document goes under the establishment that the first slice already
  // wrote.
  AddC100("3");
  spec.WriteBloco_C(false);
  spec.Bloco_C.RegistroC010New()->CNPJ = "11222333000262";
  AddC100("4");
  // `true` writes the last slice together with the closing line, after which the block counts as
  // written.
  spec.WriteBloco_C(true);
  EXPECT_TRUE(spec.Bloco_C.Gravado);
  // Writes the remaining blocks and finishes the file without repeating block C.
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
  // The documents keep the order in which they were filled, across slices and establishments.
  EXPECT_EQ(nums, (std::vector<std::string>{"1", "2", "3", "4"}));
  for (const auto& l : lines)
    if (Code(l) == "C990") {
      // C001, two C010, four C100 with one C170 each, and C990 make 1 + 2 + 4 + 4 + 1 = 12: the
      // closing count covers all three slices.
      EXPECT_EQ(l, "|C990|12|");
    }
}

TEST_F(Fixture, BlockAInSlices) {
  spec.IniciaGeracao();
  spec.Bloco_A.RegistroA001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_A.RegistroA010New();
  spec.Bloco_A.RegistroA100New()->NUM_DOC = "1";
  spec.WriteBloco_A(false);
  // Hangs on the A010 of the first slice, which is still there but must not be written a second
  // time.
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
  // `tail` is how the C500 line must end. The key "K" is filled in both cases, so the older layout
  // has to leave it out by itself.
  const struct {
    TFiscCodVer ver;
    const char* tail;
  } cases[] = {{TFiscCodVer::vlVersao310, "|0,00|0,00|"}, {TFiscCodVer::vlVersao320, "|0,00|0,00|K|"}};
  for (const auto& k : cases) {
    spec.IniciaGeracao();
    FillBlock0();
    // Set after the run has started and block 0 has been filled, but before anything is written,
    // so this is the version the save finds.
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
    EXPECT_TRUE(c500.ends_with(k.tail)) << c500;
    // The key is the one field that version 3.2.0 adds here, making 14 instead of 13.
    EXPECT_EQ(FieldCount(c500), k.ver == TFiscCodVer::vlVersao320 ? 14u : 13u) << c500;
  }
}

// Block I of a period before 2014 is left at once: asking for it writes
// none of the blocks before it.
TEST_F(Fixture, BlockIBefore2014WritesNothing) {
  Period(Date{2013, 12, 1}, Date{2013, 12, 31});
  spec.IniciaGeracao();
  spec.WriteBloco_I();
  EXPECT_FALSE(spec.Bloco_0.Gravado);
  EXPECT_FALSE(spec.Bloco_F.Gravado);
  // The skipped block isn't marked as written either.
  EXPECT_FALSE(spec.Bloco_I.Gravado);
  // Ends the run that was started without producing a file.
  spec.CancelaGeracao();
}

TEST_F(Fixture, OpeningsAreWrittenOnce) {
  spec.IniciaGeracao();
  spec.Bloco_M.RegistroM001().IND_MOV = TFiscIndMov::imComDados;  // written once by the file
  spec.Bloco_D.WriteRegistroD001();
  // Block D guards its own opening, so calling twice leaves one line. The writers of blocks M and
  // P have no such guard and rely on the component.
  spec.Bloco_D.WriteRegistroD001();
  EXPECT_EQ(spec.Bloco_D.Conteudo.size(), 1u);
  spec.Bloco_P.RegistroP001().IND_MOV = TFiscIndMov::imComDados;
  spec.Bloco_P.RegistroP010New();
  // The 0145 is reached through its 0140 here; without it the P block with data would be held back
  // and the counts below would be 0.
  spec.Bloco_0.Registro0140New()->Registro0145.COD_INC_TRIB = "1";
  spec.WriteBloco_P();
  // The protection is in the component's call: `WriteRegistroP001` on the block itself would write
  // the tree again.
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
  // True when the directory holds nothing besides the target, which shows that no temporary file
  // was left behind.
  auto only_target = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path() != Target();
    return n == 0;
  };
  // a raise while writing: the old file stays, the temporary one is removed
  FillBlock0();
  // The rate accepts text, but "x" can't be written as a number, so the error arises in the middle
  // of writing block 0 and not at this assignment.
  spec.Bloco_0.Registro0200New()->ALIQ_ICMS = std::string("x");
  EXPECT_THROW(spec.SaveFileTXT(), EFiscTXTClassErro);
  EXPECT_EQ(ReadBytes(Target()), "old");
  EXPECT_TRUE(only_target());
  // a cancelled run likewise
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  spec.IniciaGeracao();
  // Block 0 has gone through the writer before the run is cancelled, so there is output to throw
  // away.
  spec.WriteBloco_0();
  spec.CancelaGeracao();
  EXPECT_EQ(ReadBytes(Target()), "old");
  EXPECT_TRUE(only_target());
  // block 9 replaces it
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  spec.SaveFileTXT();
  // The old content is gone and the file starts with its opening register.
  EXPECT_EQ(Lines(Target()).front().substr(0, 6), "|0000|");
  EXPECT_TRUE(only_target());
}

TEST_F(Fixture, StartChecks) {
  // Each case leaves out a single input, so the message tells which check raised. A name made of
  // blanks counts as missing.
  struct Case {
    Date ini, fin;
    std::string arquivo, raised;
  } cases[] = {
      {{}, Date{2024, 1, 31}, "a.txt", "Informe a data inicial das informações contidas no arquivo!"},
      {Date{2024, 1, 1}, {}, "a.txt", "Informe a data final das informações contidas no arquivo!"},
      {Date{2024, 1, 1}, Date{2024, 1, 31}, " ", "Caminho ou nome do arquivo não informado!"},
  };
  for (const auto& c : cases) {
    // A fresh component in each round, so that nothing the fixture has already filled in can hide
    // the missing value.
    TFiscSPEDPisCofins s;
    s.SetDT_INI(c.ini);
    s.SetDT_FIN(c.fin);
    s.SetArquivo(c.arquivo);
    try {
      s.IniciaGeracao();
      // `FAIL` leaves the test function by returning, not by throwing, so the handler below
      // doesn't see it.
      FAIL() << c.raised;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.raised);
    }
  }
  TFiscSPEDPisCofins s;
  // Writing before the run has been started raises.
  EXPECT_THROW(s.WriteBloco_0(), Exception);
  s.SetPath(" /tmp/x ");
  // The surrounding blanks are cut off and the closing slash is added.
  EXPECT_EQ(s.Path(), "/tmp/x/");
  s.SetArquivo("/var/tmp/y.txt");
  // A file name with a directory replaces the path set before, and only the bare name is kept as
  // `Arquivo`.
  EXPECT_EQ(s.Path(), "/var/tmp/");
  EXPECT_EQ(s.Arquivo(), "y.txt");

  // These dates break three rules at once: the period starts on the 15th, ends before it starts,
  // and doesn't end on the last day of January.
  Period(Date{2024, 1, 15}, Date{2024, 1, 10});
  spec.IniciaGeracao();
  // Unlike a missing date, these findings are reported together and in this order, and the run
  // starts all the same, which is why it is cancelled below.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!",
                        "CHECAGEM INICIAL: A data final deve se maior que a data inicial!",
                        "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"}));
  spec.CancelaGeracao();
}

// A period ending after today is reported with both dates as the session's
// short date format writes them.
TEST_F(Fixture, FuturePeriodEndInTheSessionsDateFormat) {
  test_locale::BuiltLocales locales;
  // The locales are built for the test and not taken from the machine; where that isn't possible
  // the test is skipped, not failed.
  if (!locales.Build("sv_SE") || !locales.Build("pt_BR")) GTEST_SKIP() << "localedef cannot build the locales here";
  const Date today = Date::Today();
  // Adds the leading zero to days and months below 10, so 5 becomes "05".
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  struct Case {
    // The locales order the parts of a date differently and use different separators, so a format
    // fixed in the code could match at most one case.
    const char* locale;
    std::string fim, hoje;
  } cases[] = {
      {"sv_SE.UTF-8", "2999-12-31", std::to_string(today.year) + "-" + two(today.month) + "-" + two(today.day)},
      {"pt_BR.UTF-8", "31/12/2999", two(today.day) + "/" + two(today.month) + "/" + std::to_string(today.year)},
  };
  for (const auto& c : cases) {
    test_locale::BuiltLocales::Use(c.locale);
    // The whole list is compared below, so the message of the previous locale must not remain in
    // it.
    errors.clear();
    // A complete month, so the other checks on the period have nothing to report and the future
    // date is the only message.
    Period(Date{2999, 12, 1}, Date{2999, 12, 31});
    spec.IniciaGeracao();
    EXPECT_EQ(errors, (std::vector<std::string>{"CHECAGEM INICIAL: A data final \"" + c.fim +
                                                "\" não pode ser superior a data atual \"" + c.hoje + "\"!"}))
        << c.locale;
    spec.CancelaGeracao();
  }
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
