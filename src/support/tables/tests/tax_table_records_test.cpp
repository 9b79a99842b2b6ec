#include "support/tables/tax_table_records.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;

// Small table files of each kind, left in test-output/support-tables/ for
// the readers' fuzz harness to start from.
fs::path Saida() { return quinvo::test_output::Folder("support-tables"); }

void Grava(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

std::vector<std::string> ComAspas(const std::string& texto) {
  std::istringstream in(texto);
  std::vector<std::string> r;
  RegistrosComAspas(in, [&](const std::string& x) { r.push_back(x); });
  return r;
}

std::vector<std::string> PorLinha(const std::string& texto) {
  std::istringstream in(texto);
  std::vector<std::string> r;
  RegistrosPorLinha(in, [&](const std::string& x) { r.push_back(x); });
  return r;
}

TEST(RegistrosClassTrib, QuotedLineBreaksMakeOneRecordWithCrLf) {
  const std::string texto = "000|\"Tributa\xe7\xe3o\nintegral\"|000001\r\n010|simples|010001\n\"aberto|x\n";
  Grava(Saida() / "classtrib.csv", texto);
  auto r = ComAspas(texto);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], "000|Tributação\r\nintegral|000001");
  EXPECT_EQ(r[1], "010|simples|010001");
  EXPECT_EQ(r[2], "aberto|x");
}

// The files are read in the Windows code page, every byte one character:
// what looks like UTF-8 is read the same way.
TEST(RegistrosClassTrib, TextsAreReadInTheWindowsCodePage) {
  EXPECT_EQ(ComAspas("200|Redu\xe7\xe3o|1\n")[0], "200|Redução|1");
  EXPECT_EQ(PorLinha("200|Redu\xe7\xe3o|1\n")[0], "200|Redução|1");
  EXPECT_EQ(PorLinha("200|Redu\xc3\xa7\xc3\xa3o|1\n")[0], "200|ReduÃ§Ã£o|1");
}

// A quote never closed joins the rest of the file into one record, each line
// once: a large file of that shape reads in one pass.
TEST(RegistrosClassTrib, AQuoteLeftOpenJoinsTheRestOnce) {
  std::string texto = "\"";
  for (int i = 0; i < 200000; ++i) texto += "linha|" + std::to_string(i) + "\n";
  auto r = ComAspas(texto);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].substr(0, 16), "linha|0\r\nlinha|1");
  EXPECT_EQ(r[0].substr(r[0].size() - 12), "linha|199999");
}

// One record a line, an empty one included; the count of the bar is the
// same number.
TEST(RegistrosIBPT, OneRecordALineWithoutQuotes) {
  const std::string ibpt = "01012100;SP;;0;4.2;5.5;18;0\r\n\r\n\"22021000\";SP;01;0;13,45;15.1;18;0\n";
  Grava(Saida() / "ibpt.csv", ibpt);
  Grava(Saida() / "cstibscbs.csv", "000|Tributação integral|1|0|0|0|0|0|0|0\n200|Alíquota reduzida|1|0|1|0|0|0|0|1\n");
  Grava(Saida() / "credpres.csv", "1|Produtor rural|art. 168|1|0|0|1|1|1,0|1,0|\"20\"|\"20\"||\n");
  auto r = PorLinha(ibpt);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], "");
  EXPECT_EQ(r[2], "22021000;SP;01;0;13,45;15.1;18;0");
  std::istringstream conta(ibpt);
  EXPECT_EQ(ContaLinhas(conta), 3);
  EXPECT_EQ(CamposDoRegistro(r[0], ';', 8),
            (std::vector<std::string>{"01012100", "SP", "", "0", "4.2", "5.5", "18", "0"}));
  EXPECT_EQ(CamposDoRegistro("a;b", ';', 4), (std::vector<std::string>{"a", "b", "", ""}));
}

}  // namespace
}  // namespace quinvo::support
