// The price list: the printed pages in both orientations, the price
// columns by setting, the sheet with its rounding and the non-administrator
// zeros; the form on an embedded database with its menus and files.
#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTableView>

#include "reports/price_list.h"

#include <gtest/gtest.h>

#include "reports/tests/grid_lines.h"

#include <filesystem>
#include <fstream>

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/forms/tab_precos_form.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;
using testing::DesenhoAte;
using testing::DesenhoEm;
using testing::Item;
using testing::Linha;

// The product code a line starts with.
std::string Codigo(const report::TRDprint& r, int pagina, int linha) {
  // The line is cut at its first blank. Without one, find gives npos and substr returns the whole
  // line, so an empty line gives an empty code.
  const std::string l = Linha(r, pagina, linha);
  return l.substr(0, l.find(' '));
}

// Codes run C1 to Cn in list order, so a code read back from a page tells which product landed on
// that line. The fiscal flag and the unset values keep their defaults; tests change what they
// need.
std::vector<ProdutoTabela> Produtos(int n) {
  std::vector<ProdutoTabela> out;
  for (int i = 1; i <= n; ++i) {
    ProdutoTabela p;
    p.CodProduto = "C" + std::to_string(i);
    p.Descricao = "ITEM " + std::to_string(i) + " ";
    p.Unidade = "UN";
    p.QtdeAtual = i;
    p.PrecoAtacado = 10.5;
    p.PrecoVarejo = 12.25;
    out.push_back(p);
  }
  return out;
}

// Portrait: lines 5 to 70 on page 1 (66), then 3 to 70 (68); landscape 5 to
// 50 (46), then 3 to 50 (48).
TEST(ListaDePrecos, PageEdgesInBothOrientations) {
  struct Caso {
    bool paisagem;
    int primeira, segunda;
  };
  // One product more than two full pages hold forces a third page with a single line. In portrait
  // that is 66 + 68 + 1 = 135 products: C66 ends page 1, C67 opens page 2, C134 ends it and C135
  // stands alone on page 3.
  for (const Caso& c : {Caso{false, 66, 68}, Caso{true, 46, 48}}) {
    report::TRDprint r;
    ListaDePrecos(r, c.paisagem, "G1", "FERRAGENS", Produtos(c.primeira + c.segunda + 1), ExibicaoPrecos::Todos);
    const int ultima = c.paisagem ? 50 : 70;
    EXPECT_EQ(Linha(r, 0, 1), "Lista de Precos - Referente ao Grupo: G1 - FERRAGENS");
    EXPECT_EQ(Codigo(r, 0, 5), "C1");
    EXPECT_EQ(Codigo(r, 0, ultima), "C" + std::to_string(c.primeira)) << c.paisagem;
    EXPECT_NE(Linha(r, 1, 1).find("Cod.Produto"), std::string::npos);
    EXPECT_EQ(Codigo(r, 1, 3), "C" + std::to_string(c.primeira + 1));
    EXPECT_EQ(Codigo(r, 1, ultima), "C" + std::to_string(c.primeira + c.segunda));
    EXPECT_EQ(Codigo(r, 2, 3), "C" + std::to_string(c.primeira + c.segunda + 1));
    // Only the landscape run leaves its text grid on disk, written in binary mode so that the line
    // ends stay as TextoPlano gives them.
    if (c.paisagem) {
      const fs::path p = report::testing::TestOutput("management-reports") / "grids" / "lista-de-precos.txt";
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << r.TextoPlano();
    }
  }
}

TEST(ListaDePrecos, PriceColumnsFollowTheSettingAndCodesAreCutByOrientation) {
  std::vector<ProdutoTabela> p = Produtos(1);
  // 26 letters are longer than either code column, so the cut shows: 11 characters stay in
  // portrait and 12 in landscape.
  p[0].CodProduto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The price and the quantity are emptied, not set to 0, to reach the path for a missing value.
  p[0].PrecoVarejo.reset();
  p[0].QtdeAtual.reset();
  struct Caso {
    ExibicaoPrecos e;
    bool atacado, varejo, meio;
  };
  for (const Caso& c : {Caso{ExibicaoPrecos::Todos, true, true, true}, Caso{ExibicaoPrecos::Atacado, true, false, true},
                        Caso{ExibicaoPrecos::Varejo, false, true, true}, Caso{ExibicaoPrecos::Nenhum, false, false, false}}) {
    report::TRDprint r;
    ListaDePrecos(r, false, "G", "", p, c.e);
    const std::string l = Linha(r, 0, 5);
    // The reads below go up to index 81, so a shorter line stops the test here instead of making
    // substr or the index run past its end.
    ASSERT_GE(l.size(), 82u) << l;
    EXPECT_EQ(l.substr(0, 11), "ABCDEFGHIJK");
    // Each cell ends just before the column it ends at (59, 69, 79): one
    // blank before the next separator.
    EXPECT_EQ(l.substr(53, 6) == "10,50 ", c.atacado) << l;
    // A price without a value prints as zero; a quantity without one "0".
    EXPECT_EQ(l.substr(64, 5) == "0,00 ", c.varejo) << l;
    // String indexes start at 0 and print columns at 1, so index 59 is the separator in column 60.
    EXPECT_EQ(l[59] == '|', c.meio) << l;
    // Columns 78 to 82: the zero ends before column 79, a blank follows, the separator stands in
    // column 80 and the unit starts in 81.
    EXPECT_EQ(l.substr(77, 5), "0 |UN");
  }
  report::TRDprint r;
  ListaDePrecos(r, true, "G", "", p, ExibicaoPrecos::Todos);
  const std::string l = Linha(r, 0, 5);
  EXPECT_EQ(l.substr(0, 12), "ABCDEFGHIJK|");
  // Landscape: the cells end at 95, 105 and 115.
  EXPECT_EQ(l.substr(89, 7), "10,50 |") << l;
  // Columns 101 to 106: the retail price was emptied above and prints as zero up to column 104,
  // then a blank and the separator in column 106.
  EXPECT_EQ(l.substr(100, 6), "0,00 |") << l;
  EXPECT_EQ(l.substr(113, 5), "0 |UN") << l;
  EXPECT_EQ(r.TamanhoQteColunas, 119);
}

// On the drawn page a compressed value takes its compressed width: wide
// stock and prices end before their column with every separator kept.
TEST(ListaDePrecos, WideValuesKeepTheirDigitsAndTheSeparators) {
  // All three values print as nine characters, while only eight columns lie between the separator
  // and the column they end before: 51 to 58 for the portrait wholesale price. At one column per
  // character they would start in column 50, on the separator itself.
  std::vector<ProdutoTabela> p = Produtos(1);
  p[0].CodProduto = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters
  p[0].QtdeAtual = 1234;
  p[0].PrecoAtacado = 12345.67;
  p[0].PrecoVarejo = 12345.67;
  struct Caso {
    bool paisagem;
    int atac, var, qtde;   // the columns the cells end before
    int s2, s3, s4, s5;    // the separators around them
  };
  for (const Caso& c : {Caso{false, 59, 69, 79, 50, 60, 70, 80}, Caso{true, 95, 105, 115, 86, 96, 106, 116}}) {
    SCOPED_TRACE(c.paisagem ? "landscape" : "portrait");
    report::TRDprint r;
    ListaDePrecos(r, c.paisagem, "G", "", p, ExibicaoPrecos::Todos);
    EXPECT_EQ(DesenhoAte(r, 0, 5, c.atac), "12.345,67");
    EXPECT_EQ(DesenhoAte(r, 0, 5, c.var), "12.345,67");
    // The quantity has four decimals and no thousands point, unlike the prices, which print
    // 12345.67 as 12.345,67.
    EXPECT_EQ(DesenhoAte(r, 0, 5, c.qtde), "1234,0000");
    for (int s : {c.s2, c.s3, c.s4, c.s5}) EXPECT_EQ(DesenhoEm(r, 0, 5, s), "|") << s;
    // The texts of the finished document are searched as well, so the values must be whole there
    // and not only in the position lookup.
    const std::string desenhado = report::testing::DocumentTexts(r.Documento());
    EXPECT_NE(desenhado.find("1234,0000"), std::string::npos);
    EXPECT_NE(desenhado.find("12.345,67"), std::string::npos);
  }
  // The portrait code from column 1: 21 compressed characters are wider than
  // the 11 columns before the separator at 12; only those that reach it are
  // cut (what a later write covers on paper), 15 where a cell-per-character
  // grid kept 11.
  report::TRDprint r;
  ListaDePrecos(r, false, "G", "", p, ExibicaoPrecos::Todos);
  EXPECT_EQ(DesenhoEm(r, 0, 5, 1), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(DesenhoEm(r, 0, 5, 12), "|");
}

// The two fallbacks tell failures apart: -999 means the cell exists but holds text, -1 means there
// is no such cell. The first cell found at the position wins.
double Numero(const std::vector<CelulaPlanilha>& cs, int l, int c) {
  for (const CelulaPlanilha& x : cs)
    if (x.linha == l && x.coluna == c) return x.numero.value_or(-999);
  return -1;
}
// A numeric cell answers "<numero>" and a missing one "<vazia>", so comparing with "0,00" also
// proves that the cell was written as text.
std::string Texto(const std::vector<CelulaPlanilha>& cs, int l, int c) {
  for (const CelulaPlanilha& x : cs)
    if (x.linha == l && x.coluna == c) return x.numero ? "<numero>" : x.texto;
  return "<vazia>";
}

TEST(PlanilhaPrecos, RoundingZerosForNonAdministratorsAndPriceColumns) {
  std::vector<ProdutoTabela> p = Produtos(1);
  p[0].fiscal = true;
  // The two rates pin how halves are rounded to two decimals: the expected results go to the even
  // digit, 1.005 to 1.00 and 1.015 to 1.02. Plain rounding up would give 1.01 for the first.
  p[0].AliquotaIPIVenda = 1.005;
  p[0].AliquotaICMSVenda = 1.015;
  p[0].QtdeAtual = 2.34567;
  p[0].ValorBrutoUnit = 3;
  // The last argument is the number of decimals of the quantity: 2.34567 becomes 2.35 with 2 here
  // and 2.3457 with 4 below. The flag before it turns on the zeros for non-administrators.
  auto cs = PlanilhaPrecos(TituloGrupo("G1", "FERRAGENS"), p, ExibicaoPrecos::Todos, false, 2);
  EXPECT_EQ(Texto(cs, 1, 2), "Lista de Preços - Referente ao Grupo: G1 - FERRAGENS");
  EXPECT_EQ(Texto(cs, 2, 13), "Cód. Barras");
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 5), 1.00);
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 6), 1.02);
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 8), 2.35);
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 11), 10.5);
  // A value that was never set still gets a numeric cell holding 0; a missing cell would read as
  // -1.
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 10), 0);
  cs = PlanilhaPrecos("", p, ExibicaoPrecos::Todos, true, 4);
  EXPECT_EQ(Texto(cs, 1, 2), "Lista de Preços - Todos os Grupo");
  // With the flag set and all prices shown, columns 9 to 12 hold the text "0,00" instead of
  // numbers.
  for (int c = 9; c <= 12; ++c) EXPECT_EQ(Texto(cs, 3, c), "0,00") << c;
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 8), 2.3457);
  cs = PlanilhaPrecos("", p, ExibicaoPrecos::Varejo, true, 4);
  // A price column that the setting hides gets no cell at all, while the retail price keeps its
  // place in column 12 instead of moving left.
  EXPECT_EQ(Texto(cs, 3, 11), "<vazia>");
  EXPECT_DOUBLE_EQ(Numero(cs, 3, 12), 12.25);
  // Without fiscal data columns 3 to 6 stay empty.
  p[0].fiscal = false;
  cs = PlanilhaPrecos("", p, ExibicaoPrecos::Nenhum, false, 4);
  EXPECT_EQ(Texto(cs, 3, 5), "<vazia>");
  EXPECT_EQ(Texto(cs, 3, 9), "<vazia>");
  // The slash is dropped from the group code, since it would otherwise split the file name into a
  // folder and a file. No group at all means the list of all groups.
  EXPECT_EQ(ArquivoTabPrecos(std::string("G/1")), "C:\\Quinvo\\XLS\\TabPrecos_GrupoG1.xlsx");
  EXPECT_EQ(ArquivoTabPrecos(std::nullopt), "C:\\Quinvo\\XLS\\TabPrecos_TodosGrupo.xlsx");
  EXPECT_EQ(FormatoQtde(3), "0.000");
  EXPECT_EQ(FormatoQtde(0), "");
}

// Gives each test a fresh database with two groups. G1 has two products with fiscal data and one
// without, G2 has a single one, and the expected record counts below rest on this.
class TabPrecosFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paths shown as C:\Quinvo land under this root during the test, which is why the exported
    // files are read back from the test output folder.
    paths::SetRoot(report::testing::TestOutput("management-reports"));
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "CadProdutos", "CadProdutosFiscal", "CadGrupos", "Customizacao", "Permissoes"});
    // The logged user is global state, so it is cleared before and after each test; otherwise the
    // user one test sets would decide the prices in the next.
    UsuarioLogado.clear();
    // Three quantity decimals here become the grid's "0.000" format, and 'Caixa Combo' makes the
    // form offer the groups in a lookup box instead of a typed field.
    banco_->Executa(
        "INSERT INTO Customizacao (CampoCodGrupoTabPreco, ExibirPrecosTabPreco, CadProdCasasDecQTDE) VALUES "
        "('Caixa Combo', 'Todos os Preços', 3)");
    banco_->Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G1', 'FERRAGENS')");
    banco_->Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('G2', 'TINTAS')");
    // P2 goes in before P1 on purpose for the checks: the form must show P1 first, so its order
    // cannot come from the insertion.
    Produto(1, "G1", "P2", "BROCA", true);
    Produto(2, "G1", "P1", "PARAFUSO", true);
    Produto(3, "G1", "P3", "SEM FISCAL", false);
    Produto(4, "G2", "T1", "TINTA", true);
  }
  void TearDown() override {
    banco_.reset();
    paths::ResetRoot();
    UsuarioLogado.clear();
  }
  // The texts are pasted into the SQL as they are, so they must not hold a single quote.
  void Produto(int id, const char* g, const char* p, const char* d, bool fiscal) {
    banco_->Executa(std::string("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, Unidade, "
                                "QtdeAtual, PrecoAtacado, PrecoVarejo) VALUES (") +
                    std::to_string(id) + ", '" + g + "', '" + p + "', '" + d + "', 'UN', 5, 10, 12)");
    // The fiscal row is tied to the product by group and product code, not by IdProduto. Without
    // it the product stays out of the form's lists.
    if (fiscal)
      banco_->Executa(std::string("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, NCM, CodSitTrib, "
                                  "AliquotaIPIVenda) VALUES ('") +
                      g + "', '" + p + "', '73181500', '000', 5)");
  }
  std::unique_ptr<tabledata::BancoTeste> banco_;
};

TEST_F(TabPrecosFormTest, AGroupListsOnlyProductsWithFiscalDataAndPrintsAndExports) {
  std::vector<std::string> textos;
  t::ScriptedDialogs s;
  TTabPrecosForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(f.CarregaGrupo("G1"));
  EXPECT_EQ(f.ZQuery1->RecordCount(), 2);
  EXPECT_EQ(f.Edit3->Text(), "PARAFUSO");
  EXPECT_EQ(f.ZQuery1->FieldByName("QtdeAtual")->DisplayFormat, "0.000");
  // Typing the start of a description moves the list to the matching product: "BRO" finds BROCA,
  // whose code is P2.
  f.Edit3->SetText("BRO");
  f.Edit3KeyUp();
  EXPECT_EQ(f.ZQuery1->FieldByName("CodProduto")->AsString(), "P2");
  // The stock column's title stands out: bold and red.
  const QAbstractItemModel* modelo = f.DBGrid1->View()->model();
  EXPECT_TRUE(modelo->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(modelo->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(modelo->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  t::Grab(&f, (report::testing::TestOutput("screens") / "TTabPrecosForm1.png").string());

  // Dialog answers are queued before the key that opens the dialogs, in the order they appear:
  // first the menu, then the preview. RadioButton1 stands for the group on screen.
  s.Modal<TTabPrecosMenuImpForm1>([](TTabPrecosMenuImpForm1& m) {
    EXPECT_EQ(m.PanelBlue->Caption(), "   Impressão");
    t::Grab(&m, (report::testing::TestOutput("screens") / "TTabPrecosMenuImpForm1.png").string());
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  testing::PreviaTexto(s, textos);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_NE(textos[0].find("Grupo: G1 - FERRAGENS"), std::string::npos);
  EXPECT_EQ(textos[0].find("SEM FISCAL"), std::string::npos);

  // The user changes while the form is open, and the export that follows already writes "0,00" for
  // the prices, so the permission is not fixed when the form is created.
  UsuarioLogado = "JOAO";
  banco_->Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('JOAO', 'Não')");
  s.Modal<TTabPrecosMenuExportaForm1>([](TTabPrecosMenuExportaForm1& m) {
    EXPECT_EQ(m.SpinEdit1->Value(), 4);
    EXPECT_EQ(m.PanelBlue->Caption(), "   Exportar");
    t::Grab(&m, (report::testing::TestOutput("screens") / "TTabPrecosMenuExportaForm1.png").string());
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  t::Key(&f, ui::VK_F6);
  EXPECT_EQ(s.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  const fs::path saida = report::testing::TestOutput("management-reports") / "XLS";
  const office::Sheet g = office::ReadSpreadsheet(saida / "TabPrecos_GrupoG1.xlsx");
  EXPECT_EQ(g.Cell(3, 2), "PARAFUSO");
  // The tax code keeps its leading zeros, so it must reach the sheet as text; as a number it would
  // read 0.
  EXPECT_EQ(g.Cell(3, 3), "000");
  EXPECT_EQ(g.Cell(3, 11), "0,00");
  // Products start at row 3, so the two of G1 fill rows 3 and 4 and row 5 must be empty.
  EXPECT_EQ(g.Cell(5, 1), "");

  s.Modal<TTabPrecosMenuExportaForm1>([](TTabPrecosMenuExportaForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  t::Key(&f, ui::VK_F6);
  const office::Sheet todos = office::ReadSpreadsheet(saida / "TabPrecos_TodosGrupo.xlsx");
  EXPECT_EQ(todos.Cell(1, 2), "Lista de Preços - Todos os Grupo");
  // With all groups, P1 and P2 take rows 3 and 4 and the product of G2 follows in row 5.
  EXPECT_EQ(todos.Cell(5, 1), "T1");
  EXPECT_EQ(todos.Cell(6, 1), "");
  // The list is back on the group it showed.
  EXPECT_EQ(f.ZQuery1->RecordCount(), 2);
  // Fails if a queued dialog never opened, which the other checks might not notice.
  s.ExpectAllUsed();
}

TEST_F(TabPrecosFormTest, TheWheelWalksTheFocusedGroupList) {
  t::ScriptedDialogs s;
  TTabPrecosForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(t::Pick(f.DBLookupComboBox1, "G1"));
  ASSERT_EQ(f.ZQuery1->RecordCount(), 2);
  // Without the focus the wheel leaves the group alone.
  ASSERT_TRUE(t::FocusTo(f.Edit3));
  t::Wheel(&f, -1);
  EXPECT_EQ(f.DBLookupComboBox1->Text(), "G1");
  ASSERT_TRUE(t::FocusTo(f.DBLookupComboBox1));
  t::Wheel(&f, -1);
  EXPECT_EQ(f.DBLookupComboBox1->Text(), "G2");
  EXPECT_EQ(f.ZQuery1->RecordCount(), 1);  // the next group's products
}

TEST_F(TabPrecosFormTest, ATypedGroupWithoutProductsIsRefused) {
  // The setting is changed before the form is created, so that the form comes up with the typed
  // field.
  banco_->Executa("UPDATE Customizacao SET CampoCodGrupoTabPreco = 'Campo Digitável'");
  t::ScriptedDialogs s;
  TTabPrecosForm1 f(nullptr);
  f.Show();
  EXPECT_TRUE(f.Edit1->Visible());
  EXPECT_FALSE(f.DBLookupComboBox1->Visible());
  // The code is taken as typed: blanks are a code of their own.
  for (const char* typed : {"G9", "  ", " G1"}) {
    SCOPED_TRACE(std::string("typed '") + typed + "'");
    f.Edit1->SetText(typed);
    // A leftover product code shows that a refusal also clears Edit2.
    f.Edit2->SetText("X");
    // Every round expects the same message, so the log is emptied first; otherwise the previous
    // round's message could satisfy the check.
    s.ClearLog();
    f.Edit1Exit();
    EXPECT_EQ(s.LastText(), "Não existe nenhum grupo e nem produto cadastrado com este código!");
    EXPECT_EQ(f.Edit2->Text(), "");
  }
  f.Edit1->SetText("G1");
  f.Edit1Exit();
  EXPECT_EQ(f.ZQuery1->RecordCount(), 2);
}

TEST_F(TabPrecosFormTest, AZebraGridColoursEachRowByItsOwnRecordNumber) {
  // A third product with fiscal data gives G1 two rows besides the one under the cursor: P1, P2
  // and P4 are records 1, 2 and 3.
  Produto(5, "G1", "P4", "PREGO", true);
  t::ScriptedDialogs s;
  TTabPrecosForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(t::Pick(f.DBLookupComboBox1, "G1"));
  ASSERT_EQ(f.ZQuery1->RecordCount(), 3);
  ASSERT_TRUE(t::Click(f.CheckBox1));
  ASSERT_TRUE(f.CheckBox1->Checked());
  f.ZQuery1->First();
  // The background of a row's code cell; the cursor stays on the first row.
  auto fundo = [&](int row) {
    // Pending events are handled first, so that the picture shows the grid after the last cursor
    // move.
    t::Drain();
    QTableView* v = f.DBGrid1->View();
    const QImage shot = v->viewport()->grab().toImage();
    const QRect r = v->visualRect(v->model()->index(row, 1));
    // The sample is taken one pixel inside the left edge at mid height, to hit the cell's
    // background and not its border.
    return shot.pixelColor(r.left() + 1, r.center().y());
  };
  const QColor branco(255, 255, 255);
  const QColor cinza = ui::ToQColor(core::AjustaCorTema(ui::RGB(191, 205, 219)));  // inactive captions
  EXPECT_EQ(fundo(1), cinza);   // record 2
  EXPECT_EQ(fundo(2), branco);  // record 3
  // Moving the cursor does not recolour the other rows.
  f.ZQuery1->Last();
  // The cursor is now on the last row, so only row 1 can be compared here; row 2 is checked again
  // once the cursor is back at the top.
  EXPECT_EQ(fundo(1), cinza);
  f.ZQuery1->First();
  EXPECT_EQ(fundo(2), branco);
}

// The special-code lookup of sales entry, as the registry hands it out: a
// list on its own query, OK ends it with mrOk.
struct CodEspTeste : ui::TForm {
  explicit CodEspTeste(TComponent* o) : TForm(o, "LocalizarProdutosCodEspForm1", "Localizar Produtos") {
    ZQuery1 = new db::Query(this, "ZQuery1");
    // The query gets the shared connection but no SQL. The test still reads rows from it, so the
    // form that opens the lookup has to fill it.
    ZQuery1->SetConnection(MD->ZConnection1);
  }
  db::Query* ZQuery1;
};

TEST_F(TabPrecosFormTest, ADoubleClickJumpsToAProductOfTheSameSpecialCode) {
  // P3 shares the special code but has no fiscal data, and T1 belongs to the other group, so one
  // list tests both the filter and the reach across groups.
  for (const char* p : {"P1", "P2", "P3", "T1"})
    banco_->Executa(std::string("UPDATE CadProdutos SET CodEspecial = 'ESP' WHERE CodProduto = '") + p + "'");
  // The module registry outlives the test, so the earlier state is remembered here and put back at
  // the end: the former factory if there was one, otherwise no entry.
  const bool antes = core::ModuloRegistrado("TLocalizarProdutosCodEspForm1");
  const core::FabricaModulo original = core::FabricaDoModulo("TLocalizarProdutosCodEspForm1");
  core::RegistraModulo("TLocalizarProdutosCodEspForm1", [](TComponent* o) { return new CodEspTeste(o); });
  t::ScriptedDialogs s;
  TTabPrecosForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(f.CarregaGrupo("G1"));
  ASSERT_TRUE(f.ZQuery1->Locate("CodProduto", db::Value("P1")));
  std::vector<std::string> listados;
  bool sobreposicao = false;
  // The close panel: nothing moves.
  s.Modal<CodEspTeste>([](CodEspTeste& l) { l.SetModalResult(ui::mrCancel); });
  f.DBGrid1->OnDblClick(f.DBGrid1);
  EXPECT_EQ(f.ZQuery1->FieldByName("CodProduto")->AsString(), "P1");
  // OK on the product of the other group: the list goes to it.
  s.Modal<CodEspTeste>([&](CodEspTeste& l) {
    // The overlay must exist while the lookup is open and be gone after it closes, so its presence
    // is noted inside the dialog and checked outside.
    sobreposicao = core::TransparenciaForm1 != nullptr;
    for (l.ZQuery1->First(); !l.ZQuery1->Eof(); l.ZQuery1->Next())
      listados.push_back(text::Trim(l.ZQuery1->FieldByName("CodProduto")->AsString()));
    // The lookup hands back its choice through the current record of its own query, so the cursor
    // must be on T1 before mrOk closes the dialog.
    l.ZQuery1->Locate("CodProduto", db::Value("T1"));
    l.SetModalResult(ui::mrOk);
  });
  f.DBGrid1->OnDblClick(f.DBGrid1);
  s.ExpectAllUsed();
  // The product without fiscal data is never listed.
  EXPECT_EQ(listados, (std::vector<std::string>{"P1", "P2", "T1"}));
  EXPECT_TRUE(sobreposicao);
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  EXPECT_EQ(text::Trim(f.ZQuery1->FieldByName("CodGrupo")->AsString()), "G2");
  EXPECT_EQ(f.Edit2->Text(), "T1");
  EXPECT_EQ(f.Edit3->Text(), "TINTA");
  // A product without a special code.
  banco_->Executa("UPDATE CadProdutos SET CodEspecial = NULL WHERE CodProduto = 'T1'");
  // The group is loaded again so that the list sees the special code just set to NULL. No dialog
  // is queued, since only the message may appear.
  ASSERT_TRUE(f.CarregaGrupo("G2"));
  f.DBGrid1->OnDblClick(f.DBGrid1);
  EXPECT_EQ(s.LastText(), "Este produto não está associado a nenhum código especial!");
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  if (antes) core::RegistraModulo("TLocalizarProdutosCodEspForm1", original);
  else core::RemoveRegistroModulo("TLocalizarProdutosCodEspForm1");
}

}  // namespace
}  // namespace quinvo::reports
