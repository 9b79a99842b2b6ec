// The sold-products list on an embedded database: the search, the totals
// rule on the grids, the listings with their text files, the by-period
// listing through its dialogs, the two exports; screenshots of the forms.
#include "reports/forms/lista_prod_vendidos_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTableView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <utility>

#include "core/company/testing/company_row.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/tests/grid_lines.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

fs::path Saida() { return report::testing::TestOutput("management-reports"); }

std::string Le(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ListaProdVendidosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(Saida());
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "Vendas", "VendasItens", "Customizacao", "Permissoes", "CadClientes", "VendasTransp", "VendasFatura",
        "CadTransportadora", "CadEmpresas"});
    UsuarioLogado.clear();
    company_testing::GravaECarregaEmpresa(banco_->Conexao(),
                                          "RazaoSocial = 'QUINVO LTDA', NomeFantasia = 'QUINVO', CNPJ = '12.345.678/0001-90'");
    Executa("INSERT INTO Customizacao (ExibirTotReceitas) VALUES ('Sim')");
    Venda(1, 1, 7, "ACME LTDA", "2024-03-05", "NF", "120", 100, {{"P1", 2, 30}, {"P2", 1, 40}});
    Venda(2, 1, 8, "BETA SA", "2024-03-10", "NF", "110", 50, {{"P3", 5, 10}});
    Venda(3, 1, 7, "ACME LTDA", "2024-03-11", "PD", "", 70, {{"P1", 1, 70}});
    Venda(4, 2, 7, "OUTRA EMPRESA", "2024-03-12", "NF", "130", 80, {{"P1", 1, 80}});
    Venda(5, 1, 7, "ACME LTDA", "2024-02-28", "NF", "100", 90, {{"P1", 3, 30}});
  }
  void TearDown() override {
    // The application frees its option menu when it ends.
    delete MenuListaProdutosVendidosForm1;
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
    UsuarioLogado.clear();
  }
  struct Item {
    const char* cod;
    double qtde, unit;
  };
  void Venda(int n, int empresa, int cli, const char* nome, const char* data, const char* sit, const char* nfe,
             double total, std::vector<Item> itens) {
    vendas::sql::Executa(banco_->Conexao(),
                         "INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, DataEmissao, Situacao, "
                         "NumeroNFe, TotalGeral) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         {n, cli, empresa, nome, data, sit, nfe, total});
    int lanc = 1;
    for (const Item& i : itens)
      vendas::sql::Executa(banco_->Conexao(),
                           "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, "
                           "Emissao, Quantidade, ValorUnitItem, ValorTotalItem, CFOP) VALUES (?, ?, 'G1', ?, ?, ?, "
                           "?, ?, ?, '5.102')",
                           {n, lanc++, i.cod, std::string("PRODUTO ") + i.cod, data, i.qtde, i.unit, i.qtde * i.unit});
  }
  void Executa(const std::string& s) { banco_->Executa(s); }
  static void Todos(TListaProdVendidosForm1& f) {
    f.RadioButton1->SetChecked(true);
    f.SpeedButton1->Click();
  }
  static std::function<void(core::TPeriodoForm1&)> Periodo(const char* de, const char* ate) {
    return [de, ate](core::TPeriodoForm1& p) {
      p.MaskEdit1->SetText(de);
      p.MaskEdit2->SetText(ate);
      p.Close();
    };
  }
  int Vendas() const {
    return MD_Tb_Vend->ZQyVendas->Active() ? static_cast<int>(MD_Tb_Vend->ZQyVendas->RecordCount()) : -1;
  }

  ScopedClock relogio_{EncodeDateTime(2024, 3, 20, 10)};
  db::testing::TempFolder trabalho_{"quinvo-reports"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::vector<std::string> textos_;
};

// Counts the passes of the window-message loop: an event that posts itself
// again each time it runs, until `ativo` is cleared.
struct Passagens {
  int vezes = 0;
  bool ativo = true;
};
void Reposta(const std::shared_ptr<Passagens>& p) {
  QMetaObject::invokeMethod(
      qApp,
      [p] {
        if (!p->ativo) return;
        ++p->vezes;
        Reposta(p);
      },
      Qt::QueuedConnection);
}

TEST_F(ListaProdVendidosTest, SearchListsOnlyTheCompanysInvoicedSalesOfTheMonth) {
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  f.SpeedButton1->Click();
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário selecionar uma opção!"});
  // The plain message box, under the program's title.
  EXPECT_EQ(s.Log().back().title, ui::Application->Title());
  Todos(f);
  ASSERT_EQ(Vendas(), 2);
  // Ordered by NF-e number; the items grid shows the first sale's.
  EXPECT_EQ(MD_Tb_Vend->ZQyVendas->FieldByName("NumeroVenda")->AsInteger(), 2);
  EXPECT_EQ(MD_Tb_Vend->ZQyVendasItens->RecordCount(), 1);
  MD_Tb_Vend->ZQyVendas->Next();
  EXPECT_EQ(MD_Tb_Vend->ZQyVendasItens->RecordCount(), 2);
  EXPECT_TRUE(f.DBGrid1->Columns()[4]->Visible);
  t::Grab(&f, (report::testing::TestOutput("screens") / "TListaProdVendidosForm1.png").string());

  // A period across February: the February sale joins.
  f.CheckBox1->SetChecked(true);
  s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", "31/03/2024"));
  f.SpeedButton1->Click();
  EXPECT_EQ(Vendas(), 3);
  // One date only: today to today, nothing sold on the 20th.
  s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", ""));
  f.SpeedButton1->Click();
  EXPECT_EQ(Vendas(), 0);
  // An invalid date aborts the search with the grids closed.
  s.Modal<core::TPeriodoForm1>(Periodo("31/02/2024", "31/03/2024"));
  f.SpeedButton1->Click();
  EXPECT_EQ(s.LastText(), "Data início inválida! Verifique e tente novamente.");
  EXPECT_EQ(Vendas(), -1);
  s.ExpectAllUsed();
}

// Closed, the list opened from the sales wizard closes the sales queries and
// the settings table.
TEST_F(ListaProdVendidosTest, ClosingTheListClosesTheSalesQueriesAndTheSettingsTable) {
  ASSERT_NE(MD_Tb, nullptr);
  MD_Tb->ZTbCustomizacao->Open();
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  ASSERT_EQ(Vendas(), 2);
  f.Close();
  EXPECT_EQ(Vendas(), -1);
  EXPECT_FALSE(MD_Tb_Vend->ZQyVendasItens->Active());
  EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
}

TEST_F(ListaProdVendidosTest, ANonAdministratorWithTotalsHiddenSeesNoTotalsAndZerosInTheListing) {
  Executa("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('JOAO', 'Não')");
  Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('ANA', 'Sim')");
  UsuarioLogado = "JOAO";
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  EXPECT_FALSE(f.DBGrid1->Columns()[4]->Visible);
  EXPECT_FALSE(f.DBGrid2->Columns()[14]->Visible);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("0,0000"), std::string::npos) << textos_[0];
  EXPECT_EQ(textos_[0].find("30,0000"), std::string::npos) << textos_[0];
  // F3 leaves the list on its last sale.
  EXPECT_EQ(MD_Tb_Vend->ZQyVendas->FieldByName("NumeroVenda")->AsInteger(), 1);

  UsuarioLogado = "ANA";
  t::Key(&f, ui::VK_F7);
  Todos(f);
  EXPECT_TRUE(f.DBGrid1->Columns()[4]->Visible);
  EXPECT_TRUE(f.DBGrid2->Columns()[14]->Visible);

  // Another user while the list stays open: the next paint follows the rule,
  // without a search or F7.
  const int colunas = f.DBGrid1->View()->model()->columnCount();
  UsuarioLogado = "JOAO";
  t::Grab(&f, (report::testing::TestOutput("screens") / "TListaProdVendidosForm1_semTotais.png").string());
  EXPECT_FALSE(f.DBGrid1->Columns()[4]->Visible);
  EXPECT_FALSE(f.DBGrid2->Columns()[14]->Visible);
  ASSERT_TRUE(t::Fire(f.LayoutTimer));
  EXPECT_EQ(f.DBGrid1->View()->model()->columnCount(), colunas - 1);
  EXPECT_FALSE(f.LayoutTimer->Enabled());
}

// The company line of the listings reads as the main window's company
// label: a name stored with a leading blank keeps it.
TEST_F(ListaProdVendidosTest, TheCompanyLineIsTheMainWindowsLabel) {
  company_testing::GravaECarregaEmpresa(banco_->Conexao(), "RazaoSocial = ' QUINVO LTDA', NomeFantasia = 'QUINVO'");
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find(" QUINVO LTDA | QUINVO"), std::string::npos) << textos_[0];
  EXPECT_EQ(textos_[0].find("QUINVO LTDA | QUINVO"), textos_[0].find(" QUINVO LTDA | QUINVO") + 1) << textos_[0];
}

TEST_F(ListaProdVendidosTest, GeneralAndIndividualListingsWriteTheirTextFiles) {
  // ACME's second item: the first by group, the last by issue.
  Executa("UPDATE VendasItens SET CodGrupo = 'G0', Emissao = '2024-03-06' WHERE NumeroVenda = 1 AND CodProduto = 'P2'");
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  f.CheckBox3->SetChecked(true);
  const fs::path geral = Saida() / "TXT" / "TotalProdVendidos.TXT";
  fs::remove(geral);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F3);
  ASSERT_TRUE(fs::exists(geral));
  const std::string texto = Le(geral);
  // The file holds the listing the preview shows.
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("CLIENTE: BETA SA"), std::string::npos) << textos_[0];
  EXPECT_NE(texto.find("Total Prod. Vendidos - Mes: 3/2024"), std::string::npos) << texto;
  EXPECT_NE(texto.find("CLIENTE: BETA SA"), std::string::npos);
  EXPECT_LT(texto.find("CLIENTE: BETA SA"), texto.find("CLIENTE: ACME LTDA"));
  EXPECT_LT(texto.find("PRODUTO P2"), texto.find("PRODUTO P1"));

  // The individual listing of the current sale over a period.
  f.CheckBox1->SetChecked(true);
  f.CheckBox3->SetChecked(false);
  s.Modal<core::TPeriodoForm1>(Periodo("01/03/2024", "31/03/2024"));
  f.SpeedButton1->Click();
  f.CheckBox3->SetChecked(true);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F4);
  const fs::path individual = Saida() / "TXT" / "RelatProdVendidos_01032024_31032024.TXT";
  ASSERT_TRUE(fs::exists(individual));
  EXPECT_NE(Le(individual).find("Venda Fatura - Emissao: 01/03/2024 a 31/03/2024 | Nº NF: 110"), std::string::npos)
      << Le(individual);
  s.ExpectAllUsed();
}

// The general listing loads each sale's items by group into the list's
// items query and leaves the list on its last sale with them: the grid shows
// them so and the individual listing prints that query as it stands. A sale
// chosen again has its items by issue.
TEST_F(ListaProdVendidosTest, TheIndividualListingPrintsTheItemsAsTheGeneralListingLeftThem) {
  // ACME's second item: the first by group, the last by issue.
  Executa("UPDATE VendasItens SET CodGrupo = 'G0', Emissao = '2024-03-06' WHERE NumeroVenda = 1 AND CodProduto = 'P2'");
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  db::Query& vendas = *MD_Tb_Vend->ZQyVendas;
  auto codigos = [] {
    std::vector<std::string> out;
    db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
    for (itens.First(); !itens.Eof(); itens.Next()) out.push_back(itens.FieldByName("CodProduto")->AsString());
    return out;
  };
  auto ordem = [](const std::string& texto) { return texto.find("PRODUTO P2") < texto.find("PRODUTO P1"); };
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(vendas.FieldByName("NumeroVenda")->AsInteger(), 1);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F4);
  ASSERT_EQ(textos_.size(), 2u);
  EXPECT_NE(textos_[1].find("Cliente: ACME LTDA"), std::string::npos) << textos_[1];
  EXPECT_TRUE(ordem(textos_[1])) << textos_[1];
  EXPECT_EQ(codigos(), (std::vector<std::string>{"P2", "P1"}));

  vendas.First();
  vendas.Next();
  ASSERT_EQ(vendas.FieldByName("NumeroVenda")->AsInteger(), 1);
  EXPECT_EQ(codigos(), (std::vector<std::string>{"P1", "P2"}));
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F4);
  ASSERT_EQ(textos_.size(), 3u);
  EXPECT_FALSE(ordem(textos_[2])) << textos_[2];
  s.ExpectAllUsed();
}

// Without a period the heading and the file name carry the empty boxes'
// text: blanks and slashes, the slashes dropped from the name.
TEST_F(ListaProdVendidosTest, IndividualListingWithoutAPeriodCarriesBlankDates) {
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  f.CheckBox3->SetChecked(true);
  const fs::path arquivo = Saida() / "TXT" / "RelatProdVendidos_        _        .TXT";
  fs::remove(arquivo);
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F4);
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_NE(Le(arquivo).find("Venda Fatura - Emissao:   /  /     a   /  /     | Nº NF: 110"), std::string::npos)
      << Le(arquivo);
  s.ExpectAllUsed();
}

// A failure while the finished report is previewed is told with the
// listing's own text, like one while it is built; the wait window is gone
// before the preview shows.
TEST_F(ListaProdVendidosTest, ByPeriodListingFailingInThePreviewIsWrapped) {
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  s.Input("Código do Produto").Return("P1");
  s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", "31/03/2024"));
  s.Modal<report::TPreviewForm>([](report::TPreviewForm&) {
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    throw std::runtime_error("impressora ausente");
  });
  try {
    f.TeclaF5();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Não foi possível gerar o relatório\r\rimpressora ausente");
  }
  // The failure freed the option menu: the next F5 makes it anew, nothing
  // chosen.
  s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_FALSE(m.RadioButton2->Checked());
    m.Close();
  });
  f.TeclaF5();
  s.ExpectAllUsed();
}

TEST_F(ListaProdVendidosTest, ByPeriodListingTotalsTheGroupAndEmptiesItsWorkTable) {
  Venda(6, 1, 7, "ACME LTDA", "2024-03-15", "NF", "140", 10, {{"P1", 4, 30}, {"P9", 1, 1}});
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_EQ(m.RadioButton1->Caption(), "Listagem por Grupo");
    EXPECT_EQ(m.RadioButton2->Caption(), "Listagem por Produto");
    t::Grab(&m, (report::testing::TestOutput("screens") / "TMenuListaProdutosVendidosForm1.png").string());
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  s.Input("Código do Produto").Return("p1");
  s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", "31/03/2024"));
  testing::PreviaTexto(s, textos_);
  s.ClearLog();
  t::Key(&f, ui::VK_F5);
  // One wait window from the search to the preview.
  EXPECT_EQ(s.Texts("wait").size(), 1u);
  ASSERT_EQ(textos_.size(), 1u);
  const std::string& g = textos_[0];
  // February and March, the March rows of P1 at 30 summed: 2 + 4.
  EXPECT_NE(g.find("Ref. Mes: 2"), std::string::npos) << g;
  EXPECT_NE(g.find("NFe: 120|140"), std::string::npos) << g;
  EXPECT_NE(g.find("Qtde Total: 6,0000"), std::string::npos) << g;
  EXPECT_EQ(g.find("P9"), std::string::npos);
  EXPECT_EQ(g.find("NFe: 130"), std::string::npos);
  EXPECT_EQ(vendas::sql::Consulta(*local_->FDConnection1, "SELECT * FROM TotalProdutos").size(), 0u);
  EXPECT_EQ(Vendas(), -1);
  EXPECT_FALSE(f.RadioButton1->Checked());

  // By group: the code typed (nothing when the box is cancelled) and the
  // period, when one is asked.
  auto por_grupo = [&](std::optional<std::string> codigo, std::optional<std::pair<const char*, const char*>> periodo) {
    s.ClearLog();
    s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
      m.RadioButton1->SetChecked(true);
      m.Close();
    });
    if (codigo) s.Input("Código do Grupo").Return(*codigo);
    else s.Input("Código do Grupo").Cancel();
    if (periodo) s.Modal<core::TPeriodoForm1>(Periodo(periodo->first, periodo->second));
    t::Key(&f, ui::VK_F5);
  };
  // Nothing found; a cancelled input box ends without a word.
  por_grupo("XX", std::pair{"01/02/2024", "31/03/2024"});
  EXPECT_EQ(s.LastText(), "Nenhum registro encontrado!");
  por_grupo(std::nullopt, std::nullopt);
  EXPECT_TRUE(s.Texts("message").empty());
  // A code of blanks is a code: the period is asked and the search runs
  // with it as typed.
  por_grupo(" G1", std::pair{"01/02/2024", "31/03/2024"});
  EXPECT_EQ(s.LastText(), "Nenhum registro encontrado!");
  // A missing date.
  por_grupo("G1", std::pair{"01/02/2024", ""});
  EXPECT_EQ(s.LastText(), "É necessário digitar um período!");
  s.ExpectAllUsed();
}

// The typed code goes to the search in upper case as the locale has it:
// an accented letter too.
TEST_F(ListaProdVendidosTest, ByPeriodListingFindsAnAccentedCodeTypedInLowerCase) {
  Venda(6, 1, 7, "ACME LTDA", "2024-03-15", "NF", "150", 10, {{"PEÇA", 2, 5}});
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  for (const char* typed : {"peça", "PEÇA", "Peça"}) {
    s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
      m.RadioButton2->SetChecked(true);
      m.Close();
    });
    s.Input("Código do Produto").Return(typed);
    s.Modal<core::TPeriodoForm1>(Periodo("01/03/2024", "31/03/2024"));
    testing::PreviaTexto(s, textos_);
    s.ClearLog();
    t::Key(&f, ui::VK_F5);
    EXPECT_TRUE(s.Texts("message").empty()) << typed << ": " << s.LastText();
    ASSERT_FALSE(textos_.empty()) << typed;
    EXPECT_NE(textos_.back().find("PRODUTO PEÇA"), std::string::npos) << typed << textos_.back();
    textos_.clear();
  }
  s.ExpectAllUsed();
}

// F5's option menu is made once and kept with its chosen option until the
// listing's clean-up: after an F5 aborted on a bad date the next F5, even of
// a list opened afterwards, shows the same menu with the product option still
// chosen, and "OK" alone goes on to the product code; once a listing ends,
// the next F5 makes a new menu.
TEST_F(ListaProdVendidosTest, ByPeriodListingKeepsItsMenuChoiceAfterAnAbort) {
  t::ScriptedDialogs s;
  auto antes = std::make_unique<TListaProdVendidosForm1>(nullptr);
  antes->Show();
  const TMenuListaProdutosVendidosForm1* primeiro = nullptr;
  s.Modal<TMenuListaProdutosVendidosForm1>([&primeiro](TMenuListaProdutosVendidosForm1& m) {
    primeiro = &m;
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  s.Input("Código do Produto").Return("P1");
  s.Modal<core::TPeriodoForm1>(Periodo("32/01/2024", "31/03/2024"));
  t::Key(antes.get(), ui::VK_F5);
  EXPECT_EQ(s.LastText(), "Data início inválida! Verifique e tente novamente.");
  ASSERT_NE(primeiro, nullptr);
  // The abort skips the clean-up: the work table stays open, as the reset
  // left it.
  EXPECT_TRUE(local_->Tabela("TotalProdutos")->Active());
  antes.reset();
  TListaProdVendidosForm1 f(nullptr);
  f.Show();

  s.Modal<TMenuListaProdutosVendidosForm1>([&primeiro](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_EQ(&m, primeiro);
    EXPECT_EQ(m.RadioButton1->Caption(), "Listagem por Grupo");
    EXPECT_EQ(m.RadioButton2->Caption(), "Listagem por Produto");
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_TRUE(m.RadioButton2->Checked());
    m.Close();
  });
  s.Input("Código do Produto").Return("P1");
  s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", "31/03/2024"));
  testing::PreviaTexto(s, textos_);
  t::Key(&f, ui::VK_F5);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("Ref. Mes: 3"), std::string::npos) << textos_[0];
  EXPECT_FALSE(local_->Tabela("TotalProdutos")->Active());

  // The listing's clean-up freed the menu: a new one, nothing chosen, and
  // "OK" alone ends without a word.
  s.ClearLog();
  s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
    EXPECT_EQ(m.RadioButton2->Caption(), "Listagem por Produto");
    EXPECT_FALSE(m.RadioButton1->Checked());
    EXPECT_FALSE(m.RadioButton2->Checked());
    m.Close();
  });
  t::Key(&f, ui::VK_F5);
  EXPECT_TRUE(s.Texts("message").empty());
  s.ExpectAllUsed();
}

// The individual listing lets the window messages through at each item it
// prints: a sale of six items passes the message loop at least six times
// before its preview shows.
TEST_F(ListaProdVendidosTest, IndividualListingPumpsMessagesAtEachItem) {
  Venda(6, 1, 7, "ACME LTDA", "2024-03-15", "NF", "105", 10,
        {{"P1", 1, 1}, {"P2", 1, 1}, {"P3", 1, 1}, {"P4", 1, 1}, {"P5", 1, 1}, {"P6", 1, 1}});
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  ASSERT_EQ(MD_Tb_Vend->ZQyVendas->FieldByName("NumeroVenda")->AsInteger(), 6);
  const auto passagens = std::make_shared<Passagens>();
  int na_previa = -1;
  s.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    na_previa = passagens->vezes;
    p.Close();
  });
  Reposta(passagens);
  t::Key(&f, ui::VK_F4);
  passagens->ativo = false;
  EXPECT_GE(na_previa, 6);
  s.ExpectAllUsed();
}

// The three listings print quantities and values with the machine's decimal
// and thousands separators; the hidden-value zeros of the general listing's
// totals stay "0,00".
TEST_F(ListaProdVendidosTest, ListingsPrintNumbersWithTheMachinesSeparators) {
  Executa("UPDATE VendasItens SET Quantidade = 2.5 WHERE NumeroVenda = 1 AND CodProduto = 'P1'");
  Executa("UPDATE Vendas SET TotalGeral = 1234.5 WHERE NumeroVenda = 1");
  struct Caso {
    const char* maquina;
    QLocale local;
    // F3: an item's quantity and unit value, the quantity total (general
    // form) and the value total; F4 (the list is left on the last sale): a
    // unit value and the sale's total; F5: March's quantity total.
    const char *qtde, *unit, *soma_qtde, *soma_valor, *unit_f4, *total_f4, *qtde_f5;
  };
  const Caso casos[] = {
      {"brasileira", report::testing::MaquinaBrasileira(), "2,5000", "30,0000", "8,5", "150,00", "40,0000", "1.234,50",
       "Qtde Total: 2,5000"},
      {"americana", report::testing::MaquinaAmericana(), "2.5000", "30.0000", "8.5", "150.00", "40.0000", "1,234.50",
       "Qtde Total: 2.5000"},
  };
  const auto tem = [](const std::string& texto, const std::string& t) {
    return texto.find("\n" + t + "\n") != std::string::npos;
  };
  // The list searched for all clients and its general listing previewed.
  const auto geral_da_lista = [this](t::ScriptedDialogs& s, TListaProdVendidosForm1& f) {
    f.Show();
    Todos(f);
    textos_.clear();
    testing::PreviaTexto(s, textos_);
    t::Key(&f, ui::VK_F3);
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.maquina);
    report::testing::LocalDaMaquina maquina(k.local);
    t::ScriptedDialogs s;
    TListaProdVendidosForm1 f(nullptr);
    geral_da_lista(s, f);
    testing::PreviaTexto(s, textos_);
    t::Key(&f, ui::VK_F4);
    s.Modal<TMenuListaProdutosVendidosForm1>([](TMenuListaProdutosVendidosForm1& m) {
      m.RadioButton2->SetChecked(true);
      m.Close();
    });
    s.Input("Código do Produto").Return("P1");
    s.Modal<core::TPeriodoForm1>(Periodo("01/02/2024", "31/03/2024"));
    testing::PreviaTexto(s, textos_);
    t::Key(&f, ui::VK_F5);
    s.ExpectAllUsed();
    ASSERT_EQ(textos_.size(), 3u);
    const std::string &geral = textos_[0], &individual = textos_[1], &periodo = textos_[2];
    EXPECT_TRUE(tem(geral, k.qtde)) << geral;
    EXPECT_TRUE(tem(geral, k.unit)) << geral;
    EXPECT_TRUE(tem(geral, k.soma_qtde)) << geral;
    EXPECT_TRUE(tem(geral, k.soma_valor)) << geral;
    EXPECT_TRUE(tem(individual, k.unit_f4)) << individual;
    EXPECT_TRUE(tem(individual, k.total_f4)) << individual;
    EXPECT_NE(periodo.find(k.qtde_f5), std::string::npos) << periodo;
  }

  // Values hidden: the general listing's zeros follow the machine, its
  // totals read "0,00" on every machine.
  Executa("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('JOAO', 'Não')");
  UsuarioLogado = "JOAO";
  report::testing::LocalDaMaquina maquina(report::testing::MaquinaAmericana());
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  geral_da_lista(s, f);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_TRUE(tem(textos_[0], "0.0000")) << textos_[0];
  EXPECT_TRUE(tem(textos_[0], "0,00")) << textos_[0];
  EXPECT_FALSE(tem(textos_[0], "0.00")) << textos_[0];
}

TEST_F(ListaProdVendidosTest, CompleteAndGroupedExportsWriteTheirSheets) {
  Executa("INSERT INTO CadClientes (CodCliente, CPF_CNPJ) VALUES (7, '11.222.333/0001-81')");
  Executa("INSERT INTO CadTransportadora (CodTransportadora, Nome) VALUES (3, 'TRANSPORTES X')");
  Executa("INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (1, '3')");
  Executa("INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (2, 'RETIRA')");
  for (int i = 1; i <= 3; ++i)
    Executa("INSERT INTO VendasFatura (NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (1, '" +
            std::to_string(i) + "', '2024-04-0" + std::to_string(i) + "', 33.5)");
  t::ScriptedDialogs s;
  TListaProdVendidosForm1 f(nullptr);
  f.Show();
  Todos(f);
  s.Modal<TMenuListaProdVendidosExportarForm1>([](TMenuListaProdVendidosExportarForm1& m) {
    t::Grab(&m, (report::testing::TestOutput("screens") / "TMenuListaProdVendidosExportarForm1.png").string());
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  t::Key(&f, ui::VK_F6);
  EXPECT_EQ(s.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  const office::Sheet c = office::ReadSpreadsheet(Saida() / "XLS" / "ListaProdVendidos_10032024_05032024.xlsx");
  EXPECT_EQ(c.Cell(1, 3), "CPF_CNPJ");
  EXPECT_EQ(c.Cell(2, 1), "2");
  EXPECT_EQ(c.Cell(2, 4), "RETIRA");
  EXPECT_EQ(c.Cell(2, 16), "5102");
  // Sale 2: one item, no instalment; sale 1 starts after the empty row.
  EXPECT_EQ(c.Cell(4, 1), "1");
  EXPECT_EQ(c.Cell(4, 3), "11.222.333/0001-81");
  EXPECT_EQ(c.Cell(4, 4), "TRANSPORTES X");
  EXPECT_EQ(c.Cell(6, 5), "3 - 03/04/2024 - 33,5");
  EXPECT_EQ(c.Cell(5, 10), "P2");
  // The grid follows the list again, on its first sale.
  EXPECT_EQ(f.DataSource1->DataSet(), MD_Tb_Vend->ZQyVendas);

  s.Modal<TMenuListaProdVendidosExportarForm1>([](TMenuListaProdVendidosExportarForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  t::Key(&f, ui::VK_F6);
  const office::Sheet g =
      office::ReadSpreadsheet(Saida() / "XLS" / "ListaProdVendidos_Agrupado_10032024_05032024.xlsx");
  EXPECT_EQ(g.Cell(2, 3), "PRODUTO P1");
  EXPECT_EQ(g.Cell(2, 12), "2,00");
  EXPECT_EQ(g.Cell(3, 3), "PRODUTO P2");
  EXPECT_EQ(g.Cell(4, 15), "50,00");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::reports
