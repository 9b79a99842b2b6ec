// Salesperson commissions: the two-decimal values, the recalculation stored
// in the database, the filters, the delete, the banded list as PDF and the
// salesperson's clients list.
#include "reports/commissions.h"

#include <gtest/gtest.h>

#include "reports/tests/grid_lines.h"

#include <filesystem>
#include <fstream>

#include "core/company/testing/company_row.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/forms/comissao_form.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

// The root given to the form and the place where the tests look for its files, kept as one so they
// cannot differ.
fs::path Saida() { return report::testing::TestOutput("management-reports"); }

TEST(Comissoes, TwoDecimalsAndTheClientListPages) {
  // The third decimal is rounded, not cut: 1234.567 gives 1234.57. The second argument of Comissao
  // is a percentage, so 5 on 1000 gives 50.
  EXPECT_DOUBLE_EQ(DuasCasas(1234.567), 1234.57);
  EXPECT_DOUBLE_EQ(Comissao(1000, 5), 50);
  EXPECT_EQ(RotuloAPagar(1234.5), "Total à pagar de comissões: R$ 1.234,50");
  std::vector<std::string> nomes;
  for (int i = 1; i <= 64 + 68 + 1; ++i) nomes.push_back("CLIENTE " + std::to_string(i));
  report::TRDprint r;
  ListagemClientesVendedor(r, "QUINVO | Q", "JOAO", nomes);
  ASSERT_EQ(r.PaginaAtual(), 3);
  // Pages are indexed from 0 here, while PaginaAtual above counts 3 for the third.
  auto linha = [&r](int p, int l) { return testing::Linha(r, p, l); };
  EXPECT_EQ(linha(0, 7), "CLIENTE 1");
  EXPECT_EQ(linha(0, 70), "CLIENTE 64");
  EXPECT_EQ(linha(1, 1), "Razao Social");
  EXPECT_EQ(linha(1, 3), "CLIENTE 65");
  EXPECT_EQ(linha(1, 70), "CLIENTE 132");
  EXPECT_EQ(linha(2, 3), "CLIENTE 133");
  // Date and time run together as ddmmyyyyhhmmss, so 5 March 2024 at 14:07:09 gives
  // 05032024140709.
  EXPECT_EQ(ArquivoClientesVendedor(EncodeDateTime(2024, 3, 5, 14, 7, 9)),
            "C:\\Quinvo\\TXT\\Listagem_Clientes_Vendedor05032024140709.TXT");
}

class ComissaoFormTest : public ::testing::Test {
 protected:
  // All commissions belong to salesperson 5. Sale 3 is of company 2 and sale 6 has the type NFPD,
  // so neither may be listed; sale 4 is the paid one.
  void SetUp() override {
    paths::SetRoot(Saida());
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "ComissaoVend", "CadVendedores", "CadClientesVendedores", "CadClientes", "Vendas", "VendasItens",
        "VendasTransp", "CadEmpresas"});
    company_testing::GravaECarregaEmpresa(banco_->Conexao(), "RazaoSocial = 'QUINVO LTDA', NomeFantasia = 'QUINVO'");
    Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (5, 'JOAO')");
    Comissao(1, 10, "2024-03-02", 1000, 0, "OS", "N", 1);
    Comissao(2, 11, "2024-03-03", 1234.567, 0, "OS", "N", 1);
    Comissao(3, 10, "2024-03-04", 500, 0, "OS", "N", 2);
    Comissao(4, 10, "2024-03-05", 200, 7, "NF", "S", 1);
    Comissao(5, 11, "2024-03-06", 300, 9, "NF", "N", 1);
    Comissao(6, 11, "2024-03-07", 400, 9, "NFPD", "N", 1);
    Exec("INSERT INTO Vendas (NumeroVenda, NumeroNFe) VALUES (4, '104')");
    Exec("INSERT INTO Vendas (NumeroVenda, NumeroNFe) VALUES (5, '105')");
    Exec("INSERT INTO VendasItens (NumeroVenda, Descricao, ValorUnitItem) VALUES (1, 'PARAFUSO', 2.5)");
    Exec("INSERT INTO VendasTransp (NumeroVenda, PesoBruto) VALUES (1, '12,500')");
    // The link of client 10 is with salesperson 8, not 5, yet its 3 % is what the invoice search
    // applies to sale 4.
    Exec("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Comissao) VALUES (10, 8, 3)");
    Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'ACME')");
  }
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    // A global that outlives the fixture, cleared so the next test does not start with this
    // company's text.
    TextoEmpresa.clear();
  }
  void Exec(const std::string& s) { banco_->Executa(s); }
  // Inserts a row; within the fixture it hides the calculation of the same name tested above.
  void Comissao(int venda, int cli, const char* data, double valor, double comissao, const char* tipo,
                const char* pago, int empresa) {
    vendas::sql::Executa(banco_->Conexao(),
                         "INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, Nome, DataVenda, "
                         "ValorVenda, ValorComissao, Pago, Tipo) VALUES (?, 5, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {empresa, venda, cli, "CLIENTE " + std::to_string(cli), data, valor, comissao, pago, tipo});
  }
  // Gives -1 when the row does not exist, so a deleted commission can be told from one stored as
  // 0.
  double Armazenada(int venda) {
    const auto l = vendas::sql::Primeira(banco_->Conexao(), "SELECT ValorComissao FROM ComissaoVend WHERE NumeroVenda = ?",
                                         {venda});
    return l ? (*l)[0].ToDouble() : -1;
  }
  void Campos(TComissaoVendedoresForm1& f, const char* tipo) {
    f.DBLookupComboBox1->SetKeyValue(db::Value(5));
    f.MaskEdit1->SetText("01/03/2024");
    f.MaskEdit2->SetText("31/03/2024");
    f.ComboBox1->SetText(tipo);
    // The click handler is called by hand after the text is set, so the form reacts to the type as
    // it would to a user's choice.
    f.ComboBox1Click();
  }
  // Counts the local SQLite table, the rows listed on screen. It has the same name as the database
  // table that Armazenada reads.
  int Linhas() { return static_cast<int>(vendas::sql::Consulta(*local_->FDConnection1, "SELECT * FROM ComissaoVend").size()); }

  db::testing::TempFolder trabalho_{"quinvo-reports-comissao"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
};

TEST_F(ComissaoFormTest, AQuoteSearchRecomputesListsAndStoresTheCommission) {
  std::vector<report::Document> docs;
  t::ScriptedDialogs s;
  TComissaoVendedoresForm1 f(nullptr);
  f.Show();
  EXPECT_FALSE(f.CheckBox2->Enabled());
  // The first click finds all fields empty, the second has just the type; the message checked is
  // the second one's.
  f.BitBtn1->Click();
  f.ComboBox1->SetText("OS");
  f.BitBtn1->Click();
  EXPECT_EQ(s.LastText(), "É necessário selecionar preencher todos os campos!");
  Campos(f, "OS");
  // Answers are queued before the click, since the form asks for the percentage during it.
  s.Input("Informe o percentual de comissão").Return("abc");
  f.BitBtn1->Click();
  EXPECT_EQ(s.LastText(), "Percentual de comissão inválido.");
  // A rejected percentage must leave the stored commission untouched.
  EXPECT_DOUBLE_EQ(Armazenada(1), 0);
  // A date that cannot be read stops the search with the conversion error,
  // before anything is stored.
  f.MaskEdit2->SetText("31/02/2024");
  s.Input("Informe o percentual de comissão").Return("5");
  try {
    f.BitBtn1->Click();
    ADD_FAILURE() << "an impossible date was searched";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "\"31/02/2024\" não é uma data (dd/mm/aaaa) válida");
  }
  EXPECT_DOUBLE_EQ(Armazenada(1), 0);
  f.MaskEdit2->SetText("31/03/2024");
  s.Input("Informe o percentual de comissão").Return("5");
  f.BitBtn1->Click();
  // Another company's quote is not listed.
  EXPECT_EQ(Linhas(), 2);
  EXPECT_DOUBLE_EQ(Armazenada(1), 50);
  // The sale is rounded before the percentage: 1234.57 x 0.05 = 61.7285. Working from 1234.567
  // would give 61.72835, which the tolerance rejects. The product itself is stored unrounded.
  EXPECT_NEAR(Armazenada(2), 1234.57 * 0.05, 1e-9);
  // 50 + 61.7285 = 111.7285, rounded just for display.
  EXPECT_EQ(f.Label6->Caption(), "Total à pagar de comissões: R$ 111,73");
  EXPECT_NE(f.PanelStatusBar->Caption().find("Total em OS = 2"), std::string::npos);
  t::Grab(&f, (report::testing::TestOutput("screens") / "TComissaoVendedoresForm1.png").string());

  // "Imprimir" opens the report's preview.
  s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relatório de Comissão de Vendedores");
    docs.push_back(p.Doc());
    p.Close();
  });
  f.SpeedButton1->Click();
  ASSERT_EQ(docs.size(), 1u);
  const fs::path pdf = Saida() / "PDF" / "ComissaoVendedores_OS.pdf";
  fs::create_directories(pdf.parent_path());
  report::WritePdfFile(docs[0], pdf.string());
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("Relatório de Comissões de Vendedores"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Vendedor: JOAO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("1.234,57"), std::string::npos) << texto;
  EXPECT_NE(texto.find("PARAFUSO"), std::string::npos) << texto;

  // Delete the first row: gone from the database, the search runs again.
  s.Question("Confirma a exclusão da comissão selecionada?").Answer(ui::IDOK);
  // Deleting runs the search again, which asks for the percentage once more, so this answer must
  // be ready too.
  s.Input("Informe o percentual de comissão").Return("5");
  f.SpeedButton2->Click();
  EXPECT_DOUBLE_EQ(Armazenada(1), -1);
  EXPECT_EQ(Linhas(), 1);
  s.ExpectAllUsed();
}

TEST_F(ComissaoFormTest, InvoicesTakeTheClientLinkAndThePaymentFilter) {
  // Fixes the time that becomes part of the text file's name checked below.
  ScopedClock relogio{EncodeDateTime(2024, 3, 31, 18, 30, 5)};
  t::ScriptedDialogs s;
  TComissaoVendedoresForm1 f(nullptr);
  f.Show();
  Campos(f, "NF");
  f.ComboBox2->SetText("TODAS");
  f.BitBtn1->Click();
  // NFPD is none of the three types.
  EXPECT_EQ(Linhas(), 2);
  EXPECT_DOUBLE_EQ(Armazenada(4), 6);  // 3 % of 200 by the client's link
  EXPECT_DOUBLE_EQ(Armazenada(5), 9);  // no link: kept
  EXPECT_EQ(f.DBGrid1->Columns()[0]->FieldName, "NumeroNFe");
  // Sale 4 is listed but already paid, so its 6 is left out and the 9 of sale 5 remains.
  EXPECT_EQ(f.Label6->Caption(), "Total à pagar de comissões: R$ 9,00");
  f.ComboBox2->SetText("PAGAS");
  f.BitBtn1->Click();
  EXPECT_EQ(Linhas(), 1);
  // With only paid rows listed nothing is left to pay, although one row is shown.
  EXPECT_EQ(f.Label6->Caption(), "Total à pagar de comissões: R$ 0,00");

  // F2: the salesperson's clients, with its text file.
  Exec("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Comissao) VALUES (10, 5, 3)");
  std::vector<std::string> textos;
  testing::PreviaTexto(s, textos);
  t::Key(&f, ui::VK_F2);
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(fs::exists(Saida() / "TXT" / "Listagem_Clientes_Vendedor31032024183005.TXT"));
  EXPECT_NE(textos[0].find("Vendedor: JOAO"), std::string::npos);
  EXPECT_NE(textos[0].find("ACME"), std::string::npos);
  // Without a salesperson the key gives a message instead of a list.
  f.DBLookupComboBox1->SetKeyValue(db::Value());
  t::Key(&f, ui::VK_F2);
  EXPECT_EQ(s.LastText(), "É necessário selecionar um vendedor!");
}

}  // namespace
}  // namespace quinvo::reports
