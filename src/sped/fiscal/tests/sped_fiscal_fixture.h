/*
 * Drives the writer into a private temporary folder and reads the result back as lines of text.
 * SetUp points sped_ at efd.txt there, a test fills the blocks through sped_ and saves, and Lines
 * hands the written lines to the free functions, which pick them by block letter, register code or
 * field number. Period sets the dates and then calls Opening; a test that calls Opening alone sets
 * the dates itself. The line functions expect lines that start with a bar and a four-character
 * code.
 */
#pragma once
// The fixture of the EFD ICMS/IPI writer's tests: a file in a folder of its
// own for each test, the Federal District taxpayer's opening register, and
// readers of the written lines and of block 9.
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
#include "sped/txt/testing/sped_test_keys.h"

namespace quinvo::sped::fiscal::testing {

namespace fs = std::filesystem;
using V = TFiscVersaoLeiauteSPEDFiscal;
using sped::testing::Code;
using sped::testing::ValidKey;

// A file that cannot be opened gives an empty list and no failure, since b and the size are both
// 0. Text after the last CR LF is reported and left out of the list.
inline std::vector<std::string> ReadLines(const fs::path& p, std::string* raw = nullptr) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  if (raw) *raw = s;
  std::vector<std::string> out;
  size_t b = 0;
  for (size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(s.substr(b, e - b));
  EXPECT_EQ(b, s.size()) << "every line ends with CR LF";
  return out;
}

// Fields after the register code.
inline int Fields(const std::string& line) {
  // Bars stand at both ends of a line, so |E990|5| has three of them and one field after the code.
  return static_cast<int>(std::count(line.begin(), line.end(), '|')) - 2;
}

inline std::vector<std::string> Block(const std::vector<std::string>& lines, char letter) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l[1] == letter) out.push_back(l);
  return out;
}

// The empty string means that no line has the code.
inline std::string Find(const std::vector<std::string>& lines, const std::string& code) {
  for (const auto& l : lines)
    if (Code(l) == code) return l;
  return "";
}

// Block 9 agrees with the file: one 9900 per code equal to its lines, no
// zero count, 9990 the lines of block 9 and 9999 all lines.
inline void ExpectBlock9Consistent(const std::vector<std::string>& lines) {
  std::map<std::string, int> seen, declared;
  int block9 = 0;
  for (const auto& l : lines) {
    ++seen[Code(l)];
    if (l[1] == '9') ++block9;
    if (Code(l) == "9900") {
      // Drops |9900|, so |9900|C170|5| leaves C170|5|; stoi later stops at the closing bar.
      auto rest = l.substr(6);
      auto bar = rest.find('|');
      std::string code = rest.substr(0, bar);
      int n = std::stoi(rest.substr(bar + 1));
      EXPECT_GT(n, 0) << l;
      EXPECT_EQ(declared.count(code), 0u) << "twice: " << code;
      declared[code] = n;
    }
  }
  // Comparing the whole maps catches a code without its 9900 as well as a 9900 without lines. A
  // line added by a hook fails here too.
  EXPECT_EQ(seen, declared);
  // Keeps size() - 2 from wrapping round on a shorter file.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "|9990|" + std::to_string(block9) + "|");
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
}

class SpedFiscalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart, the test name the tests
    // of one program.
    dir_ = fs::temp_directory_path() / ("sped-fiscal-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sped_.SetPath(dir_.string());
    sped_.SetArquivo("efd.txt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Period(Date ini, Date fin, V ver = V::vlVersao117) {
    sped_.SetDT_INI(ini);
    sped_.SetDT_FIN(fin);
    Opening(ver);
  }
  // The taxpayer's opening register, its dates apart.
  void Opening(V ver = V::vlVersao117) {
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
  // Layout tests pair a version with any period on purpose. The writers'
  // checks go to msgs; a message in the style of the file rules (which the
  // writer does not run) fails the test.
  void AnyVersionForThePeriod(std::vector<std::string>* msgs = nullptr) {
    // msgs is held as a pointer, so the vector must outlive the saves that report to it.
    sped_.SetOnError([msgs](const std::string& m) {
      if (m.find(", campo COD_VER: ") != std::string::npos) return;
      if (m.starts_with("Registro ") && m.find(", linha ") != std::string::npos) ADD_FAILURE() << m;
      else if (msgs) msgs->push_back(m);
    });
  }
  int Temporaries() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with(".")) ++n;
    return n;
  }
  void FillInventory() {
    sped_.Bloco_H.RegistroH001New()->IND_MOV = TFiscIndMov::imComDados;
    auto* h005 = sped_.Bloco_H.RegistroH005New();
    h005->DT_INV = Date{2023, 12, 31};
    h005->VL_INV = 1234.5;
    // A New call attaches to the latest parent, so the H020 of an item must come before the next
    // H010.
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
  // Google Test builds the fixture anew for each test, so registers and handlers do not pass from
  // one test to another.
  TFiscSPEDFiscal sped_;
};


inline TRegistroC100* AddDocument(TFiscSPEDFiscal& s, const std::string& num, int items) {
  auto* c = s.Bloco_C.RegistroC100New();
  c->IND_OPER = TFiscIndOper::tpSaidaPrestacao;
  c->COD_PART = "C1";
  c->COD_MOD = "55";
  c->SER = "1";
  c->NUM_DOC = num;
  // stoi needs num to be numeric.
  c->CHV_NFE = ValidKey("55", 1, std::stoi(num));
  c->DT_DOC = c->DT_E_S = Date{2024, 1, 10};
  c->VL_DOC = c->VL_MERC = 10.0 * items;
  c->IND_FRT = TFiscIndFrt::tfProprioPorContaRemetente;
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
  // Added also when items is 0, then with a zero total.
  auto* t = s.Bloco_C.RegistroC190New();
  t->CST_ICMS = "000";
  t->CFOP = "5102";
  t->VL_OPR = 10.0 * items;
  return c;
}

// Field number `no` of a line, REG being field 1.
inline std::string Field(const std::string& line, int no) {
  size_t b = 0;
  // b ends just past bar number no: field 2 of |E990|5| is 5. A number beyond the last bar starts
  // over at the front, since npos + 1 is 0.
  for (int i = 0; i < no; ++i) b = line.find('|', b) + 1;
  return line.substr(b, line.find('|', b) - b);
}

inline std::vector<std::string> Codes(const std::vector<std::string>& lines, char letter) {
  std::vector<std::string> out;
  for (const auto& l : Block(lines, letter)) out.push_back(Code(l));
  return out;
}

inline std::vector<std::string> All(const std::vector<std::string>& lines, const std::string& code) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (Code(l) == code) out.push_back(l);
  return out;
}

}  // namespace quinvo::sped::fiscal::testing
