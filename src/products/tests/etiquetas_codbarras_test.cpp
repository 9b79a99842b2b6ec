// The barcode labels of the product print menu: the products chosen, the
// layout row applied to the sheet, the symbology of each code (read back by
// zbarimg) and the two dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/data/etiquetas_codbarras.h"
#include "products/forms/cad_produtos_imp_cod_barras_form.h"
#include "products/forms/cad_produtos_form.h"
#include "products/forms/cad_produtos_imp_form.h"

namespace quinvo::products {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

class Etiquetas : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"CadProdutos", "CadGrupos", "ConfigEtiquetasCodBarras"}) Executa(std::string("DELETE FROM ") + t);
    // Description order inside each group decides the label order.
    const char* produtos[][4] = {
        {"G1", "P1", "7891000315507", "BBB EAN 13"}, {"G1", "P2", "96385074", "AAA EAN 8"},
        {"G1", "P3", "ABC-123", "CCC INTERNO"},      {"G1", "P4", "", "DDD SEM CODIGO"},
        {"G2", "P5", "7891000315508", "EEE DIGITO ERRADO"}};
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'UM')");
    Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'DOIS')");
    for (auto& p : produtos)
      Executa(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, CodBarras, Descricao) VALUES ('") + p[0] +
              "', '" + p[1] + "', '" + p[2] + "', '" + p[3] + "')");
  }
  static std::vector<const report::SymbolOp*> Simbolos(const report::Document& d) {
    std::vector<const report::SymbolOp*> out;
    for (const auto& page : d.pages)
      for (const auto& op : page.ops)
        if (auto* s = std::get_if<report::SymbolOp>(&op)) out.push_back(s);
    return out;
  }
};

TEST_F(Etiquetas, ProductsWithoutABarCodeAreLeftOutAlsoWhenTheProductCodePrints) {
  db::Connection& c = *MD->ZConnection1;
  EXPECT_EQ(CodigosEtiquetas(c, true, "", false),
            (std::vector<std::string>{"96385074", "7891000315507", "ABC-123", "7891000315508"}));
  EXPECT_EQ(CodigosEtiquetas(c, false, "G1", true), (std::vector<std::string>{"P2", "P1", "P3"}));
  EXPECT_TRUE(CodigosEtiquetas(c, false, "G9", false).empty());
}

TEST_F(Etiquetas, EachCodeGetsItsSymbologyAndReadsBack) {
  const std::vector<std::string> codigos = CodigosEtiquetas(*MD->ZConnection1, true, "", false);
  report::Document d = MontaEtiquetas(codigos, {});
  auto s = Simbolos(d);
  ASSERT_EQ(s.size(), 4u);
  std::vector<std::string> tipos;
  for (auto* op : s) tipos.push_back(op->kind);
  // An even count of digits is Interleaved 2 of 5; an odd count (which it
  // would give back with a leading zero) is EAN-13 when a valid GTIN and
  // Code 128 otherwise, like a code with letters.
  EXPECT_EQ(tipos, (std::vector<std::string>{"ITF", "EAN13", "CODE128", "CODE128"}));

  const fs::path dir = report::testing::TestOutput("labels");
  const std::string pdf = (dir / "etiquetas.pdf").string();
  report::WritePdfFile(d, pdf);
  std::ofstream(dir / "etiquetas.txt") << [&] {
    std::string t;
    for (const auto& c : codigos) t += c + "\n";
    return t;
  }();
  auto lidos = report::testing::DecodeSymbols(pdf, 1, 300, dir / "raster");
  std::sort(lidos.begin(), lidos.end());
  EXPECT_EQ(lidos, (std::vector<std::string>{"CODE-128:7891000315508", "CODE-128:ABC-123", "EAN-13:7891000315507",
                                             "I2/5:96385074"}));
}

TEST_F(Etiquetas, TheLayoutRowSetsColumnsWidthsAndSpacing) {
  Executa("INSERT INTO ConfigEtiquetasCodBarras (NumColunas, MargemEsquerda, MargemSuperior, Largura, Altura) "
          "VALUES (4, 0, 10, 5, 45)");
  const LayoutEtiquetas l = LeLayoutEtiquetas(*MD->ZConnection1);
  EXPECT_EQ(l.NumColunas, 4);
  std::vector<std::string> codigos(9, "ABC-123");
  report::Document d = MontaEtiquetas(codigos, l);
  // The image boxes: four a row, 45 wide, 5 apart; the ninth label opens row 3.
  std::vector<report::RectMm> caixas;
  for (const auto& op : d.pages.at(0).ops)
    if (auto* r = std::get_if<report::RectOp>(&op)) caixas.push_back(r->rect);
  ASSERT_EQ(caixas.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(caixas[i].w, 45, 1e-6);
    EXPECT_NEAR(caixas[i].x - caixas[0].x, i * 50.0, 1e-6) << i;
    EXPECT_NEAR(caixas[i].y, caixas[0].y, 1e-6);
  }
  EXPECT_NEAR(caixas[4].x, caixas[0].x, 1e-6);
  EXPECT_GT(caixas[4].y, caixas[0].y);
  EXPECT_GT(caixas[8].y, caixas[4].y);
  // Every symbol inside its column.
  auto s = Simbolos(d);
  for (size_t i = 0; i < s.size(); ++i) {
    const auto& col = caixas[i];
    EXPECT_GE(s[i]->rect.x, col.x);
    EXPECT_LE(s[i]->rect.x + s[i]->rect.w, col.x + col.w + 1e-6);
  }
}

TEST_F(Etiquetas, TheMenuPrintsTheSelectedGroupAndTheLayoutDialogStoresItsRow) {
  ScriptedDialogs dialogs;
  std::unique_ptr<TCadProdutosForm1> lista(new TCadProdutosForm1(nullptr));
  lista->Show();  // the first group, G1, in product-code order
  TCadProdutosImpForm1 menu(nullptr);
  menu.Show();
  testing::Click(menu.RadioButton1);
  testing::Click(menu.RadioButton3);
  testing::Click(menu.RadioButton12);  // labels: the layouts cleared and disabled
  EXPECT_FALSE(menu.RadioButton3->Checked());
  EXPECT_FALSE(menu.RadioButton3->Enabled());

  // No option in the barcode menu: nothing printed.
  dialogs.Modal<TCadProdutosImpCodBarrasForm1>([](TCadProdutosImpCodBarrasForm1& f) { f.Close(); });
  testing::Click(menu.BitBtn1);
  EXPECT_EQ(dialogs.Pending(), 0);

  dialogs.Modal<TCadProdutosImpCodBarrasForm1>([&](TCadProdutosImpCodBarrasForm1& f) {
    EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/CadProdutosImpCodBarrasForm1.png"));
    testing::Click(f.BitBtn2);  // the layout dialog, scripted below
    testing::Click(f.RadioButton2);
    testing::Click(f.BitBtn1);
  });
  // The layout dialog: a column that is not a number is refused and the row stays as it was.
  dialogs.Modal<TCadProdutosImpCodBarrasCustomizacaoForm1>([&](TCadProdutosImpCodBarrasCustomizacaoForm1& c) {
    c.Edit2->SetText("quatro");
    testing::Click(c.BitBtn1);
    EXPECT_EQ(Conta("ConfigEtiquetasCodBarras"), 0);
    c.Edit2->SetText("2");
    c.Edit6->SetText("60");
    c.Edit5->SetText("10");
    testing::Click(c.BitBtn1);
    EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
    c.Edit6->SetText("70");
    testing::Click(c.BitBtn1);  // the one row edited, not a second one
    EXPECT_TRUE(testing::Grab(&c, md_testing::TestOutput() + "/screens/CadProdutosImpCodBarrasCustomizacaoForm1.png"));
    c.Close();
  });
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    EXPECT_EQ(Simbolos(p.Doc()).size(), 3u);  // the three of G1 with a bar code
    MD->ZQyCadProdutos->Close();
    p.SetModalResult(mrCancel);
  });
  testing::Click(menu.BitBtn1);
  EXPECT_EQ(dialogs.Pending(), 0);
  // The list is back on its group.
  ASSERT_TRUE(MD->ZQyCadProdutos->Active());
  EXPECT_EQ(MD->ZQyCadProdutos->RecordCount(), 4);
  EXPECT_EQ(Conta("ConfigEtiquetasCodBarras"), 1);
  auto row = Le("SELECT NumColunas, Altura, Largura FROM ConfigEtiquetasCodBarras");
  EXPECT_EQ(row->Fields(0)->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(row->Fields(1)->AsFloat(), 70);
  EXPECT_DOUBLE_EQ(row->Fields(2)->AsFloat(), 10);
}

}  // namespace
}  // namespace quinvo::products
