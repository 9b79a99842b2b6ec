// Blocks E, G, B and 1 of the EFD ICMS/IPI file.
#include <stdexcept>

#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

// Checks how blocks E, G, B and 1 lay out their registers for different versions, periods and
// states, and how their creators react to a missing parent. A layout test sets the period and,
// where it matters, the state in 0000, fills the block from parent to child, saves, and compares
// field counts or whole lines read back. A missing parent shows in one of two ways, an Exception
// with a message or the list's std::out_of_range, and the tests keep the two apart. One test calls
// block B's writers directly and checks its counters and what stays in its lists.
TEST_F(SpedFiscalTest, BlockELayoutsByVersionAndPeriod) {
  struct Case {
    V ver;
    Date ini, fin;
    int e113, e116, e310, e111;  // fields, -1 when the line is absent
    std::string e113_key_pos;    // the field after DT_DOC
  } cases[] = {
      {V::vlVersao102, {2016, 12, 1}, {2016, 12, 31}, 9, 8, -1, 3, "KEY"},
      {V::vlVersao103, {2016, 12, 1}, {2016, 12, 31}, 8, 9, -1, 3, "P1"},
      {V::vlVersao110, {2016, 12, 1}, {2016, 12, 31}, 8, 9, 13, 3, "P1"},
      {V::vlVersao110, {2017, 1, 1}, {2017, 1, 31}, 9, 9, 21, 3, "P1"},
      {V::vlVersao108, {2017, 1, 1}, {2017, 1, 31}, 9, 9, -1, 3, "P1"},
      {V::vlVersao120, {2024, 1, 1}, {2024, 1, 31}, 9, 9, 21, 4, "P1"},
      {V::vlVersao101, {2009, 1, 1}, {2009, 1, 31}, 8, -1, -1, 3, "P1"},
  };
  // Version and period both decide the layout. With vlVersao110 the E310 line has 13 fields in
  // December 2016 and 21 in January 2017, while vlVersao108 writes no E310 in that same January.
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver) + " " + std::to_string(c.ini.year));
    Period(c.ini, c.fin, c.ver);
    AnyVersionForThePeriod();
    auto& e = sped_.Bloco_E;
    e.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
    e.RegistroE100New()->DT_INI = c.ini;
    // E111 can be created straight after E100, without a call to RegistroE110New. The same holds
    // for E116 below.
    e.RegistroE111New()->COD_AJ_APUR = "DF020001";
    auto* e113 = e.RegistroE113New();
    e113->DT_DOC = Date{2016, 12, 5};
    // Key and item hold different texts so that the field after DT_DOC tells the layouts apart:
    // vlVersao102 writes |05122016|KEY|, the other rows |05122016|P1|.
    e113->CHV_NFE = "KEY";
    e113->COD_ITEM = "P1";
    auto* e116 = e.RegistroE116New();
    e116->IND_PROC = TFiscOrigemProcesso::opNenhum;
    e.RegistroE300New()->UF = "GO";
    e.RegistroE310New()->VL_TOT_DEB_FCP = 1;
    e.RegistroE500New();
    // The code has one character too many on purpose. The line is expected to carry the first
    // four, 5102.
    e.RegistroE510New()->CFOP = "51020";
    // E200 is filled after E300 and E500. These are separate lists under E001, so the order in
    // which they are created does not matter, but each must precede its own children.
    e.RegistroE200New()->UF = "GO";
    e.RegistroE210New();
    e.RegistroE220New();
    e.RegistroE230New()->IND_PROC = TFiscOrigemProcesso::opNenhum;
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    // Yields -1 for an absent line, the same mark the table uses, so one comparison covers both
    // presence and length.
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("E113"), c.e113);
    EXPECT_EQ(fields("E116"), c.e116);
    EXPECT_EQ(fields("E310"), c.e310);
    EXPECT_EQ(fields("E111"), c.e111);
    EXPECT_EQ(Find(lines, "E113").find("|05122016|" + c.e113_key_pos + "|") != std::string::npos, true)
        << Find(lines, "E113");
    // The count leaves out the register code. With 8 fields, the empty first one and 0,00 make
    // two, and the six added bars close six empty ones.
    if (c.e116 > 0) EXPECT_EQ(Find(lines, "E116"), "|E116||0,00|" + std::string(c.e116 - 2, '|'));
    EXPECT_EQ(Find(lines, "E230"), "|E230|||9|||");
    EXPECT_EQ(Find(lines, "E510"), "|E510|5102||0,00|0,00|0,00|");
    EXPECT_EQ(Find(lines, "E500").empty(), false);
    // The 1,00 set in VL_TOT_DEB_FCP must come right after three zero amounts, which fixes its
    // place in the 13-field layout.
    if (c.e310 == 13) EXPECT_NE(Find(lines, "E310").find("|0,00|0,00|0,00|1,00|"), std::string::npos);
  }
}

TEST_F(SpedFiscalTest, BlockEParentRulesCountsAndClosingHooks) {
  // Returns the text of an Exception, or "no raise" when the creator succeeds, so a missing error
  // fails the comparison. It does not catch std::out_of_range, which keeps the two kinds of
  // failure apart.
  auto msg = [](auto&& f) {
    try {
      f();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no raise");
  };
  auto& e = sped_.Bloco_E;
  // E110 is tested here even with no E100 at all, so the caller gets the message and not an index
  // error.
  EXPECT_EQ(msg([&] { e.RegistroE116New(); }),
            "O registro E116 deve ser filho do registro E110, e não existe nenhum E110 pai!");
  // Each operation tests one level; an empty level above it (and E110's own
  // E100, which nothing tests) fails with the list's index error, adding
  // nothing.
  EXPECT_THROW(e.RegistroE110New(), std::out_of_range);
  EXPECT_THROW(e.RegistroE113New(), std::out_of_range);
  EXPECT_THROW(e.RegistroE230New(), std::out_of_range);
  EXPECT_THROW(e.RegistroE313New(), std::out_of_range);
  EXPECT_THROW(e.RegistroE531New(), std::out_of_range);
  e.RegistroE100New();
  EXPECT_EQ(msg([&] { e.RegistroE112New(); }),
            "O registro E112 deve ser filho do registro E111, e não existe nenhum E111 pai!");
  e.RegistroE200New();
  // Under the same E200 without an E210, E240 fails with the index error and E250 with a message.
  // The difference lies in which level each creator tests.
  EXPECT_THROW(e.RegistroE240New(), std::out_of_range) << "an E200 without an E210";
  EXPECT_EQ(msg([&] { e.RegistroE250New(); }),
            "O registro E250 deve ser filho do registro E210, e não existe nenhum E210 pai!");
  e.RegistroE500New();
  EXPECT_THROW(e.RegistroE531New(), std::out_of_range) << "an E500 without an E520";
  // With the E520 in place the call gets past the index error and reaches the test for E530.
  e.RegistroE520New();
  EXPECT_EQ(msg([&] { e.RegistroE531New(); }),
            "O registro E531 deve ser filho do registro E530, e não existe nenhum E530 pai!");
  EXPECT_EQ(e.RegistroE001().RegistroE200.Items(0)->RegistroE210.Count(), 0u);
  // Drops the E100, E200 and E500 left by the parent checks. Otherwise they would be written too,
  // and the block would have more than the 5 lines expected below.
  e.LimpaRegistros();

  // The program's fill, with a rewritten closing line and lines around it
  // that nothing counts.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao103);
  AnyVersionForThePeriod();
  e.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
  e.RegistroE100New();
  e.RegistroE110New();
  e.RegistroE116New()->MES_REF = "012024";
  // The hooks change the line by reference and before its closing bar is added. That is why |ANTES
  // is read back as |ANTES| and the appended |X turns the closing line into |E990|5|X|.
  sped_.EventsBloco_E.SetOnBeforeWriteRegistroE990([](std::string& l) { l = "|ANTES"; });
  sped_.EventsBloco_E.SetOnWriteRegistroE990([](std::string& l) { l += "|X"; });
  sped_.EventsBloco_E.SetOnAfterWriteRegistroE990([](std::string& l) { l = "|DEPOIS"; });
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto blk = Block(lines, 'E');
  ASSERT_EQ(blk.size(), 5u);
  // MES_REF is the last field of E116 in this version, so the final eight characters are |012024|.
  EXPECT_EQ(blk[3].substr(blk[3].size() - 8), "|012024|");
  EXPECT_EQ(blk[4], "|E990|5|X|");
  auto it = std::find(lines.begin(), lines.end(), "|E990|5|X|");
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*(it - 1), "|ANTES|");
  EXPECT_EQ(*(it + 1), "|DEPOIS|");
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  for (const char* entry : {"|9900|E100|1|", "|9900|E110|1|", "|9900|E116|1|", "|9900|E990|1|"})
    EXPECT_TRUE(has(entry)) << entry;
  // The file holds two lines more than 9999 reports, namely |ANTES| and |DEPOIS|.
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size() - 2) + "|") << "hook lines are not counted";
}

TEST_F(SpedFiscalTest, BlockGLayouts) {
  struct Case {
    V ver;
    int g110, g125, g126, g130, g140;
  } cases[] = {
      {V::vlVersao113, 9, 9, 8, 8, 8},
      {V::vlVersao102, 11, 10, -1, 7, 2},
      {V::vlVersao101, -1, -1, -1, 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, c.ver);
    auto& g = sped_.Bloco_G;
    // The missing levels above the tested one fail with their list's index
    // error.
    EXPECT_THROW(g.RegistroG140New(), std::out_of_range);
    EXPECT_THROW(g.RegistroG126New(), std::out_of_range);
    g.RegistroG001New()->IND_MOV = TFiscIndMov::imComDados;
    g.RegistroG110New()->IND_PER_SAI = 0.5;
    EXPECT_THROW(g.RegistroG140New(), std::out_of_range) << "a G110 without a G125";
    g.RegistroG125New()->NUM_PARC = 5;
    g.RegistroG126New();
    // G110, G125 and G126 exist by now, so the one level missing is G130, which G140 does test,
    // and the error becomes a message.
    try {
      g.RegistroG140New();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "O registro G140 deve ser filho do registro G130, e não existe nenhum G130 pai!");
    }
    g.RegistroG130New();
    auto* g140 = g.RegistroG140New();
    // Given as text and padded to three digits, so the line begins |G140|007|BEM1|, which is 15
    // characters.
    g140->NUM_ITEM = "7";
    g140->COD_ITEM = "BEM1";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    // In the vlVersao101 row G110, G125 and G126 are absent while G130 and G140 are still written,
    // so a child's line does not depend on its parent's line.
    EXPECT_EQ(fields("G110"), c.g110);
    EXPECT_EQ(fields("G125"), c.g125);
    EXPECT_EQ(fields("G126"), c.g126);
    EXPECT_EQ(fields("G130"), c.g130);
    EXPECT_EQ(fields("G140"), c.g140);
    EXPECT_EQ(Find(lines, "G140").substr(0, 15), "|G140|007|BEM1|");
    // Percentages have eight decimals here, so 0.5 becomes 0,50000000. NUM_PARC below is padded to
    // three digits, 5 becoming 005.
    if (c.g110 > 0) EXPECT_NE(Find(lines, "G110").find("|0,50000000|"), std::string::npos);
    if (c.g125 > 0) EXPECT_NE(Find(lines, "G125").find("|005|"), std::string::npos);
    EXPECT_EQ(Block(lines, 'G').back(), "|G990|" + std::to_string(Block(lines, 'G').size()) + "|");
    ASSERT_FALSE(msgs.empty());
    // An unknown item code is reported through the error handler and does not stop the run, as the
    // file has already been read back.
    EXPECT_EQ(msgs.back(), "(G-G140) ITENS: O código do item \"BEM1\" não existe no registro 0200!");
  }
}

TEST_F(SpedFiscalTest, BlockBOnlyInTheFederalDistrict) {
  // Both passes fill the block in the same way, so the state in 0000 is the sole cause of the
  // difference. For SP the filled registers are left out and B001 and B990 remain.
  for (const char* uf : {"DF", "SP"}) {
    SCOPED_TRACE(uf);
    Period(Date{2024, 1, 1}, Date{2024, 1, 31});
    sped_.Bloco_0.Registro0000New()->UF = uf;
    auto& b = sped_.Bloco_B;
    b.RegistroB001New()->IND_MOV = TFiscIndMov::imComDados;
    for (int i = 0; i < 2; ++i) {
      b.RegistroB020New()->VL_CONT = 100;
      b.RegistroB025New()->COD_SERV = "0101";
    }
    b.RegistroB030New();
    b.RegistroB035New();
    auto* b350 = b.RegistroB350New();
    // Padded with zeros to eight digits, 00001234, and the service code below to four, so 101
    // becomes 0101.
    b350->CTA_COSIF = "1234";
    b350->COD_SERV = "101";
    b.RegistroB470New();
    b.RegistroB500New();
    b.RegistroB510New()->NOME = "Ana";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto blk = Block(lines, 'B');
    if (std::string(uf) == "SP") {
      EXPECT_EQ(blk, (std::vector<std::string>{"|B001|0|", "|B990|2|"}));
      continue;
    }
    std::vector<std::string> codes;
    for (const auto& l : blk) codes.push_back(Code(l));
    // Each B025 follows its own B020 and is not gathered with the other one, so children are
    // written right after their parent.
    EXPECT_EQ(codes, (std::vector<std::string>{"B001", "B020", "B025", "B020", "B025", "B030", "B035", "B350", "B470",
                                               "B500", "B510", "B990"}));
    EXPECT_EQ(Find(lines, "B030"), "|B030||||||0,00||||||");
    EXPECT_EQ(Find(lines, "B350"), "|B350|||00001234|0,00|0101|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(blk.back(), "|B990|12|");
  }
  // No creator of block B tests its parent: an empty level fails with its
  // list's index error and adds nothing.
  auto& vazio = sped_.Bloco_B;
  // Starts from an empty block, so the three creators below have no list entry to attach to.
  vazio.LimpaRegistros();
  EXPECT_THROW(vazio.RegistroB025New(), std::out_of_range);
  EXPECT_THROW(vazio.RegistroB035New(), std::out_of_range);
  EXPECT_THROW(vazio.RegistroB510New(), std::out_of_range);
  EXPECT_TRUE(vazio.RegistroB001().RegistroB020.Empty() && vazio.RegistroB001().RegistroB500.Empty());
  // A B001 given to the block is the one its creators append to.
  auto b001 = std::make_unique<TRegistroB001>();
  b001->IND_MOV = TFiscIndMov::imComDados;
  b001->RegistroB020.New();
  // Ownership passes to the block and b001 is null afterwards, so the checks read the register
  // through the block.
  vazio.SetRegistroB001(std::move(b001));
  EXPECT_EQ(vazio.RegistroB001().IND_MOV, TFiscIndMov::imComDados);
  ASSERT_NE(vazio.RegistroB025New(), nullptr);
  EXPECT_EQ(vazio.RegistroB001().RegistroB020.Items(0)->RegistroB025.Count(), 1);
}

// The block's own writers and counters by name, in the Federal District:
// B025 summed over both B020; the B020 and B030 lists emptied by the
// writing, the others kept; B001 written once.
TEST_F(SpedFiscalTest, BlockBWritersAndCountersByName) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.Bloco_0.Registro0000New()->UF = "DF";
  auto& b = sped_.Bloco_B;
  // The writers are called here without SaveFileTXT, so the test links block 0, which holds the
  // state, by hand.
  b.Bloco_0 = &sped_.Bloco_0;
  b.RegistroB001New()->IND_MOV = TFiscIndMov::imComDados;
  for (int i = 0; i < 2; ++i) {
    b.RegistroB020New();
    b.RegistroB025New();
  }
  b.RegistroB030New();
  b.RegistroB350New();
  b.RegistroB500New();
  b.RegistroB510New();
  b.WriteRegistroB001();
  EXPECT_EQ(b.RegistroB020Count(), 2);
  EXPECT_EQ(b.RegistroB025Count(), 2);
  EXPECT_EQ(b.RegistroB030Count(), 1);
  EXPECT_EQ(b.RegistroB510Count(), 1);
  EXPECT_EQ(b.RegistroB420Count(), 0);
  // RegistroB001New hands back the existing B001 and does not replace it. Otherwise the B350 list
  // two lines down could not still hold its entry.
  EXPECT_EQ(b.RegistroB001New()->RegistroB020.Count(), 0u);
  EXPECT_EQ(b.RegistroB001New()->RegistroB030.Count(), 0u);
  EXPECT_EQ(b.RegistroB001New()->RegistroB350.Count(), 1u);
  b.WriteRegistroB001();  // no second B001 line
  // The first call wrote 1 + 4 + 1 + 1 + 1 + 1 = 9 lines and the second 3. The closing line counts
  // itself, which gives 13.
  b.WriteRegistroB990();
  EXPECT_EQ(b.Conteudo.front().rfind("|B001|0|", 0), 0u);
  // B001, 2 × (B020, B025), B030, B350, B500, B510; the second call B350,
  // B500 and B510 again but no B001; then B990.
  EXPECT_EQ(b.RegistroB990().QTD_LIN_B, 13);
  // The counter is a plain stored number: it takes 5 although the list holds a single B350.
  b.SetRegistroB350Count(5);
  EXPECT_EQ(b.RegistroB350Count(), 5);
}

TEST_F(SpedFiscalTest, BlockOneLayoutsGatesAndChecks) {
  struct Case {
    V ver;
    Date ini;
    const char* uf;
    int f1010, f1310, f1391;
    // Tells whether 1960, 1970, 1975 and 1980 are written. The first two rows differ in version
    // alone and switch it on, and the SP row shows that a newer version is not enough without the
    // state.
    bool giaf;
  } cases[] = {
      {V::vlVersao111, {2024, 1, 1}, "PE", 9, 9, 16, false},
      {V::vlVersao112, {2024, 1, 1}, "PE", 12, 9, 16, true},
      {V::vlVersao114, {2025, 12, 1}, "SP", 13, 9, 19, false},
      {V::vlVersao119, {2026, 1, 1}, "PE", 13, 10, 22, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    Date fin = c.ini;
    // Day 31 fits because the table uses January and December only. A row for a shorter month
    // would need another end date.
    fin.day = 31;
    Period(c.ini, fin, c.ver);
    sped_.Bloco_0.Registro0000New()->UF = c.uf;
    auto& b = sped_.Bloco_1;
    b.Registro1001New()->IND_MOV = TFiscIndMov::imComDados;
    b.Registro1010New()->IND_EXP = "N";
    b.Registro1300New();
    b.Registro1310New()->CAP_TANQUE = 15000;
    b.Registro1390New();
    b.Registro1391New()->TP_RESIDUO = 1;
    auto* ipm = b.Registro1400New();
    // A blank COD_ITEM_IPM makes the line fall back on COD_ITEM, which is trimmed: " ABC " is
    // written as ABC in the first field.
    ipm->COD_ITEM_IPM = "  ";
    ipm->COD_ITEM = " ABC ";
    b.Registro1500New();
    auto* r1700 = b.Registro1700New();
    r1700->NUM_DOC_INI = "123";
    r1700->NUM_DOC_FIN = "200";
    // The letter is kept and the value padded to 60 characters, 57 zeros and 12A. The faulty
    // number is only reported, so the file is still completed.
    r1700->NUM_AUT = "12A";
    b.Registro1960New();
    b.Registro1970New();
    b.Registro1975New();
    b.Registro1980New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("1010"), c.f1010);
    EXPECT_EQ(fields("1310"), c.f1310);
    EXPECT_EQ(fields("1391"), c.f1391);
    // The tenth field is the tank capacity at the end of the line, 15000 padded to six digits.
    if (c.f1310 == 10) EXPECT_EQ(Find(lines, "1310").substr(Find(lines, "1310").size() - 8), "|015000|");
    if (c.f1391 > 16) EXPECT_NE(Find(lines, "1391").find("||01|0,00|"), std::string::npos);
    EXPECT_EQ(Find(lines, "1400"), "|1400|ABC||0,00|");
    EXPECT_EQ(Find(lines, "1500").substr(Find(lines, "1500").size() - 4), "|1||") << "no tension group: empty";
    EXPECT_EQ(Find(lines, "1700"), "|1700|00|00|0000|000|000000000123|000000000200|" + std::string(57, '0') + "12A|");
    EXPECT_EQ(msgs.back(), "(1-1700) Documento Fiscal: Numeração incorreta \"12A\" para Número Autorização");
    for (const char* code : {"1960", "1970", "1975", "1980"}) EXPECT_EQ(!Find(lines, code).empty(), c.giaf) << code;
  }
  auto& b = sped_.Bloco_1;
  // The levels the parent rule does not test fail with the list's index error.
  EXPECT_THROW(b.Registro1921New(), std::out_of_range);
  EXPECT_THROW(b.Registro1110New(), std::out_of_range);
  EXPECT_THROW(b.Registro1320New(), std::out_of_range);
  try {
    b.Registro1910New();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro 1910 deve ser filho do registro 1900, e não existe nenhum 1900 pai!");
  }
  // Adds the outer levels but leaves out 1105 and 1310. The calls for 1110 and 1320, which gave
  // index errors above, now reach the parent test and its message.
  b.Registro1100New();
  b.Registro1300New();
  b.Registro1900New();
  b.Registro1910New();
  const struct {
    std::function<void()> novo;
    const char* mensagem;
  } testados[] = {
      {[&] { b.Registro1110New(); }, "O registro 1110 deve ser filho do registro 1105, e não existe nenhum 1105 pai!"},
      {[&] { b.Registro1320New(); }, "O registro 1320 deve ser filho do registro 1310, e não existe nenhum 1310 pai!"},
  };
  for (const auto& t : testados) {
    try {
      t.novo();
      ADD_FAILURE() << t.mensagem;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), t.mensagem);
    }
  }
  EXPECT_THROW(b.Registro1921New(), std::out_of_range) << "a 1910 without a 1920";
  b.Registro1920New();
  EXPECT_THROW(b.Registro1922New(), std::out_of_range) << "a 1920 without a 1921";
  // With a 1920 present the creator succeeds, and this 1921 is then the parent that 1922 was
  // missing.
  EXPECT_NE(b.Registro1921New(), nullptr);
  EXPECT_NE(b.Registro1922New(), nullptr);
}

}  // namespace
}  // namespace quinvo::sped::fiscal
