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

TEST(RegistrosClassTrib, QuotedLineBreaksMakeOneRecordWithCrLf) {
  const std::string texto = "000|\"Tributação\nintegral\"|000001\r\n010|simples|010001\n\"aberto|x\n";
  Grava(Saida() / "classtrib.csv", texto);
  std::istringstream in(texto);
  auto r = RegistrosComAspas(in);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], "000|Tributação\r\nintegral|000001");
  EXPECT_EQ(r[1], "010|simples|010001");
  EXPECT_EQ(r[2], "aberto|x");
  std::istringstream cp1252(std::string("200|Redu\xe7\xe3o|1\n"));
  EXPECT_EQ(RegistrosComAspas(cp1252)[0], "200|Redução|1");
}

// A quote never closed joins the rest of the file into one record, each line
// once: a large file of that shape reads in one pass.
TEST(RegistrosClassTrib, AQuoteLeftOpenJoinsTheRestOnce) {
  std::string texto = "\"";
  for (int i = 0; i < 200000; ++i) texto += "linha|" + std::to_string(i) + "\n";
  std::istringstream in(texto);
  auto r = RegistrosComAspas(in);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].substr(0, 16), "linha|0\r\nlinha|1");
  EXPECT_EQ(r[0].substr(r[0].size() - 12), "linha|199999");
}

TEST(RegistrosIBPT, OneRecordALineWithoutQuotesOrBlanks) {
  const std::string ibpt = "01012100;SP;;0;4.2;5.5;18;0\r\n\r\n\"22021000\";SP;01;0;13,45;15.1;18;0\n";
  Grava(Saida() / "ibpt.csv", ibpt);
  Grava(Saida() / "cstibscbs.csv", "000|Tributação integral|1|0|0|0|0|0|0|0\n200|Alíquota reduzida|1|0|1|0|0|0|0|1\n");
  Grava(Saida() / "credpres.csv", "1|Produtor rural|art. 168|1|0|0|1|1|1,0|1,0|\"20\"|\"20\"||\n");
  std::istringstream in(ibpt);
  auto r = RegistrosPorLinha(in);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1], "22021000;SP;01;0;13,45;15.1;18;0");
  EXPECT_EQ(CamposDoRegistro(r[0], ';', 8),
            (std::vector<std::string>{"01012100", "SP", "", "0", "4.2", "5.5", "18", "0"}));
  EXPECT_EQ(CamposDoRegistro("a;b", ';', 4), (std::vector<std::string>{"a", "b", "", ""}));
}

TEST(TamanhoTabelaFiscal, AFileAboveTheCapIsRefusedWithItsName) {
  const fs::path grande = Saida() / "grande.csv";
  {
    std::ofstream f(grande, std::ios::binary);
    f.seekp(static_cast<std::streamoff>(kTamanhoMaximoTabelaFiscal));
    f.put('\n');
  }
  try {
    VerificaTamanhoTabelaFiscal(grande);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Arquivo grande.csv maior que o limite de 64 MB.");
  }
  fs::remove(grande);
  Grava(Saida() / "pequeno.csv", "x\n");
  EXPECT_NO_THROW(VerificaTamanhoTabelaFiscal(Saida() / "pequeno.csv"));
  fs::remove(Saida() / "pequeno.csv");
  EXPECT_THROW(VerificaTamanhoTabelaFiscal(Saida() / "nenhum.csv"), std::runtime_error);
}

}  // namespace
}  // namespace quinvo::support
