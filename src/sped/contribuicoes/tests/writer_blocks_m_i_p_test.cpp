// Blocks M, I and P of the EFD Contribuições file.
#include "sped/contribuicoes/tests/writer_fixture.h"

namespace quinvo::sped::contribuicoes {
namespace {

using namespace testing;

// `m210_fields` is the expected number of fields in the M210 line, and `m211` says whether the
// M211 and M611 lines appear. Version and legal nature change together between the two cases, so a
// difference in the result can't be pinned on either one from this test alone.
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
    TBloco_0 b0;
    b0.Registro0000().COD_VER = k.ver;
    b0.Registro0000().IND_NAT_PJ = k.nat;
    TBloco_M b;
    b.Delimitador = "|";
    b.CurMascara = "#0.00";
    // This pointer is how block M gets at the version and legal nature set above. `b0` is declared
    // before `b`, so it outlives the block that points to it.
    b.Bloco_0 = &b0;
    b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* m100 = b.RegistroM100New();
    m100->COD_CRED = "101";
    m100->IND_CRED_ORI = TFiscIndCredOri::icoEvenFusaoCisao;
    m100->QUANT_BC_PIS = 10.0;
    m100->IND_DESC_CRED = TFiscIndDescCred::idcParcial;
    // The second M105 gets the empty nature so that the checks below would notice a value carried
    // over from the line before.
    for (auto nat : {TFiscNatBcCred::bccAqBensRevenda, TFiscNatBcCred::bccVazio}) {
      auto* m105 = b.RegistroM105New();
      m105->NAT_BC_CRED = nat;
      m105->QUANT_BC_PIS = 10.0;
    }
    auto* m110 = b.RegistroM110New();
    m110->IND_AJ = TFiscIndAJ::indAjAcressimo;
    m110->COD_AJ = TFiscCodAj::codAjIcmsDestDFCompl;
    // Created and left untouched, to show what the writer puts into fields nobody has filled.
    b.RegistroM115New();
    b.RegistroM205New()->COD_REC = "6912";
    auto* m210 = b.RegistroM210New();
    m210->COD_CONT = TFiscCodCont::ccPISPasepSalarios;
    m210->ALIQ_PIS = 1.65;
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
    b.WriteRegistroM990();
    std::vector<std::string> codes;
    for (const auto& l : b.Conteudo) codes.push_back(Code(l));
    // M200 is expected here and M600 further down although nothing above creates them: the writer
    // puts both out by itself. With the two conditional lines the block has 9 + 1 + 10 + 1 + 3 =
    // 24 lines, without them 22.
    std::vector<std::string> want = {"M001", "M100", "M105", "M105", "M110", "M115", "M200", "M205", "M210"};
    if (k.m211) want.push_back("M211");
    for (const char* c : {"M215", "M220", "M225", "M230", "M300", "M400", "M410", "M500", "M600", "M610"})
      want.push_back(c);
    if (k.m211) want.push_back("M611");
    for (const char* c : {"M800", "M810", "M990"}) want.push_back(c);
    EXPECT_EQ(codes, want);
    // `nth` is counted down only on a matching code, since `&&` stops before the decrement
    // otherwise. So `line("M105", 1)` passes over the first M105 and returns the second; when
    // there is no such line the result is an empty string.
    auto line = [&](const std::string& code, int nth = 0) {
      for (const auto& l : b.Conteudo)
        if (Code(l) == code && nth-- == 0) return l;
      return std::string();
    };
    EXPECT_EQ(line("M100"), "|M100|101|1|||10,00||0,00|0,00|0,00|0,00|0,00|1||0,00|")
        << "unassigned optionals empty; the quantity with two decimals";
    // `Field` counts the register code as field 1, so field 2 is the first value after it.
    EXPECT_EQ(Field(line("M105"), 2), "01");
    EXPECT_EQ(Field(line("M105", 1), 2), "") << "no nature after one that had it";
    // The same quantity of 10 comes out as "10,00" in M100 and as "10,000" here, so the number of
    // decimals depends on the register even under one `CurMascara`.
    EXPECT_EQ(Field(line("M105"), 9), "10,000");
    EXPECT_EQ(line("M110"), "|M110|1|0,00|25||||");
    EXPECT_EQ(line("M115"), "|M115|0,00|01|0,000|0,0000|||||") << "fixed decimals, never empty";
    // The four-digit revenue code is filled up with zeros to six digits.
    EXPECT_EQ(line("M205"), "|M205|00|006912|0,00|");
    const std::string m210_line = line("M210");
    EXPECT_EQ(FieldCount(m210_line), k.m210_fields);
    EXPECT_TRUE(m210_line.starts_with("|M210|99|0,00|0,00|")) << m210_line;
    // Searched for in the middle of the line because this run of fields is the same in both
    // layouts, while the total number of fields is not. The rate takes four decimals, and the two
    // unassigned fields after it stay empty instead of showing zero.
    EXPECT_NE(m210_line.find("|1,6500|||0,00|0,00|0,00|||0,00|"), std::string::npos) << m210_line;
    EXPECT_EQ(line("M215"), "|M215|0|0,00|21|||||123||") << "CNPJ not padded";
    EXPECT_EQ(line("M300"), "|M300|01|0,00|04|0,00|0,00|||");
    if (k.m211) EXPECT_EQ(line("M211"), "|M211|99|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(b.RegistroCount("M350"), 0);
    EXPECT_EQ(b.RegistroCount("M200"), 1);
    EXPECT_EQ(b.RegistroCount("M105"), 2);
    EXPECT_EQ(b.RegistroCount("M211"), k.m211 ? 1 : 0);
    // The closing line counts the opening line and itself, so its number equals the size of the
    // buffer: 24 in the first case and 22 in the second.
    EXPECT_EQ(b.Conteudo.back(), "|M990|" + std::to_string(b.Conteudo.size()) + "|");
  }
}

// The block writer has no guard of its own: a second call writes the tree
// again and adds to the counters again (the component writes a block once).
TEST(BlockM, ASecondWriteWritesTheTreeAgain) {
  TBloco_M b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
  b.RegistroM100New();
  b.WriteRegistroM001();
  b.WriteRegistroM001();
  b.WriteRegistroM990();
  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  // Only M001 and M100 were created; M200 and M600 come along in both passes.
  EXPECT_EQ(codes, (std::vector<std::string>{"M001", "M100", "M200", "M600", "M001", "M100", "M200", "M600", "M990"}));
  EXPECT_EQ(b.RegistroCount("M100"), 2);
  EXPECT_EQ(b.RegistroCount("M200"), 2);
  // Two passes of four lines plus the closing line itself make 9.
  EXPECT_EQ(b.Conteudo.back(), "|M990|9|");
}

TEST(BlockM, PayrollLookUpsAndParents) {
  TBloco_M b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* folha = b.RegistroM350New();
  // A payroll total other than zero is what brings M350 into the block; with a total of 0 in the
  // first test it is left out.
  folha->VL_TOT_FOL = 1000;
  folha->ALIQ_PIS_FOL = 1;
  // Two equal descriptions show which register a look-up returns when several match, and the
  // lower-case one shows whether letter case counts.
  for (const char* desc : {"Vendas", "Vendas", "vendas"}) {
    auto* m400 = b.RegistroM400New();
    m400->CST_PIS = TFiscCstPis::stpisAliquotaZero;
    m400->COD_CTA = "3.1";
    m400->DESC_COMPL = desc;
  }
  auto& m001 = b.RegistroM001();
  // With two equal entries the first one added is returned.
  EXPECT_EQ(m001.LocalizaRegistroM400(TFiscCstPis::stpisAliquotaZero, "3.1", "Vendas"), m001.RegistroM400.Items(0));
  // An entry "vendas" exists, so a look-up that ignored case would find it; the null result shows
  // that the comparison is exact.
  EXPECT_EQ(m001.LocalizaRegistroM400(TFiscCstPis::stpisAliquotaZero, "3.1", "VENDAS"), nullptr);
  // M800 has a list of its own, still empty here, so the M400 entries with the same account and
  // description don't answer for it.
  EXPECT_EQ(m001.LocalizaRegistroM800(TFiscCstCofins::stcofinsAliquotaZero, "3.1", "Vendas"), nullptr);
  // Goes under the last M400, which is why the look-up below starts from `Last()`.
  b.RegistroM410New()->NAT_REC = "301";
  EXPECT_NE(m001.RegistroM400.Last()->LocalizaRegistroM410("301", "", ""), nullptr);
  b.WriteRegistroM001();
  // Index 2 because M001 and the M200 the writer adds by itself come first.
  EXPECT_EQ(b.Conteudo.at(2), "|M350|1000,00|0,00|0,00|1,00|0,00|") << "the rate too with two decimals";
  EXPECT_EQ(b.RegistroCount("M350"), 1);
  try {
    b.RegistroM225New();
    // Records the failure without throwing, so the handler below can't swallow it when the call
    // wrongly succeeds.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro M225 deve ser filho do registro M210, e não existe nenhum M210 pai!");
  }
  // Works without an M600 having been created by the test, unlike the M625 on the next line, which
  // needs its parent M620 to exist.
  b.RegistroM610New();
  EXPECT_THROW(b.RegistroM625New(), Exception) << "no M620 under the last M610";
  EXPECT_EQ(m001.RegistroM600.RegistroM610.Last()->RegistroM620.Count(), 0u);
  // No register of the M500 branch was added in this test, so M515 has nothing to hang on.
  EXPECT_THROW(b.RegistroM515New(), Exception);
}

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
  // An origin of "none" is written as an empty field, which gives the line "|I199|||" below.
  b.RegistroI199New()->IND_PROC = TFiscOrigemProcesso::opNenhum;
  // The first pass writes I001, I010, I100 and I199, then drops the I100 together with its I199.
  b.WriteRegistroI001();
  EXPECT_TRUE(b.RegistroI001().RegistroI010.Items(0)->RegistroI100.Empty()) << "written revenues are freed";
  EXPECT_THROW(b.RegistroI199New(), Exception) << "no I100 left to hang it on";
  // The I010 is still in the tree, so the new revenue hangs on it without the establishment being
  // created again.
  b.RegistroI100New()->VL_REC = 5;
  b.RegistroI200New()->COD_DET = "12";
  b.RegistroI299New();
  b.WriteRegistroI001();
  b.WriteRegistroI990();
  std::vector<std::string> codes;
  for (const auto& l : b.Conteudo) codes.push_back(Code(l));
  // The second pass adds just I100, I200 and I299: neither I001 nor I010 is repeated.
  EXPECT_EQ(codes, (std::vector<std::string>{"I001", "I010", "I100", "I199", "I100", "I200", "I299", "I990"}));
  EXPECT_EQ(b.Conteudo[1], "|I010|11222333000180|01||");
  EXPECT_EQ(b.Conteudo[2], "|I100|1000,00|01|0,00|0,00|0,00|0,65|0,00|0,00|0,00|0,00||");
  EXPECT_EQ(b.Conteudo[3], "|I199|||");
  // The detail code "12" is filled up to five digits, and the empty field number becomes "00".
  EXPECT_EQ(b.Conteudo[5], "|I200|00|00012|0,00|||");
  EXPECT_EQ(b.Conteudo.back(), "|I990|8|");
  // There is one message for two passes, because the check belongs to writing the I010, which
  // happens once.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "(I-010) ESTABELECIMENTO: O CNPJ \"11222333000180\" digitado é inválido!"}));
  // Counters add up over the passes: I100 was written once in each, hence 2, and I010 once in all.
  const std::pair<const char*, int> counts[] = {{"I010", 1}, {"I100", 2}, {"I199", 1}, {"I200", 1}, {"I299", 1}};
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), n) << code;
  b.LimpaRegistros();
  for (const auto& [code, n] : counts) EXPECT_EQ(b.RegistroCount(code), 0) << code;
}

// A block marked with data must hold an establishment: the writer asks for
// the last one and fails with the list's index error once the opening line
// is buffered, instead of a file that says "with data" and carries none.
TEST(BlocksAI, DataWithoutAnEstablishmentFailsAfterTheOpening) {
  TBloco_A a;
  a.Delimitador = "|";
  a.RegistroA001New()->IND_MOV = TFiscIndMov::imComDados;
  EXPECT_THROW(a.WriteRegistroA001(), std::out_of_range);
  EXPECT_EQ(a.Conteudo, (std::vector<std::string>{"|A001|0|"}));
  TBloco_I i;
  i.Delimitador = "|";
  i.RegistroI001New()->IND_MOV = TFiscIndMov::imComDados;
  EXPECT_THROW(i.WriteRegistroI001(), std::out_of_range);
  EXPECT_EQ(i.Conteudo, (std::vector<std::string>{"|I001|0|"}));
  // Clearing drops the buffered opening line and the state of the failed attempt, so the same
  // block can be used again.
  i.LimpaRegistros();
  i.RegistroI001New()->IND_MOV = TFiscIndMov::imSemDados;  // without data nothing is asked for
  EXPECT_NO_THROW(i.WriteRegistroI001());
}

// Block A attaches a child to the last parent there is; with none the call
// fails with the list's index error and appends nothing.
TEST(BlocksAI, BlockAChildrenWithoutTheirParentFailWithTheIndexError) {
  TBloco_A a;
  EXPECT_THROW(a.RegistroA100New(), std::out_of_range);
  a.RegistroA010New();
  // The unary plus turns each captureless lambda into a plain function pointer. Lambdas have
  // distinct types, and the braced list needs a single one. The only A010 has no A100 yet, so all
  // four calls lack a parent.
  for (auto nova : {+[](TBloco_A& b) { b.RegistroA110New(); }, +[](TBloco_A& b) { b.RegistroA111New(); },
                    +[](TBloco_A& b) { b.RegistroA120New(); }, +[](TBloco_A& b) { b.RegistroA170New(); }})
    EXPECT_THROW(nova(a), std::out_of_range);
  // `RegistroA001New` hands back the A001 that already holds the A010 added above, so it can be
  // used here to look into the tree.
  EXPECT_TRUE(a.RegistroA001New()->RegistroA010.Last()->RegistroA100.Empty());
  a.RegistroA100New();
  EXPECT_NO_THROW(a.RegistroA170New());
  EXPECT_EQ(a.RegistroA001New()->RegistroA010.Last()->RegistroA100.Last()->RegistroA170.Count(), 1u);
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes

namespace quinvo::sped::contribuicoes {
namespace {

TEST(BlockP, WrittenOnlyForPeriodsBefore2025) {
  // An empty `linhas` means the block leaves no line at all, not even its opening and closing.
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
    // This date decides whether the block is written. The P100 below keeps its March 2024 dates in
    // both cases, so the 2025 case is empty because of the block's date and not the register's.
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
    // A register held back by the period isn't counted either, though it is in the tree.
    EXPECT_EQ(b.RegistroCount("P100"), k.linhas.empty() ? 0 : 1) << k.inicio.year;
  }
}

TBloco_P NewBlockP() {
  TBloco_P b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  // The last day on which block P is still written, one day before the limit.
  b.DT_INI = Date{2024, 12, 31};
  return b;
}

TEST(BlockP, ChildrenWithoutParentsFailAndNothingIsAppended) {
  TBloco_P b = NewBlockP();
  EXPECT_THROW(b.RegistroP100New(), std::out_of_range);
  EXPECT_THROW(b.RegistroP110New(), std::out_of_range);
  EXPECT_THROW(b.RegistroP199New(), std::out_of_range);
  EXPECT_THROW(b.RegistroP210New(), std::out_of_range);
  // The establishment alone is not enough for P110 and P199: they need a P100 under it.
  b.RegistroP010New();
  EXPECT_THROW(b.RegistroP110New(), std::out_of_range);  // the last P010 has no P100
  EXPECT_THROW(b.RegistroP199New(), std::out_of_range);
  EXPECT_TRUE(b.RegistroP001().RegistroP010.Items(0)->RegistroP100.Empty());
  EXPECT_TRUE(b.RegistroP001().RegistroP200.Empty());
}

TEST(BlockP, TreeCountersErrorsAndClearing) {
  TBloco_P b = NewBlockP();
  std::vector<std::string> errors;
  b.OnError = [&](const std::string& m) { errors.push_back(m); };
  b.RegistroP010New();  // empty CNPJ
  b.RegistroP010New()->CNPJ = "11222333000182";
  // P200 hangs on P001, not on an establishment, and each P210 goes under the latest P200, so the
  // two rounds give 2 P200 and 4 P210.
  for (int i = 0; i < 2; ++i) {
    b.RegistroP200New()->PER_REF = "122024";
    b.RegistroP210New();
    b.RegistroP210New();
  }
  b.WriteRegistroP001();
  b.WriteRegistroP990();
  // The empty CNPJ passes the check; the wrong one is reported and written all the same.
  EXPECT_EQ(errors, (std::vector<std::string>{"(P-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!"}));
  // P001, two P010, two P200, four P210 and P990 make 1 + 2 + 2 + 4 + 1 = 10.
  ASSERT_EQ(b.Conteudo.size(), 10u);
  // An empty CNPJ is filled up with zeros to its fourteen digits.
  EXPECT_EQ(b.Conteudo[1], "|P010|00000000000000|");
  EXPECT_EQ(b.Conteudo[3], "|P200|122024|0,00|0,00|0,00|0,00||");
  EXPECT_EQ(b.Conteudo[2], "|P010|11222333000182|");
  EXPECT_EQ(b.Conteudo[4], "|P210||0,00|||||");
  EXPECT_EQ(b.Conteudo.back(), "|P990|10|");
  EXPECT_EQ(b.RegistroCount("P010"), 2);
  EXPECT_EQ(b.RegistroCount("P200"), 2);
  EXPECT_EQ(b.RegistroCount("P210"), 4);

  // A second call without clearing writes the tree again and adds again.
  b.WriteRegistroP001();
  // The second pass adds the 9 lines before the closing one to the 10 already there; the old P990
  // stays where it was, in the middle.
  EXPECT_EQ(b.Conteudo.size(), 19u);
  EXPECT_EQ(b.RegistroCount("P210"), 8);

  b.LimpaRegistros();
  EXPECT_TRUE(b.Conteudo.empty());
  EXPECT_TRUE(b.RegistroP001().RegistroP010.Empty());
  EXPECT_EQ(b.RegistroCount("P210"), 0);
  b.RegistroP010New()->CNPJ = "11222333000181";
  // The P010 just added stays in the tree, but a block marked as having no data writes only its
  // opening and closing lines and counts no child.
  b.RegistroP001().IND_MOV = TFiscIndMov::imSemDados;
  b.WriteRegistroP001();
  b.WriteRegistroP990();
  EXPECT_EQ(b.Conteudo, (std::vector<std::string>{"|P001|1|", "|P990|2|"}));
  EXPECT_EQ(b.RegistroCount("P010"), 0);
}

}  // namespace
}  // namespace quinvo::sped::contribuicoes
