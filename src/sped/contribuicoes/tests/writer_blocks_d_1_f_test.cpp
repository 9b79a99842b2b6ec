// Blocks D, 1 and F of the EFD Contribuições file.
#include "sped/contribuicoes/tests/writer_fixture.h"
#include "platform/base/convert.h"

namespace quinvo::sped::contribuicoes {
namespace {

using namespace testing;

// Builds register trees of blocks D, 1 and F in memory, writes them out and compares the resulting
// text lines, counters and failures. A register is appended by its New method, which hangs it
// under the latest parent, so the order of the New calls shapes the tree. Fields are then set
// through the returned pointer. Writing the 001 register fills Conteudo with the block's lines,
// and writing the 990 register afterwards adds the closing line, whose total includes itself.
// Counters reflect written lines, so a register that is held but left out of the text counts zero.
TBloco_D NewBlockD(const Date& inicio) { return NewBlock<TBloco_D>(inicio, inicio); }

TEST(BlockD, TreeLinesCodesAndCounts) {
  TBloco_D b = NewBlockD(Date{2025, 4, 1});
  std::vector<std::string> errors;
  // The handler stores messages by reference to the local vector, which is declared before it and
  // stays alive through the write below.
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  b.RegistroD010New();  // empty CNPJ: fourteen zeros, no message
  auto* cancelado = b.RegistroD100New();
  cancelado->COD_MOD = "57";
  cancelado->COD_SIT = TFiscCodSit::sdfCancelado;
  cancelado->VL_DESC = 3;  // a non-zero amount of a cancelled document stays
  cancelado->IND_FRT = TFiscIndFrt::tfPorContaEmitente;
  // From here on the D101 and D111 calls attach to this second D100, since children go to the last
  // one appended. Moving them above this line would put them under the cancelled document and
  // shift the line indexes checked below.
  auto* regular = b.RegistroD100New();
  regular->COD_MOD = "58";  // outside the list: reported, still written
  auto* d101 = b.RegistroD101New();
  d101->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
  d101->ALIQ_PIS = 1.65;
  b.RegistroD101New();  // bccVazio after a coded one
  b.RegistroD111New()->IND_PROC = TFiscOrigemProcesso::opSecexRFB;
  auto* d200 = b.RegistroD200New();
  d200->COD_MOD = "";
  // Ten digits for a field written with nine: the line keeps the leading ones, 123456789, and the
  // unset end number is filled to 000000000.
  d200->NUM_DOC_INI = 1234567890;
  auto* d350 = b.RegistroD350New();
  d350->COD_MOD = "2E";
  d350->GT_FIN = 1234.5;
  d350->VL_BC_PIS = 10.0;
  d350->ALIQ_PIS = 1.65;
  auto* d500 = b.RegistroD500New();
  d500->COD_MOD = "21";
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
  // D001, two D010, two D100, two D101, D111, D200, D350, D500, D600, D601 and D990 make 14. This
  // is an ASSERT because the indexing that follows would run past the end of a shorter vector.
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0], "|D001|0|");
  EXPECT_EQ(c[1], "|D010|00000000000000|");
  // In a cancelled document the zero amounts become empty fields, while the regular one on the
  // next line writes them as 0,00. The freight code is still written.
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
  // Field counts the register code as position 1 and FieldCount leaves it out, which is why a line
  // of 22 fields has its last one, the key, at position 23.
  EXPECT_EQ(FieldCount(c[9]), 22u);
  EXPECT_EQ(Field(c[9], 6), "");  // a denied bill has no D500 situation code
  EXPECT_EQ(Field(c[9], 23), "K");
  EXPECT_EQ(Field(c[10], 6), "9");  // IND_REC
  EXPECT_EQ(c[11], "|D601|0000|5,00||01|||||");
  EXPECT_EQ(c[12], "|D010|11222333000181|");
  EXPECT_EQ(c[13], "|D990|14|");
  // Messages come in the order the tree is written. The second D010 is reached after the whole
  // subtree of the first, so its CNPJ message is last. None of the three stops the writing, as the
  // 14 lines above show.
  EXPECT_EQ(errors, (std::vector<std::string>{"(D-100) O Modelo do Documento \"58\" é inválido!",
                                              "(D-200) O Modelo do Documento \"\" é inválido!",
                                              "(D-010) ESTABELECIMENTO: O CNPJ \"112223330001819\" digitado é inválido!"}));
  const std::pair<const char*, int> counts[] = {{"D010", 2}, {"D100", 2}, {"D101", 2}, {"D105", 0}, {"D111", 1},
                                                {"D200", 1}, {"D350", 1}, {"D500", 1}, {"D600", 1}, {"D601", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
  EXPECT_EQ(b.RegistroD100Count(), 2) << "the counters under their own names";
  EXPECT_EQ(b.RegistroD990().QTD_LIN_D, 14);
  // The counter can also be set from outside, and the lookup by code reads that same value: no
  // D105 was written, yet it now answers 3.
  b.SetRegistroD105Count(3);
  EXPECT_EQ(b.RegistroCount("D105"), 3);
}

TEST(BlockD, FreightCodeAndBillKeyFollowThePeriod) {
  struct Case {
    Date inicio;
    const char* ind_frt;
    // The periods sit on both sides of two changes. The untouched freight indicator goes from 1 to
    // 0 in July 2012, and D500 grows from 21 to 22 fields in April 2025. A change to either date
    // in the writer has to move the matching pair.
    size_t d500_fields;
  } cases[] = {{Date{2012, 6, 1}, "1", 21}, {Date{2012, 7, 1}, "0", 21}, {Date{2025, 3, 1}, "0", 21},
               {Date{2025, 4, 1}, "0", 22}};
  for (const auto& k : cases) {
    TBloco_D b = NewBlockD(k.inicio);
    b.RegistroD010New()->CNPJ = "11222333000181";
    b.RegistroD100New()->COD_MOD = "07";
    b.RegistroD500New()->COD_MOD = "22";
    b.WriteRegistroD001();
    // D001, D010, D100 and D500, with no closing line because D990 is not written here. The
    // indexes 2 and 3 below rest on this order.
    ASSERT_EQ(b.Conteudo.size(), 4u);
    EXPECT_EQ(Field(b.Conteudo[2], 17), k.ind_frt);
    EXPECT_EQ(FieldCount(b.Conteudo[3]), k.d500_fields);
  }
}

TEST(BlockD, WithoutDataParentsAndClearing) {
  TBloco_D b = NewBlockD(Date{2024, 1, 1});
  EXPECT_THROW(b.RegistroD100New(), std::out_of_range);
  b.RegistroD010New();
  EXPECT_THROW(b.RegistroD101New(), std::out_of_range);
  EXPECT_THROW(b.RegistroD609New(), std::out_of_range);
  // The refused D101 must not leave a half-made D100 behind: the parent's list is still empty
  // after the exception.
  EXPECT_TRUE(b.RegistroD001().RegistroD010.Items(0)->RegistroD100.Empty());
  b.RegistroD100New()->COD_MOD = "57";
  // With this indicator the records stay in memory but the write skips them, so the D010 and D100
  // appended above give neither lines nor counts and the total is 2.
  b.RegistroD001().IND_MOV = TFiscIndMov::imSemDados;
  b.WriteRegistroD001();
  b.WriteRegistroD990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
  EXPECT_EQ(b.RegistroCount("D100"), 0);
  // Clearing drops the records, and the block can be used again: the next write opens with data
  // once more and its total is 3 (D001, D010, D990), not added to the earlier 2.
  b.LimpaRegistros();
  EXPECT_TRUE(b.RegistroD001().RegistroD010.Empty());
  b.RegistroD010New()->CNPJ = "11222333000181";
  b.WriteRegistroD001();
  b.WriteRegistroD990();
  EXPECT_EQ(b.Conteudo.back(), "|D990|3|");
  EXPECT_EQ(b.RegistroCount("D010"), 1);
}

// The rates of D350 and D601/D605 are read as numbers (a number held as
// text converts, other text fails in the conversion); the optional amounts
// refuse any text with the line writer's message.
TEST(BlockD, OptionalRatesAreConvertedAmountsRefuseText) {
  TBloco_D b = NewBlockD(Date{2024, 1, 1});
  b.RegistroD010New();
  auto* d350 = b.RegistroD350New();
  d350->COD_MOD = "2E";
  d350->ALIQ_PIS = std::string("1,65");
  d350->ALIQ_COFINS_QUANT = 0.5;
  b.WriteRegistroD001();
  const std::string line = LinesOf(b, "D350").at(0);
  EXPECT_EQ(Field(line, 13), "1,6500") << line;
  EXPECT_EQ(Field(line, 21), "0,5000") << line;
  for (int campo = 0; campo < 2; ++campo) {
    // A fresh block per pass, so that the write that failed on the rate leaves nothing behind for
    // the pass that tests the amount.
    TBloco_D c = NewBlockD(Date{2024, 1, 1});
    c.RegistroD010New();
    c.RegistroD600New()->COD_MOD = "21";
    auto* d601 = c.RegistroD601New();
    if (campo == 0) {
      d601->ALIQ_PIS = std::string("x");
      EXPECT_THROW(c.WriteRegistroD001(), ConversionError);
    } else {
      d601->VL_PIS = std::string("x");
      EXPECT_THROW(c.WriteRegistroD001(), EFiscTXTClassErro);
    }
  }
}

TBloco_1 NewBlock1() { return NewBlock<TBloco_1>(Date{2024, 1, 1}, Date{2024, 1, 31}); }

TEST(Block1, TreeLinesAndCounts) {
  TBloco_1 b = NewBlock1();
  b.Registro1010New()->NUM_PROC = "J1";
  auto* com_valores = b.Registro1011New();
  com_valores->VL_BC_PIS = 100.0;
  com_valores->VL_PIS = 0.0;  // assigned zero: written, unlike the unset ones
  b.Registro1011New();
  b.Registro1011New();
  // The three 1011 above belong to the first 1010 and the two below to this one. The lines keep
  // that grouping, with this 1010 at index 5, while the counter adds them up across parents to 5.
  b.Registro1010New();
  b.Registro1011New();
  b.Registro1011New();
  // Twelve characters are filled on the left with zeros to the 14 of the field, giving
  // 00112223330001. The next record has sixteen and is cut instead.
  b.Registro1050New()->CNPJ = "112223330001";
  b.Registro1050New()->CNPJ = "1122233300018199";
  auto* r1100 = b.Registro1100New();
  // The period is held as a number, so its leading zero is lost here and restored in the line:
  // 12023 is written as 012023, and an unset period as 000000.
  r1100->PER_APU_CRED = 12023;
  r1100->ORIG_CRED = 1;
  r1100->COD_CRED = 101;
  b.Registro1101New()->CST_PIS = 50;  // no apportionment line
  b.Registro1101New()->CST_PIS = 53;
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
  b.Registro1800New()->DT_REC_UNI = Date{};
  auto* r1809 = b.Registro1809New();
  r1809->NUM_PROC = "P1";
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
  // The assigned base is written with four decimals and the assigned zero of VL_PIS as 0,00, while
  // the rate between them was never set and stays empty. Unset and zero must therefore remain
  // distinct in these optional fields.
  EXPECT_EQ(c[2], "|1011||||||0,00|00|100,0000||0,00|00||||00||||00|||||||");
  EXPECT_EQ(c[3], "|1011||||||0,00|00||||00||||00||||00|||||||");
  EXPECT_EQ(c[5], "|1010||||00|||");
  EXPECT_EQ(c[8], "|1050||01|00112223330001|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||");
  EXPECT_EQ(Field(c[9], 4), "11222333000181");  // 16 characters cut to 14
  EXPECT_EQ(c[10], "|1100|012023|01||101|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  EXPECT_EQ(Field(c[11], 14), "50");
  EXPECT_EQ(c[12], "|1101||||||0|||0,00|0000||0|53|0,000|0,0000|0,00||||000000||");
  EXPECT_EQ(c[13], "|1102||||");
  EXPECT_EQ(c[14], "|1200|000000||0,00|0,00|0,00|0,00|0,00|0,00|0,00||");  // zero DT_RECOL
  EXPECT_EQ(c[15], "|1210||01|||0,00|100,00|1,65|0,00|||");
  EXPECT_EQ(c[16], "|1220|012023|01|101|5,00|");
  EXPECT_EQ(c[17], "|1300|00|000000|0,00|0,00|0,00|0,00|0,00|");
  EXPECT_EQ(Field(c[18], 1), "1500");
  EXPECT_EQ(Field(c[19], 14), "66");
  EXPECT_EQ(c[20], "|1502|||2,50|");
  EXPECT_EQ(Field(c[21], 1), "1600");
  // Same kind of line as 1210 but with other precision: here the base has three decimals and the
  // rate four, where 1210 writes both with two. The two formats can't be shared.
  EXPECT_EQ(c[22], "|1610||01|||0,00|100,000|7,6000|0,00|||");
  EXPECT_EQ(c[23], "|1620|012023|01|101|0,00|");
  // The empty date gives an empty field, not zeros.
  EXPECT_EQ(c[24], "|1800||0,00|0,00|0,00|0,00|0,00|||");
  // No origin is an empty field in 1809, whereas F559 writes the same value as 0.
  EXPECT_EQ(c[25], "|1809|P1||");
  EXPECT_EQ(c[26], "|1900|11222333000181|55|1|0|00|1500,00|3|01|01|5102|||");
  EXPECT_EQ(c[27], "|1900|||||02|0,00|0|01|01||||");
  EXPECT_EQ(c[28], "|1990|29|");
  const std::pair<const char*, int> counts[] = {
      {"1010", 2}, {"1011", 5}, {"1020", 0}, {"1050", 2}, {"1100", 1}, {"1101", 2}, {"1102", 1}, {"1200", 1},
      {"1210", 1}, {"1220", 1}, {"1300", 1}, {"1500", 1}, {"1501", 1}, {"1502", 1}, {"1600", 1}, {"1610", 1},
      {"1620", 1}, {"1700", 0}, {"1800", 1}, {"1809", 1}, {"1900", 2}};
  // The zero entries matter too: 1020 and 1700 were never appended and must answer 0 rather than
  // fail.
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
}

TEST(Block1, OptionalDecimalsTakeNumbersHeldAsText) {
  TBloco_1 b = NewBlock1();
  b.Registro1010New();
  auto* r1011 = b.Registro1011New();
  // In this block even amounts accept a number held as text, with a comma as decimal mark, unlike
  // VL_PIS of D601. The text is converted first and then formatted, so 12,5 becomes 12,5000 and,
  // in the 1102, 3,456 is rounded to 3,46.
  r1011->VL_BC_PIS = std::string("12,5");
  r1011->ALIQ_PIS = std::string("1,65");
  r1011->VL_PIS = 0.0;
  b.Registro1100New();
  b.Registro1101New()->CST_PIS = 56;
  b.Registro1102New()->VL_CRED_PIS_NT_MI = std::string("3,456");
  b.WriteRegistro1001();
  const auto& c = b.Conteudo;
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(Field(c[2], 9), "12,5000");
  EXPECT_EQ(Field(c[2], 10), "1,6500");
  EXPECT_EQ(Field(c[2], 11), "0,00");
  EXPECT_EQ(c[5], "|1102||3,46||");
}

TEST(Block1, WithoutDataParentsAndClearing) {
  TBloco_1 b = NewBlock1();
  // A child without its parent fails with the list's index error, nothing appended.
  EXPECT_THROW(b.Registro1011New(), std::out_of_range);
  EXPECT_THROW(b.Registro1809New(), std::out_of_range);
  EXPECT_THROW(b.Registro1101New(), std::out_of_range);
  b.Registro1100New();
  EXPECT_THROW(b.Registro1102New(), std::out_of_range);  // no 1101 under the last 1100
  EXPECT_TRUE(b.Registro1001().Registro1100.Items(0)->Registro1101.Empty());
  EXPECT_TRUE(b.Registro1001().Registro1010.Empty());
  b.Registro1900New();
  b.Registro1001().IND_MOV = TFiscIndMov::imSemDados;
  b.WriteRegistro1001();
  b.WriteRegistro1990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|1001|1|", "|1990|2|"}));
  EXPECT_EQ(b.RegistroCount("1900"), 0);
  // The 1100 and the 1900 are both still held at this point, but the indicator kept them out of
  // the text and so out of the counters.
  EXPECT_EQ(b.RegistroCount("1100"), 0);

  b.LimpaRegistros();
  EXPECT_TRUE(b.Conteudo.empty());
  EXPECT_TRUE(b.Registro1001().Registro1900.Empty());
  // Clearing also puts the indicator back to "with data". If it kept imSemDados, the writes below
  // would skip the records and the expected exceptions would not come.
  EXPECT_EQ(b.Registro1001().IND_MOV, TFiscIndMov::imComDados);
  b.Registro1900New()->COD_SIT = static_cast<TFiscCodSitF>(7);
  // A try block instead of EXPECT_THROW, because the text of the message is checked too.
  try {
    b.WriteRegistro1001();
    FAIL() << "an out-of-range situation must stop the writing";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TFiscCodSitF");
  }
  // Without this clearing the invalid 1900 would still be in the tree and make the next write
  // throw whatever the 1050 did, hiding what is being tested.
  b.LimpaRegistros();
  b.Registro1050New()->IND_APROP = static_cast<TFiscIndicadorApropAjuste>(3);
  EXPECT_THROW(b.WriteRegistro1001(), Exception);
  b.LimpaRegistros();
  // A 1700 needs no other record before it: it is appended right after a clearing and written
  // directly below 1001.
  b.Registro1700New();
  b.WriteRegistro1001();
  b.WriteRegistro1990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|1001|0|", "|1700|00|000000|0,00|0,00|0,00|0,00|0,00|", "|1990|3|"}));
  EXPECT_EQ(b.RegistroCount("1700"), 1);
}

// The processes of F500, F510 and F560 are held under their parents but
// never written nor counted; a child without its parent fails with the
// list's index error.
TEST(BlockF, ProcessesOfTheConsolidationsAreHeldButNeverWritten) {
  TBloco_F b = NewBlock<TBloco_F>(Date{2024, 1, 1}, Date{2024, 1, 31});
  b.RegistroF001New()->IND_MOV = TFiscIndMov::imComDados;
  EXPECT_THROW(b.RegistroF100New(), std::out_of_range) << "no F010";
  b.RegistroF010New()->CNPJ = "11222333000181";
  EXPECT_THROW(b.RegistroF111New(), std::out_of_range) << "no F100 yet";
  EXPECT_THROW(b.RegistroF509New(), std::out_of_range) << "no F500 yet";
  b.RegistroF500New();
  b.RegistroF509New()->NUM_PROC = "1";
  b.RegistroF510New();
  b.RegistroF519New()->NUM_PROC = "2";
  b.RegistroF560New();
  b.RegistroF569New()->NUM_PROC = "3";
  b.WriteRegistroF001();
  b.WriteRegistroF990();
  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  EXPECT_EQ(codes, (std::vector<std::string>{"F001", "F010", "F500", "F510", "F560", "F990"}));
  for (const char* c : {"F509", "F519", "F569"}) EXPECT_EQ(b.RegistroCount(c), 0) << c;
  // The zero counters above could also mean the records were lost. This shows that the F509 is
  // still in the tree under its F500.
  EXPECT_EQ(b.RegistroF001().RegistroF010.Last()->RegistroF500.Last()->RegistroF509.Count(), 1u);
}

// A process number of fixed width counts characters: an accented one is
// zero-filled to its 20 characters, or cut between two of them.
TEST(BlockF, AccentedProcessNumbersKeepTheirWidth) {
  // Block F receives the address of this block, so it has to stay alive until the writing is done.
  // Declared first, it is destroyed last.
  TBloco_0 b0;
  b0.Registro0110New()->COD_INC_TRIB = TFiscCodIncTrib::codEscrOpIncAmbos;
  TBloco_F b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = Date{2024, 1, 1};
  b.Bloco_0 = &b0;
  b.RegistroF001New()->IND_MOV = TFiscIndMov::imComDados;
  b.RegistroF010New()->CNPJ = "11222333000181";
  b.RegistroF550New()->CFOP = 5102;
  // The first has 18 characters and gets two zeros. In UTF-8 it already takes 20 bytes, so filling
  // by bytes would add none. The second reaches its 20th character at the Ú of AÇÚCAR, where a cut
  // at 20 bytes would end two letters earlier.
  for (const char* numero : {"PROCESSO AÇÃO 1234", "PROCESSO DE AÇÃO AÇÚCAR E CAFÉ"}) {
    auto* f559 = b.RegistroF559New();
    f559->NUM_PROC = numero;
    f559->IND_PROC = TFiscOrigemProcesso::opJusticaFederal;
  }
  b.WriteRegistroF001();
  b.WriteRegistroF990();
  std::vector<std::string> f559;
  for (const auto& l : b.Conteudo)
    if (Code(l) == "F559") f559.push_back(l);
  EXPECT_EQ(f559, (std::vector<std::string>{"|F559|00PROCESSO AÇÃO 1234|1|", "|F559|PROCESSO DE AÇÃO AÇÚ|1|"}));
}

TEST(BlockF, OtherRegistersTheirGatesAndCodes) {
  struct Case {
    Date inicio;
    TFiscCodIncTrib regime;
    bool caixa, f205;
  } cases[] = {{Date{2011, 12, 1}, TFiscCodIncTrib::codEscrOpIncCumulativo, false, false},
               {Date{2024, 1, 1}, TFiscCodIncTrib::codEscrOpIncAmbos, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.inicio.year);
    TBloco_0 b0;
    b0.Registro0110New()->COD_INC_TRIB = k.regime;
    TBloco_F b;
    b.Delimitador = "|";
    // The mask uses a point as its decimal mark, yet the amounts come out with a comma, as in
    // 0,00.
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
    // The expected codes are listed in writing order. A closed F205 leaves its neighbours F210 and
    // F211 in place, and without the F500 to F559 group F560 is still written.
    std::vector<std::string> want = {"F001", "F010", "F120", "F129", "F130", "F139", "F150", "F200"};
    if (k.f205) want.push_back("F205");
    want.insert(want.end(), {"F210", "F211"});
    if (k.caixa) want.insert(want.end(), {"F500", "F510", "F525", "F550", "F559"});
    want.insert(want.end(), {"F560", "F600", "F700", "F800", "F990"});
    EXPECT_EQ(codes, want);
    // Gives the first line with the code, or an empty string if there is none, so a missing
    // register shows up as a failed comparison.
    auto line = [&](const std::string& code) {
      for (const auto& l : b.Conteudo)
        if (Code(l) == code) return l;
      return std::string();
    };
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
      EXPECT_EQ(Field(line("F510"), 14), "0000");
    }
    EXPECT_EQ(line("F600"), "|F600|99||100,0000|0,00||||0,00|0,00||") << "nature of the revenue 9: empty";
    EXPECT_EQ(line("F700"), "|F700|01|1|0,00|0,00|0,00|||");
    EXPECT_EQ(Field(line("F800"), 6), "307");
    EXPECT_EQ(b.Conteudo.back(), "|F990|" + std::to_string(b.Conteudo.size()) + "|");
    // Both registers were appended in both cases, so a count of 0 here comes from the gate and not
    // from missing data.
    EXPECT_EQ(b.RegistroCount("F205"), k.f205 ? 1 : 0);
    EXPECT_EQ(b.RegistroCount("F559"), k.caixa ? 1 : 0);
    EXPECT_EQ(b.RegistroCount("F129"), 1);
  }
  // The parent checks happen on appending, so they need no delimiter, period or block 0. F010 can
  // also be appended without calling RegistroF001New first.
  TBloco_F b;
  b.RegistroF010New();
  EXPECT_THROW(b.RegistroF205New(), std::out_of_range) << "no F200";
  EXPECT_THROW(b.RegistroF559New(), std::out_of_range) << "no F550";
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
