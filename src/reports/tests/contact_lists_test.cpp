// The phone catalogue and the inactive clients: page edges of both prints,
// the number cells, the contacts' join, the search's rules on an embedded
// database, the form with its report and sheet.
#include "reports/contact_lists.h"

#include <gtest/gtest.h>

#include "core/company/testing/company_row.h"
#include "core/forms/theme.h"

#include "reports/tests/grid_lines.h"

#include <filesystem>
#include <fstream>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/data/contact_lists_data.h"
#include "reports/forms/contact_forms.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;
using testing::Item;
using testing::Linha;

// Leaves the plain grid on disk to be looked at by eye; no assertion reads it back. Binary mode
// keeps the line ends as TextoPlano made them.
void GravaGrade(const report::TRDprint& r, const std::string& nome) {
  const fs::path p = report::testing::TestOutput("management-reports") / "grids" / (nome + ".txt");
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << r.TextoPlano();
}

TEST(CatalogoTelefonico, PageEdgesNumberCellsAndCutNames) {
  std::vector<LinhaCatalogo> linhas;
  // 66 + 68 + 1 = 135 rows fill two pages and put a single row on the third.
  for (int i = 1; i <= 66 + 68 + 1; ++i) linhas.push_back({"NOME " + std::to_string(i), "19", "3333-0000", "", "", ""});
  // These two rows take over the first two places, so the count of 135 and the numbering of the
  // rest stay as they are. One has no area code and a name over the limit, the other an area code
  // and three numbers.
  linhas[0] = {"UM NOME DE CLIENTE MUITO COMPRIDO DEMAIS", "", "3333-1111", "9999-2222", "", "12"};
  linhas[1] = {"COM DDD", "19", "3333-1111", "9999-2222", "3333-3333", ""};
  report::TRDprint r;
  CatalogoTelefonico(r, true, linhas);
  EXPECT_EQ(Linha(r, 0, 1), "Lista Telefonica de Fornecedores");
  const std::string sem_ddd = Linha(r, 0, 5);
  EXPECT_EQ(Item(r, 0, 5, 1), "UM NOME DE CLIENTE MUITO COMPRI");
  // On the drawn page the 31 compressed characters end well before the
  // separator at 31, which stays.
  EXPECT_EQ(testing::DesenhoEm(r, 0, 5, 1), "UM NOME DE CLIENTE MUITO COMPRI");
  EXPECT_EQ(testing::DesenhoEm(r, 0, 5, 31), "|");
  // Index 30 is column 31. In the plain grid the separator takes the place of the name's 31st
  // character, although the item itself still holds all 31. Without an area code the number is
  // printed bare, with no parentheses.
  EXPECT_EQ(sem_ddd.substr(30, 28), "|3333-1111      |9999-2222  ");
  EXPECT_EQ(sem_ddd.substr(77), "|12");
  // The separators stand at columns 31, 47, 63 and 78. Nothing follows the last one in this row,
  // so the trimmed line ends there, after 48 characters rather than 50.
  EXPECT_EQ(Linha(r, 0, 6).substr(30, 50), "|(19) 3333-1111 |(19) 9999-2222 |(19) 3333-3333|");
  // An empty second number leaves the cell blank between its separators.
  EXPECT_EQ(Linha(r, 0, 7).substr(46, 17), "|               |");
  EXPECT_EQ(Linha(r, 0, 70).substr(0, 8), "NOME 66 ");
  EXPECT_NE(Linha(r, 1, 1).find("Fone 1"), std::string::npos);
  EXPECT_EQ(Linha(r, 1, 3).substr(0, 8), "NOME 67 ");
  EXPECT_EQ(Linha(r, 1, 70).substr(0, 9), "NOME 134 ");
  EXPECT_EQ(Linha(r, 2, 3).substr(0, 9), "NOME 135 ");
  // PaginaAtual counts from 1, while the page passed to Linha counts from 0: page 2 above is the
  // third.
  EXPECT_EQ(r.PaginaAtual(), 3);
  GravaGrade(r, "catalogo-telefonico");

  // A last row on line 70 is followed by a page that holds the headings.
  linhas.resize(66);
  report::TRDprint cheia;
  CatalogoTelefonico(cheia, false, linhas);
  EXPECT_EQ(Linha(cheia, 0, 70).substr(0, 8), "NOME 66 ");
  // An ASSERT, because the checks below read page index 1, which must exist.
  ASSERT_EQ(cheia.PaginaAtual(), 2);
  EXPECT_NE(Linha(cheia, 1, 1).find("Fone 1"), std::string::npos);
  EXPECT_EQ(Linha(cheia, 1, 3), "");
}

TEST(ClientesInativos, ContactsJoinedInOrderCutAt40WithTheFirstEmail) {
  // The arguments after the date are the area code and two numbers; the contacts come as pairs of
  // name and e-mail, in the order they are to be joined.
  const ClienteInativo c = LinhaInativo(7, "ACME", std::nullopt, "19", "1", "2",
                                        {{"ANA", "ana@x.com"}, {"BRUNO", "b@x.com"}, {"CARLOS", ""}});
  EXPECT_EQ(c.Contato, "ANA/BRUNO/CARLOS");
  EXPECT_EQ(c.Email, "ana@x.com");
  const ClienteInativo longo = LinhaInativo(
      8, "X", std::nullopt, "", "", "", {{"ALEXANDRE DE SOUZA", ""}, {"BEATRIZ FERNANDES", ""}, {"CECILIA", ""}});
  // 18 characters, a slash, 17 more and another slash make 37, which leaves room for three letters
  // of the last name. The cut counts characters and may fall inside a name.
  EXPECT_EQ(longo.Contato, "ALEXANDRE DE SOUZA/BEATRIZ FERNANDES/CEC");
  EXPECT_EQ(LinhaInativo(9, "Y", std::nullopt, "", "", "", {}).Contato, "");
}

TEST(ClientesInativos, FortySixRowsPrint45AndOneUnderTheFullHeaderAndTheFileName) {
  std::vector<ClienteInativo> linhas;
  for (int i = 1; i <= 46; ++i)
    linhas.push_back({i, "CLIENTE " + std::to_string(i), Date{2024, 1, 15}, "19", "3333", "", "", "e@x.com"});
  // Longer than its cell: the print keeps 33 characters from column 65, as checked further down.
  linhas[0].Email = std::string(40, 'E');
  const std::string titulo = TituloInativos(TipoInativos::Pedidos, Date{2024, 3, 1}, Date{2024, 5, 31});
  EXPECT_EQ(titulo, "Relatório de Clientes Inativos (PEDIDOS) - Período de: 01/03/2024 à 31/05/2024");
  EXPECT_EQ(CabecalhoEmpresaInativos("Empresa padrão QUINVO | Q"), "Empresa: QUINVO | Q");
  report::TRDprint r;
  RelatorioInativos(r, "Empresa: QUINVO | Q", titulo, linhas);
  ASSERT_EQ(r.PaginaAtual(), 2);
  EXPECT_EQ(Linha(r, 0, 50).substr(0, 11), "CLIENTE 45 ");
  for (int p : {0, 1}) {
    EXPECT_EQ(Linha(r, p, 1), "Empresa: QUINVO | Q");
    EXPECT_NE(Linha(r, p, 4).find("Ult Compra"), std::string::npos);
  }
  EXPECT_EQ(Linha(r, 1, 6).substr(0, 11), "CLIENTE 46 ");
  EXPECT_EQ(Linha(r, 1, 7), "");
  EXPECT_EQ(Item(r, 0, 6, 65), std::string(33, 'E'));
  GravaGrade(r, "clientes-inativos");
  // The name carries a code for the type and the month and year of both ends. The days are left
  // out, so 01/03 to 31/05 gives 032024 and 052024.
  EXPECT_EQ(ArquivoInativos(TipoInativos::Pedidos, Date{2024, 3, 1}, Date{2024, 5, 31}),
            "C:\\Quinvo\\XLS\\ClientesInativos_PD_032024_052024.xlsx");
  EXPECT_EQ(ArquivoInativos(TipoInativos::NF, Date{2024, 3, 1}, Date{2024, 5, 31}),
            "C:\\Quinvo\\XLS\\ClientesInativos_NF_032024_052024.xlsx");
}

// Gives each test a fresh local SQLite file and an embedded database with seven clients, most of
// them named after the rule they try. The searches run for company 1 from March to May 2024, and
// the expected lists depend on these exact rows.
class ContactFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paths shown as C:\Quinvo resolve under this folder, which is why the form test finds its
    // sheet there.
    paths::SetRoot(report::testing::TestOutput("management-reports"));
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "CadClientes", "CadFornecedores", "CadClientesContatosExt", "Vendas", "CadEmpresas"});
    company_testing::GravaECarregaEmpresa(banco_->Conexao(), "RazaoSocial = 'QUINVO LTDA', NomeFantasia = 'QUINVO'");
    Cliente(1, "ATIVO", "false");
    Cliente(2, "BETA OUTRA EMPRESA", "false");
    Cliente(3, "CARLOS SEM COMPRAS", "false");
    Cliente(4, "DELTA NFSE", "false");
    Cliente(5, "EPSILON NFPD", "false");
    Cliente(6, "FORNECEDOR", "true");
    Cliente(7, "GAMA NULO", "null");
    // Arguments are sale, client, company, date and type. Only sale 1 is an order of company 1
    // inside the period; client 2 has one order in another company and one that is too early.
    Venda(1, 1, 1, "2024-04-10", "PD");
    Venda(2, 2, 2, "2024-04-10", "PD");
    Venda(3, 2, 1, "2024-02-01", "PD");
    Venda(4, 4, 1, "2024-04-10", "NFSE");
    Venda(5, 5, 1, "2024-04-10", "NFPD");
    // Outside the period, so client 5 stays inactive for invoices, but it supplies the date of the
    // last purchase.
    Venda(6, 5, 1, "2024-01-10", "NF");
    // ZECA goes in before ANA on purpose: the expected "ANA/ZECA" then shows that the contacts are
    // sorted and not taken as inserted.
    banco_->Executa("INSERT INTO CadClientesContatosExt (CodCliente, Contato, Email) VALUES (3, 'ZECA', 'z@x.com')");
    banco_->Executa("INSERT INTO CadClientesContatosExt (CodCliente, Contato, Email) VALUES (3, 'ANA', 'a@x.com')");
  }
  // Releases the databases in the reverse order of SetUp, then restores the root and the company
  // text, which are global and would otherwise reach the next test.
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
  }
  // `fornec` goes into the statement without quotes, so "true", "false" and "null" arrive as SQL
  // literals and a client can have no flag at all.
  void Cliente(int c, const char* nome, const char* fornec) {
    banco_->Executa("INSERT INTO CadClientes (CodCliente, Nome, DDD1_NF, Fone1_NF, RefereFornec) VALUES (" +
                    std::to_string(c) + ", '" + nome + "', '19', '3333-000" + std::to_string(c) + "', " + fornec +
                    ")");
  }
  void Venda(int n, int cli, int empresa, const char* data, const char* sit) {
    banco_->Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, DataEmissao, Situacao) VALUES (" +
                    std::to_string(n) + ", " + std::to_string(cli) + ", " + std::to_string(empresa) + ", '" + data +
                    "', '" + sit + "')");
  }
  // Keeps the order in which the search returns the rows, so the comparisons check the order as
  // well as the names.
  std::vector<std::string> Nomes(TipoInativos tipo) {
    std::vector<std::string> out;
    for (const ClienteInativo& c :
         BuscaInativos(banco_->Conexao(), 1, tipo, Date{2024, 3, 1}, Date{2024, 5, 31}))
      out.push_back(c.Nome);
    return out;
  }
  // Declared before the databases so that it is destroyed after them: the SQLite file lies in this
  // folder.
  db::testing::TempFolder trabalho_{"quinvo-reports-contacts"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
};

TEST_F(ContactFormsTest, WhichSalesMakeAClientActive) {
  using V = std::vector<std::string>;
  // Orders: another company's order does not count; NFSE and NFPD are not orders.
  EXPECT_EQ(Nomes(TipoInativos::Pedidos), (V{"BETA OUTRA EMPRESA", "CARLOS SEM COMPRAS", "DELTA NFSE", "EPSILON NFPD",
                                             "FORNECEDOR", "GAMA NULO"}));
  // Invoices: NFSE counts, NFPD does not.
  EXPECT_EQ(Nomes(TipoInativos::NF),
            (V{"ATIVO", "BETA OUTRA EMPRESA", "CARLOS SEM COMPRAS", "EPSILON NFPD", "FORNECEDOR", "GAMA NULO"}));
  // Neither: any sale of the company in the period.
  EXPECT_EQ(Nomes(TipoInativos::Nenhum), (V{"BETA OUTRA EMPRESA", "CARLOS SEM COMPRAS", "FORNECEDOR", "GAMA NULO"}));
  const auto linhas = BuscaInativos(banco_->Conexao(), 1, TipoInativos::NF, Date{2024, 3, 1}, Date{2024, 5, 31});
  EXPECT_EQ(linhas[3].Nome, "EPSILON NFPD");
  // The January NF is the date shown, not the later NFPD of April, which does not count as an
  // invoice.
  EXPECT_EQ(linhas[3].DataEmissao, (std::optional<Date>(Date{2024, 1, 10})));
  EXPECT_FALSE(linhas[2].DataEmissao);
  EXPECT_EQ(linhas[2].Contato, "ANA/ZECA");
  EXPECT_EQ(linhas[2].Email, "a@x.com");
}

TEST_F(ContactFormsTest, InactiveClientsFormSearchesPrintsAndExports) {
  // The test sets only the start of the period. The end, 31/05/2024 in the title and 052024 in the
  // file name, comes from this fixed clock.
  ScopedClock relogio{EncodeDateTime(2024, 5, 31, 9)};
  std::vector<std::string> textos;
  t::ScriptedDialogs s;
  TClientesInativosForm1 f(nullptr);
  f.Show();
  t::Key(&f, ui::VK_F4);
  EXPECT_TRUE(textos.empty());
  f.RadioButton1->SetChecked(true);
  f.DateTimePicker1->SetDate(std::chrono::year_month_day{std::chrono::year(2024), std::chrono::month(3),
                                                         std::chrono::day(1)});
  f.ComboBox1->SetText("DT. ÚLT. COMPRA");
  f.BitBtn1->Click();
  // Seven clients less ATIVO, the only one with an order of company 1 in the period.
  EXPECT_NE(f.PanelStatusBar->Caption().find("Total de Inativos: 6   |"), std::string::npos)
      << f.PanelStatusBar->Caption();
  t::Grab(&f, (report::testing::TestOutput("screens") / "TClientesInativosForm1.png").string());
  // Queued before the key is sent, because the preview is modal and has to be answered while F4 is
  // still being handled.
  testing::PreviaTexto(s, textos);
  t::Key(&f, ui::VK_F4);
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_NE(textos[0].find("Relatório de Clientes Inativos (PEDIDOS) - Período de: 01/03/2024 à 31/05/2024"),
            std::string::npos)
      << textos[0];
  t::Key(&f, ui::VK_F5);
  EXPECT_EQ(s.LastText(), "Arquivo criado em C:\\Quinvo\\XLS");
  const office::Sheet p = office::ReadSpreadsheet(report::testing::TestOutput("management-reports") / "XLS" /
                                                  "ClientesInativos_PD_032024_052024.xlsx");
  EXPECT_EQ(p.Cell(1, 1), "Empresa: QUINVO LTDA | QUINVO");
  EXPECT_EQ(p.Cell(3, 7), "Contato");
  // Sorted by last purchase: the clients who never bought first, empty B.
  EXPECT_EQ(p.Cell(4, 2), "");
  // Three lines down to the headings plus the six clients.
  EXPECT_EQ(p.RowCount(), 9u);
  t::Key(&f, ui::VK_F7);
  // F7 must also empty the local work table, not just the screen.
  EXPECT_EQ(vendas::sql::Consulta(*local_->FDConnection1, "SELECT * FROM CliInativos").size(), 0u);
}

TEST_F(ContactFormsTest, PhoneCatalogueListsClientsOrSuppliers) {
  // Has only a second number and no area code, so the print must show it bare and in its own cell.
  banco_->Executa("INSERT INTO CadFornecedores (CodFornecedor, Nome, Fone2) VALUES (1, 'FORNECEDORA', '5555-1234')");
  std::vector<std::string> textos;
  t::ScriptedDialogs s;
  TCatalogoFoneForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.PanelBlue->Caption(), "   Catálogo Telefônico");
  ASSERT_TRUE(f.PanelClose->OnMouseLeave);
  f.PanelClose->OnMouseLeave(f.PanelClose);
  // Windows stores red in the lowest byte, so 0xC58137 reads backwards as 37, 81, C5. The theme
  // adjustment is applied to the expected value too.
  EXPECT_EQ(f.PanelClose->Color(), core::AjustaCorTema(ui::RGB(0x37, 0x81, 0xC5)));  // Windows 0xC58137
  t::Key(&f, ui::VK_F3);
  EXPECT_TRUE(textos.empty());
  f.RadioButton1->SetChecked(true);
  // The test calls the handler itself after setting the button, as it does with Edit1KeyUp below.
  f.RadioButton1Click();
  // The supplier's row and the null flag are not listed.
  EXPECT_EQ(f.ZQuery1->RecordCount(), 5);
  f.Edit1->SetText("DEL");
  f.Edit1KeyUp();
  EXPECT_EQ(f.ZQuery1->FieldByName("Nome")->AsString(), "DELTA NFSE");
  t::Grab(&f, (report::testing::TestOutput("screens") / "TCatalogoFoneForm1.png").string());
  testing::PreviaTexto(s, textos);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_NE(textos[0].find("(19) 3333-0004"), std::string::npos);
  f.RadioButton2->SetChecked(true);
  f.RadioButton2Click();
  // Choosing suppliers closes the clients' query, yet F3 must still print the suppliers.
  EXPECT_FALSE(f.ZQuery1->Active());
  testing::PreviaTexto(s, textos);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_NE(textos[1].find("FORNECEDORA"), std::string::npos);
  // The line breaks on both sides show that the number was drawn as a text of its own, with no
  // area code in front.
  EXPECT_NE(textos[1].find("\n5555-1234\n"), std::string::npos) << textos[1];  // its own column
}

}  // namespace
}  // namespace quinvo::reports
