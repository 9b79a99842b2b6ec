// The EFD ICMS/IPI file as a whole: the blocks opened and closed, their date
// gates, block H, the checks that stop the run and a cancelled file.
#include "sped/fiscal/tests/sped_fiscal_fixture.h"

namespace quinvo::sped::fiscal {
namespace {

using namespace testing;

// Checks the file as a whole: which blocks are opened and closed, how dates switch blocks on, what
// block H contains and what becomes of the target when a run ends early. A run is started by
// IniciaGeracao or by SaveFileTXT itself, writes to a temporary file and takes the target name
// only when complete. An Exception or a cancel removes the temporary file, while findings sent to
// the error handler let the run go on. The component is used for several files in a row, so the
// tests also look at what is left in it after a run.
TEST_F(SpedFiscalTest, OnlyBlockZeroGivesEveryBlockOpenedAndClosed) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.SaveFileTXT();
  std::string raw;
  // The raw bytes are fetched as well, because a byte order mark at the start could not be told
  // from the split lines alone.
  auto lines = ReadLines(dir_ / "efd.txt", &raw);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(raw.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(lines[0], "|0000|018|0|01012024|31012024|Padaria Planalto Ltda|11222333000181||DF|0734567890103|5300108|||A|1|");
  std::vector<std::string> want = {"0000", "0001", "0990", "B001", "B990", "C001", "C990", "D001", "D990",
                                   "E001", "E990", "G001", "G990", "H001", "H990", "K001", "K990", "1001",
                                   "1990", "9001"};
  // Compares the first 20 lines by position, so a missing or additional block line shifts the rest
  // and fails. The entries after 9001 are left to ExpectBlock9Consistent.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Code(lines[i]), want[i]) << i;
  EXPECT_EQ(lines[1], "|0001|1|");
  // The closing line counts itself: 0000, 0001 and 0990 make 3. An empty block, such as C below,
  // gives 2.
  EXPECT_EQ(lines[2], "|0990|3|");
  EXPECT_EQ(lines[5], "|C001|1|");
  EXPECT_EQ(lines[6], "|C990|2|");
  EXPECT_EQ(lines[19], "|9001|0|");
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_FALSE(sped_.Inicializado());
}

TEST_F(SpedFiscalTest, DateGatesOfBlocksBGK) {
  struct Case {
    Date ini, fin;
    bool b, g, k;
  } cases[] = {
      {{2018, 12, 1}, {2018, 12, 31}, false, true, true},
      {{2019, 1, 1}, {2019, 1, 31}, true, true, true},
      {{2015, 6, 1}, {2015, 6, 30}, false, true, false},
      {{2010, 6, 1}, {2010, 6, 30}, false, false, false},
  };
  // The version stays the same so that dates alone decide. B appears between December 2018 and
  // January 2019, G is absent in June 2010 and present in June 2015, and K is still absent then
  // but present in December 2018.
  for (const auto& c : cases) {
    Period(c.ini, c.fin, V::vlVersao112);
    AnyVersionForThePeriod();
    sped_.SaveFileTXT();
    auto lines = Lines();
    std::map<std::string, int> codes;
    for (const auto& l : lines) ++codes[Code(l)];
    // count on a map tells whether the code occurs at all, giving 0 or 1. It does not say how many
    // such lines there are.
    EXPECT_EQ(codes.count("B001"), c.b ? 1u : 0u) << c.ini.year;
    EXPECT_EQ(codes.count("G990"), c.g ? 1u : 0u) << c.ini.year;
    EXPECT_EQ(codes.count("K001"), c.k ? 1u : 0u) << c.ini.year;
    if (c.b) EXPECT_NE(std::find(lines.begin(), lines.end(), "|B990|2|"), lines.end());
    ExpectBlock9Consistent(lines);
  }
}

TEST_F(SpedFiscalTest, BlockHAndItsLayouts) {
  struct Case {
    V ver;
    std::vector<std::string> h;
    int h020;
  } cases[] = {
      {V::vlVersao112,
       {"|H001|0|", "|H005|31122023|1234,50|01|", "|H010|P1|UN|2,500|1,100000|2,75|2||||0,00|", "|H020|000|2,75|0,00|",
        "|H010|P2|UN|2,500|1,100000|2,75|2||||0,00|", "|H020|000|2,75|0,00|", "|H990|7|"},
       2},
      {V::vlVersao103,
       {"|H001|0|", "|H005|31122023|1234,50|", "|H010|P1|UN|2,500|1,100000|2,75|2||||0,00|",
        "|H010|P2|UN|2,500|1,100000|2,75|2||||0,00|", "|H990|5|"},
       0},
  };
  // Both passes use the same inventory and period. vlVersao103 drops the last field of H005 and
  // both H020 lines, so H990 goes from 7 to 5.
  for (const auto& c : cases) {
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, c.ver);
    AnyVersionForThePeriod();
    FillInventory();
    sped_.SaveFileTXT();
    auto lines = Lines();
    std::vector<std::string> h;
    for (const auto& l : lines)
      if (l[1] == 'H') h.push_back(l);
    EXPECT_EQ(h, c.h);
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("|9900|H010|2|"));
    // Must hold in both directions: where the layout has no H020, its 9900 entry has to be missing
    // too.
    EXPECT_EQ(has("|9900|H020|2|"), c.h020 == 2);
    ExpectBlock9Consistent(lines);
  }
}

// Before 2015 the item line ends after COD_CTA; the owner's CNPJ is written
// from July 2012; an inventory without a date writes an empty field.
TEST_F(SpedFiscalTest, BlockHBefore2015AndItsParentRules) {
  Period(Date{2014, 3, 1}, Date{2014, 3, 31}, V::vlVersao107);
  AnyVersionForThePeriod();
  auto& h = sped_.Bloco_H;
  h.RegistroH001New()->IND_MOV = TFiscIndMov::imComDados;
  h.RegistroH005New()->VL_INV = 10;
  auto* item = h.RegistroH010New();
  item->COD_ITEM = "P1";
  item->UNID = "UN";
  item->QTD = 1;
  item->VL_UNIT = 10;
  item->VL_ITEM = 10;
  // Written as 2, the same digit as in the items of the test above, here together with the
  // participant F1 in the next field.
  item->IND_PROP = TFiscIndProp::piTerceiroNoInformante;
  item->COD_PART = "F1";
  h.RegistroH011New()->CNPJ = "11222333000181";
  // Last is the first inventory at this point. The lookup has to come before the second H005 is
  // created, whose item list is empty.
  EXPECT_TRUE(LocalizaRegistro(h.RegistroH001New()->RegistroH005.Last()->RegistroH010, "P1"));
  EXPECT_FALSE(LocalizaRegistro(h.RegistroH001New()->RegistroH005.Last()->RegistroH010, "P2"));
  h.RegistroH005New();  // a second inventory, still without items
  try {
    // Looks for a parent in the latest H005 only, so the item P1 of the first inventory does not
    // count.
    h.RegistroH020New();
    ADD_FAILURE() << "no raise";
  } catch (const EFiscSPEDFiscalException&) {
    ADD_FAILURE() << "a plain exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro H020 deve ser filho do registro H010, e não existe nenhum H010 pai!");
  }
  sped_.SaveFileTXT();
  auto lines = Lines();
  // The refused H020 leaves no line behind. H001, two H005, H010, H011 and H990 make the 6 that
  // H990 reports.
  std::vector<std::string> blk = Block(lines, 'H');
  std::vector<std::string> want = {"|H001|0|", "|H005||10,00|01|", "|H010|P1|UN|1,000|10,000000|10,00|2|F1|||",
                                   "|H011|11222333000181|", "|H005||0,00|01|", "|H990|6|"};
  EXPECT_EQ(blk, want);
  ExpectBlock9Consistent(lines);
}

TEST_F(SpedFiscalTest, WriteBlocoHWritesTheEarlierBlocksOnce) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // WriteBloco_H needs a started run. Its first call also writes the blocks before H, and the
  // second must find them done and add nothing.
  sped_.IniciaGeracao();
  sped_.WriteBloco_H();
  sped_.WriteBloco_H();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt")) << "only a complete file takes the target name";
  EXPECT_EQ(Temporaries(), 1);
  // Carries on with the run already begun and does not start a new one, so 0000 stays the first
  // line and H001 occurs once.
  sped_.SaveFileTXT();
  auto lines = Lines();
  int h001 = 0;
  for (const auto& l : lines) h001 += Code(l) == "H001";
  EXPECT_EQ(h001, 1);
  EXPECT_EQ(Code(lines[0]), "0000");
  ExpectBlock9Consistent(lines);
}

TEST_F(SpedFiscalTest, ParentRulesAndStockChecks) {
  // The inner handler checks the message and throws again, so the outer macro still sees the
  // exception and fails if none comes.
  EXPECT_THROW(
      {
        try {
          sped_.Bloco_H.RegistroH010New();
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!");
          throw;
        }
      },
      Exception);
  // An inventory without items lets the next call get as far as the missing H010.
  sped_.Bloco_H.RegistroH005New();
  EXPECT_THROW(sped_.Bloco_H.RegistroH020New(), Exception);
  EXPECT_THROW(sped_.Bloco_K.RegistroK200New(), Exception);
  EXPECT_THROW(sped_.Bloco_0.Registro0175New(), EFiscSPEDFiscalException);

  // A stock date other than K100's DT_FIN stops the file: the target is not
  // created and the temporary file is gone.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.Bloco_K.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* k100 = sped_.Bloco_K.RegistroK100New();
  k100->DT_INI = Date{2024, 1, 1};
  k100->DT_FIN = Date{2024, 1, 31};
  auto* k200 = sped_.Bloco_K.RegistroK200New();
  // One day before DT_FIN. The date lies inside the period, so it is the demand for equality that
  // fails here.
  k200->DT_EST = Date{2024, 1, 30};
  k200->COD_ITEM = "P1";
  try {
    sped_.SaveFileTXT();
    ADD_FAILURE() << "no raise";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
  }
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_FALSE(sped_.Inicializado());
}

TEST_F(SpedFiscalTest, CancelKeepsThePreviousFile) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.SaveFileTXT();
  auto before = Lines();
  // Sets up a second run over the existing target. It is cancelled after block E has been written,
  // so the old content must stay and the temporary file must go.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.IniciaGeracao();
  sped_.WriteBloco_E();
  sped_.CancelaGeracao();
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(Temporaries(), 0);
}

// The next file of the same period: the caller fills the opening register
// again and keeps the component's dates, which must reach the new 0000 (an
// opening register without its period is a file the tax authority refuses,
// while the run's own date checks pass on the component's dates).
TEST_F(SpedFiscalTest, TheNextFileKeepsThePeriodInItsOpeningRegister) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.SaveFileTXT();
  const auto first = Lines();
  EXPECT_EQ(sped_.Bloco_0.Registro0000New()->NOME, "");  // a fresh register after the run
  // Fills the register again without calling Period, so the dates in the second 0000 can come from
  // the component alone.
  Opening();
  sped_.SaveFileTXT();
  const auto second = Lines();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0], "|0000|018|0|01012024|31012024|Padaria Planalto Ltda|11222333000181||DF|0734567890103|5300108|||A|1|");
  EXPECT_EQ(second, first);
}

TEST_F(SpedFiscalTest, RunErrorsAndChecksInWritingOrder) {
  // No run has been started, so writing a block raises. Starting one on the next line raises as
  // well, since the dates are not set yet.
  EXPECT_THROW(sped_.WriteBloco_0(), EFiscSPEDFiscalException);
  EXPECT_THROW(sped_.IniciaGeracao(), EFiscSPEDFiscalException);  // no dates
  EXPECT_THROW(sped_.SetPath("  "), EFiscSPEDFiscalException);
  // Blanks around the path are trimmed and a closing slash is added, whereas a path of blanks
  // alone is refused above.
  sped_.SetPath("  " + dir_.string() + "  ");
  EXPECT_EQ(sped_.Path(), dir_.string() + "/");
  // Only the file name is kept from a full path; the directory remains the one given to SetPath.
  sped_.SetArquivo((dir_ / "outro.txt").string());
  EXPECT_EQ(sped_.Arquivo(), "outro.txt");
  sped_.SetArquivo("efd.txt");

  std::vector<std::string> msgs;
  // Collects the findings in the order they are reported. They do not stop the run, so the file is
  // still read back and checked at the end.
  sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
  // Wrong at both ends: March starts on the 1st and ends on the 31st, which yields the first two
  // messages.
  Period(Date{2024, 3, 2}, Date{2024, 3, 30});
  auto* r = sped_.Bloco_0.Registro0000New();
  // The last check digit is off by one, so the number has the right length and fails on its
  // digits.
  r->CNPJ = "11222333000180";
  r->COD_MUN = 1234567;
  sped_.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* p = sped_.Bloco_0.Registro0150New();
  p->COD_PART = "C1";
  p->COD_PAIS = "1058";
  // Six digits are padded to seven in the 0150 line, 0355030. In the item below the genre 5
  // becomes 05 and the rate 18,00.
  p->COD_MUN = 355030;
  auto* item = sped_.Bloco_0.Registro0200New();
  item->COD_ITEM = "P1";
  item->COD_GEN = "5";
  item->ALIQ_ICMS = 18.0;
  sped_.SaveFileTXT();
  ASSERT_GE(msgs.size(), 6u);
  EXPECT_EQ(msgs[0], "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  EXPECT_EQ(msgs[1], "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
  EXPECT_EQ(msgs[2], "(0-0000) ENTIDADE: O CNPJ \"11222333000180\" digitado é inválido!");
  // The missing address is the last finding, as 0150 is written after 0000. The gaps in the text
  // are the participant's empty name and number.
  EXPECT_EQ(msgs.back(), "(0-150) O Endereço do participante \"C1 -  - CPF/CNPJ \" é obrigatório!");
  auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0150|C1||1058||||0355030||||||"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0200|P1|||||00|||05||18,00||"), lines.end());
  ExpectBlock9Consistent(lines);
}

}  // namespace
}  // namespace quinvo::sped::fiscal
