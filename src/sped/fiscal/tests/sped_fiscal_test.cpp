/*
 * Saves whole files through the writer and compares their lines, as text, with what a layout
 * version and a period should give. A test sets dates and opening register with Period, fills
 * blocks with the New calls, which attach a child to the latest parent, and then calls SaveFileTXT
 * and reads the file back. Several tests make many files with the same sped_: a finished or failed
 * save leaves no registers behind, while hooks and the error handler stay until replaced. Tests
 * that start with IniciaGeracao write block by block and end with SaveFileTXT or CancelaGeracao.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/codec/codec.h"
#include "sped/fiscal/file_rules.h"
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {
namespace {

namespace fs = std::filesystem;
using V = TFiscVersaoLeiauteSPEDFiscal;

// Binary mode keeps the CR LF pairs as they are on disk, so the expectation at the end can check
// them. A missing file gives an empty list without a failure, because b and the size are both 0.
// Tests that index into the result need a check of their own first.
std::vector<std::string> ReadLines(const fs::path& p, std::string* raw = nullptr) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  if (raw) *raw = s;
  std::vector<std::string> out;
  size_t b = 0;
  // e + 2 steps over both characters of the ending. When the loop stops, b stands after the last
  // CR LF; it equals the size of the text just when nothing follows that ending.
  for (size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(s.substr(b, e - b));
  EXPECT_EQ(b, s.size()) << "every line ends with CR LF";
  return out;
}

// Skips the leading bar and takes four characters: |E990|5| gives E990. An empty line makes substr
// throw. Lines added by hooks also get a code this way, for instance ANTE from |ANTES|, which is
// why they upset the block 9 check.
std::string Code(const std::string& line) { return line.substr(1, 4); }

// An access key of the Federal District for January 2024 with its modulo-11
// check digit, repeating the document's model, series and number.
std::string ValidKey(const std::string& model, int series, int number, const std::string& cnpj = "11222333000181") {
  char body[64];
  // Six fixed digits, 14 of CNPJ, 2 of model, 3 of series, 9 of number, a 1 and 8 more digits make
  // 43. The last eight are derived from the number, so the same document gets the same key in the
  // register and in the expected line: 122 gives 122 * 7 + 13 = 867, written 00000867. A CNPJ or
  // model of another length would break the loop below, which counts on 43 digits.
  std::snprintf(body, sizeof body, "532401%s%s%03d%09d1%08d", cnpj.c_str(), model.c_str(), series, number,
                (number * 7 + 13) % 100000000);
  int sum = 0, weight = 2;
  // Runs from the last digit to the first with the weights 2 to 9 over and over: position 42 gets
  // 2, position 35 gets 9 and position 34 starts again at 2.
  for (int i = 42; i >= 0; --i) {
    sum += (body[i] - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  // A remainder of 4 gives the digit 7. Remainders 0 and 1 give 11 and 10, which do not fit in one
  // digit and are written as 0.
  const int digit = 11 - sum % 11;
  return std::string(body) + std::to_string(digit >= 10 ? 0 : digit);
}

// Fields after the register code.
int Fields(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), '|')) - 2; }

// Selects by the first character of the code, so a hook line whose text starts with the same
// letter is taken as well: |DX ANTES| belongs to D here, |ANTES| does not belong to E.
std::vector<std::string> Block(const std::vector<std::string>& lines, char letter) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l[1] == letter) out.push_back(l);
  return out;
}

// Gives the first line in file order. Callers use the empty result as the sign that a layout
// leaves the register out, so a misspelt code looks the same as an absent register.
std::string Find(const std::vector<std::string>& lines, const std::string& code) {
  for (const auto& l : lines)
    if (Code(l) == code) return l;
  return "";
}

// Block 9 agrees with the file: one 9900 per code equal to its lines, no
// zero count, 9990 the lines of block 9 and 9999 all lines.
void ExpectBlock9Consistent(const std::vector<std::string>& lines) {
  // seen is counted from the lines themselves and declared is read from the 9900 lines. The check
  // can't be used where hooks add or empty lines, since the writer does not count the former and
  // still counts the latter.
  std::map<std::string, int> seen, declared;
  int block9 = 0;
  for (const auto& l : lines) {
    ++seen[Code(l)];
    if (l[1] == '9') ++block9;
    if (Code(l) == "9900") {
      // Skips the six characters |9900|. From |9900|C170|5| the rest is C170|5|, the bar is at 4,
      // the code is C170 and stoi reads 5 and stops at the closing bar.
      auto rest = l.substr(6);
      auto bar = rest.find('|');
      std::string code = rest.substr(0, bar);
      int n = std::stoi(rest.substr(bar + 1));
      EXPECT_GT(n, 0) << l;
      EXPECT_EQ(declared.count(code), 0u) << "twice: " << code;
      declared[code] = n;
    }
  }
  // Equality works in both directions: a code in the file without a 9900, a 9900 for a code not in
  // the file and a wrong number all fail. The 9900 lines have to declare themselves too.
  EXPECT_EQ(seen, declared);
  // An ASSERT returns from this helper, not from the calling test. It keeps size() - 2, an
  // unsigned value, from wrapping round when there are fewer than two lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "|9990|" + std::to_string(block9) + "|");
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
}

// Gives a test its own folder and its own writer. Google Test builds a new object for each test,
// so what a test leaves in sped_ can't reach the next one; within one test it can reach the next
// file.
class SpedFiscalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together form the folder name, so that test programs running side
    // by side do not delete each other's files.
    dir_ = fs::temp_directory_path() / ("sped-fiscal-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder with the same name. Its files would make the
    // checks for absent targets and the count of working files fail.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sped_.SetPath(dir_.string());
    sped_.SetArquivo("efd.txt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Gives the writer its period and fills 0000 with a taxpayer of the Federal District in profile
  // A. Tests that need another state, profile or activity change the same register afterwards
  // through Registro0000New. The dates are not compared with the version here; the error handler
  // hears about a mismatch.
  void Period(Date ini, Date fin, V ver = V::vlVersao117) {
    sped_.SetDT_INI(ini);
    sped_.SetDT_FIN(fin);
    auto* r = sped_.Bloco_0.Registro0000New();
    r->COD_VER = ver;
    r->NOME = "Padaria Planalto Ltda";
    r->CNPJ = "11222333000181";
    r->UF = "DF";
    r->IE = "0734567890103";
    r->COD_MUN = 5300108;
    r->IND_PERFIL = TFiscIndPerfil::pfPerfilA;
    r->IND_ATIV = TFiscIndAtiv::atOutros;
  }
  std::vector<std::string> Lines() { return ReadLines(dir_ / "efd.txt"); }
  // Layout tests pair a version with any period on purpose: the rule that
  // the version follows the period has its own test. Every other failure of
  // the finished file fails the test; the writers' checks go to msgs.
  void AnyVersionForThePeriod(std::vector<std::string>* msgs = nullptr) {
    // Three kinds of message are told apart by their text. One about COD_VER is dropped, one that
    // names a register and a line fails the test at once, and the rest goes to msgs when the
    // caller gave one. The lambda copies the pointer, so the vector must live as long as messages
    // may come; tests with a vector in a loop install the handler again each round.
    sped_.SetOnError([msgs](const std::string& m) {
      if (m.find(", campo COD_VER: ") != std::string::npos) return;
      if (m.starts_with("Registro ") && m.find(", linha ") != std::string::npos) ADD_FAILURE() << m;
      else if (msgs) msgs->push_back(m);
    });
  }
  // Counts names that start with a dot. The tests expect 1 while a generation is open and 0 after
  // it was saved, cancelled or stopped by an error.
  int Temporaries() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with(".")) ++n;
    return n;
  }
  // Fills one inventory with two items and a tax line under each, seven lines with H001 and H990
  // where the layout has H020. The amounts agree: 2,5 units at 1,10 make 2,75. The H020 has to
  // follow its H010 at once, since it attaches to the latest item.
  void FillInventory() {
    sped_.Bloco_H.RegistroH001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* h005 = sped_.Bloco_H.RegistroH005New();
    // The last day of 2023, thus before the January 2024 period of the tests that use this
    // inventory. The writer takes it as it is.
    h005->DT_INV = Date{2023, 12, 31};
    h005->VL_INV = 1234.5;
    for (const char* item : {"P1", "P2"}) {
      auto* h010 = sped_.Bloco_H.RegistroH010New();
      h010->COD_ITEM = item;
      h010->UNID = "UN";
      h010->QTD = 2.5;
      h010->VL_UNIT = 1.1;
      h010->VL_ITEM = 2.75;
      h010->IND_PROP = TFiscIndProp::piTerceiroNoInformante;
      auto* h020 = sped_.Bloco_H.RegistroH020New();
      h020->CST_ICMS = "000";
      h020->BC_ICMS = 2.75;
    }
  }

  fs::path dir_;
  TFiscSPEDFiscal sped_;
};

// The smallest file: one register 0000 and nothing else filled. It pins down the frame of the
// file, that is the order of the blocks, the opening and closing of empty ones and the state of
// the writer after a save.
TEST_F(SpedFiscalTest, OnlyBlockZeroGivesEveryBlockOpenedAndClosed) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.SaveFileTXT();
  std::string raw;
  auto lines = ReadLines(dir_ / "efd.txt", &raw);
  ASSERT_FALSE(lines.empty());
  // The file must not start with a UTF-8 byte order mark.
  EXPECT_NE(raw.substr(0, 3), "\xEF\xBB\xBF");
  // The version 117 appears as 018 and dates as day, month and year without separators. The
  // profile is written as A and the activity as 1, while fields left unfilled stay empty between
  // their bars.
  EXPECT_EQ(lines[0], "|0000|018|0|01012024|31012024|Padaria Planalto Ltda|11222333000181||DF|0734567890103|5300108|||A|1|");
  // The place of these twenty lines is fixed. Block B stands before C, block 1 after K, and what
  // follows 9001 is checked by its counts further down and not by position.
  std::vector<std::string> want = {"0000", "0001", "0990", "B001", "B990", "C001", "C990", "D001", "D990",
                                   "E001", "E990", "G001", "G990", "H001", "H990", "K001", "K990", "1001",
                                   "1990", "9001"};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Code(lines[i]), want[i]) << i;
  // The 1 says that the block has no data, although 0000 itself is filled. The closing line counts
  // itself: 0000, 0001 and 0990 make 3.
  EXPECT_EQ(lines[1], "|0001|1|");
  EXPECT_EQ(lines[2], "|0990|3|");
  EXPECT_EQ(lines[5], "|C001|1|");
  EXPECT_EQ(lines[6], "|C990|2|");
  // Block 9 is marked as having data even in this file, since its own count lines are the data.
  EXPECT_EQ(lines[19], "|9001|0|");
  ExpectBlock9Consistent(lines);
  // A finished save leaves no working file in the folder, and the writer is back in the state in
  // which a new generation can begin.
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_FALSE(sped_.Inicializado());
}

// The period decides whether blocks B, G and K exist at all, even when they are empty. The first
// two cases are neighbouring months on either side of the start of block B.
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
  for (const auto& c : cases) {
    // One version serves all four periods, so a difference between the files can only come from
    // the dates. Three of these pairs or more do not belong together for the writer's checks,
    // hence the handler on the next line.
    Period(c.ini, c.fin, V::vlVersao112);
    AnyVersionForThePeriod();
    sped_.SaveFileTXT();
    auto lines = Lines();
    std::map<std::string, int> codes;
    for (const auto& l : lines) ++codes[Code(l)];
    // Looks at an opening line for B and K and at a closing line for G. count does not insert a
    // missing key, as the index operator would.
    EXPECT_EQ(codes.count("B001"), c.b ? 1u : 0u) << c.ini.year;
    EXPECT_EQ(codes.count("G990"), c.g ? 1u : 0u) << c.ini.year;
    EXPECT_EQ(codes.count("K001"), c.k ? 1u : 0u) << c.ini.year;
    if (c.b) EXPECT_NE(std::find(lines.begin(), lines.end(), "|B990|2|"), lines.end());
    ExpectBlock9Consistent(lines);
  }
}

// Runs the same inventory through two versions in the same month, so here the version makes the
// difference: 103 has neither the reason field 01 in H005 nor the H020 lines.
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
  // The inventory is filled again in each round, because a save empties the lists. Quantities come
  // out with three decimals and unit prices with six: 2.5 is 2,500 and 1.1 is 1,100000.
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
    // The layout without H020 must not mention it in block 9 either, not even with a zero count,
    // although FillInventory put the registers in the lists.
    EXPECT_EQ(has("|9900|H020|2|"), c.h020 == 2);
    ExpectBlock9Consistent(lines);
  }
}

// Before 2015 the item line ends after COD_CTA; the owner's CNPJ is written
// from July 2012; an inventory without a date writes an empty field.
TEST_F(SpedFiscalTest, BlockHBefore2015AndItsParentRules) {
  // March 2014 lies before the change of 2015, so the H010 line has to end with the account field
  // and lacks the 0,00 that the 2024 files show after it.
  Period(Date{2014, 3, 1}, Date{2014, 3, 31}, V::vlVersao107);
  AnyVersionForThePeriod();
  auto& h = sped_.Bloco_H;
  h.RegistroH001New()->IND_MOV = TFiscIndMov::imComDados;
  // DT_INV is left unset and becomes the empty field in |H005||10,00|01|.
  h.RegistroH005New()->VL_INV = 10;
  auto* item = h.RegistroH010New();
  item->COD_ITEM = "P1";
  item->UNID = "UN";
  item->QTD = 1;
  item->VL_UNIT = 10;
  item->VL_ITEM = 10;
  item->IND_PROP = TFiscIndProp::piTerceiroNoInformante;
  item->COD_PART = "F1";
  h.RegistroH011New()->CNPJ = "11222333000181";
  // RegistroH001New hands back the opening register made above and not a second one; otherwise the
  // inventory and its item would not be found here. The tests use this to walk down to the lists.
  EXPECT_TRUE(LocalizaRegistro(h.RegistroH001New()->RegistroH005.Last()->RegistroH010, "P1"));
  EXPECT_FALSE(LocalizaRegistro(h.RegistroH001New()->RegistroH005.Last()->RegistroH010, "P2"));
  // From now on this is the latest H005, so a child looks for its H010 in here. The item of the
  // first inventory does not count, and the H020 below has to be refused.
  h.RegistroH005New();  // a second inventory, still without items
  // The order of the handlers matters. The writer's own exception type also derives from
  // Exception, so it is caught first to show that block H raises the plain type; the second
  // handler then compares the text.
  try {
    h.RegistroH020New();
    ADD_FAILURE() << "no raise";
  } catch (const EFiscSPEDFiscalException&) {
    ADD_FAILURE() << "a plain exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro H020 deve ser filho do registro H010, e não existe nenhum H010 pai!");
  }
  sped_.SaveFileTXT();
  auto lines = Lines();
  std::vector<std::string> blk = Block(lines, 'H');
  // The second inventory is written although it has no items, with an empty date and a zero value.
  // H001, two H005, H010, H011 and H990 make the 6 of the closing line; the refused H020 left no
  // trace.
  std::vector<std::string> want = {"|H001|0|", "|H005||10,00|01|", "|H010|P1|UN|1,000|10,000000|10,00|2|F1|||",
                                   "|H011|11222333000181|", "|H005||0,00|01|", "|H990|6|"};
  EXPECT_EQ(blk, want);
  ExpectBlock9Consistent(lines);
}

// Writing a block by hand brings the blocks before it into the file first, and a repeated call
// adds nothing.
TEST_F(SpedFiscalTest, WriteBlocoHWritesTheEarlierBlocksOnce) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // Opens the generation. The lines go to a working file in the same folder until the file is
  // complete.
  sped_.IniciaGeracao();
  sped_.WriteBloco_H();
  sped_.WriteBloco_H();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt")) << "only a complete file takes the target name";
  EXPECT_EQ(Temporaries(), 1);
  // Continues the open generation instead of starting over: it adds what is still missing after
  // block H and then gives the file its name. Starting over or writing H again would show as a
  // second H001 or a wrong count in block 9.
  sped_.SaveFileTXT();
  auto lines = Lines();
  int h001 = 0;
  for (const auto& l : lines) h001 += Code(l) == "H001";
  EXPECT_EQ(h001, 1);
  EXPECT_EQ(Code(lines[0]), "0000");
  ExpectBlock9Consistent(lines);
}

TEST_F(SpedFiscalTest, ParentRulesAndStockChecks) {
  // EXPECT_THROW looks at the type and not at the text. The inner try compares the message and
  // throws again, so that both are checked.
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
  // Now an H005 exists but has no item, so an H020 still lacks its parent.
  sped_.Bloco_H.RegistroH005New();
  EXPECT_THROW(sped_.Bloco_H.RegistroH020New(), Exception);
  EXPECT_THROW(sped_.Bloco_K.RegistroK200New(), Exception);
  // Block 0 raises the writer's own exception type for a missing parent, where the tests of block
  // H expect the plain one. Code that catches the narrower type does not see the errors of H.
  EXPECT_THROW(sped_.Bloco_0.Registro0175New(), EFiscSPEDFiscalException);

  // A stock date other than K100's DT_FIN stops the file: the target is not
  // created and the temporary file is gone.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // Needed for the check below, which looks at the stock of block K: here K001 says that the block
  // has data.
  sped_.Bloco_K.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* k100 = sped_.Bloco_K.RegistroK100New();
  k100->DT_INI = Date{2024, 1, 1};
  k100->DT_FIN = Date{2024, 1, 31};
  auto* k200 = sped_.Bloco_K.RegistroK200New();
  // One day short of DT_FIN, 30 instead of 31 January, is enough to make the save raise.
  k200->DT_EST = Date{2024, 1, 30};
  k200->COD_ITEM = "P1";
  try {
    sped_.SaveFileTXT();
    ADD_FAILURE() << "no raise";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
  }
  // After the error there must be no half-written target and no working file, and the writer must
  // accept a new start. The same three things hold after a normal save, apart from the target.
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_FALSE(sped_.Inicializado());
}

// A cancelled generation must not touch the file of an earlier one with the same name.
TEST_F(SpedFiscalTest, CancelKeepsThePreviousFile) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.SaveFileTXT();
  auto before = Lines();
  // The first save emptied the registers, so the opening register is filled again before the
  // second generation.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.IniciaGeracao();
  // Brings the blocks up to E into the working file, so that there is something to throw away. The
  // target is replaced at the end of a save and not while blocks are written.
  sped_.WriteBloco_E();
  sped_.CancelaGeracao();
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(Temporaries(), 0);
}

TEST_F(SpedFiscalTest, RunErrorsAndChecksInWritingOrder) {
  // A block can't be written before IniciaGeracao, and IniciaGeracao in turn needs the two dates.
  // A path made of blanks is refused as well.
  EXPECT_THROW(sped_.WriteBloco_0(), EFiscSPEDFiscalException);
  EXPECT_THROW(sped_.IniciaGeracao(), EFiscSPEDFiscalException);  // no dates
  EXPECT_THROW(sped_.SetPath("  "), EFiscSPEDFiscalException);
  // Blanks around the path are cut off and a closing slash is added, which the next line expects.
  sped_.SetPath("  " + dir_.string() + "  ");
  EXPECT_EQ(sped_.Path(), dir_.string() + "/");
  // A full path is cut down to its file name; the folder stays the one given by SetPath.
  sped_.SetArquivo((dir_ / "outro.txt").string());
  EXPECT_EQ(sped_.Arquivo(), "outro.txt");
  sped_.SetArquivo("efd.txt");

  std::vector<std::string> msgs;
  sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
  // Starts on the second and ends on the day before the last of March, so both date checks speak.
  // They report and do not stop the file.
  Period(Date{2024, 3, 2}, Date{2024, 3, 30});
  // Gives back the register that Period has just filled, so these two lines overwrite a CNPJ and a
  // municipality in it. The CNPJ differs from the right one in its last check digit.
  auto* r = sped_.Bloco_0.Registro0000New();
  r->CNPJ = "11222333000180";
  r->COD_MUN = 1234567;
  sped_.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* p = sped_.Bloco_0.Registro0150New();
  p->COD_PART = "C1";
  p->COD_PAIS = "1058";
  // Six digits, written with a leading zero as 0355030. The country 1058 is kept as given and the
  // municipality stays; other countries are treated differently, as the layout test below shows.
  p->COD_MUN = 355030;
  auto* item = sped_.Bloco_0.Registro0200New();
  item->COD_ITEM = "P1";
  item->COD_GEN = "5";
  item->ALIQ_ICMS = 18.0;
  sped_.SaveFileTXT();
  // Guards the fixed positions below. The messages come in the order of the writing: first the two
  // on the period, then the opening register, and the participant without an address last.
  ASSERT_GE(msgs.size(), 6u);
  EXPECT_EQ(msgs[0], "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  EXPECT_EQ(msgs[1], "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
  EXPECT_EQ(msgs[2], "(0-0000) ENTIDADE: O CNPJ \"11222333000180\" digitado é inválido!");
  EXPECT_EQ(msgs.back(), "(0-150) O Endereço do participante \"C1 -  - CPF/CNPJ \" é obrigatório!");
  auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0150|C1||1058||||0355030||||||"), lines.end());
  // The item type that was not set is written as 00, the genus 5 is filled up to 05 and the rate
  // shows two decimals.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0200|P1|||||00|||05||18,00||"), lines.end());
  ExpectBlock9Consistent(lines);
}

// Puts December 2016 and January 2017 side by side with the versions in use around them. Version
// and period change together here, so the test does not tell which of the two adds the fields.
TEST_F(SpedFiscalTest, BlockZeroLayoutsByVersionAndPeriod) {
  struct Case {
    V ver;
    Date ini, fin;
    int fields0200, fields0220;
    bool with0221;
  } cases[] = {
      {V::vlVersao114, {2016, 12, 1}, {2016, 12, 31}, 11, 2, false},
      {V::vlVersao116, {2017, 1, 1}, {2017, 1, 31}, 12, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini.year);
    Period(c.ini, c.fin, c.ver);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    auto& b = sped_.Bloco_0;
    b.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    b.Registro0100New()->NOME = "Contador";
    // One participant has a country other than 1058 and one has none. Both must get the
    // municipality 9999999 in place of the 355030 set below.
    for (const char* pais : {"05860", ""}) {
      auto* p = b.Registro0150New();
      p->COD_PART = std::string("F") + pais;
      p->NOME = "Fornecedor";
      p->ENDERECO = "Rua A";
      p->COD_PAIS = pais;
      p->COD_MUN = 355030;
    }
    auto* p1 = b.Registro0200New();
    p1->COD_ITEM = "P1";
    p1->COD_BARRA = "789";
    p1->DESCR_ITEM = "Pao";
    // Three digits can't be a genus of two. The value is reported and written unchanged, unlike
    // the single digit given to the second item.
    p1->COD_GEN = "123";
    // The conversion and the atomic item attach to P1 as the latest 0200. Both have to be added
    // before P2 is created.
    auto* conv = b.Registro0220New();
    conv->UNID_CONV = "CX";
    conv->FAT_CONV = 12;
    conv->COD_BARRA = "7890";
    auto* atom = b.Registro0221New();
    atom->COD_ITEM_ATOMICO = "P9";
    atom->QTDE_CONTIDA = 2;
    auto* p2 = b.Registro0200New();
    p2->COD_ITEM = "P2";
    // An assigned zero is not the same as no value: this item prints 0,00 and P1, whose rate was
    // left alone, prints an empty field.
    p2->ALIQ_ICMS = 0.0;
    // 0305 needs an asset, and none exists before the 0300 on the next line.
    EXPECT_THROW(b.Registro0305New(), Exception);
    auto* bem = b.Registro0300New();
    bem->COD_IND_BEM = "B1";
    b.Registro0305New()->COD_CCUS = "CC";  // no FUNC: the asset goes alone
    // The single digit passes the check and 06 does not, so one message is expected and the other
    // must be absent.
    for (const char* nat : {"2", "06"}) {
      auto* a = b.Registro0500New();
      a->COD_NAT_CC = nat;
      a->IND_CTA = "A";
      a->COD_CTA = nat;
    }
    // The pointer to the second item is still good after other registers were added.
    p2->COD_GEN = "5";
    // Writing block 0 by hand makes it possible to look at the registers after the writer has
    // normalised them and before SaveFileTXT empties the lists.
    sped_.IniciaGeracao();
    sped_.WriteBloco_0();
    EXPECT_EQ(p1->COD_GEN, "123");
    EXPECT_EQ(p2->COD_GEN, "05");  // the caller's register is normalised
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    std::vector<std::string> l0150, l0200;
    for (const auto& l : lines) {
      if (Code(l) == "0150") l0150.push_back(l);
      if (Code(l) == "0200") l0200.push_back(l);
    }
    ASSERT_EQ(l0150.size(), 2u);
    // The empty fields on both sides of 9999999 are the state registration and the SUFRAMA number;
    // neither was filled.
    for (const auto& l : l0150) EXPECT_NE(l.find("||9999999||Rua A|"), std::string::npos) << l;
    ASSERT_EQ(l0200.size(), 2u);
    EXPECT_EQ(Fields(l0200[0]), c.fields0200);
    EXPECT_NE(l0200[0].find("|123|||"), std::string::npos) << l0200[0];  // no rate: an empty field
    EXPECT_NE(l0200[1].find("|0,00|"), std::string::npos) << l0200[1];
    EXPECT_EQ(Fields(Find(lines, "0220")), c.fields0220);
    EXPECT_EQ(!Find(lines, "0221").empty(), c.with0221);
    EXPECT_EQ(Find(lines, "0305"), "");
    // A municipality that was not set is the number 0 and prints as seven zeros. The same value is
    // reported in the message checked below.
    EXPECT_TRUE(Find(lines, "0100").ends_with("|0000000|"));
    auto has = [&](const std::string& m) { return std::find(msgs.begin(), msgs.end(), m) != msgs.end(); };
    EXPECT_TRUE(has("(0-0200) O código do gênero \"123\" digitado é inválido! Produto 789 Pao"));
    EXPECT_TRUE(has("(0-0100) CONTADOR: Contador, o código do município \"0\" digitado é inválido!"));
    EXPECT_TRUE(has("(0-0500) O código da natureza da conta/grupo de contas \"06\" digitado é inválido!"));
    EXPECT_FALSE(has("(0-0500) O código da natureza da conta/grupo de contas \"2\" digitado é inválido!"));
    // The taxpayer has a CNPJ, so an empty CPF is no error.
    EXPECT_FALSE(has("(0-0000) ENTIDADE: O CPF \"\" digitado é inválido!"));
  }
}

// Register 0002 needs an industrial establishment and a period from 2020 on. Each of the two last
// cases misses one of the conditions and must lose the register although it was filled.
TEST_F(SpedFiscalTest, BlockZeroWithoutDataAndTheIndustrialClassification) {
  struct Case {
    Date ini, fin;
    TFiscIndAtiv ativ;
    std::vector<std::string> codes;
  } cases[] = {
      {{2020, 1, 1}, {2020, 1, 31}, TFiscIndAtiv::atIndustrial, {"0000", "0001", "0002", "0990"}},
      {{2019, 12, 1}, {2019, 12, 31}, TFiscIndAtiv::atIndustrial, {"0000", "0001", "0990"}},
      {{2020, 1, 1}, {2020, 1, 31}, TFiscIndAtiv::atOutros, {"0000", "0001", "0990"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codes.size()));
    Period(c.ini, c.fin, V::vlVersao114);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    // Overwrites the activity that Period has set. The 0002 below is filled in every case, so the
    // writer alone decides whether it appears.
    sped_.Bloco_0.Registro0000New()->IND_ATIV = c.ativ;
    sped_.Bloco_0.Registro0002New()->CLAS_ESTAB_IND = "01";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    std::vector<std::string> block0;
    for (const auto& l : lines)
      if (l[1] == '0') block0.push_back(Code(l));
    EXPECT_EQ(block0, c.codes);
    EXPECT_EQ(Find(lines, "0990"), "|0990|" + std::to_string(c.codes.size()) + "|");
    // The opening still says that the block has no data, even in the case where 0002 is written.
    // The closing count does include it.
    EXPECT_EQ(Find(lines, "0001"), "|0001|1|");
  }
}

// Tests the lookups on lists built by hand, without a writer or a file. The participant list
// chooses the field to search by the length of the text.
TEST(SpedFiscalLookups, BlockZeroListsByTheirKeys) {
  TRegistro0150List parts;
  auto* a = parts.New();
  a->COD_PART = "12345678901";  // a code as long as a CPF
  a->CPF = "98765432100";
  auto* b = parts.New();
  b->COD_PART = "F2";
  b->CNPJ = "11222333000181";
  // Eleven characters are looked up as a CPF and 14 as a CNPJ; a shorter text such as F2 is
  // compared with the participant code.
  EXPECT_TRUE(LocalizaRegistro(parts, "98765432100"));
  EXPECT_FALSE(LocalizaRegistro(parts, "12345678901"));  // 11 characters search CPF only
  EXPECT_TRUE(LocalizaRegistro(parts, "11222333000181"));
  EXPECT_TRUE(LocalizaRegistro(parts, "F2"));
  EXPECT_FALSE(LocalizaRegistro(parts, "F3"));

  TRegistro0450List infos;
  for (const char* cod : {"1", "2"}) {
    auto* i = infos.New();
    i->COD_INF = cod;
    i->TXT = std::string("texto ") + cod;
  }
  EXPECT_TRUE(LocalizaRegistro(infos, "2"));
  // With true the text is searched, with false the code, so the same words are not found on the
  // next line. Not found is the empty string.
  EXPECT_EQ(LocalizaRegistro(infos, "texto 2", true), "2");
  EXPECT_EQ(LocalizaRegistro(infos, "texto 2", false), "");
  EXPECT_EQ(LocalizaRegistro(infos, "1", false), "1");
  TRegistro0460List obs;
  obs.New()->COD_OBS = "OB1";
  // The result is not the code itself: the first and only note has the code OB1 and gives 1. For
  // the list above code and place are the same, which hides the difference.
  EXPECT_EQ(LocalizaRegistro(obs, "OB1", false), "1");
  EXPECT_FALSE(LocalizaRegistro(obs, "OB2"));
}

// Makes an outgoing document with its items and one total, at 10,00 an item. The register is
// returned so that a test can turn it into something else, such as a cancelled or a consumer
// document, after the children are in place. num goes through stoi and has to be a number.
TRegistroC100* AddDocument(TFiscSPEDFiscal& s, const std::string& num, int items) {
  auto* c = s.Bloco_C.RegistroC100New();
  c->IND_OPER = TFiscIndOper::tpSaidaPrestacao;
  c->COD_PART = "C1";
  c->COD_MOD = "55";
  c->SER = "1";
  c->NUM_DOC = num;
  c->CHV_NFE = ValidKey("55", 1, std::stoi(num));
  c->DT_DOC = c->DT_E_S = Date{2024, 1, 10};
  c->VL_DOC = c->VL_MERC = 10.0 * items;
  c->IND_FRT = TFiscIndFrt::tfProprioPorContaRemetente;
  // Items are numbered from 1 and named P1, P2 and so on. Each one attaches to the C100 created
  // above, as long as no other document is opened in between.
  for (int i = 1; i <= items; ++i) {
    auto* it = s.Bloco_C.RegistroC170New();
    it->NUM_ITEM = std::to_string(i);
    it->COD_ITEM = "P" + std::to_string(i);
    it->QTD = 1;
    it->UNID = "UN";
    it->VL_ITEM = 10;
    it->CST_ICMS = "000";
    it->CFOP = "5102";
    it->ALIQ_PIS_PERC = 1.65;
  }
  // One total per document, also when it has no items. A test that wants a document without
  // children has to clear this list, as the one for cancelled documents does.
  auto* t = s.Bloco_C.RegistroC190New();
  t->CST_ICMS = "000";
  t->CFOP = "5102";
  t->VL_OPR = 10.0 * items;
  return c;
}

TEST_F(SpedFiscalTest, BlockCDocumentsAndCancelledOnes) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  AddDocument(sped_, "122", 1);
  // No items, so all amounts are zero, but the total line is there and has to go.
  auto* c = AddDocument(sped_, "123", 0);
  c->COD_SIT = TFiscCodSit::sdCancelado;
  c->VL_DOC = c->VL_MERC = 0;
  // Reaches the document through the opening register that already exists and removes its C190,
  // leaving the cancelled C100 alone.
  sped_.Bloco_C.RegistroC001New()->RegistroC100.Last()->RegistroC190.Clear();
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("|C100|1|0|C1|55|00|1|122|" + ValidKey("55", 1, 122) + "|10012024|10012024|10,00|0|"
                  "0,00|0,00|10,00|3|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"));
  // Cancelled: no dates, payment or freight, amounts empty when zero.
  EXPECT_TRUE(has("|C100|1|0|C1|55|02|1|123|" + ValidKey("55", 1, 123) + "|||||||||||||||||||||"));
  // Shows the decimals of an item: five for the quantity, two for amounts and four for the
  // percentage rate, 1.65 being 1,6500. Amounts of zero print, while rates and accounts that were
  // not set stay empty.
  EXPECT_TRUE(has("|C170|1|P1||1,00000|UN|10,00|0,00|0|000|5102||0,00|0,00|0,00|0,00|0,00|0,00|0|||0,00|0,00|0,00"
                  "|||1,6500||||||||||||"));
  ExpectBlock9Consistent(lines);
}

// Block C can be written in parts, so that the caller need not hold all documents in memory. The
// parts must add up to one block with one opening, one closing and the right counts.
TEST_F(SpedFiscalTest, BlockCInSlices) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  sped_.IniciaGeracao();
  sped_.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  AddDocument(sped_, "1", 2);
  // false writes what is in the lists and leaves the block open. The lists are empty afterwards,
  // or the first document would show up again with the next part.
  sped_.WriteBloco_C(false);
  sped_.Bloco_C.RegistroC400New()->ECF_FAB = "BE0001";
  sped_.Bloco_C.RegistroC405New()->CRZ = 1;
  // Added after a printer, in the second part. The parts follow each other in the file, so
  // documents and printers alternate there.
  AddDocument(sped_, "2", 3);
  sped_.WriteBloco_C(false);
  sped_.Bloco_C.RegistroC400New()->ECF_FAB = "BE0001";  // the same printer, written again with its new day
  sped_.Bloco_C.RegistroC405New()->CRZ = 2;
  // true writes the last part and the closing line. SaveFileTXT then goes on with the blocks after
  // C.
  sped_.WriteBloco_C(true);
  sped_.SaveFileTXT();
  auto lines = Lines();
  std::map<std::string, int> codes;
  for (const auto& l : lines) ++codes[Code(l)];
  EXPECT_EQ(codes["C001"], 1);
  EXPECT_EQ(codes["C990"], 1);
  EXPECT_EQ(codes["C100"], 2);
  EXPECT_EQ(codes["C170"], 5);
  EXPECT_EQ(codes["C400"], 2);
  EXPECT_EQ(codes["C405"], 2);
  // C001 and C990, two C100 with five C170 and two C190, two C400 and two C405 make 15. The count
  // has to survive the parts, as has the 5 of C170 in block 9, which comes from 2 + 3 items.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|C990|15|"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C170|5|"), lines.end());
  ExpectBlock9Consistent(lines);
}

TEST(SpedFiscalCodes, Conversions) {
  // The same freight value gets a different code as the table changes with the date: 1 in May
  // 2011, 0 in May 2015 and 3 in January 2018. The writer has to pass the date of the file and not
  // a fixed one.
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2011, 5, 1}), "1");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2015, 5, 1}), "0");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfProprioPorContaRemetente, Date{2018, 1, 1}), "3");
  EXPECT_EQ(IndFrtToStr(TFiscIndFrt::tfNenhum, Date{2018, 1, 1}), "");
  // The code is the version number less 99, written with three digits: 100 gives 001 and 120 gives
  // 021.
  EXPECT_EQ(CodVerToStr(V::vlVersao100), "001");
  EXPECT_EQ(CodVerToStr(V::vlVersao120), "021");
  EXPECT_EQ(TipoItemToStr(TFiscTipoItem::tiOutras), "99");
  EXPECT_EQ(IndPerfilToStr(TFiscIndPerfil::pfNenhum), "");
}

// The code texts that differ from a plain ordinal, and the values outside a
// table, which stop the writer instead of writing a wrong code.
TEST(SpedFiscalCodes, CodeTablesAndValuesOutsideThem) {
  // The conversions run while this table is built. One that raises ends the test before the first
  // comparison.
  struct Case {
    std::string got, want;
  } cases[] = {
      {CodVerToStr(V::vlVersao112), "013"},
      {CodSitToStr(TFiscCodSit::sdExtempReducaoValores), "10"},
      {GrupoTensaoToStr(TFiscGrupoTensao::gtNenhum), ""},
      {GrupoTensaoToStr(TFiscGrupoTensao::gtB4b), "14"},
      {IndBeneficioToStr(TFiscIndBeneficio::ibNenhum), ""},
      {IndBeneficioToStr(TFiscIndBeneficio::ibCompoeNaoPrev), "9"},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcNaoDefinida), ""},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcNormal), "0"},
      {FinEmissaoFaturaEletronicaToStr(TFiscFinEmissaoFaturaEletronica::ffcSubstituicao), "3"},
      {FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico::fedcNaoDefinida), ""},
      {FinalidadeEmissaoDocumentoEletronicoToStr(TFiscFinalidadeEmissaoDocumentoEletronico::fedcNormalComAjuste), "3"},
      {std::to_string(IndicadorDestinatarioAcessanteToInt(TFiscIndicadorDestinatarioAcessante::iedaNaoContribuinte)),
       "9"},
      {IndicadorDeducaoToStr(TFiscIndicadorDeducao::tidOutros), "9"},
      {IndicadorProcessoToStr(TFiscIndicadorProcesso::tipOutros), "9"},
      {IndicadorObrigacaoToStr(TFiscIndicadorObrigacao::tioISSUniprofissionais), "2"},
      {MovimentoBensToStr(TFiscMovimentoBens::mbcOT), "OT"},
      {CodMotResToStr(0), ""},
      {CodMotResToStr(9), "9"},
      {std::to_string(TpLigacaoToInt(TFiscTpLigacao::tlTrifasico)), "3"},
      {IndOperToStr(TFiscIndOper::tpSaidaPrestacao), "1"},
      {IndEmitToStr(TFiscIndEmit::edTerceiros), "1"},
      {IndicadorFormaPagtoToStr(TFiscIndicadorFormaPagto::fpgPosPago), "1"},
      {TipoFaturamentoDocumentoEletronicoToStr(TFiscTipoFaturamentoDocumentoEletronico::tfdeCofaturamento), "2"},
      {IndTipoOperacaoSTToStr(TFiscIndTipoOperacaoST::toRecusadeRecebimento), "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  // Turns a raised exception into its text. Another exception type than the writer's own is not
  // caught and fails the test.
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const EFiscSPEDFiscalException& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The casts make values that the enum does not name. The table of benefits has a gap, since its
  // last code is 9, and 6 lies in that gap.
  EXPECT_EQ(message([] { IndBeneficioToStr(static_cast<TFiscIndBeneficio>(6)); }),
            "TFiscIndBeneficio com valor inválido");
  EXPECT_EQ(message([] { FinEmissaoFaturaEletronicaToStr(static_cast<TFiscFinEmissaoFaturaEletronica>(4)); }),
            "TFiscFinEmissaoFaturaEletronica com valor inválido");
  EXPECT_EQ(message([] {
              FinalidadeEmissaoDocumentoEletronicoToStr(static_cast<TFiscFinalidadeEmissaoDocumentoEletronico>(4));
            }),
            "TFiscFinalidadeEmissaoDocumentoEletronico com valor inválido.");
  EXPECT_EQ(message([] {
              IndicadorDestinatarioAcessanteToInt(static_cast<TFiscIndicadorDestinatarioAcessante>(3));
            }),
            "TFiscIndicadorDestinatarioAcessante com valor inválido.");
  // A plain number and not an enum: 0 means no reason and 9 is known, but 7 is refused. The text
  // of the error is left open.
  EXPECT_NE(message([] { CodMotResToStr(7); }), "no error");
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// The sample taxpayer's block 0: the company, its accountant, the participant,
// unit, items, nature and note.
void FillSampleBlock0(TFiscSPEDFiscal& s) {
  // Fills what the other blocks point to. The items must be in 0200 under these codes, since the
  // writer reports an item code that is not there and the test accepts no message.
  auto& b0 = s.Bloco_0;
  b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* e = b0.Registro0005New();
  e->FANTASIA = "Padaria Planalto";
  e->CEP = "70040010";
  e->ENDERECO = "SBS Quadra 2";
  e->NUM = "10";
  e->BAIRRO = "Asa Sul";
  auto* acc = b0.Registro0100New();
  acc->NOME = "Contabilidade Candanga";
  acc->CPF = "52998224725";
  acc->CRC = "DF012345";
  acc->COD_MUN = 5300108;
  auto* p = b0.Registro0150New();
  p->COD_PART = "C1";
  p->NOME = "Mercado Cruzeiro Ltda";
  p->COD_PAIS = "01058";
  p->CNPJ = "11444777000161";
  p->COD_MUN = 5300108;
  p->ENDERECO = "SHCES Quadra 1103";
  auto* unit = b0.Registro0190New();
  unit->UNID = "UN";
  unit->DESCR = "Unidade";
  for (const char* code : {"P1", "P2"}) {
    auto* item = b0.Registro0200New();
    item->COD_ITEM = code;
    item->DESCR_ITEM = std::string("Pão ") + code;
    item->UNID_INV = "UN";
    item->TIPO_ITEM = TFiscTipoItem::tiProdutoAcabado;
    item->COD_NCM = "19059090";
    item->ALIQ_ICMS = 20.0;
  }
  auto* nature = b0.Registro0400New();
  nature->COD_NAT = "5102";
  nature->DESCR_NAT = "Venda de mercadoria adquirida de terceiros";
  auto* info = b0.Registro0450New();
  info->COD_INF = "1";
  info->TXT = "Documento emitido por ME ou EPP optante pelo Simples Nacional";
}

// The sample taxpayer's block C: an NF-e, a fiscal printer with its Z
// reduction and an electricity bill.
void FillSampleBlockC(TFiscSPEDFiscal& s) {
  s.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  // Uses the helper with two items, so that the codes P1 and P2 of the document are those of block
  // 0 and the total is 20,00.
  AddDocument(s, "1001", 2);
  auto& bc = s.Bloco_C;
  auto* ecf = bc.RegistroC400New();
  ecf->COD_MOD = "2D";
  ecf->ECF_MOD = "ECF-IF";
  ecf->ECF_FAB = "BE091910100011223344";
  ecf->ECF_CX = "1";
  // The Z reduction belongs to the printer above it, and the C420 and C490 below belong to this
  // day. Adding another printer in between would move them.
  auto* z = bc.RegistroC405New();
  z->DT_DOC = Date{2024, 1, 15};
  z->CRO = 3;
  z->CRZ = 412;
  z->NUM_COO_FIN = 20931;
  z->GT_FIN = 912345.67;
  z->VL_BRT = 1520.4;
  auto* tot = bc.RegistroC420New();
  tot->COD_TOT_PAR = "T20,00";
  tot->VLR_ACUM_TOT = 1520.4;
  tot->NR_TOT = 1;
  auto* sum = bc.RegistroC490New();
  sum->CST_ICMS = "000";
  sum->CFOP = "5102";
  sum->ALIQ_ICMS = 20;
  sum->VL_OPR = sum->VL_BC_ICMS = 1520.4;
  // 1520,40 at 20% is 304,08. The assessment in block E uses this figure and the 73,50 of the bill
  // as plain numbers and does not add them up from here.
  sum->VL_ICMS = 304.08;
  auto* bill = bc.RegistroC500New();
  bill->COD_PART = "C1";
  bill->COD_MOD = "06";
  bill->COD_CONS = "02";
  bill->NUM_DOC = "4471";
  bill->DT_DOC = Date{2024, 1, 8};
  bill->DT_E_S = Date{2024, 1, 12};
  bill->VL_DOC = bill->VL_FORN = bill->VL_BC_ICMS = 350;
  bill->VL_ICMS = 73.5;
  bill->TP_LIGACAO = TFiscTpLigacao::tlTrifasico;
  bill->COD_GRUPO_TENSAO = TFiscGrupoTensao::gtB3;
  auto* bill_total = bc.RegistroC590New();
  bill_total->CST_ICMS = "000";
  bill_total->CFOP = "1253";
  bill_total->ALIQ_ICMS = 21;
  bill_total->VL_OPR = bill_total->VL_BC_ICMS = 350;
  bill_total->VL_ICMS = 73.5;
}

// The sample taxpayer's block E: the ICMS assessment of the month and its payment.
void FillSampleBlockE(TFiscSPEDFiscal& s) {
  s.Bloco_E.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* e100 = s.Bloco_E.RegistroE100New();
  e100->DT_INI = Date{2024, 1, 1};
  e100->DT_FIN = Date{2024, 1, 31};
  // Debits: the output ICMS of the Z reduction (C490); credits: the
  // electricity bill (C590).
  auto* e110 = s.Bloco_E.RegistroE110New();
  e110->VL_TOT_DEBITOS = 304.08;
  e110->VL_TOT_CREDITOS = 73.5;
  // Derives the balance and the tax to pay from the two totals, 304,08 - 73,50 = 230,58. Moving it
  // below the E116 lines would leave the payment without its amount.
  ApuraE110(*e110);
  auto* e116 = s.Bloco_E.RegistroE116New();
  e116->COD_OR = "000";
  e116->VL_OR = e110->VL_ICMS_RECOLHER;
  e116->DT_VCTO = Date{2024, 2, 10};
  e116->COD_REC = "1317";
  e116->IND_PROC = TFiscOrigemProcesso::opNenhum;
  e116->MES_REF = "012024";
}

// The sample taxpayer's block B: an ISS document of the Federal District.
void FillSampleBlockB(TFiscSPEDFiscal& s) {
  auto& bb = s.Bloco_B;
  bb.RegistroB001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* b020 = bb.RegistroB020New();
  b020->IND_OPER = TFiscIndOper::tpSaidaPrestacao;
  b020->COD_MOD = "03";
  b020->NUM_DOC = "77";
  b020->DT_DOC = Date{2024, 1, 12};
  b020->COD_MUN_SERV = "5300108";
  b020->VL_CONT = b020->VL_BC_ISS = 100;
  b020->VL_ISS = 2;
  auto* b025 = bb.RegistroB025New();
  b025->VL_CONT_P = b025->VL_BC_ISS_P = 100;
  b025->ALIQ_ISS = 2;
  // The tax of 2,00 is the rate of 2 on a base of 100,00 and stands in three places: the document,
  // its detail and the total B470.
  b025->VL_ISS_P = 2;
  b025->COD_SERV = "1401";
  bb.RegistroB470New()->VL_ISS = 2;
}

// The sample taxpayer's block D: a CT-e, a telephone bill and an NFCom.
void FillSampleBlockD(TFiscSPEDFiscal& s) {
  auto& d = s.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* d100 = d.RegistroD100New();
  d100->IND_EMIT = TFiscIndEmit::edTerceiros;
  d100->COD_PART = "C1";
  d100->COD_MOD = "57";
  d100->SER = "1";
  d100->NUM_DOC = "555";
  // The supplier issues the document, so the key is built with the supplier's CNPJ. The telephone
  // bill below has no key, and the NFCom gets one for its own model and number.
  d100->CHV_CTE = ValidKey("57", 1, 555, "11444777000161");
  d100->DT_DOC = d100->DT_A_P = Date{2024, 1, 9};
  d100->VL_DOC = d100->VL_SERV = 80;
  d100->IND_FRT = TFiscIndFrt::tfPorContaDestinatario;
  auto* d190 = d.RegistroD190New();
  d190->CST_ICMS = "090";
  // The dot is dropped by the writer, which puts 1353 in the line.
  d190->CFOP = "1.353";
  d190->VL_OPR = 80;
  auto* phone = d.RegistroD500New();
  phone->IND_EMIT = TFiscIndEmit::edTerceiros;
  phone->COD_PART = "C1";
  phone->COD_MOD = "22";
  phone->NUM_DOC = "88812";
  phone->DT_DOC = phone->DT_A_P = Date{2024, 1, 20};
  phone->VL_DOC = phone->VL_SERV = 129.9;
  phone->TP_ASSINANTE = TFiscTpAssinante::assComercialIndustrial;
  auto* phone_total = d.RegistroD590New();
  phone_total->CST_ICMS = "090";
  phone_total->CFOP = "1303";
  phone_total->VL_OPR = 129.9;
  auto* nfcom = d.RegistroD700New();
  nfcom->IND_EMIT = TFiscIndEmit::edTerceiros;
  nfcom->COD_PART = "C1";
  nfcom->COD_MOD = "62";
  nfcom->SER = "1";
  nfcom->NUM_DOC = "3120";
  nfcom->DT_DOC = nfcom->DT_E_S = Date{2024, 1, 22};
  nfcom->VL_DOC = nfcom->VL_SERV = 99.9;
  nfcom->CHV_DOCe = ValidKey("62", 1, 3120, "11444777000161");
  nfcom->FIN_DOCe = TFiscFinEmissaoFaturaEletronica::ffcNormal;
  auto* nfcom_total = d.RegistroD730New();
  nfcom_total->CST_ICMS = "090";
  nfcom_total->CFOP = "1303";
  nfcom_total->VL_OPR = 99.9;
}

// The sample taxpayer's block G: the fixed-asset credit (CIAP).
void FillSampleBlockG(TFiscSPEDFiscal& s) {
  auto& g = s.Bloco_G;
  g.RegistroG001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* g110 = g.RegistroG110New();
  g110->DT_INI = Date{2024, 1, 1};
  g110->DT_FIN = Date{2024, 1, 31};
  g110->SALDO_IN_ICMS = 480;
  g110->IND_PER_SAI = 1;
  auto* g125 = g.RegistroG125New();
  g125->COD_IND_BEM = "FORNO1";
  g125->DT_MOV = Date{2024, 1, 15};
  g125->TIPO_MOV = TFiscMovimentoBens::mbcIM;
  g125->VL_IMOB_ICMS_OP = 480;
  g125->NUM_PARC = 1;
  // 480,00 in 48 parts of 10,00, of which this is the first.
  g125->VL_PARC_PASS = 10;
  auto* g130 = g.RegistroG130New();
  g130->IND_EMIT = TFiscIndEmit::edTerceiros;
  g130->COD_PART = "C1";
  g130->COD_MOD = "55";
  g130->NUM_DOC = "900";
  g130->DT_DOC = Date{2024, 1, 15};
  auto* g140 = g.RegistroG140New();
  g140->NUM_ITEM = "1";
  g140->COD_ITEM = "P1";
  g140->QTDE = 1;
  g140->UNID = "UN";
}

// The sample taxpayer's block 1: the other information and the card sales.
void FillSampleBlock1(TFiscSPEDFiscal& s) {
  auto& one = s.Bloco_1;
  one.Registro1001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* q = one.Registro1010New();
  // Answers N first and then changes one answer. A question added to the register has to be added
  // to this list too, or its field comes out empty.
  for (std::string* f : {&q->IND_EXP, &q->IND_CCRF, &q->IND_COMB, &q->IND_USINA, &q->IND_VA, &q->IND_EE, &q->IND_CART,
                         &q->IND_FORM, &q->IND_AER, &q->IND_GIAF1, &q->IND_GIAF3, &q->IND_GIAF4,
                         &q->IND_REST_RESSARC_COMPL_ICMS})
    *f = "N";
  q->IND_CART = "S";
  auto* card = one.Registro1601New();
  card->COD_PART_IP = "C1";
  card->TOT_VS = 250;
}

// The sample taxpayer's block K: the production and stock control.
void FillSampleBlockK(TFiscSPEDFiscal& s) {
  auto& k = s.Bloco_K;
  k.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
  // Asks for the full layout. In the simplified one the consumption line K235 would be left out of
  // a 2024 file.
  k.RegistroK010New()->IND_TIPO_LEIAUTE = TFiscIndTipoLeiaute::itlCompleto;
  auto* k100 = k.RegistroK100New();
  k100->DT_INI = Date{2024, 1, 1};
  k100->DT_FIN = Date{2024, 1, 31};
  auto* k200 = k.RegistroK200New();
  // Equal to the end of the period in K100, as the stock check demands.
  k200->DT_EST = Date{2024, 1, 31};
  k200->COD_ITEM = "P1";
  k200->QTD = 12;
  auto* k230 = k.RegistroK230New();
  k230->DT_INI_OP = Date{2024, 1, 2};
  k230->COD_DOC_OP = "OP1";
  k230->COD_ITEM = "P1";
  k230->QTD_ENC = 100;
  auto* k235 = k.RegistroK235New();
  k235->DT_SAIDA = Date{2024, 1, 2};
  k235->COD_ITEM = "FARINHA";
  k235->QTD = 25.5;
}

// A Federal District taxpayer with every block this writer fills, left in
// test-output/sped/efd-icms-ipi.txt for inspection.
TEST_F(SpedFiscalTest, SampleFileOfAFederalDistrictTaxpayer) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  std::vector<std::string> msgs;
  // Collects whatever the writer says, with no exception for the version, because version 117 is
  // meant to fit January 2024.
  sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
  FillSampleBlock0(sped_);
  FillSampleBlockC(sped_);
  FillSampleBlockE(sped_);
  FillInventory();
  FillSampleBlockB(sped_);
  FillSampleBlockD(sped_);
  FillSampleBlockG(sped_);
  FillSampleBlock1(sped_);
  FillSampleBlockK(sped_);

  sped_.SaveFileTXT();
  auto lines = Lines();
  ExpectBlock9Consistent(lines);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  for (char letter : std::string("0BCDEGHK1"))
    EXPECT_GT(Block(lines, letter).size(), 3u) << "block " << letter << " holds data";
  // A complete and consistent taxpayer gives no message. front() is evaluated only on failure,
  // when there is a first message.
  EXPECT_TRUE(msgs.empty()) << msgs.front();
  EXPECT_TRUE(has("|B025|100,00|100,00|2,00|2,00|0,00|1401|"));
  EXPECT_TRUE(has("|D190|090|1353|0,00|80,00|0,00|0,00|0,00||"));
  EXPECT_TRUE(has("|C405|15012024|003|000412|000020931|912345,67|1520,40|"));
  EXPECT_TRUE(has("|C490|000|5102|20,00|1520,40|1520,40|304,08||"));
  EXPECT_TRUE(has("|D590|090|1303|0,00|129,90|0,00|0,00|0,00|0,00|0,00||"));
  // The movement type prints as IM and part 1 as 001; the three unset tax amounts print as zeros.
  EXPECT_TRUE(has("|G125|FORNO1|15012024|IM|480,00|0,00|0,00|0,00|001|10,00|"));
  EXPECT_TRUE(has("|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"));
  EXPECT_TRUE(has("|K010|1|"));
  EXPECT_TRUE(has("|K235|02012024|FARINHA|25,500000||"));
  // The last figures come from ApuraE110: the balance and the tax to pay are both 230,58, and E116
  // on the next line repeats the amount with its due date.
  EXPECT_TRUE(has("|E110|304,08|0,00|0,00|0,00|73,50|0,00|0,00|0,00|0,00|230,58|0,00|230,58|0,00|0,00|"));
  EXPECT_TRUE(has("|E116|000|230,58|10022024|1317|||||012024|"));
  // The source holds the name in UTF-8, so the expected line is converted to Windows-1252 before
  // the comparison.
  EXPECT_TRUE(has(codec::Encode("|0200|P1|Pão P1|||UN|04|19059090||||20,00||", codec::CodePage::Win1252)));

  // The environment variable chooses where the sample is left; without it the folder is relative
  // to the working directory of the test program.
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  fs::path target = fs::path(out ? out : "test-output") / "sped";
  fs::create_directories(target);
  // The folder of the fixture disappears with TearDown, so the copy has to be made here. An older
  // sample is replaced.
  fs::copy_file(dir_ / "efd.txt", target / "efd-icms-ipi.txt", fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Varies version and period separately for block E. Version 110 in December 2016 and in January
// 2017 shows what the date changes, and 110 against 108 in January 2017 what the version changes:
// E310 is there with the first and absent with the second.
TEST_F(SpedFiscalTest, BlockELayoutsByVersionAndPeriod) {
  struct Case {
    V ver;
    Date ini, fin;
    int e113, e116, e310, e111;  // fields, -1 when the line is absent
    // In version 102 the key follows the date, in the other cases the item does. That tells a
    // layout with the key in an early place from one that has it at the end or not at all, which
    // the number of fields alone can't.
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
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver) + " " + std::to_string(c.ini.year));
    Period(c.ini, c.fin, c.ver);
    AnyVersionForThePeriod();
    auto& e = sped_.Bloco_E;
    e.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
    e.RegistroE100New()->DT_INI = c.ini;
    // Accepted right after E100, without a call of RegistroE110New. E113 then attaches to this
    // E111.
    e.RegistroE111New()->COD_AJ_APUR = "DF020001";
    auto* e113 = e.RegistroE113New();
    // The same day in each case, whatever the period, so that the text searched for below is the
    // same.
    e113->DT_DOC = Date{2016, 12, 5};
    e113->CHV_NFE = "KEY";
    e113->COD_ITEM = "P1";
    auto* e116 = e.RegistroE116New();
    e116->IND_PROC = TFiscOrigemProcesso::opNenhum;
    e.RegistroE300New()->UF = "GO";
    e.RegistroE310New()->VL_TOT_DEB_FCP = 1;
    e.RegistroE500New();
    // One digit too many: the line must hold the first four, 5102.
    e.RegistroE510New()->CFOP = "51020";
    e.RegistroE200New()->UF = "GO";
    e.RegistroE210New();
    e.RegistroE220New();
    e.RegistroE230New()->IND_PROC = TFiscOrigemProcesso::opNenhum;
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    // -1 stands for an absent line, so one comparison covers both presence and length.
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("E113"), c.e113);
    EXPECT_EQ(fields("E116"), c.e116);
    EXPECT_EQ(fields("E310"), c.e310);
    EXPECT_EQ(fields("E111"), c.e111);
    EXPECT_EQ(Find(lines, "E113").find("|05122016|" + c.e113_key_pos + "|") != std::string::npos, true)
        << Find(lines, "E113");
    // Nothing but the zero amount is filled, so the rest of the line is bars: with 9 fields, seven
    // follow the amount.
    if (c.e116 > 0) EXPECT_EQ(Find(lines, "E116"), "|E116||0,00|" + std::string(c.e116 - 2, '|'));
    // The same value, no origin of the process, is written as 9 in E230 and as an empty field in
    // E116.
    EXPECT_EQ(Find(lines, "E230"), "|E230|||9|||");
    EXPECT_EQ(Find(lines, "E510"), "|E510|5102||0,00|0,00|0,00|");
    EXPECT_EQ(Find(lines, "E500").empty(), false);
    // In the layout of 13 fields the amount for the FCP debits is the fourth field after three
    // zeros. The longer layout has other positions and is checked by its length alone.
    if (c.e310 == 13) EXPECT_NE(Find(lines, "E310").find("|0,00|0,00|0,00|1,00|"), std::string::npos);
  }
}

// The first part checks which missing parent an error names, the second what the hooks of a
// closing line may do to the file.
TEST_F(SpedFiscalTest, BlockEParentRulesCountsAndClosingHooks) {
  auto msg = [](auto&& f) {
    try {
      f();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no raise");
  };
  auto& e = sped_.Bloco_E;
  // Nothing exists yet, and the message names the direct parent E110. With an E100 in place the
  // next call gets as far as the missing E111.
  EXPECT_EQ(msg([&] { e.RegistroE116New(); }),
            "O registro E116 deve ser filho do registro E110, e não existe nenhum E110 pai!");
  e.RegistroE100New();
  EXPECT_EQ(msg([&] { e.RegistroE112New(); }),
            "O registro E112 deve ser filho do registro E111, e não existe nenhum E111 pai!");
  // Without an E500 the message names E500, two levels up. Once E500 and E520 exist it names E530,
  // the direct parent.
  EXPECT_EQ(msg([&] { e.RegistroE531New(); }),
            "O registro E531 deve ser filho do registro E500, e não existe nenhum E500 pai!");
  e.RegistroE500New();
  e.RegistroE520New();
  EXPECT_EQ(msg([&] { e.RegistroE531New(); }),
            "O registro E531 deve ser filho do registro E530, e não existe nenhum E530 pai!");
  // Removes what the first part has left in the block, so that the file below holds only the
  // registers filled for it.
  e.LimpaRegistros();

  // The program's fill, with a rewritten closing line and lines around it
  // that nothing counts.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao103);
  AnyVersionForThePeriod();
  e.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
  e.RegistroE100New();
  e.RegistroE110New();
  e.RegistroE116New()->MES_REF = "012024";
  // The hooks see a line without its closing bar and the writer adds the bar afterwards: |ANTES
  // becomes |ANTES|, and |E990|5 with |X added becomes |E990|5|X|. A hook that adds the bar itself
  // would end with two.
  e.EventsE990.OnBefore = [](std::string& l) { l = "|ANTES"; };
  e.EventsE990.OnWrite = [](std::string& l) { l += "|X"; };
  e.EventsE990.OnAfter = [](std::string& l) { l = "|DEPOIS"; };
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto blk = Block(lines, 'E');
  // E001, E100, E110, E116 and E990. The two lines of the hooks start with A and D and so do not
  // count as block E here.
  ASSERT_EQ(blk.size(), 5u);
  EXPECT_EQ(blk[3].substr(blk[3].size() - 8), "|012024|");
  EXPECT_EQ(blk[4], "|E990|5|X|");
  auto it = std::find(lines.begin(), lines.end(), "|E990|5|X|");
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*(it - 1), "|ANTES|");
  EXPECT_EQ(*(it + 1), "|DEPOIS|");
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  for (const char* entry : {"|9900|E100|1|", "|9900|E110|1|", "|9900|E116|1|", "|9900|E990|1|"})
    EXPECT_TRUE(has(entry)) << entry;
  // The writer's total leaves out the two lines added around the closing line, so it is two less
  // than the lines in the file. ExpectBlock9Consistent would fail for that reason.
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size() - 2) + "|") << "hook lines are not counted";
}

// Shows how the registers of block G grow with the version. In version 101 the first three
// registers are left out although they are filled, while G130 and G140 are still written in their
// short form.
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
    // Set before Period this time; the handler does not depend on the registers or the dates.
    AnyVersionForThePeriod(&msgs);
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, c.ver);
    auto& g = sped_.Bloco_G;
    // Also true in the second and third round, as the save before has emptied the lists.
    EXPECT_THROW(g.RegistroG140New(), Exception);
    g.RegistroG001New()->IND_MOV = TFiscIndMov::imComDados;
    g.RegistroG110New()->IND_PER_SAI = 0.5;
    g.RegistroG125New()->NUM_PARC = 5;
    g.RegistroG126New();
    try {
      // An asset exists at this point but no document, so G140 is refused with the name of its
      // direct parent.
      g.RegistroG140New();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "O registro G140 deve ser filho do registro G130, e não existe nenhum G130 pai!");
    }
    g.RegistroG130New();
    auto* g140 = g.RegistroG140New();
    g140->NUM_ITEM = "7";
    g140->COD_ITEM = "BEM1";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("G110"), c.g110);
    EXPECT_EQ(fields("G125"), c.g125);
    EXPECT_EQ(fields("G126"), c.g126);
    EXPECT_EQ(fields("G130"), c.g130);
    EXPECT_EQ(fields("G140"), c.g140);
    // The item number is filled up to three digits in all three layouts: 7 becomes 007. Fifteen
    // characters cover the code, the number and the item.
    EXPECT_EQ(Find(lines, "G140").substr(0, 15), "|G140|007|BEM1|");
    // A share of 0.5 is written with eight decimals, as 0,50000000.
    if (c.g110 > 0) EXPECT_NE(Find(lines, "G110").find("|0,50000000|"), std::string::npos);
    if (c.g125 > 0) EXPECT_NE(Find(lines, "G125").find("|005|"), std::string::npos);
    EXPECT_EQ(Block(lines, 'G').back(), "|G990|" + std::to_string(Block(lines, 'G').size()) + "|");
    ASSERT_FALSE(msgs.empty());
    // The file has no 0200 at all, so the item of G140 is unknown. The writer reports it and goes
    // on, and no later message may follow.
    EXPECT_EQ(msgs.back(), "(G-G140) ITENS: O código do item \"BEM1\" não existe no registro 0200!");
  }
}

// The same registers are filled for two states. Outside the Federal District the block shrinks to
// its opening and closing lines.
TEST_F(SpedFiscalTest, BlockBOnlyInTheFederalDistrict) {
  for (const char* uf : {"DF", "SP"}) {
    SCOPED_TRACE(uf);
    Period(Date{2024, 1, 1}, Date{2024, 1, 31});
    sped_.Bloco_0.Registro0000New()->UF = uf;
    auto& b = sped_.Bloco_B;
    b.RegistroB001New()->IND_MOV = TFiscIndMov::imComDados;
    // Two documents, to show that each detail follows its own document and not the whole list.
    for (int i = 0; i < 2; ++i) {
      b.RegistroB020New()->VL_CONT = 100;
      b.RegistroB025New()->COD_SERV = "0101";
    }
    b.RegistroB030New();
    b.RegistroB035New();
    auto* b350 = b.RegistroB350New();
    // Short codes are filled up with zeros: the account to eight digits, 00001234, and the service
    // to four, 0101.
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
      // The opening keeps the 0 for a block with data, as the caller has set it, even though no
      // register follows. Block 9 must not mention the left out ones.
      EXPECT_EQ(blk, (std::vector<std::string>{"|B001|0|", "|B990|2|"}));
      continue;
    }
    std::vector<std::string> codes;
    for (const auto& l : blk) codes.push_back(Code(l));
    // Twelve lines with the opening and closing ones, which is the number in B990. The order is
    // that of the layout and also that of the filling here.
    EXPECT_EQ(codes, (std::vector<std::string>{"B001", "B020", "B025", "B020", "B025", "B030", "B035", "B350", "B470",
                                               "B500", "B510", "B990"}));
    EXPECT_EQ(Find(lines, "B030"), "|B030||||||0,00||||||");
    EXPECT_EQ(Find(lines, "B350"), "|B350|||00001234|0,00|0101|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(blk.back(), "|B990|12|");
  }
  // Both saves have emptied the block, so there is no document left to take a detail.
  EXPECT_THROW(sped_.Bloco_B.RegistroB025New(), Exception);
}

// Fields and registers of block 1 that depend on version, period and state. The state matters for
// the GIAF registers: Pernambuco has them in versions 112 and 119 but not in 111, São Paulo in 114
// does not.
TEST_F(SpedFiscalTest, BlockOneLayoutsGatesAndChecks) {
  struct Case {
    V ver;
    Date ini;
    const char* uf;
    int f1010, f1310, f1391;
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
    // Works because the cases start in January and December, months of 31 days.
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
    // A code made of blanks counts as empty. The writer then takes COD_ITEM, without its blanks,
    // and the line shows ABC in the first field.
    ipm->COD_ITEM_IPM = "  ";
    ipm->COD_ITEM = " ABC ";
    b.Registro1500New();
    auto* r1700 = b.Registro1700New();
    r1700->NUM_DOC_INI = "123";
    r1700->NUM_DOC_FIN = "200";
    // The letter makes the authorisation number invalid. It is reported, but still written and
    // filled up with zeros to 60 characters.
    r1700->NUM_AUT = "12A";
    // Filled in every case; whether the four registers appear is up to the state and the version.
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
    // The capacity of the tank exists in the layout with ten fields alone. 15000 is written with
    // six digits, 015000.
    if (c.f1310 == 10) EXPECT_EQ(Find(lines, "1310").substr(Find(lines, "1310").size() - 8), "|015000|");
    if (c.f1391 > 16) EXPECT_NE(Find(lines, "1391").find("||01|0,00|"), std::string::npos);
    EXPECT_EQ(Find(lines, "1400"), "|1400|ABC||0,00|");
    EXPECT_EQ(Find(lines, "1500").substr(Find(lines, "1500").size() - 4), "|1||") << "no tension group: empty";
    // The document numbers are filled up to 12 digits, and 57 zeros plus 12A make the 60
    // characters of the authorisation.
    EXPECT_EQ(Find(lines, "1700"), "|1700|00|00|0000|000|000000000123|000000000200|" + std::string(57, '0') + "12A|");
    EXPECT_EQ(msgs.back(), "(1-1700) Documento Fiscal: Numeração incorreta \"12A\" para Número Autorização");
    for (const char* code : {"1960", "1970", "1975", "1980"}) EXPECT_EQ(!Find(lines, code).empty(), c.giaf) << code;
  }
  auto& b = sped_.Bloco_1;
  // No parents are left after the last save, so both calls are refused. The second shows the text
  // of the error for a direct parent.
  EXPECT_THROW(b.Registro1921New(), Exception);
  try {
    b.Registro1910New();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro 1910 deve ser filho do registro 1900, e não existe nenhum 1900 pai!");
  }
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Adds the common start of the block K tests. Open gives the file and K100 the same two dates,
// because the checks of the block compare the dates of its registers with K100.
class BlockKTest : public SpedFiscalTest {
 protected:
  TRegistroK100* Open(V ver, Date ini, Date fin) {
    Period(ini, fin, ver);
    sped_.Bloco_K.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* k100 = sped_.Bloco_K.RegistroK100New();
    k100->DT_INI = ini;
    k100->DT_FIN = fin;
    return k100;
  }
  // Reads the file anew on each call and is useful after a save.
  std::vector<std::string> K() { return Block(Lines(), 'K'); }
};

// A first file shows that K010 appears in 2024 without having been filled, with 0 for the
// simplified layout. The cases then vary version, period and layout over the same registers.
TEST_F(BlockKTest, LayoutsVersionsAndTheRestrictedSet) {
  Open(V::vlVersao116, {2024, 1, 1}, {2024, 1, 31});
  AnyVersionForThePeriod();
  sped_.SaveFileTXT();
  EXPECT_EQ(K(), (std::vector<std::string>{"|K001|0|", "|K010|0|", "|K100|01012024|31012024|", "|K990|4|"}));

  struct Case {
    V ver;
    Date ini, fin;
    TFiscIndTipoLeiaute leiaute;
    std::vector<std::string> k;
  } cases[] = {
      {V::vlVersao111, {2017, 12, 1}, {2017, 12, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K100|01122017|31122017|", "|K200|31122017|P1|12,500|0||", "|K220|05122017|P1|P2|12,500|",
        "|K230|01122017||OP1|P1|12,500|", "|K235|01122017|I1|1,000||", "|K235|02122017|I2|2,000||",
        "|K270||||||-1,500||", "|K990|10|"}},
      {V::vlVersao112, {2018, 1, 1}, {2018, 1, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K100|01012018|31012018|", "|K200|31012018|P1|12,500|0||",
        "|K220|05012018|P1|P2|12,500000|1,000000|", "|K230|01012018||OP1|P1|12,500000|",
        "|K235|01012018|I1|1,000000||", "|K235|02012018|I2|2,000000||", "|K270||||||-1,500000||", "|K990|10|"}},
      {V::vlVersao117, {2024, 1, 1}, {2024, 1, 31}, TFiscIndTipoLeiaute::itlSimplificado,
       {"|K001|0|", "|K010|0|", "|K100|01012024|31012024|", "|K200|31012024|P1|12,500|0||",
        "|K220|05012024|P1|P2|12,500000|1,000000|", "|K230|01012024||OP1|P1|12,500000|", "|K270||||||-1,500000||",
        "|K990|8|"}},
      {V::vlVersao117, {2024, 1, 1}, {2024, 1, 31}, TFiscIndTipoLeiaute::itlCompleto,
       {"|K001|0|", "|K010|1|", "|K100|01012024|31012024|", "|K200|31012024|P1|12,500|0||",
        "|K220|05012024|P1|P2|12,500000|1,000000|", "|K230|01012024||OP1|P1|12,500000|",
        "|K235|01012024|I1|1,000000||", "|K235|02012024|I2|2,000000||", "|K270||||||-1,500000||", "|K990|11|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    Open(c.ver, c.ini, c.fin);
    AnyVersionForThePeriod();
    auto& k = sped_.Bloco_K;
    k.RegistroK010New()->IND_TIPO_LEIAUTE = c.leiaute;
    auto* k200 = k.RegistroK200New();
    // The stock date follows the period of the case, or the check on K100 would stop the file.
    k200->DT_EST = c.fin;
    k200->COD_ITEM = "P1";
    k200->QTD = 12.5;
    auto* k220 = k.RegistroK220New();
    k220->DT_MOV = Date{c.ini.year, c.ini.month, 5};
    k220->COD_ITEM_ORI = "P1";
    k220->COD_ITEM_DEST = "P2";
    // Quantities have three decimals in the 2017 layout and six from 2018 on, so 12.5 is 12,500
    // and then 12,500000. The stock in K200 keeps three throughout. The second quantity of K220
    // appears with the longer layout.
    k220->QTD = 12.5;
    k220->QTD_DEST = 1;
    auto* k230 = k.RegistroK230New();
    k230->DT_INI_OP = c.ini;
    k230->COD_DOC_OP = "OP1";
    k230->COD_ITEM = "P1";
    k230->QTD_ENC = 12.5;
    // Two consumption lines under one order. They are missing in the simplified layout of 2024,
    // but not in the older files, where K010 does not exist and the choice set above has no
    // effect.
    for (int i = 1; i <= 2; ++i) {
      auto* k235 = k.RegistroK235New();
      k235->DT_SAIDA = Date{c.ini.year, c.ini.month, i};
      k235->COD_ITEM = "I" + std::to_string(i);
      k235->QTD = i;
    }
    // A negative correction is written with its sign, -1,500, and raises no error.
    k.RegistroK270New()->QTD_COR_NEG = -1.5;
    k.RegistroK275New()->COD_ITEM = "I1";  // in the restricted set with K235 (counted, then left out below)
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto blk = Block(lines, 'K');
    // The expected lists leave K275 out while the closing line counts it: the first case names
    // nine lines and ends with K990 at 10. In the simplified layout of 2024 the line is not
    // written, and names and count agree at 8.
    blk.erase(std::remove_if(blk.begin(), blk.end(), [](const std::string& l) { return Code(l) == "K275"; }),
              blk.end());
    EXPECT_EQ(blk, c.k);
  }
}

// Each case fills a single register, or a parent and its child, in a way that breaks one rule of
// block K. The errors come from SaveFileTXT and not from the filling.
TEST_F(BlockKTest, ChecksStopTheFile) {
  struct Case {
    const char* what;
    std::function<void(TBloco_K&)> fill;
    const char* msg;
  } cases[] = {
      {"third-party stock without participant",
       [](TBloco_K& k) {
         auto* r = k.RegistroK200New();
         // Right on purpose, so that the missing participant is the only thing wrong here.
         r->DT_EST = Date{2024, 1, 31};
         r->IND_EST = TFiscIndEstoque::estPropInformanteTerceiros;
         // Three blanks have to be treated as no participant.
         r->COD_PART = "   ";
       },
       "O campo COD_PART será obrigatório conforme informação do campo IND_EST"},
      {"dismantling without its end",
       [](TBloco_K& k) {
         auto* r = k.RegistroK210New();
         r->COD_DOC_OS = "OS1";
         // The start lies inside the period; the end, which was not set, is what the check
         // refuses.
         r->DT_INI_OS = Date{2024, 1, 3};
       },
       "O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100"},
      {"joint production of nothing",
       [](TBloco_K& k) {
         auto* r = k.RegistroK290New();
         r->DT_INI_OP = Date{2024, 1, 3};
         r->COD_DOC_OP = "OP9";
         // Zero is refused like a negative quantity, since a production must be greater than
         // nothing.
         k.RegistroK291New()->QTD = 0;
       },
       "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291"},
      {"third-party production outside the period",
       [](TBloco_K& k) { k.RegistroK300New()->DT_PROD = Date{2024, 2, 1}; },
       "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100"},
      {"correction of a stock not before the period",
       [](TBloco_K& k) { k.RegistroK280New()->DT_EST = Date{2024, 1, 1}; },
       "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro "
       "K100"},
  };
  // The last case shows that the date of a corrected stock must be earlier than DT_INI: the first
  // day itself, 1 January, is already refused. The second to last lies one day after the end of
  // the period.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
    // The full layout keeps the writer from leaving out the registers whose checks are tested.
    sped_.Bloco_K.RegistroK010New()->IND_TIPO_LEIAUTE = TFiscIndTipoLeiaute::itlCompleto;
    c.fill(sped_.Bloco_K);
    try {
      sped_.SaveFileTXT();
      ADD_FAILURE() << "no raise";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
    EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  }
  Open(V::vlVersao117, {2024, 1, 1}, {2024, 1, 31});
  try {
    sped_.Bloco_K.RegistroK291New();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "O registro K291 deve ser filho do registro K290, e não existe nenhum K290 pai!");
  }
  // No generation was begun after Open, and the call has to accept that.
  sped_.CancelaGeracao();
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Follows three kinds of transport document through three layouts, and the hooks of a list that
// has children. The three documents are a regular one, a cancelled one and a number that was never
// used.
TEST_F(SpedFiscalTest, BlockDTransportDocuments) {
  // A key with series and number zero, valid in its check digit. Number 0 gives 13 as the eight
  // derived digits.
  const std::string k = ValidKey("57", 0, 0);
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
    // The hooks of D100 run around the whole list, once a file. Those of D110 run around the
    // children of each document, which gives three calls for three documents.
    d.EventsD100.OnBefore = [&](std::string&) { ++before; };
    d.EventsD100.OnAfter = [&](std::string& l) { ++after; l = "|FIM D100"; };
    // An emptied line is not written, yet the writer counts it. That is the difference between
    // this hook and leaving the register out of the list.
    d.EventsD110.OnWrite = [](std::string& l) { l.clear(); };  // left out, still counted
    d.EventsD110.OnAfter = [&](std::string&) { ++after110; };
    d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
    for (TFiscCodSit sit : {TFiscCodSit::sdRegular, TFiscCodSit::sdCancelado, TFiscCodSit::sdDoctoNumInutilizada}) {
      auto* r = d.RegistroD100New();
      r->IND_EMIT = TFiscIndEmit::edTerceiros;
      r->COD_PART = "T1";
      r->COD_MOD = "57";
      r->COD_SIT = sit;
      // A number that was never used has no document and hence no key; the cancelled one keeps its
      // key.
      r->CHV_CTE = sit == TFiscCodSit::sdDoctoNumInutilizada ? "" : k;
      r->IND_FRT = TFiscIndFrt::tfPorContaEmitente;
    }
    // Both items, and the registers up to D197 after them, attach to the third document, the last
    // one created in the loop.
    d.RegistroD110New()->NUN_ITEM = 7;
    d.RegistroD110New()->NUN_ITEM = 1234;
    d.RegistroD190New()->CFOP = "5.353";
    d.RegistroD195New()->COD_OBS = "O1";
    d.RegistroD197New()->COD_AJ = "DF50000001";
    sped_.SaveFileTXT();
    auto lines = Lines();  // hook lines are not counted: no block 9 check here
    auto blk = Block(lines, 'D');
    // The opening is at 0 and the three documents follow. Amounts are zero in the regular line and
    // empty in the others. The freight code is 1 in 2012 and 0 from 2017 on for the same value,
    // and the 2024 line has two more fields.
    EXPECT_EQ(blk[1], c.regular);
    EXPECT_EQ(blk[2], c.cancelled);
    EXPECT_EQ(blk[3], c.voided);
    EXPECT_EQ(Find(lines, "D190"), "|D190||5353|0,00|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(Fields(Find(lines, "D197")), c.d197);
    EXPECT_EQ(Find(lines, "D110"), "") << "the hook emptied both lines";
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "|9900|D110|2|") != lines.end());
    EXPECT_EQ(blk.back(), "|D990|10|") << "D001, three D100, two D110, D190, D195, D197, D990";
    // The hook text has no closing bar; the line in the file has one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "|FIM D100|"), 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(after110, 3) << "once per D100, with or without D110";
    // The hooks hold references to the counters of this round, which end with it. They have to go
    // before the next file or they would write to variables that no longer exist.
    d.EventsD100 = d.EventsD110 = {};
  }
  try {
    sped_.Bloco_D.RegistroD110New();
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "O registro D110 deve ser filho do registro D100, e não existe nenhum D100 pai!");
  }
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Fills most children of a document once and checks which layout has them and how long they are.
// The three cases differ in version, year and state at once.
TEST_F(SpedFiscalTest, BlockCDocumentChildrenByLayout) {
  struct Case {
    V ver;
    Date ini;
    const char* uf;
    int c170, c176, c177, c113;  // fields, -1 absent
    bool c191;
  } cases[] = {
      {V::vlVersao111, {2016, 1, 1}, "PE", 36, 8, 2, 9, false},
      {V::vlVersao112, {2018, 1, 1}, "PE", 37, 26, 1, 9, true},
      {V::vlVersao109, {2018, 1, 1}, "SP", 36, 25, -1, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CodVerToStr(c.ver));
    std::vector<std::string> msgs;
    // Keeps messages of every kind, so the ones looked for below are searched in the list and not
    // taken by position.
    sped_.SetOnError([&](const std::string& m) { msgs.push_back(m); });
    Date fin = c.ini;
    fin.day = 31;
    Period(c.ini, fin, c.ver);
    sped_.Bloco_0.Registro0000New()->UF = c.uf;
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* doc = AddDocument(sped_, "10", 1);
    // Turns the outgoing NF-e of the helper into an incoming consumer receipt after its items are
    // in place. The entry is what makes C130 wrong in profile A, and model 65 changes how C100
    // prints its zeros.
    doc->COD_MOD = "65";
    doc->IND_OPER = TFiscIndOper::tpEntradaAquisicao;
    // Not a state. The writer reports it and still saves the file, as the checks after the save
    // show.
    b.RegistroC105New()->UF = "XX";
    b.RegistroC110New()->COD_INF = "1";
    b.RegistroC113New()->CHV_DOCe = "K";
    b.RegistroC130New();
    // The reason 9 is written in the long layouts of C176, where it follows an empty field. The
    // layout with 8 fields has no place for it.
    b.RegistroC176New()->COD_MOT_RES = 9;
    b.RegistroC177New();
    b.RegistroC191New();
    b.RegistroC195New();
    b.RegistroC197New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto fields = [&](const char* code) { auto l = Find(lines, code); return l.empty() ? -1 : Fields(l); };
    EXPECT_EQ(fields("C170"), c.c170);
    EXPECT_EQ(fields("C176"), c.c176);
    EXPECT_EQ(fields("C177"), c.c177);
    EXPECT_EQ(fields("C113"), c.c113);
    EXPECT_EQ(!Find(lines, "C191").empty(), c.c191);
    // A consumer receipt writes its substitution and IPI amounts empty when zero.
    EXPECT_NE(Find(lines, "C100").find("|0,00|0,00||||||||"), std::string::npos) << Find(lines, "C100");
    if (c.c176 > 8) EXPECT_NE(Find(lines, "C176").find("||9|"), std::string::npos);
    // Searches the whole list, since the other children add messages of their own.
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!"), msgs.end());
    EXPECT_NE(std::find(msgs.begin(), msgs.end(),
                        "O RegistroC130, não deve ser gerado em movimentações de entrada, no PerfilA e no PerfilB, "
                        "conforme ATO COTEPE 09/08"),
              msgs.end());
  }
  // The save has removed the document, so its children are refused. C110 raises the writer's own
  // type; for C101 the base type is enough.
  EXPECT_THROW(sped_.Bloco_C.RegistroC110New(), EFiscSPEDFiscalException);
  EXPECT_THROW(sped_.Bloco_C.RegistroC101New(), Exception);
}

// Combines the callback that skips documents with the hooks of their children. A skipped document
// must vanish with all its children and from the counts.
TEST_F(SpedFiscalTest, BlockCCheckSkipsDocumentsAndHooksRewriteLines) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b = sped_.Bloco_C;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  for (const char* n : {"1", "2", "3"}) {
    AddDocument(sped_, n, 1);
    b.RegistroC120New()->NUM_DOC__IMP = std::string("DI") + n;
  }
  // Called for each document before it is written. Setting skip leaves out number 2, and the C120,
  // C170 and C190 below it go as well.
  b.OnCheckRegistroC100 = [](const TRegistroC100& r, bool& skip) { skip = r.NUM_DOC == "2"; };
  b.EventsC120.OnWrite = [](std::string& l) { l.clear(); };
  // The line is put before the items of each written document, hence twice. It begins with I, so
  // it is not part of block C in the lists below.
  b.EventsC170.OnBefore = [](std::string& l) { l = "|ITENS"; };
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto blk = Block(lines, 'C');
  std::vector<std::string> docs;
  for (const auto& l : blk)
    if (Code(l) == "C100") docs.push_back(l.substr(0, 23));
  EXPECT_EQ(docs, (std::vector<std::string>{"|C100|1|0|C1|55|00|1|1|", "|C100|1|0|C1|55|00|1|3|"}));
  EXPECT_EQ(std::count_if(blk.begin(), blk.end(), [](const std::string& l) { return Code(l) == "C120"; }), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|ITENS|"), 2);
  // C001, two documents each with C120 (counted, not written), C170 and C190, C990.
  EXPECT_EQ(blk.back(), "|C990|10|");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C100|2|"), lines.end());
  // The emptied C120 lines are still declared, with 2 and not 3, because the skipped document does
  // not count.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C120|2|"), lines.end());
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Follows the hooks of block 0 over two files. Hooks on a line may change its text, and the
// closing line may even be given another number.
TEST_F(SpedFiscalTest, BlockZeroHooks) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  AnyVersionForThePeriod();
  auto& b0 = sped_.Bloco_0;
  b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  b0.Registro0150New()->ENDERECO = "Rua A";
  for (const char* code : {"P1", "P2"}) {
    b0.Registro0200New()->COD_ITEM = code;
    b0.Registro0206New()->COD_COMB = std::string("COMB") + code;
  }
  int on0206 = 0;
  // Runs once before the list of items and not before each item.
  b0.Events0200.OnBefore = [](std::string& l) { l = "|ANTES0200"; };
  // Runs for each 0206, in this file once per item. The line has no closing bar yet, so the added
  // text becomes a further field.
  b0.Events0206.OnWrite = [&](std::string& l) {
    ++on0206;
    l += "|X";
  };
  std::string original0990;
  b0.Events0990.OnWrite = [&](std::string& l) {
    // Keeps the count as the writer made it, before the next line replaces it with 99. The
    // replacement changes the text and not the writer's own counting.
    original0990 = l;
    l = "|0990|99";
  };
  sped_.SaveFileTXT();
  auto lines = Lines();
  auto first0200 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return Code(l) == "0200"; });
  ASSERT_NE(first0200, lines.end());
  // One step back is allowed, since 0000 and others stand before the first item.
  EXPECT_EQ(*(first0200 - 1), "|ANTES0200|");
  EXPECT_EQ(on0206, 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0206|COMBP2|X|"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0990|99|"), lines.end());
  // 0000, 0001, 0005, 0100, 0150, two 0200 with their 0206 and 0990 are
  // counted; the line the before hook added is not.
  EXPECT_EQ(original0990, "|0990|10");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|0206|2|"), lines.end());

  // The handlers outlive the run: the next file hears them on fresh registers.
  Period(Date{2024, 2, 1}, Date{2024, 2, 29});
  AnyVersionForThePeriod();
  b0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  b0.Registro0200New()->COD_ITEM = "P3";
  b0.Registro0206New()->COD_COMB = "COMBP3";
  sped_.SaveFileTXT();
  lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|ANTES0200|"), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|0206|COMBP3|X|"), lines.end());
  // Two calls from the first file and one from the second. The counter is a local of the test and
  // lives through both saves.
  EXPECT_EQ(on0206, 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "|0990|99|"), 1);
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Covers the electronic receipt C800 with its children, the summaries C860 and C700, and the two
// adjustments that start between versions 115 and 116. A leap of one version is enough to bring
// C855 and C857 in.
TEST_F(SpedFiscalTest, BlockCCFeAndConsolidations) {
  for (V ver : {V::vlVersao115, V::vlVersao116}) {
    SCOPED_TRACE(CodVerToStr(ver));
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, ver);
    AnyVersionForThePeriod();
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* regular = b.RegistroC800New();
    regular->COD_MOD = "59";
    // Seven digits are cut to the first six, 123456. The equipment number is filled up instead,
    // from 12345 to 000012345.
    regular->NUM_CFE = "1234567";
    regular->NR_SAT = "12345";
    regular->DT_DOC = Date{2024, 1, 5};
    regular->VL_COFINS = 0.0;  // zero prints, unassigned VL_PIS is empty
    b.RegistroC810New()->NUM_ITEM = "1";  // its C815 left unfilled
    b.RegistroC850New();
    b.RegistroC855New();
    b.RegistroC857New();
    auto* cancelled = b.RegistroC800New();
    cancelled->COD_MOD = "59";
    cancelled->COD_SIT = TFiscCodSit::sdCancelado;
    // Must not show up: for a cancelled receipt the writer clears the amount and prints an empty
    // field.
    cancelled->VL_PIS = 1.5;
    auto* c860 = b.RegistroC860New();
    c860->COD_MOD = "59";
    // Adds the item through the list of its parent and not through a method of the block. Its C880
    // comes along without being filled, as C815 does for C810.
    c860->RegistroC870.New()->COD_ITEM = "P1";
    b.RegistroC700New()->NRO_ORD_INI = 7;
    b.RegistroC790New();
    // The spelling with a small letter is the method's name, as with C470 and C480 in other tests.
    b.registroC791New()->UF = "GO";
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto blk = Block(lines, 'C');
    std::vector<std::string> c800;
    for (const auto& l : blk)
      if (Code(l) == "C800") c800.push_back(l);
    ASSERT_EQ(c800.size(), 2u);
    EXPECT_EQ(c800[0], "|C800|59|00|123456|05012024|0,00||0,00||000012345||0,00|0,00|0,00|0,00|||");
    EXPECT_EQ(c800[1], "|C800|59|02|000000||||||000000000||||||||") << "no date, PIS 1,50 cleared, amounts empty";
    EXPECT_EQ(Find(lines, "C815"), "|C815||0,00||0,00|" + std::string(9, '|'));
    // C815 and C880 share one layout, so the line of one with the code exchanged must be the line
    // of the other. replace works on the copy returned by Find.
    EXPECT_EQ(Find(lines, "C880"), Find(lines, "C815").replace(1, 4, "C880"));
    EXPECT_EQ(Find(lines, "C700").substr(0, 29), "|C700|00|0000|000000007|00000");
    EXPECT_EQ(Find(lines, "C791"), "|C791|GO|0,00|0,00|");
    EXPECT_EQ(Find(lines, "C855").empty(), ver == V::vlVersao115);
    EXPECT_EQ(Find(lines, "C857").empty(), ver == V::vlVersao115);
  }
}

}  // namespace
}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {
namespace {

// Field number `no` of a line, REG being field 1.
std::string Field(const std::string& line, int no) {
  // Each step moves b just past the next bar, so after no steps it is at the start of the field:
  // in |E990|5| field 1 is E990 and field 2 is 5. The number must exist in the line; beyond the
  // last bar npos + 1 is 0 and the count starts over.
  size_t b = 0;
  for (int i = 0; i < no; ++i) b = line.find('|', b) + 1;
  return line.substr(b, line.find('|', b) - b);
}

// Repeats and order are kept, so a comparison with the result also checks the sequence of the
// registers.
std::vector<std::string> Codes(const std::vector<std::string>& lines, char letter) {
  std::vector<std::string> out;
  for (const auto& l : Block(lines, letter)) out.push_back(Code(l));
  return out;
}

// Where Find stops at the first line, this gives them all in file order, so that the second and
// later documents can be checked by index.
std::vector<std::string> All(const std::vector<std::string>& lines, const std::string& code) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (Code(l) == code) out.push_back(l);
  return out;
}

// One filling of the consumer and printer registers goes through profile A in 2013 and profile B
// in 2014. The lines are the same apart from a few widths; the messages differ, because each
// profile objects to other registers.
TEST_F(SpedFiscalTest, BlockCConsumerInvoicesAndFiscalPrinters) {
  struct Case {
    Date ini, fin;
    TFiscIndPerfil perfil;
    std::string uf, c405, c460;
    std::vector<std::string> msgs;
  } cases[] = {
      {{2013, 9, 1}, {2013, 9, 30}, TFiscIndPerfil::pfPerfilA, "SP", "|C405|05092013|001|000012|000123|0,00|0,00|",
       "|C460|2D|00|123456|05092013|10,00|||52998224725||",
       {"O RegistroC300, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC310, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC320, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC321, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08",
        "O RegistroC425, não é obrigatório no PerfilA.",
        "(C-C425) ITENS: O código do item \"X9\" não existe no registro 0200!"}},
      {{2014, 1, 1}, {2014, 1, 31}, TFiscIndPerfil::pfPerfilB, "BA",
       "|C405|05012014|001|000012|000000123|0,00|0,00|", "|C460|2D|00|123456789|05012014|10,00|||52998224725||",
       {"O RegistroC350, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC370, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC390, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "(C-C425) ITENS: O código do item \"X9\" não existe no registro 0200!",
        "O RegistroC460, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC470, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "O RegistroC465, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08",
        "A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem apresentar o "
        "registro C425."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini.year);
    Period(c.ini, c.fin, V::vlVersao106);
    std::vector<std::string> msgs;
    sped_.SetOnError([&](const std::string& m) {
      // Leaves out two groups that do not matter here: the mismatch of version and period and the
      // messages of block 0. The rest must match the expected list exactly and in order.
      if (m.find(", campo COD_VER: ") == std::string::npos && !m.starts_with("(0-")) msgs.push_back(m);  // block 0 is left incomplete here
    });
    auto* r0 = sped_.Bloco_0.Registro0000New();
    r0->IND_PERFIL = c.perfil;
    r0->UF = c.uf;
    sped_.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    // Declares P1, so that of the two items of C425 only X9 is reported as unknown.
    sped_.Bloco_0.Registro0200New()->COD_ITEM = "P1";
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    auto day = Date{c.ini.year, c.ini.month, 5};
    for (int i = 0; i < 2; ++i) {  // two summaries: the profile messages come once a list
      auto* c300 = b.RegistroC300New();
      c300->COD_MOD = "2";
      c300->DT_DOC = day;
      // The second summary stays without children. It follows the complete first one in the file,
      // and the profile messages are not repeated for it.
      if (i == 1) continue;
      b.RegistroC310New()->NUM_DOC_CANC = "9";
      b.RegistroC320New()->CST_ICMS = "0";
      auto* c321 = b.RegistroC321New();
      c321->COD_ITEM = "P1";
      c321->QTD = 1.5;
      // An assigned zero prints as 0,000000, while the three values after it that were not set
      // stay empty.
      b.RegistroC330New()->VL_UNIT_ICMS_ST_CONV_REST = 0.0;
    }
    b.RegistroC350New()->NUM_DOC = "7";
    b.RegistroC370New()->NUM_ITEM = "1";
    b.RegistroC380New()->CFOP = "5102";
    b.RegistroC390New()->CFOP = "5102";
    auto* ecf = b.RegistroC400New();
    ecf->COD_MOD = "2D";
    ecf->ECF_FAB = "BE0001";
    auto* z = b.RegistroC405New();
    z->DT_DOC = day;
    z->CRO = 1;
    z->CRZ = 12;
    z->NUM_COO_FIN = 123;
    b.RegistroC410New();
    b.RegistroC420New()->COD_TOT_PAR = "T18,00";
    b.RegistroC425New()->COD_ITEM = "P1";
    b.RegistroC425New()->COD_ITEM = "X9";
    b.RegistroC430New();
    auto* cupom = b.RegistroC460New();
    cupom->COD_MOD = "2D";
    cupom->NUM_DOC = "12345678901";
    cupom->DT_DOC = day;
    cupom->VL_DOC = 10;
    cupom->CPF_CNPJ = "52998224725";
    b.RegistroC465New()->CHV_CFE = "CFE1";  // references are filled first, written after the items
    b.registroC470New()->COD_ITEM = "P1";
    b.registroC480New()->CFOP = "5102";
    b.RegistroC490New()->CST_ICMS = "60";
    b.RegistroC495New()->COD_ITEM = "P1";
    // The lookup of a printer takes the whole serial number and tells capital from small letters.
    EXPECT_TRUE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "BE0001"));
    EXPECT_FALSE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "be0001"));
    EXPECT_FALSE(LocalizaRegistro(b.RegistroC001New()->RegistroC400, "BE000"));
    int c460_lines = 0;
    // This callback belongs to a single register and sees one line here. It is taken away at the
    // end of the round, since it refers to a counter that ends there.
    b.OnWriteRegistroC460 = [&](std::string&) { ++c460_lines; };
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    EXPECT_EQ(msgs, c.msgs);
    EXPECT_EQ(c460_lines, 1);
    // C465 stands after the items and their totals although it was filled before them. The rest is
    // in the order of the filling.
    EXPECT_EQ(Codes(lines, 'C'),
              (std::vector<std::string>{"C001", "C300", "C310", "C320", "C321", "C330", "C300", "C350", "C370", "C380",
                                        "C390", "C400", "C405", "C410", "C420", "C425", "C425", "C430", "C460", "C470",
                                        "C480", "C465", "C490", "C495", "C990"}));
    EXPECT_EQ(Find(lines, "C405"), c.c405);
    EXPECT_EQ(Find(lines, "C460"), c.c460);
    EXPECT_EQ(Find(lines, "C321"), "|C321|P1|1,500||0,00|0,00|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(Find(lines, "C330"), "|C330||0,00||0,00|0,00|0,00|0,00|0,00|0,00|0,000000||||");
    EXPECT_EQ(Find(lines, "C370"), "|C370|001||0,000||0,00|0,00|");
    EXPECT_EQ(Find(lines, "C420"), "|C420|T18,00|0,00|||") << "NR_TOT 0 is empty";
    // The tax code 60 is filled up to 060, and an operation code that was not set becomes 0000.
    EXPECT_EQ(Find(lines, "C490"), "|C490|060|0000|0,00|0,00|0,00|0,00||");
    b.OnWriteRegistroC460 = nullptr;
  }
}

// A deep child names the highest parent that is missing: C330 complains about C300 first, then
// about C320, then about C321. The wording gets shorter as the parents are added.
TEST_F(SpedFiscalTest, BlockCConsumerParentRules) {
  auto& b = sped_.Bloco_C;
  auto raises = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(raises([&] { b.RegistroC310New(); }),
            "O registro C310 deve ser filho do registro C300, e não existe nenhum C300 pai!");
  EXPECT_EQ(raises([&] { b.RegistroC321New(); }),
            "O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe nenhum C300 "
            "pai!");
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um registro C300, e "
            "não existe nenhum C300 pai!");
  b.RegistroC300New();
  EXPECT_EQ(raises([&] { b.RegistroC321New(); }),
            "O registro C321 deve ser filho do registro C320, e não existe nenhum C320 pai!");
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum C320 pai!");
  b.RegistroC320New();
  EXPECT_EQ(raises([&] { b.RegistroC330New(); }),
            "O registro C330 deve ser filho do registro C321, e não existe nenhum C321 pai!");
  // With no printer at all the message names C400, though the receipt in between is missing too.
  EXPECT_EQ(raises([&] { b.registroC480New(); }),
            "O registro C480 deve ser filho do registro C400, e não existe nenhum C400 pai!");
  // Checks that the refused calls did not create the missing parents on the way or leave an item
  // behind.
  EXPECT_EQ(b.RegistroC001New()->RegistroC300.Last()->RegistroC320.Last()->RegistroC321.Count(), 0u)
      << "a refused New adds nothing";
}

// The bill C500 has 26, 32 or 39 fields after the code, depending on the version. Five bills cover
// the checks on model and consumption class and the fields that depend on the model or the
// direction.
TEST_F(SpedFiscalTest, BlockCUtilityBills) {
  using G = TFiscGrupoTensao;
  struct Case {
    V ver;
    int fields;
  } layouts[] = {{V::vlVersao112, 26}, {V::vlVersao113, 32}, {V::vlVersao115, 39}};
  // The period stays the same, so the number of fields comes from the version alone.
  for (const auto& l : layouts) {
    SCOPED_TRACE(CodVerToStr(l.ver));
    Period(Date{2024, 1, 1}, Date{2024, 1, 31}, l.ver);
    std::vector<std::string> msgs;
    AnyVersionForThePeriod(&msgs);
    auto& b = sped_.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    struct Bill {
      std::string mod, cons;
      TFiscIndOper oper;
      bool bad_cons;
    } bills[] = {
        {"06", "09", TFiscIndOper::tpSaidaPrestacao, true},   {"29", "10", TFiscIndOper::tpEntradaAquisicao, true},
        {"29", "21", TFiscIndOper::tpSaidaPrestacao, false},  {"66", "99", TFiscIndOper::tpSaidaPrestacao, false},
        {"55", "01", TFiscIndOper::tpSaidaPrestacao, false},
    };
    // A wrong class is reported for the first two bills, with class 09 for model 06 and class 10
    // for model 29. Class 21 suits model 29, model 66 is not held to this list, and model 55 is
    // refused as a model without a word on its class.
    for (const auto& bill : bills) {
      auto* r = b.RegistroC500New();
      r->IND_OPER = bill.oper;
      r->COD_MOD = bill.mod;
      r->COD_CONS = bill.cons;
      r->IND_DEST = TFiscIndicadorDestinatarioAcessante::iedaNaoContribuinte;
      r->FIN_DOCe = TFiscFinalidadeEmissaoDocumentoEletronico::fedcSubstituicao;
      // Connection and voltage belong to electricity, here to the first bill; the others carry the
      // values for none and must print empty fields.
      r->COD_GRUPO_TENSAO = bill.mod == "06" ? G::gtB2Rural : G::gtNenhum;
      r->TP_LIGACAO = bill.mod == "06" ? TFiscTpLigacao::tlTrifasico : TFiscTpLigacao::tlNenhum;
      // A zero that was assigned, to be told from the deduction next to it, which was not.
      if (bill.mod == "66") r->ENER_INJET = 0.0;
    }
    int before = 0, after = 0;
    b.EventsC510.OnBefore = [&](std::string&) { ++before; };
    b.EventsC510.OnAfter = [&](std::string&) { ++after; };
    // Attaches to the fifth bill. The hooks still run for the other four, which have no items.
    b.RegistroC510New()->CST_ICMS = "0";
    b.RegistroC590New();
    b.RegistroC591New()->VL_FCP_OP = 1;
    b.RegistroC595New();
    b.RegistroC597New();
    auto* c600 = b.RegistroC600New();
    // The municipality is filled up to seven digits and the series to four, also when it is a
    // letter: 0001234 and 000A.
    c600->COD_MUN = "1234";
    c600->SER = "A";
    b.RegistroC601New();
    b.RegistroC610New()->QTD = 2.5;
    b.RegistroC690New();
    sped_.SaveFileTXT();
    auto lines = Lines();
    ExpectBlock9Consistent(lines);
    auto c500 = All(lines, "C500");
    ASSERT_EQ(c500.size(), 5u);
    for (const auto& line : c500) EXPECT_EQ(Fields(line), l.fields) << line;
    const std::string cons_msg =
        "Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos são \"[01, "
        "02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela 4.4.2 do "
        "Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !";
    // The list is complete and in order. In profile A the consolidated registers from C600 on are
    // reported and nevertheless written; block D is stricter with its own D600 and stops.
    EXPECT_EQ(msgs, (std::vector<std::string>{
                        cons_msg, cons_msg,
                        "Registro C500 : O código do modelo \"55\" não está na lista de valores válidos \"[06, 28, "
                        "29, 66, 76]\" !",
                        "O RegistroC600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC601, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC610, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08",
                        "O RegistroC690, não deve ser gerado em movimentações de entrada nem saída, no PerfilA , "
                        "conforme ATO COTEPE 09/08"}));
    EXPECT_EQ(before, 5) << "once a bill, with or without items";
    EXPECT_EQ(after, 5);
    // Stops after the voltage group, so one text fits the three layouts, which differ behind that
    // point.
    const std::string head = "|C500|1|0||06|00|||09|000000000|||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||||3|10";
    EXPECT_EQ(c500[0].substr(0, head.size()), head) << "three-phase, group B2 rural";
    // Fields by number, REG being 1: 26 TP_LIGACAO, 27 COD_GRUPO_TENSAO,
    // 29 FIN_DOCe, 31 IND_DEST, 39 ENER_INJET, 40 OUTRAS_DED.
    EXPECT_EQ(Field(c500[1], 26), "") << "no connection type";
    EXPECT_EQ(Field(c500[1], 27), "") << "no voltage group";
    // Relies on the versions standing in rising order in the enum.
    if (l.ver >= V::vlVersao113) {
      EXPECT_EQ(Field(c500[0], 29), "") << "FIN_DOCe only on models 66 and 76";
      EXPECT_EQ(Field(c500[3], 29), "2");
      EXPECT_EQ(Field(c500[0], 31), "9") << "an exit names its addressee";
      EXPECT_EQ(Field(c500[1], 31), "") << "an entry does not";
    }
    if (l.ver == V::vlVersao115) {
      EXPECT_EQ(Field(c500[3], 39), "0,00") << "ENER_INJET 0 prints";
      EXPECT_EQ(Field(c500[3], 40), "") << "unassigned OUTRAS_DED is empty";
      EXPECT_EQ(Field(c500[0], 39), "");
    }
    EXPECT_EQ(Find(lines, "C510"), "|C510|000||0000|0,000||0,00|0,00|000|0000|0,00|0,00|0,00|0,00|0,00|0,00|0||0,00|0,00||");
    EXPECT_EQ(Find(lines, "C591"), "|C591|1,00|0,00|");
    EXPECT_EQ(Fields(Find(lines, "C597")), 7);
    EXPECT_EQ(Find(lines, "C600").substr(0, 24), "|C600|00|0001234|000A|00");
    EXPECT_EQ(Find(lines, "C610"), "|C610|0000||2,50||0,00|0,00|000|0000|0,00|0,00|0,00|0,00|0,00|0,00|0,00||");
    // The counters the hooks refer to end with this round.
    b.EventsC510 = {};
  }
}

// Uses an open generation, so that an error while block C is written can be followed by a look at
// the registers and by another attempt.
TEST_F(SpedFiscalTest, BlockCUtilityBillCodeOutsideItsListStopsTheFile) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao115);
  sped_.IniciaGeracao();
  auto& b = sped_.Bloco_C;
  b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
  auto* r = b.RegistroC500New();
  r->COD_MOD = "66";
  // The enum has no such value. The conversion raises instead of writing a wrong code.
  r->FIN_DOCe = static_cast<TFiscFinalidadeEmissaoDocumentoEletronico>(7);
  try {
    sped_.WriteBloco_C(true);
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "TFiscFinalidadeEmissaoDocumentoEletronico com valor inválido.");
  }
  // After the error the bill is still in its list, so r can be corrected and the block written
  // again.
  EXPECT_EQ(b.RegistroC001New()->RegistroC500.Count(), 1u) << "the list is kept";
  r->FIN_DOCe = TFiscFinalidadeEmissaoDocumentoEletronico::fedcNormal;
  // The field takes text as well as numbers, and abc is not noticed before it has to be formatted.
  // The error is then one of the line writer and has another type.
  r->ENER_INJET = std::string("abc");
  EXPECT_THROW(sped_.WriteBloco_C(true), EFiscTXTClassErro);
  // The errors of a block written by hand leave the generation open, so the working file has to be
  // removed by cancelling.
  sped_.CancelaGeracao();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
}

// Fills the passenger and communication registers once and checks their order and some lines.
TEST_F(SpedFiscalTest, BlockDPassengerAndCommunicationDocuments) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  // Profile A would refuse D600 and stop the block, so the profile is changed before the writing.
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
  // The children are given to the regular bill alone, which leaves the cancelled one as a document
  // without items for the hooks to run on.
  for (auto sit : {TFiscCodSit::sdRegular, TFiscCodSit::sdCancelado}) {
    auto* r = d.RegistroD500New();
    r->COD_MOD = "22";
    r->COD_SIT = sit;
    r->TP_ASSINANTE = sit == TFiscCodSit::sdRegular ? TFiscTpAssinante::assResidencial : TFiscTpAssinante::assNenhum;
    if (sit == TFiscCodSit::sdRegular) {
      auto* item = d.RegistroD510New();
      item->CST_ICMS = "90";
      // Cut to its first four digits, 5353. The tax code above is filled up to 090.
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
  int before = 0, after = 0, on = 0;
  // The members are given in the order before, on each line, after.
  d.EventsD510 = {[&](std::string&) { ++before; }, [&](std::string&) { ++on; }, [&](std::string&) { ++after; }};
  sped_.SaveFileTXT();
  auto lines = Lines();
  ExpectBlock9Consistent(lines);
  // D530 and D590 stand after the item of their own bill and before the cancelled bill. The number
  // of codes with the opening and closing lines is what D990 has to hold.
  EXPECT_EQ(Codes(lines, 'D'),
            (std::vector<std::string>{"D001", "D300", "D301", "D310", "D350", "D355", "D360", "D365", "D370", "D390",
                                      "D400", "D410", "D411", "D420", "D500", "D510", "D530", "D590", "D500", "D600",
                                      "D610", "D690", "D695", "D696", "D697", "D990"}));
  auto d500 = All(lines, "D500");
  // In the regular bill zero amounts print as 0,00 and the subscriber type as 3. The cancelled
  // bill has the same number of fields, with the amounts empty.
  EXPECT_EQ(d500[0], "|D500|0|0||22|00||||||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||3|");
  EXPECT_EQ(d500[1], "|D500|0|0||22|02" + std::string(18, '|') + "|") << "zero amounts and no subscriber type: empty";
  EXPECT_EQ(Fields(d500[1]), 23);
  EXPECT_EQ(Find(lines, "D510"), "|D510||||0,00||0,00|0,00|090|5353|0,00|0,00|0,00|0,00|0,00|9||0,00|0,00||");
  EXPECT_EQ(Find(lines, "D530"), "|D530|9||||||");
  EXPECT_EQ(Find(lines, "D400").substr(0, 13), "|D400|||10|||");
  EXPECT_EQ(Find(lines, "D355"), "|D355||001|000012|000000|0,00|0,00|");
  // Numbers are filled up to the width of their field: series 1 to 0001, sub-series 2 to 002 and
  // class 1 to 01.
  EXPECT_EQ(Find(lines, "D600").substr(0, 29), "|D600||0000000|0001|002|01|0|");
  EXPECT_EQ(Find(lines, "D695").substr(0, 26), "|D695|||000000005|00000000");
  EXPECT_EQ(Find(lines, "D697"), "|D697|DF|0,00|0,00|");
  // One call comes from the bill with an item and one from the cancelled bill without; the hook on
  // the line itself runs once.
  EXPECT_EQ(before, 2) << "once a D500, with or without D510";
  EXPECT_EQ(after, 2);
  EXPECT_EQ(on, 1);
}

// The indicator in D001 rules the block, not the contents of the lists. The same hooks serve both
// files.
TEST_F(SpedFiscalTest, BlockDOpeningDecidesWhetherItsRegistersAreWritten) {
  auto& d = sped_.Bloco_D;
  int before = 0, after = 0;
  d.EventsD100.OnBefore = [&](std::string& l) { ++before; l = "|DX ANTES"; };
  d.EventsD100.OnAfter = [&](std::string& l) { ++after; l = "|DX DEPOIS"; };
  // Without data: registers in the lists are left out and counted nowhere.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  // D001 is not touched in this file, so the block stays without data although it has two
  // documents.
  d.RegistroD100New()->COD_MOD = "57";
  d.RegistroD500New()->COD_MOD = "22";
  sped_.SaveFileTXT();
  auto lines = Lines();
  EXPECT_EQ(Block(lines, 'D'), (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
  // The hooks of a block without data are not called either.
  EXPECT_EQ(before, 0);
  ExpectBlock9Consistent(lines);
  EXPECT_EQ(Find(lines, "9900|D100"), "");
  // With data but empty lists: the D100 hooks still run once and their lines
  // stay out of the block total.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31});
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  sped_.SaveFileTXT();
  lines = Lines();
  // The texts begin with D, so they show up in the block although the closing line counts 2 and
  // not 4. Block 9 is not checked here for the same reason.
  EXPECT_EQ(Block(lines, 'D'), (std::vector<std::string>{"|D001|0|", "|DX ANTES|", "|DX DEPOIS|", "|D990|2|"}));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  d.EventsD100 = {};
}

// Period sets profile A, in which the consolidation D600 is an error that stops the block. The
// D500 before it is allowed.
TEST_F(SpedFiscalTest, BlockDConsolidationsRefusedInProfileA) {
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao117);
  sped_.IniciaGeracao();
  auto& d = sped_.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  d.RegistroD500New()->COD_MOD = "22";
  d.RegistroD600New();
  try {
    // The error comes while the block is written; adding the register to its list was accepted.
    sped_.WriteBloco_D();
    ADD_FAILURE();
  } catch (const EFiscSPEDFiscalException& e) {
    EXPECT_STREQ(e.what(), "O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
  }
  // The generation is still open after the error. Cancelling removes the working file and leaves
  // no target.
  sped_.CancelaGeracao();
  EXPECT_FALSE(fs::exists(dir_ / "efd.txt"));
  EXPECT_EQ(Temporaries(), 0);
}

// Follows the NFCom documents D700 and their consolidation D750 from version 116 on, and shows at
// the end that version 115 knows neither.
TEST_F(SpedFiscalTest, BlockDElectronicCommunicationInvoices) {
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
    // Not the model 62 that D700 demands. The message quotes the value as the caller gave it and
    // the line holds it with two digits.
    ok->COD_MOD = "6";  // reported as "6", written 06
    ok->NUM_DOC = "123";
    // Situation 08 is accepted, and 02 of the cancelled document below is not, so there are two
    // messages in all.
    ok->COD_SIT = TFiscCodSit::sdRegimeEspecNEsp;
    d.RegistroD730New()->CFOP = "5301";
    d.RegistroD731New()->VL_FCP_OP = 1;
    d.RegistroD735New()->COD_OBS = "O1";
    // The benefit has a field of its own in version 120, where D737 grows from 7 to 8 fields.
    d.RegistroD737New()->IND_BENEFICIO = TFiscIndBeneficio::ibCompoeNaoPrev;
    // Created after the children above, which therefore belong to the first document.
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
    EXPECT_EQ(msgs, (std::vector<std::string>{
                        "Registro D700: O código do modelo \"6\" não está na lista de valores válidos \"[62]\"!",
                        "Registro D700: O código da situação do documento fiscal \"02\" não está na lista de valores "
                        "válidos \"[00, 08]\"!"}));
    auto d700 = All(lines, "D700");
    ASSERT_EQ(d700.size(), 2u);
    EXPECT_EQ(Fields(d700[0]), c.d700);
    EXPECT_EQ(d700[0].substr(0, 30), "|D700|0|0||06|08||000000123|||");
    EXPECT_EQ(Field(d700[0], 20), "") << "a zero VL_PIS is empty in every layout";
    // A purpose that was not set is empty in version 116 and 0 in the later ones. One that was
    // set, as in the second document, prints as 3 in all of them.
    EXPECT_EQ(Field(d700[0], 23), c.fin) << "undefined purpose";
    EXPECT_EQ(Field(d700[0], 24), "0");
    EXPECT_EQ(Field(d700[1], 23), "3") << "substitution";
    EXPECT_EQ(Field(d700[1], 24), "2") << "co-billing";
    auto d750 = Find(lines, "D750");
    EXPECT_EQ(Fields(d750), c.d750);
    // D750 treats a zero tax amount by version: 0,00 in 116 and an empty field later. D700 above
    // leaves it empty in the three layouts.
    EXPECT_EQ(Field(d750, 15), c.vl_pis);
    EXPECT_EQ(Field(d750, 16), c.vl_pis);
    EXPECT_EQ(Fields(Find(lines, "D737")), c.d737);
    EXPECT_EQ(Find(lines, "D731"), "|D731|1,00|");
    EXPECT_EQ(Find(lines, "D761"), "|D761|0,00|");
  }
  // Before layout 017 nothing of it is written and the lists are kept.
  Period(Date{2024, 1, 1}, Date{2024, 1, 31}, V::vlVersao115);
  // Written by hand so that the lists can be examined after the block and before they are emptied.
  sped_.IniciaGeracao();
  auto& d = sped_.Bloco_D;
  d.RegistroD001New()->IND_MOV = TFiscIndMov::imComDados;
  d.RegistroD700New()->COD_MOD = "62";
  d.RegistroD750New()->COD_MOD = "62";
  sped_.WriteBloco_D();
  // A version that does not have the registers must not drop them either: they remain in the
  // lists, and neither the count by code nor the lines of the block include them.
  EXPECT_EQ(d.RegistroD001().RegistroD700.Count(), 1u);
  EXPECT_EQ(d.RegistroD001().RegistroD750.Count(), 1u);
  EXPECT_EQ(d.RegistroCount("D700"), 0);
  EXPECT_EQ(d.QtdLin(), 2) << "D001 and D990";
  sped_.CancelaGeracao();
}

}  // namespace
}  // namespace quinvo::sped::fiscal
