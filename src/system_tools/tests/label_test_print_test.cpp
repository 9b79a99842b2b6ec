/*
 * Checks the sample label that is printed to try out a stored label layout. A stored row gives the
 * mode, the counts and the position and font of the items, and the screen values add the sizes,
 * printer model, port and free text. In text mode the result is read from the report engine; in
 * printer mode the label driver writes to a file whose bytes are searched.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/report/testing/pdf_tools.h"
#include "system_tools/label_test_print.h"

namespace quinvo::system_tools {
namespace {

using report::TFiscETQ;
using report::TRDprint;

// Binary mode keeps the carriage returns that end the printer records, which the searches below
// include.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LabelTestPrint, CountsFromTheSizes) {
  // The count is the size in centimetres times the characters or lines per inch, divided by 2.54
  // and rounded to the nearest whole: 10 x 12 / 2.54 = 47,24, so 47.
  EXPECT_EQ(ContagemEtiqueta(10, 12), 47);     // 47,24...
  EXPECT_EQ(ContagemEtiqueta(2.5, 6), 6);      // 5,90...
  EXPECT_EQ(ContagemEtiqueta(21.5, 10), 85);   // 84,64...
  EXPECT_EQ(ContagemEtiqueta(27.94, 6), 66);   // 66,00
  EXPECT_EQ(ContagemEtiqueta(1.27, 1), 1);     // 0,50 rounds up
}

TEST(LabelTestPrint, TextModePrintsTheStoredItemsInTheirFonts) {
  // The stored counts are printed with, whatever the sizes would give.
  LinhaConfigEtiqueta row = {{"TPImpressao", "0"}, {"Largura", "10"}, {"Altura", "2,5"},
                             {"QtdeColunas", "40"}, {"QtdeLinhas", "7"},
                             {"Logomarca", "S"},   {"LogomarcaL", "1"}, {"LogomarcaC", "1"}, {"LogomarcaF", "-1"},
                             {"NotaFiscal", "S"},  {"NotaFiscalL", "2"}, {"NotaFiscalC", "3"}, {"NotaFiscalF", "0"},
                             {"Cliente", "S"},     {"ClienteL", "3"},   {"ClienteC", "1"},   {"ClienteF", "12"},
                             {"Produto", "N"},     {"ProdutoL", "4"},   {"CodBarras", "S"},
                             {"CampoLivre", "S"},  {"CampoLivreL", "5"}, {"CampoLivreC", "2"}};
  TelaEtiqueta tela{"10", "2,5", "", "", {}, "OFERTA"};
  TRDprint r;
  r.Saida = [](const TRDprint& e) {
    e.gerarTXT((report::testing::TestOutput("reports") / "EtiquetaTeste.txt").string());
  };
  TFiscETQ etq;
  TestaEtiqueta(&row, tela, r, etq);
  EXPECT_EQ(r.Impressora, report::TModeloImpressora::Grafico);
  EXPECT_EQ(r.TamanhoQteColunas, 40);
  EXPECT_EQ(r.TamanhoQteLinhas, 7);
  EXPECT_EQ(r.TextoPlano(), "Seu Nome\n  N° Nota Fiscal\n\n\n OFERTA\n");
  const auto& items = r.Paginas()[0].itens;
  ASSERT_EQ(items.size(), 3u);  // the client (font 12) and the barcode are left out
  // The stored font -1 gives the normal font and 0 the expanded one.
  EXPECT_EQ(items[0].fonte, report::fonte::Normal);
  EXPECT_EQ(items[1].fonte, report::fonte::Expandido);

  TestaEtiqueta(&row, TelaEtiqueta{"", "2,5"}, r, etq);  // an empty size box: nothing
  TestaEtiqueta(nullptr, tela, r, etq);                  // no stored row: nothing
  // Still the single page of the first call, so the two calls above added none.
  EXPECT_EQ(r.PaginaAtual(), 1);
}

TEST(LabelTestPrint, PrinterModeCentresBarcodesAndSendsToThePort) {
  LinhaConfigEtiqueta row = {{"TPImpressao", "1"}, {"QtdeColunas", "40"}, {"QtdeLinhas", "6"},
                             {"Logomarca", "S"},   {"LogomarcaL", "20"}, {"LogomarcaC", "5"}, {"LogomarcaF1", "2"},
                             {"LogomarcaSF1", "0"}, {"LogomarcaMP", "1"},
                             {"CodProduto", "S"},  {"CodProdutoL", "60"}, {"CodProdutoC", "15"},
                             {"CodBarras", "S"},   {"CodBarrasL", "90"}, {"CodBarrasC", "30"}, {"CodBarrasF1", "2"},
                             {"CodBarrasSF1", "80"}};
  const auto file = report::testing::TestOutput("labels") / "sample-ppla.prn";
  // The FILE: port sends the output to disk, and the map asks for centring of Logomarca alone.
  TelaEtiqueta tela{"5", "3", "etqPpla", "FILE:" + file.string(), {{"Logomarca", true}}, ""};
  TRDprint r;
  TFiscETQ etq;
  TestaEtiqueta(&row, tela, r, etq);
  // The driver must be closed by now, since the file is read next.
  EXPECT_FALSE(etq.Ativo());
  const std::string bytes = ReadFile(file);
  EXPECT_NE(bytes.find("121100000200240Seu Nome\r"), std::string::npos);  // (40 + 8) x 10 / 2 = 240
  EXPECT_NE(bytes.find("101100000600015Cod. Produto\r"), std::string::npos);  // not centred: its own column
  EXPECT_NE(bytes.find("1F2208000900030" + std::string(kEANTeste) + "\r"), std::string::npos);
  EXPECT_EQ(r.PaginaAtual(), 0);  // the barcode and labels never reach the text engine

  // A model the driver lacks keeps the one it had.
  tela.modelo = "etqTSPL";
  // The driver object is the one from the first call, so it still holds etqPpla when the unknown
  // name arrives.
  TestaEtiqueta(&row, tela, r, etq);
  EXPECT_EQ(etq.Modelo, report::TFiscETQModelo::etqPpla);
  row["TPImpressao"] = "2";
  // The earlier output is removed first, so a file found afterwards could only come from this
  // call. Mode 2 is neither text nor printer and must write nothing.
  std::filesystem::remove(file);
  TestaEtiqueta(&row, tela, r, etq);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace quinvo::system_tools
