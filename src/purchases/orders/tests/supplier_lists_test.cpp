// The products ordered per supplier: merging of lines, the list form, the
// pending-order report and the text file of an order's lines.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QTableWidget>

#include "core/company/testing/company_row.h"
#include "core/data/testing/md_test_database.h"
#include "purchases/orders/tests/work_file_fixture.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/ui/qt_util.h"
#include "core/system/globals.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "purchases/orders/forms/lista_prod_fornec_form.h"

namespace quinvo::purchases {
namespace {

using namespace quinvo::ui;
using md_testing::TestOutput;
using ui::testing::ScriptedDialogs;

// Checks the list of products ordered per supplier at two levels: AcumulaLinha on plain
// structures, then the form on a database. The form reads the order lines of a period, merges them
// into linhas, copies them to a local work table and shows them in the grid, and F2 produces the
// pending report and the text file. The tests compare these copies with each other, and read the
// PDF back through command-line tools whose output Saida returns.
std::string Saida(const std::string& comando) {
  std::string out;
  // A command that cannot be started gives an empty string, and the exit status is not looked at,
  // so a failure shows up as missing text in the caller's checks.
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The vector and the index belong to the caller and go together into every call, so that a later
// line can find the row it merges into.
TEST(SupplierLists, LinesMergeByOrderProductAndUnitValue) {
  std::vector<LinhaListaProdFornec> linhas;
  IndiceLista indice;
  // Leaves Saldo unset, because AcumulaLinha works it out from the quantities.
  const auto l = [](int n, const char* prod, double unit, double req, double rec, char tipo) {
    LinhaListaProdFornec x;
    x.NumPedido = n;
    x.CodGrupo = "FER";
    x.CodProduto = prod;
    x.ValorUnit = unit;
    x.QtdeRequerida = req;
    x.QtdeRecebida = rec;
    x.ValorTotal = req * unit;
    x.Unidade = "UNID";
    x.Tipo = tipo;
    return x;
  };
  AcumulaLinha(linhas, indice, l(1, "A", 10, 5, 1, 'P'));
  AcumulaLinha(linhas, indice, l(1, "A", 10, 3, 0, 'P'));
  AcumulaLinha(linhas, indice, l(1, "A", 12, 2, 0, 'P'));  // another price: another row
  AcumulaLinha(linhas, indice, l(2, "A", 10, 4, 4, 'R'));  // received: no pendency
  ASSERT_EQ(linhas.size(), 3u);
  // The first two lines share order, product and price: 5 + 3 = 8 required, (5 - 1) + (3 - 0) = 7
  // pending, 50 + 30 = 80 in value. The unit value is part of the key, so it stays 10 and is not
  // summed.
  EXPECT_DOUBLE_EQ(linhas[0].QtdeRequerida, 8);
  EXPECT_DOUBLE_EQ(linhas[0].Saldo, 7);
  EXPECT_DOUBLE_EQ(linhas[0].ValorTotal, 80);
  EXPECT_DOUBLE_EQ(linhas[0].ValorUnit, 10);
  // The unit is normalised on the way in: UNID becomes UN.
  EXPECT_EQ(linhas[0].Unidade, "UN");
  EXPECT_DOUBLE_EQ(linhas[1].ValorUnit, 12);
  EXPECT_EQ(linhas[2].Saldo, 0);
}

// Adds one order with four lines to the module's database, while the base class provides the local
// work file that the form fills.
class ListaProdFornec : public BancoComTrabalho {
 protected:
  // Rows of the list's local work table.
  static int Trabalho() {
    // Needs the local connection set explicitly, since the work table lives in SQLite and not in
    // the module's database.
    db::Query q(nullptr);
    q.SetConnection(MD_SQLite->FDConnection1);
    q.SQL = "SELECT COUNT(*) FROM ListaProdFornec";
    q.Open();
    return static_cast<int>(q.Fields(0)->AsInteger());
  }
  void SetUp() override {
    for (const char* t : {"PedCompra", "PedCompraProd", "CadProdutos", "CadProdutosFornec"})
      Executa(std::string("DELETE FROM ") + t);
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1);
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Emissao) VALUES (1, 57, 7, "
            "'CASA DO PARAFUSO LTDA', 'P', '2026-03-01')");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao) VALUES ('FER', 'P1', 'PARAFUSO')");
    // Selecting from CadProdutos picks up the IdProduto without the test having to know it. Only
    // P1 gets a supplier code, so P2 covers the case without one.
    Executa("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) SELECT IdProduto, 7, 'XP-1' "
            "FROM CadProdutos WHERE CodProduto = 'P1'");
    // The two P1 lines are identical and must merge; P3 is issued in June, outside the searched
    // March. Each line has 1.5 required and 0.5 received, so 1 is pending.
    for (auto [prod, desc, unit, emissao] :
         {std::tuple{"P1", "PARAFUSO", 10.0, "2026-03-01"}, {"P1", "PARAFUSO", 10.0, "2026-03-01"},
          {"P2", "AÇÃO ESPECIAL", 5.0, "2026-03-01"}, {"P3", "FORA DO PERÍODO", 5.0, "2026-06-01"}})
      Executa(std::string("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, "
                          "Descricao, Emissao, Unidade, QtdeRequerida, QtdeRecebida, SaldoPendencia, ValorUnit, "
                          "ValorTotal) VALUES (1, 57, 7, 'FER', '") +
              prod + "', '" + desc + "', '" + emissao + "', 'UN', 1.5, 0.5, 1, " + std::to_string(unit) + ", " +
              std::to_string(unit * 1.5) + ")");
  }
};

// Goes through the form as a user would: a search without a period, a good one, the report and
// text file, a search that fails, and closing.
TEST_F(ListaProdFornec, TheListItsPendingReportAndItsTextFile) {
  ScriptedDialogs s;
  TPedidoComprasListaProdFornecForm1 f(nullptr);
  f.Show();
  testing::Click(f.BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário preencher o período!");
  testing::Type(f.MaskEdit1, "01032026");
  testing::Type(f.MaskEdit2, "31032026");
  testing::Click(f.BitBtn1);
  EXPECT_FALSE(s.Texts("wait").empty());
  // The waiting message was shown during the search and must be gone afterwards; the same is
  // checked again after the report and after the failed search.
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  ASSERT_EQ(f.linhas.size(), 2u);  // P1 merged, P3 outside the period
  EXPECT_EQ(Trabalho(), 2);
  // Cells takes the column first and then the row, with row 0 for the headings, while item on the
  // table takes the row first. The merged P1 shows 1.5 + 1.5 = 3.
  EXPECT_EQ(f.DBGrid1->Cells(4, 1), "3,0000");
  EXPECT_EQ(f.DBGrid1->Cells(8, 1), "2");
  // The current row is selected in its colour, not in bold.
  EXPECT_FALSE(f.DBGrid1->Table()->item(1, 2)->font().bold());
  QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
  EXPECT_TRUE(testing::Grab(&f, TestOutput() + "/screens/PedidoComprasListaProdFornecForm1.png"));

  // Registered before the key is pressed, because the preview is modal and the handler has to run
  // while it is open.
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) {
    const std::string pdf = TestOutput() + "/purchase/Pendencias_57.pdf";
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    report::WritePdfFile(p.Doc(), pdf);
    const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(texto.find("Produtos não entregue pelo Fornecedor"), std::string::npos) << texto;
    EXPECT_NE(texto.find("XP-1"), std::string::npos);
    // A4 on its side, in points.
    EXPECT_NE(Saida("pdfinfo '" + pdf + "'").find("842 x 595"), std::string::npos) << Saida("pdfinfo '" + pdf + "'");
    // Ends the preview, so that the key press below can return.
    p.SetModalResult(mrOk);
  });
  testing::Key(&f, VK_F2);
  EXPECT_EQ(s.LastText(),
            "Arquivo PedidoComprasListaProdFornec_57.txt criado com sucesso na pasta C:\\Quinvo\\TXT");
  const auto arquivo = paths::Resolve("C:\\Quinvo\\TXT\\PedidoComprasListaProdFornec_57.txt");
  // Binary mode keeps the line ends and the single-byte accented characters exactly as written.
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  const std::string bytes = b.str();
  const std::string copia = TestOutput() + "/purchase/TXT/PedidoComprasListaProdFornec_57.txt";
  std::filesystem::create_directories(std::filesystem::path(copia).parent_path());
  std::ofstream(copia, std::ios::binary) << bytes;
  EXPECT_TRUE(bytes.starts_with("N\xFAmero do Pedido: 57\r\n"));
  // The file lists the order's lines one by one, unlike the grid: P1 appears with 1,5000 required
  // and 1,0000 pending, not with the merged 3 and 2.
  EXPECT_NE(bytes.find("P1|XP-1|PARAFUSO|1,5000|1,0000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("P2||A\xC7\xC3O ESPECIAL|"), std::string::npos);  // no supplier code; CP1252
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  // A search that fails leaves no old rows; the date's own error comes inside the report's.
  f.MaskEdit1->SetText("32/13/2026");
  // Forgets the earlier dialogs, so that the last entry can only come from the failing search.
  s.ClearLog();
  testing::Click(f.BitBtn1);
  ASSERT_FALSE(s.Log().empty());
  // The flags may combine the icon with other options, so only the icon's bits are compared.
  EXPECT_EQ(s.Log().back().flags & MB_ICONSTOP, MB_ICONSTOP);
  EXPECT_TRUE(s.LastText().starts_with("Não foi possível gerar o relatório.")) << s.LastText();
  EXPECT_NE(s.LastText().find("32/13/2026"), std::string::npos) << s.LastText();
  // The rows in memory, the grid and the work table must all be emptied, or the old result would
  // pass for that of the failed search.
  EXPECT_TRUE(f.linhas.empty());
  EXPECT_EQ(f.DBGrid1->Cells(0, 1), "");
  EXPECT_EQ(Trabalho(), 0);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  // Closing the form empties the work table.
  f.MaskEdit1->SetText("01/03/2026");
  testing::Click(f.BitBtn1);
  EXPECT_EQ(Trabalho(), 2);
  f.Close();
  EXPECT_EQ(Trabalho(), 0);
  // Fails if the scripted preview never opened, in which case the PDF checks inside it would not
  // have run.
  s.ExpectAllUsed();
}

// Creates one order per colour rule and compares each row's text colour with the themed colour
// expected.
TEST_F(ListaProdFornec, RowsAreColouredByTheOrdersKindAndItsPendency) {
  // Order 57 ("P") of the fixture, and one more order per case.
  struct Caso {
    int numero;
    const char* tipo;
    double requerida, recebida;
    std::optional<TColor> cor;  // none: the grid's own text colour
  } casos[] = {
      {57, "P", 0, 0, clBlue},         // an open order is blue whatever is pending
      {60, "C", 2, 2, clGreen},        // nothing pending
      {61, "C", 3, 1, clRed},          // one unit or more pending
      {62, "C", 1, 0.5, std::nullopt}, // less than one unit pending
      {63, "R", 5, 1, std::nullopt},   // received: no pendency counted, default colour
  };
  for (const Caso& c : casos) {
    // Order 57 comes from SetUp with 1 or more pending on its rows; the zeros in its entry are not
    // used.
    if (c.numero == 57) continue;
    const std::string n = std::to_string(c.numero);
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Emissao) VALUES (1, " + n +
            ", 7, 'CASA DO PARAFUSO LTDA', '" + c.tipo + "', '2026-03-02')");
    // SaldoPendencia is not given, so the colour must follow from required minus received: 3 - 1 =
    // 2 is red, 1 - 0.5 = 0.5 is not.
    Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, Emissao, "
            "Unidade, QtdeRequerida, QtdeRecebida, ValorUnit, ValorTotal) VALUES (1, " + n +
            ", 7, 'FER', 'P9', 'ARRUELA', '2026-03-02', 'UN', " + std::to_string(c.requerida) + ", " +
            std::to_string(c.recebida) + ", 1, 1)");
  }
  ScriptedDialogs s;
  TPedidoComprasListaProdFornecForm1 f(nullptr);
  f.Show();
  testing::Type(f.MaskEdit1, "01032026");
  testing::Type(f.MaskEdit2, "31032026");
  testing::Click(f.BitBtn1);
  QTableWidget* t = f.DBGrid1->Table();
  ASSERT_TRUE(t);
  const QColor padrao = t->palette().color(QPalette::Text);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    // Grid rows start at 1, below the headings, so 0 means the order was not found. The loop keeps
    // the last match, which for order 57 is its second row and not the selected first one.
    int linha = 0;
    for (size_t i = 0; i < f.linhas.size(); ++i)
      if (f.linhas[i].NumPedido == c.numero) linha = static_cast<int>(i) + 1;
    ASSERT_GT(linha, 0);
    const QColor esperada = c.cor ? ToQColor(core::AjustaCorTemaPastel(*c.cor)) : padrao;
    EXPECT_EQ(t->item(linha, 2)->foreground().color(), esperada);
    // The background is the same for every kind of order; only the text changes colour.
    EXPECT_EQ(t->item(linha, 2)->background().color(), ToQColor(core::AjustaCorTema(16382190)));
  }
  // The first row, selected, is filled with its colour and written in white.
  EXPECT_EQ(f.linhas[0].NumPedido, 57);
  // The selection takes its colours from the table's palette and not from the item, so it is
  // checked there.
  EXPECT_EQ(t->palette().color(QPalette::Highlight), ToQColor(core::AjustaCorTemaPastel(clBlue)));
  EXPECT_EQ(t->palette().color(QPalette::HighlightedText), QColor(Qt::white));
}

}  // namespace
}  // namespace quinvo::purchases
