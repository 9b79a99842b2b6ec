// Block D of the EFD ICMS/IPI file: transport, passenger and communication
// documents.
#include <functional>
#include <stdexcept>

#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

// Writes the same D100 family under three layouts and compares whole lines, so a moved or added
// field shows up at once. The three D100 differ in COD_SIT, and the D110, D190, D195 and D197 that
// follow are created after the last of them. After the loop, the final save has emptied the lists,
// which is why a lone RegistroD110New must fail there.
TEST_F(SpedFiscalTest, BlockDTransportDocuments) {
  const std::string k = ValidKey("57", 0, 0);
  // The same tfPorContaEmitente is written as 1 in the 2012 case and as 0 in the 2017 and 2024
  // cases. Cancelled and voided lines keep that code but have empty amounts where the regular line
  // has 0,00. The 2024 case ends in two more empty fields. d197 is the number of D197 fields after
  // the register code.
  struct Case {
    Date ini, fin;
    V ver;
    std::string regular, cancelled, voided;
    int d197;
  } cases[] = {
      {{2012, 6, 1}, {2012, 6, 30}, V::vlVersao105,
       "|D100|0|1|T1|57|00||||" + k + "|||||0,00|0,00|1|0,00|0,00|0,00|0,00|||",
       "|D100|0|1|T1|57|02||||" + k + "|||||||1|||||||", "|D100|0|1|T1|57|05|||||||||||1|||||||", 7},
      {{2017, 12, 1}, {2017, 12, 31}, V::vlVersao111,
       "|D100|0|1|T1|57|00||||" + k + "|||||0,00|0,00|0|0,00|0,00|0,00|0,00|||",
       "|D100|0|1|T1|57|02||||" + k + "|||||||0|||||||", "|D100|0|1|T1|57|05|||||||||||0|||||||", 7},
      {{2024, 1, 1}, {2024, 1, 31}, V::vlVersao120,
       "|D100|0|1|T1|57|00||||" + k + "|||||0,00|0,00|0|0,00|0,00|0,00|0,00|||||",
       "|D100|0|1|T1|57|02||||" + k + "|||||||0|||||||||", "|D100|0|1|T1|57|05|||||||||||0|||||||||", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini.year);
    Period(c.ini, c.fin, c.ver);
    AnyVersionForThePeriod();
    auto& d = sped_.Bloco_D;
    int before = 0, after = 0, after110 = 0;
    sped_.EventsBloco_D.SetOnBeforeWriteRegistroD100([&](std::string&) { ++before; });
    // The hook gives no closing delimiter, yet the file must hold "|FIM D100|": the writer adds
    // it. One such line is expected for three D100, because this hook runs once for the list and
    // not once per register.
    sped_.EventsBloco_D.SetOnAfterWriteRegistroD100([&](std::string& l) { ++after; l = "|FIM D100"; });
    sped_.EventsBloco_D.SetOnWriteRegistroD110([](std::string& l) { l.clear(); });  // left out, still counted
    sped_.EventsBloco_D.SetOnAfterWriteRegistroD110([&](std::string&) { ++after110; });
    d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
    // The order matters: blk[0] is D001, so blk[1] to blk[3] are the regular, cancelled and voided
    // documents. They stay adjacent because the children that produce lines are added after the
    // loop and hang on the last D100.
    for (TFiscCodSit sit : {TFiscCodSit::sdRegular, TFiscCodSit::sdCancelado, TFiscCodSit::sdDoctoNumInutilizada}) {
      auto* r = d.RegistroD100New();
      r->IND_EMIT = TFiscIndEmit::edTerceiros;
      r->COD_PART = "T1";
      r->COD_MOD = "57";
      r->COD_SIT = sit;
      r->CHV_CTE = sit == TFiscCodSit::sdDoctoNumInutilizada ? "" : k;
      r->IND_FRT = TFiscIndFrt::tfPorContaEmitente;
    }
    d.RegistroD110New()->NUN_ITEM = 7;
    d.RegistroD110New()->NUN_ITEM = 1234;
    TRegistroD190* d190 = d.RegistroD190New();
    d190->CFOP = "5.353";
    EXPECT_EQ(d190->CFOP, "5353") << "stored without its punctuation";
    d.RegistroD195New()->COD_OBS = "O1";
    d.RegistroD197New()->COD_AJ = "DF50000001";
    sped_.SaveFileTXT();
    auto lines = Lines();  // hook lines are not counted: no block 9 check here
    auto blk = Block(lines, 'D');
    EXPECT_EQ(blk[1], c.regular);
    EXPECT_EQ(blk[2], c.cancelled);
    EXPECT_EQ(blk[3], c.voided);
    EXPECT_EQ(Find(lines, "D190"), "|D190||5353|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(Fields(Find(lines, "D197")), c.d197);
    EXPECT_EQ(Find(lines, "D110"), "") << "the hook emptied both lines";
    // Clearing the line in the hook drops the text only. Both D110 still reach the block 9 totals,
    // and the D990 total below as well.
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "|9900|D110|2|") != lines.end());
    EXPECT_EQ(blk.back(), "|D990|10|") << "D001, three D100, two D110, D190, D195, D197, D990";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "|FIM D100|"), 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(after110, 3) << "once per D100, with or without D110";
    // The lambdas refer to counters that die with this iteration while sped_ lives on, so the
    // hooks must go first. Otherwise a later write could touch dead variables.
    d.OnBeforeWriteRegistroD100 = d.OnAfterWriteRegistroD100 = d.OnWriteRegistroD110 = d.OnAfterWriteRegistroD110 = {};
  }
  try {
    sped_.Bloco_D.RegistroD110New();
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "O registro D110 deve ser filho do registro D100, e não existe nenhum D100 pai!");
  }
}

// Builds nearly every passenger and communication register once, in hierarchical order, and checks
// the order of the codes and the padding of numbers. Each New call hangs its register on the
// latest parent, so moving a line can change the parent or throw.
TEST_F(SpedFiscalTest, BlockDPassengerAndCommunicationDocuments) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  // D600 is refused under profile A, as BlockDConsolidationsRefusedInProfileA shows, so the
  // profile has to be B before the save.
  sped_.Bloco_0.Registro0000New()->IND_PERFIL = TFiscIndPerfil::pfPerfilB;
  auto& d = sped_.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  d.RegistroD300New()->COD_MOD = "13";
  d.RegistroD301New()->NUM_DOC_CANC = "5";
  d.RegistroD310New()->VL_SERV = 3;
  d.RegistroD350New()->ECF_FAB = "BE2";
  auto* z = d.RegistroD355New();
  z->CRO = 1;
  z->CRZ = 12;
  d.RegistroD360New();
  d.RegistroD365New();
  d.RegistroD370New()->QTD_BILH = 4;
  d.RegistroD390New();
  auto* d400 = d.RegistroD400New();
  d400->COD_SIT = TFiscCodSit::sdExtempReducaoValores;
  d.RegistroD410New();
  d.RegistroD411New();
  d.RegistroD420New();
  // Only the regular D500 gets children. The expected codes D500, D510, D530, D590, D500 prove
  // that a document's children are written before the next document.
  for (auto sit : {TFiscCodSit::sdRegular, TFiscCodSit::sdCancelado}) {
    auto* r = d.RegistroD500New();
    r->COD_MOD = "22";
    r->COD_SIT = sit;
    r->TP_ASSINANTE = sit == TFiscCodSit::sdRegular ? TFiscTpAssinante::assResidencial : TFiscTpAssinante::assNenhum;
    if (sit == TFiscCodSit::sdRegular) {
      auto* item = d.RegistroD510New();
      item->CST_ICMS = "90";
      item->CFOP = "53531";
      item->IND_REC = TFiscIndReceita::recTerceiroOutras;
      d.RegistroD530New()->IND_SERV = TFiscServicoPrestado::spOutros;
      d.RegistroD590New();
    }
  }
  auto* d600 = d.RegistroD600New();
  d600->SER = "1";
  d600->SUB = 2;
  d600->COD_CONS = 1;
  d.RegistroD610New();
  d.RegistroD690New();
  d.RegistroD695New()->NRO_ORD_INI = 5;
  d.RegistroD696New();
  d.RegistroD697New()->UF = "DF";
  // The before and after hooks surround the D510 list of each D500, even an empty one, while the
  // On hook runs per D510 line. With two D500 and one D510 that gives 2, 2 and 1.
  int before = 0, after = 0, on = 0;
  d.OnBeforeWriteRegistroD510 = [&](std::string&) { ++before; };
  d.OnWriteRegistroD510 = [&](std::string&) { ++on; };
  d.OnAfterWriteRegistroD510 = [&](std::string&) { ++after; };
  sped_.SaveFileTXT();
  auto lines = Lines();
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(Codes(lines, 'D'),
            (std::vector<std::string>{"D001", "D300", "D301", "D310", "D350", "D355", "D360", "D365", "D370", "D390",
                                      "D400", "D410", "D411", "D420", "D500", "D510", "D530", "D590", "D500", "D600",
                                      "D610", "D690", "D695", "D696", "D697", "D990"}));
  auto d500 = All(lines, "D500");
  EXPECT_EQ(d500[0], "|D500|0|0||22|00||||||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||3|");
  EXPECT_EQ(d500[1], "|D500|0|0||22|02" + std::string(18, '|') + "|") << "zero amounts and no subscriber type: empty";
  // Fields counts what follows the register code: this line has 6 + 19 = 25 delimiters, hence 24
  // fields, less the code itself.
  EXPECT_EQ(Fields(d500[1]), 23);
  // The CST "90" is padded to 090 and the CFOP "53531" is cut to its first four digits, 5353.
  EXPECT_EQ(Find(lines, "D510"), "|D510||||0,00||0,00|0,00|090|5353|0,00|0,00|0,00|0,00|0,00|9||0,00|0,00||");
  EXPECT_EQ(Find(lines, "D530"), "|D530|9||||||");
  EXPECT_EQ(Find(lines, "D400").substr(0, 13), "|D400|||10|||");
  // CRO 1 becomes three digits and CRZ 12 becomes six. The number left unset after them is written
  // as zeros, not left empty.
  EXPECT_EQ(Find(lines, "D355"), "|D355||001|000012|000000|0,00|0,00|");
  // SER is a string, yet "1" is padded with zeros to 0001 just like the numbers: SUB 2 gives 002
  // and COD_CONS 1 gives 01.
  EXPECT_EQ(Find(lines, "D600").substr(0, 29), "|D600||0000000|0001|002|01|0|");
  EXPECT_EQ(Find(lines, "D695").substr(0, 26), "|D695|||000000005|00000000");
  EXPECT_EQ(Find(lines, "D697"), "|D697|DF|0,00|0,00|");
  EXPECT_EQ(before, 2) << "once a D500, with or without D510";
  EXPECT_EQ(after, 2);
  EXPECT_EQ(on, 1);
}

// Saves twice with the same hooks: once with registers but no data indicator, once with the
// indicator but no registers. Only IND_MOV decides whether the D100 stage, hooks included, runs at
// all.
TEST_F(SpedFiscalTest, BlockDOpeningDecidesWhetherItsRegistersAreWritten) {
  auto& d = sped_.Bloco_D;
  int before = 0, after = 0;
  d.OnBeforeWriteRegistroD100 = [&](std::string& l) { ++before; l = "|DX ANTES"; };
  d.OnAfterWriteRegistroD100 = [&](std::string& l) { ++after; l = "|DX DEPOIS"; };
  // Without data: registers in the lists are left out and counted nowhere.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // No RegistroD001New comes first: the opening register already exists, and its default indicator
  // is the "no data" one, written as 1.
  d.RegistroD100New()->COD_MOD = "57";
  d.RegistroD500New()->COD_MOD = "22";
  sped_.SaveFileTXT();
  auto lines = Lines();
  EXPECT_EQ(Block(lines, 'D'), (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
  EXPECT_EQ(before, 0);
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(Find(lines, "9900|D100"), "");
  // With data but empty lists: the D100 hooks still run once and their lines
  // stay out of the block total.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // The D100 and D500 added above were not written, but the first save still emptied their lists.
  // If they had survived, they would appear between the two hook lines now.
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  sped_.SaveFileTXT();
  lines = Lines();
  EXPECT_EQ(Block(lines, 'D'), (std::vector<std::string>{"|D001|0|", "|DX ANTES|", "|DX DEPOIS|", "|D990|2|"}));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  d.OnBeforeWriteRegistroD100 = d.OnAfterWriteRegistroD100 = {};
}

// The block's own writers and counters by name: D001 and D990 written alone
// count their lines; each child counter sums the lists of all its parents,
// and a second D001 writing doubles them.
TEST_F(SpedFiscalTest, BlockDWritersAndCountersByName) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  auto& d = sped_.Bloco_D;
  // The writers are called directly here, without SaveFileTXT, so the test links the block to
  // Bloco_0 itself.
  d.Bloco_0 = &sped_.Bloco_0;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  for (int i = 0; i < 2; ++i) {
    d.RegistroD100New()->COD_MOD = "57";
    d.RegistroD110New()->NUN_ITEM = 7;
    d.RegistroD110New()->NUN_ITEM = 8;
    d.RegistroD190New()->CFOP = "5.353";
  }
  d.WriteRegistroD001();
  // The counters grow while D001 and its tree are written, not when a register is created. Two
  // D100 with two D110 each therefore give 4, and a type without registers stays at 0.
  EXPECT_EQ(d.RegistroD100Count(), 2);
  EXPECT_EQ(d.RegistroD110Count(), 4);
  EXPECT_EQ(d.RegistroD190Count(), 2);
  EXPECT_EQ(d.RegistroD120Count(), 0);
  d.WriteRegistroD990();
  EXPECT_EQ(d.RegistroD990().QTD_LIN_D, 10);  // D001, 2 × (D100, two D110, D190), D990
  // Writing does not empty the lists, so the second pass adds another 4 D110 to the counter.
  d.WriteRegistroD001();
  EXPECT_EQ(d.RegistroD110Count(), 8);
  // The setter replaces the accumulated total and does not add to it.
  d.SetRegistroD110Count(3);
  EXPECT_EQ(d.RegistroD110Count(), 3);
  // LimpaRegistros resets the counters too: two passes had brought D100 to 4.
  d.LimpaRegistros();
  EXPECT_EQ(d.RegistroD100Count(), 0);
}

// The passenger, communication and electronic-invoice families test no
// parent: a child of an empty level fails with that list's index error and
// adds nothing.
TEST_F(SpedFiscalTest, BlockDChildOfAnEmptyLevelFailsWithTheIndexError) {
  auto& d = sped_.Bloco_D;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"D301", [&] { d.RegistroD301New(); }}, {"D370", [&] { d.RegistroD370New(); }},
      {"D411", [&] { d.RegistroD411New(); }}, {"D510", [&] { d.RegistroD510New(); }},
      {"D610", [&] { d.RegistroD610New(); }}, {"D697", [&] { d.RegistroD697New(); }},
      {"D731", [&] { d.RegistroD731New(); }}, {"D761", [&] { d.RegistroD761New(); }},
      {"D101", [&] { d.RegistroD101New(); }}, {"D120", [&] { d.RegistroD120New(); }},
      {"D190", [&] { d.RegistroD190New(); }}, {"D161", [&] { d.RegistroD161New(); }},
      {"D197", [&] { d.RegistroD197New(); }},
  };
  // Every case runs against a completely empty block, so this loop must stay ahead of the first
  // successful New call below.
  for (const auto& [codigo, novo] : cases) {
    SCOPED_TRACE(codigo);
    EXPECT_THROW(novo(), std::out_of_range);
  }
  // From here the tree grows one level at a time, and each step asks for a register whose direct
  // parent is the one still missing.
  d.RegistroD350New();
  EXPECT_THROW(d.RegistroD360New(), std::out_of_range) << "a D350 without a D355";
  d.RegistroD355New();
  EXPECT_THROW(d.RegistroD370New(), std::out_of_range) << "a D355 without a D365";
  EXPECT_TRUE(d.RegistroD001().RegistroD350.Items(0)->RegistroD355.Items(0)->RegistroD365.Empty());
  // In the D100 family only D110 tests its parent; the levels below a D100
  // fail with their own list's index error.
  try {
    // This has to run before the first D100 is created. An out_of_range here would not match the
    // catch below and would fail the test.
    d.RegistroD110New();
    ADD_FAILURE() << "D110 without a D100";
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "O registro D110 deve ser filho do registro D100, e não existe nenhum D100 pai!");
  }
  d.RegistroD100New();
  EXPECT_THROW(d.RegistroD120New(), std::out_of_range) << "a D100 without a D110";
  EXPECT_THROW(d.RegistroD162New(), std::out_of_range) << "a D100 without a D160";
  EXPECT_THROW(d.RegistroD197New(), std::out_of_range) << "a D100 without a D195";
  // The failed calls must leave no half-built parents behind, so the lists they would have passed
  // through are checked for emptiness.
  const auto& d100 = *d.RegistroD001().RegistroD100.Items(0);
  EXPECT_TRUE(d100.RegistroD110.Empty() && d100.RegistroD160.Empty() && d100.RegistroD195.Empty());
}

// The profile is not changed to B here, so D600 makes WriteBloco_D throw. Generating in separate
// steps lets the test then cancel and check what remains on disk.
TEST_F(SpedFiscalTest, BlockDConsolidationsRefusedInProfileA) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  sped_.IniciaGeracao();
  auto& d = sped_.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  d.RegistroD500New()->COD_MOD = "22";
  d.RegistroD600New();
  try {
    sped_.WriteBloco_D();
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
  }
  // The exception leaves the generation open. Cancelling must remove the temporary file and must
  // not produce efd.txt.
  sped_.CancelaGeracao();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
}

// Runs D700 to D761 under three layouts for the same month, then under an older layout that does
// not write them. Validation messages are collected while writing goes on, so both faulty
// documents still appear in the file.
TEST_F(SpedFiscalTest, BlockDElectronicCommunicationInvoices) {
  // The numbers are field counts after the register code. fin is how an undefined FIN_DOCe is
  // written, and vl_pis how zero amounts in D750 are written: layout 116 uses an empty field and
  // 0,00, the later two the reverse style, 0 and empty.
  struct Case {
    V ver;
    int d700, d750, d737;
    std::string fin, vl_pis;
  } cases[] = {
      // Fields after the code: the layout's 31/32 and 16/17 count REG too.
      {V::vlVersao116, 30, 15, 7, "", "0,00"},
      {V::vlVersao118, 31, 16, 7, "0", ""},
      {V::vlVersao120, 31, 16, 8, "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, c.ver);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    auto& d = sped_.Bloco_D;
    d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* ok = d.RegistroD700New();
    ok->COD_MOD = "6";  // reported as "6", written 06
    ok->NUM_DOC = "123";
    ok->COD_SIT = TFiscCodSit::sdRegimeEspecNEsp;
    // These children must be created before the second D700, since they attach to the latest one.
    d.RegistroD730New()->CFOP = "5301";
    d.RegistroD731New()->VL_FCP_OP = 1;
    d.RegistroD735New()->COD_OBS = "O1";
    d.RegistroD737New()->IND_BENEFICIO = TFiscIndBeneficio::ibCompoeNaoPrev;
    auto* cancelled = d.RegistroD700New();
    cancelled->COD_MOD = "62";
    cancelled->COD_SIT = TFiscCodSit::sdCancelado;
    cancelled->CHV_DOCe = ValidKey("62", 0, 0);  // a cancelled document keeps its key
    cancelled->FIN_DOCe = TFiscFinEmissaoFaturaEletronica::ffcSubstituicao;
    cancelled->TIP_FAT = TFiscTipoFaturamentoDocumentoEletronico::tfdeCofaturamento;
    d.RegistroD750New()->COD_MOD = "62";
    d.RegistroD760New();
    d.RegistroD761New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    // One message per document: the first has a wrong model but the accepted situation 08, the
    // second a valid model but situation 02.
    EXPECT_EQ(msgs, (std::vector<std::string>{
                        "Registro D700: O código do modelo \"6\" não está na lista de valores válidos \"[62]\"!",
                        "Registro D700: O código da situação do documento fiscal \"02\" não está na lista de valores "
                        "válidos \"[00, 08]\"!"}));
    auto d700 = All(lines, "D700");
    ASSERT_EQ(d700.size(), 2u);
    EXPECT_EQ(Fields(d700[0]), c.d700);
    EXPECT_EQ(d700[0].substr(0, 30), "|D700|0|0||06|08||000000123|||");
    EXPECT_EQ(Field(d700[0], 20), "") << "a zero VL_PIS is empty in every layout";
    EXPECT_EQ(Field(d700[0], 23), c.fin) << "undefined purpose";
    EXPECT_EQ(Field(d700[0], 24), "0");
    // Positions 23 and 24 hold the same values in all three layouts, so the extra D700 field of
    // the later ones comes after them.
    EXPECT_EQ(Field(d700[1], 23), "3") << "substitution";
    EXPECT_EQ(Field(d700[1], 24), "2") << "co-billing";
    auto d750 = Find(lines, "D750");
    EXPECT_EQ(Fields(d750), c.d750);
    EXPECT_EQ(Field(d750, 15), c.vl_pis);
    EXPECT_EQ(Field(d750, 16), c.vl_pis);
    EXPECT_EQ(Fields(Find(lines, "D737")), c.d737);
    EXPECT_EQ(Find(lines, "D731"), "|D731|1,00|");
    EXPECT_EQ(Find(lines, "D761"), "|D761|0,00|");
  }
  // Before layout 017 nothing of it is written and the lists are kept.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao115);
  // Generation runs step by step because a full save would empty the lists, and the counts below
  // must show them still filled.
  sped_.IniciaGeracao();
  auto& d = sped_.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  d.RegistroD700New()->COD_MOD = "62";
  d.RegistroD750New()->COD_MOD = "62";
  sped_.WriteBloco_D();
  EXPECT_EQ(d.RegistroD001().RegistroD700.Count(), 1u);
  EXPECT_EQ(d.RegistroD001().RegistroD750.Count(), 1u);
  EXPECT_EQ(d.RegistroCount("D700"), 0);
  EXPECT_EQ(d.QtdLin(), 2) << "D001 and D990";
  sped_.CancelaGeracao();
}

}  // namespace
}  // namespace quinvo::sped::fiscal
