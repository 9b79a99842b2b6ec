#pragma once
// The fixture of the EFD Contribuições writer's tests: a file in a folder of
// the test output for each test, the sample taxpayer's block 0 and block C,
// blocks made alone, and readers of the written lines and of block 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/testing/test_output.h"
#include "sped/contribuicoes/sped_pis_cofins.h"
#include "sped/contribuicoes/tests/writer_sample.h"
#include "sped/txt/testing/sped_test_keys.h"

namespace quinvo::sped::contribuicoes::testing {

namespace fs = std::filesystem;
using sped::testing::Code;
using sped::testing::ValidKey;

inline fs::path OutputDir(const std::string& sub) { return test_output::Folder(sub); }

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> out;
  std::string bytes = ReadBytes(p);
  for (size_t pos = 0; pos < bytes.size();) {
    size_t e = bytes.find("\r\n", pos);
    if (e == std::string::npos) e = bytes.size();
    out.push_back(bytes.substr(pos, e - pos));
    pos = e + 2;
  }
  return out;
}

inline int CountOf(const std::vector<std::string>& lines, const std::string& code) {
  int n = 0;
  for (const auto& l : lines) n += Code(l) == code;
  return n;
}

inline std::string Field(const std::string& line, int index) {  // 1 = the register code
  std::vector<std::string> parts;
  std::stringstream s(line);
  std::string part;
  while (std::getline(s, part, '|')) parts.push_back(part);
  return parts.at(static_cast<size_t>(index));
}

// Every 9900 entry equals its code's lines, none is 0, and the totals hold.
inline void ExpectBlock9Consistent(const std::vector<std::string>& lines) {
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
    counted.erase(code);
  }
  EXPECT_TRUE(counted.empty()) << "codes without a 9900 entry: " << counted.begin()->first;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "|9990|" + std::to_string(entries + 3) + "|");
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
}

inline size_t FieldCount(const std::string& line) {  // fields after the register code
  return static_cast<size_t>(std::count(line.begin(), line.end(), '|')) - 2;
}

// A block alone, with the file's delimiter, money mask and trimming, for
// the period from `inicio` to `fim`.
template <class B>
B NewBlock(const Date& inicio, const Date& fim) {
  B b;
  b.Delimitador = "|";
  b.CurMascara = "#0.00";
  b.TrimString = true;
  b.DT_INI = inicio;
  b.DT_FIN = fim;
  return b;
}

// The lines of a block with the register code `code`.
inline std::vector<std::string> LinesOf(const TBlocoSped& b, const std::string& code) {
  std::vector<std::string> out;
  for (const auto& l : b.Conteudo)
    if (Code(l) == code) out.push_back(l);
  return out;
}

struct Fixture : ::testing::Test {
  TFiscSPEDPisCofins spec;
  std::vector<std::string> errors;
  fs::path dir;

  void SetUp() override {
    dir = OutputDir("sped/contribuicoes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    spec.OnError = [this](const std::string& m) { errors.push_back(m); };
    Period(Date{2024, 1, 1}, Date{2024, 1, 31});
    spec.SetArquivo((dir / "efd.txt").string());
  }
  void Period(Date ini, Date fin) {
    spec.SetDT_INI(ini);
    spec.SetDT_FIN(fin);
  }
  fs::path Target() const { return dir / "efd.txt"; }

  void FillBlock0() { FillSampleBlock0(spec); }

  TRegistroC100* AddC100(const std::string& num) {
    auto* d = spec.Bloco_C.RegistroC100New();
    d->IND_OPER = TFiscIndTipoOper::tpSaidaPrestacao;
    d->COD_MOD = "55";
    d->SER = "1";
    d->NUM_DOC = num;
    d->CHV_NFE = ValidKey("55", 1, std::stoi(num));
    d->DT_DOC = Date{2024, 1, 10};
    d->VL_DOC = 100;
    auto* item = spec.Bloco_C.RegistroC170New();
    item->NUM_ITEM = "1";
    item->COD_ITEM = "P1";
    item->QTD = 1.0;
    item->CFOP = "5102";
    return d;
  }

  void FillBlockC() {
    spec.Bloco_C.RegistroC001().IND_MOV = TFiscIndMov::imComDados;
    spec.Bloco_C.RegistroC010New()->CNPJ = "11222333000181";
    AddC100("1");
    AddC100("2");
  }
};

}  // namespace quinvo::sped::contribuicoes::testing
