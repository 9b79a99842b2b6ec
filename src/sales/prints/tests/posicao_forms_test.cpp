// The status lists on an embedded database and the work file: the search,
// the totals, the list report with its PDF, the product lists, the exports,
// the position menu; screenshots of each form.
#include "sales/prints/forms/posicao_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <QTableWidget>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/testing/customization_row.h"
#include "core/company/testing/company_row.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/posting/forms/document_options_forms.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/service_orders.h"
#include "sales/prints/forms/label_forms.h"
#include "sales/items/forms/numero_nf_form.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "platform/base/convert.h"
#include "sales/prints/forms/edition_forms.h"
#include "core/tabledata/table_modules.h"
#include "core/forms/overlay.h"
#include "core/quelvix/md_qw.h"
#include "core/settings/installation_settings.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/jx/md_jx.h"

namespace quinvo::sales::prints {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

fs::path Saida() { return report::testing::TestOutput("sale-prints"); }

class PosicaoFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(Saida());
    // The PDF folders the program makes with its folder tree at start.
    for (const char* pasta : {"ORC_VD", "PD_VD", "VL_VD", "Recibo"}) fs::create_directories(Saida() / "PDF" / pasta);
    // Each test process its own work file: the tests run side by side.
    local_ = std::make_unique<TMD_SQLite>(nullptr, (trabalho_.Path() / "QuinvArqTMP.db3").string());
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "Vendas", "VendasItens", "CadClientesVale", "Customizacao", "CadEmpresas", "Permissoes", "CadProdutos", "CadProdutosComp",
        "CadClientes", "VendasComp", "VendasObs", "VendasTransp", "CadTransportadora", "ConfigEtiquetas",
        "CadFormaPagto", "VendasItensServRec", "CadCalibracao", "CadMetrologista"});
    UsuarioLogado.clear();
    quinvo::company_testing::GravaECarregaEmpresa(
        banco_->Conexao(),
        "RazaoSocial = 'QUINVO LTDA', NomeFantasia = 'QUINVO', CNPJ = '12.345.678/0001-90', "
        "InscEstadual = '123.456.789.110', UF = 'SP', Municipio = 'CAMPINAS', CodMunicipio = '3509502', "
        "Endereco = 'RUA A', Numero = '10', Complemento = 'SALA 2', Bairro = 'CENTRO', Cep = '13000000', "
        "DDD = '19', Fone = '3333-4444'");
    Executa("INSERT INTO Customizacao (ExibirTotReceitas) VALUES ('Sim')");
    Ajusta("ContadorIndepPedOS = '1'");
    Venda(1, 11, 7, "ACME LTDA", "2025-05-02", "PD", 100, {{"P1", 2, 60}, {"P2", 1, 40}});
    Venda(2, 12, 7, "ACME LTDA", "2025-05-10", "NFPD", 50, {{"P3", 5, 50}});
    Venda(3, 13, 8, "BETA SA", "2025-05-20", "PD", 30, {});
    Venda(4, 14, 9, "FORA DO PERIODO", "2025-06-01", "PD", 999, {{"P1", 1, 999}});
    Venda(5, 0, 7, "ACME LTDA", "2025-05-03", "OS", 0, {{"P1", 3, 30}});
    Venda(6, 0, 7, "ACME LTDA", "2025-05-04", "OS", 0, {{"P2", 1, 10}});
    Venda(7, 0, 8, "A.B. SILVA LTDA.", "2025-05-05", "VL", 0, {{"P9", 1, 5}});
    Executa("INSERT INTO CadClientesVale (CodCliente, NumVale, ValorFatura) VALUES (7, 1, 12.5)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', 'P1', 'S')");
    Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES "
            "(1, 'G', 'P1', 'PARAFUSO', 10)");
  }
  // The sales settings stored and loaded.
  void Ajusta(const std::string& atribuicoes) { vendas::testing::GravaECarregaCustomizacao(banco_->Conexao(), atribuicoes); }
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
    vendas::TextoCustomizacao.clear();
  }
  struct Item {
    const char* cod;
    double qtde, total;
  };
  void Venda(int n, int pedos, int cli, const char* nome, const char* data, const char* sit, double total,
             std::vector<Item> itens) {
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Nome, DataEmissao, Situacao, "
            "TotalGeral) VALUES (" +
            std::to_string(n) + ", " + std::to_string(pedos) + ", " + std::to_string(cli) + ", 1, '" + nome + "', '" +
            data + "', '" + sit + "', " + std::to_string(total) + ")");
    int lanc = 1;
    for (const Item& i : itens)
      Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Emissao, "
              "Quantidade, ValorTotalItem) VALUES (" +
              std::to_string(n) + ", " + std::to_string(lanc++) + ", 'G', '" + i.cod + "', 'PRODUTO " + i.cod +
              "', '" + data + "', " + std::to_string(i.qtde) + ", " + std::to_string(i.total) + ")");
  }
  void Executa(const std::string& s) { banco_->Executa(s); }
  // The item page tells an order is being concluded.
  static void PaginaDeUmPedido() {
    vendas::Slots().LerPaginaItens = [] {
      vendas::PaginaItensVenda p;
      p.GerarPedido = true;
      return p;
    };
  }
  // One work line: two screws at 30.
  void LinhaDeTrabalho() {
    local_->FDConnection1->ExecuteDirect(
        "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, Quantidade, "
        "ValorUnitItem, ValorTotalItem) VALUES (1, 'G', 'P1', 'PARAFUSO', 'UN', 2, 30, 60)");
  }
  // The sale being posted as the posting leaves it: its key, the sales
  // query on its row and MD's client query on its client.
  void VendaEmCurso(int venda, int cliente) {
    NumeroVendaAtual = venda;
    MD_Tb_Vend->ZQyVendas->SQL.Clear();
    MD_Tb_Vend->ZQyVendas->SQL.Add("SELECT * FROM Vendas WHERE NumeroVenda = " + std::to_string(venda));
    MD_Tb_Vend->ZQyVendas->Open();
    banco_->Md().ZQyCadClientes->SQL.Clear();
    banco_->Md().ZQyCadClientes->SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = " + std::to_string(cliente));
    banco_->Md().ZQyCadClientes->Open();
  }
  static void Periodo(TPosicaoListaForm& f, const char* de, const char* ate) {
    f.MaskEdit1->SetText(de);
    f.MaskEdit2->SetText(ate);
  }

  db::testing::TempFolder trabalho_{"quinvo-sale-prints"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::vector<report::Document> documentos_;
  std::vector<std::string> textos_;
  // The next preview of a text list: the texts its pages draw kept, then closed.
  void PreviaTexto(t::ScriptedDialogs& s) {
    s.Modal<report::TPreviewForm>([this](report::TPreviewForm& p) {
      textos_.push_back(report::testing::DocumentTexts(p.Doc()));
      p.Close();
    });
  }
};

TEST_F(PosicaoFormsTest, AnEmptyPeriodIsRefusedWithAWarning) {
  t::ScriptedDialogs s;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  f.MaskEdit1->SetText("01/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário preencher um período!"});
  EXPECT_EQ(s.Log().back().title, "Aviso");
  EXPECT_EQ(f.Label1->Caption(), "");
  // The shared list form as it stands before any search.
  EXPECT_TRUE(t::Grab(&f, (report::testing::TestOutput("screens") / "PosicaoListaForm.png").string()));
}

TEST_F(PosicaoFormsTest, OrdersListTotalsReportPdfProductsAndExport) {
  t::ScriptedDialogs s;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_EQ(f.Label1->Caption(), "Total de pedidos(s) em aberto: R$ 130,000");
  EXPECT_EQ(f.Label2->Caption(), "Total de pedidos(s) finalizados: R$ 50,000");
  // The grid lists the orders themselves, an order without items included.
  EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 3);
  t::Grab(&f, (report::testing::TestOutput("screens") / "TPosicaoPedidosForm1.png").string());

  // "Imprimir" opens the list's preview.
  s.Modal<report::TPreviewForm>([this](report::TPreviewForm& p) {
    documentos_.push_back(p.Doc());
    p.Close();
  });
  ASSERT_TRUE(t::Click(f.SpeedButton2));
  ASSERT_EQ(documentos_.size(), 1u);
  {
    // The company line in 28 pt, the address in 10 pt, the title in 14 pt.
    std::map<std::string, double> tamanho;
    for (const report::DrawOp& op : documentos_[0].pages.at(0).ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const std::string& l : t->lines) tamanho[l] = t->font.points;
    EXPECT_DOUBLE_EQ(tamanho["QUINVO LTDA"], 28);
    EXPECT_DOUBLE_EQ(tamanho["Relatório de Posição dos Pedidos"], 14);
    EXPECT_DOUBLE_EQ(tamanho["End.: RUA A, 10"], 10);
  }
  const fs::path pdf = Saida() / "PDF" / "PosicaoPedidos_01052025_31052025.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("Relatório de Posição dos Pedidos"), std::string::npos) << texto;
  EXPECT_NE(texto.find("ACME LTDA"), std::string::npos);
  EXPECT_NE(texto.find("Total de pedidos(s) em aberto: R$ 130,000"), std::string::npos);
  EXPECT_EQ(texto.find("finalizados"), std::string::npos);

  // The product list of the first order of the grid: the wait window is
  // gone when its preview opens.
  s.Modal<report::TPreviewForm>([this](report::TPreviewForm& p) {
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    textos_.push_back(report::testing::DocumentTexts(p.Doc()));
    p.Close();
  });
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("Itens Ref. ao Pedido N° 11"), std::string::npos) << textos_[0];
  EXPECT_NE(textos_[0].find("60,000"), std::string::npos);

  t::Key(&f, ui::VK_F6);
  const fs::path xls = Saida() / "XLS" / "PosicaoPedidos_BETA SA.xlsx";
  EXPECT_TRUE(fs::exists(xls));
  EXPECT_EQ(s.Texts("message").back(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS!");

  // F7 clears the form and the work table; the shared sales query, which
  // the sales forms use too, stays as it is, bound to the grid.
  t::Key(&f, ui::VK_F7);
  EXPECT_EQ(f.Label1->Caption(), "");
  EXPECT_EQ(f.MaskEdit1->EditText(), "__/__/____");
  EXPECT_TRUE(MD_Tb_Vend->ZQyVendas->Active());
  EXPECT_EQ(f.DataSource1->DataSet(), MD_Tb_Vend->ZQyVendas);
  // The open query still lists the last search's orders: F6 exports them.
  fs::remove(xls);
  t::Key(&f, ui::VK_F6);
  EXPECT_TRUE(fs::exists(xls));
  // A period without orders still exports its (empty) list.
  Periodo(f, "01/01/2020", "31/01/2020");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  const size_t mensagens = s.Texts("message").size();
  t::Key(&f, ui::VK_F6);
  EXPECT_TRUE(fs::exists(Saida() / "XLS" / "PosicaoPedidos_.xlsx"));
  EXPECT_EQ(s.Texts("message").size(), mensagens + 1);
}

// With "Selecionar um cliente" ticked the export's one client line names the
// order selected in the grid; the grid is left on the last order.
// The search empties the work table first and writes the clients as it
// walks: an error stops it with the rows written so far.
TEST_F(PosicaoFormsTest, AnErrorOfTheSearchKeepsTheRowsWrittenBeforeIt) {
  t::ScriptedDialogs s;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  local_->FDConnection1->ExecuteDirect(
      "INSERT INTO PosicaoPedidos (CodEmpresa, NumeroCli, Nome) VALUES (1, 99, 'DE OUTRA PESQUISA')");
  Periodo(f, "01/05/2025", "31/05/2025");
  Executa("DROP TABLE CadClientesVale");
  EXPECT_THROW(f.SpeedButton1Click(), std::exception);
  db::Query q;
  q.SetConnection(local_->FDConnection1);
  q.SQL.Add("SELECT * FROM PosicaoPedidos");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("NumeroCli")->AsInteger(), 7);
  EXPECT_FALSE(q.FieldByName("DataLanc1")->IsNull());
  EXPECT_TRUE(q.FieldByName("Valor")->IsNull());  // the billing read failed before the row's edit
}

TEST_F(PosicaoFormsTest, TheOrdersExportNamesTheSelectedOrder) {
  // A root of its own: another test writes a workbook of the same name.
  const fs::path raiz = Saida() / "PedidoSelecionado";
  fs::create_directories(raiz);
  paths::SetRoot(raiz);
  t::ScriptedDialogs s;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  db::Dataset* ds = f.DataSource1->DataSet();
  ds->First();
  ds->Next();  // order 12
  f.CheckBox1->SetChecked(true);
  t::Key(&f, ui::VK_F6);
  const office::Sheet p = office::ReadSpreadsheet(raiz / "XLS" / "PosicaoPedidos_BETA SA.xlsx");
  EXPECT_EQ(p.Cell(2, 1), "Cliente: ACME LTDA|12");
  EXPECT_EQ(p.Cell(3, 1), "Produto");
  EXPECT_EQ(ds->FieldByName("NumeroPedOS")->AsInteger(), 13);
}

TEST_F(PosicaoFormsTest, WithoutTheOrderCounterTheListShowsTheSaleKeyAndOneTotal) {
  t::ScriptedDialogs s;
  Ajusta("ContadorIndepPedOS = '2'");
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.DBGrid1->Columns()[0]->FieldName, "NumeroVenda");
  EXPECT_FALSE(f.Label2->Visible());
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  // Ordered by the sale key: the first row is sale 1.
  EXPECT_EQ(f.DataSource1->DataSet()->FieldByName("NumeroVenda")->AsInteger(), 1);
}

TEST_F(PosicaoFormsTest, QuotesListOneRowPerClientAndStockList) {
  t::ScriptedDialogs s;
  // The voucher billing is found through the client's registry row.
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ACME LTDA')");
  TPosicaoOrcamentosForm1 f(nullptr);
  f.Show();
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  db::Dataset* ds = f.DataSource1->DataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ds->FieldByName("Valor")->AsFloat(), 40);
  EXPECT_DOUBLE_EQ(ds->FieldByName("ValorFat")->AsFloat(), 12.5);
  EXPECT_EQ(f.Label1->Caption(), "Total de orçamento(s) em aberto: R$ 40,000");
  t::Grab(&f, (report::testing::TestOutput("screens") / "TPosicaoOrcamentosForm1.png").string());
  PreviaTexto(s);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("Orçamento N°: 5 - ACME LTDA"), std::string::npos) << textos_[0];
  EXPECT_NE(textos_[0].find("NÃO CONSTA"), std::string::npos);
  t::Key(&f, ui::VK_F6);
  EXPECT_TRUE(fs::exists(Saida() / "XLS" / "PosicaoOrcamentos_ACME LTDA.xlsx"));
}

TEST_F(PosicaoFormsTest, VouchersListSeesZerosAndExportsUnderTheClientName) {
  t::ScriptedDialogs s;
  Executa("UPDATE Customizacao SET ExibirTotReceitas = 'Não'");
  TPosicaoValesForm1 f(nullptr);
  f.Show();
  // F3 before any search fails with the report error.
  EXPECT_THROW(f.TeclaF3(), std::exception);
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  ASSERT_EQ(f.DataSource1->DataSet()->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(f.DataSource1->DataSet()->FieldByName("Valor")->AsFloat(), 0);
  EXPECT_EQ(f.Label1->Caption(), "Total de vale(s) em aberto: R$ 0,000");
  t::Grab(&f, (report::testing::TestOutput("screens") / "TPosicaoValesForm1.png").string());
  PreviaTexto(s);
  t::Key(&f, ui::VK_F3);
  ASSERT_EQ(textos_.size(), 1u);
  EXPECT_NE(textos_[0].find("0,000"), std::string::npos) << textos_[0];
  t::Key(&f, ui::VK_F6);
  EXPECT_TRUE(fs::exists(Saida() / "XLS" / "PosicaoVales_AB SILVA LTDA.xlsx"));
}

// The order list takes the sales settings from the table itself when it is
// created and shown, not from what an earlier screen left loaded.
TEST_F(PosicaoFormsTest, TheOrderListReadsTheStoredSettings) {
  t::ScriptedDialogs s;
  company_testing::GravaCustomizacao(banco_->Conexao(), "ExibirModulos = 'JX'");
  vendas::TextoCustomizacao.clear();
  TPosicaoPedidosForm1 f(nullptr);
  EXPECT_EQ(vendas::CampoCustomizacao(1), "JX");
  EXPECT_EQ(f.PanelStatusBar->Caption(), kStatusPedidosJX);
  company_testing::GravaCustomizacao(banco_->Conexao(), "ContadorIndepPedOS = '2'");
  f.Show();
  EXPECT_EQ(vendas::CampoCustomizacao(23), "2");
}

TEST_F(PosicaoFormsTest, JXPlanOfTheListedOrders) {
  t::ScriptedDialogs s;
  Ajusta("ExibirModulos = 'JX'");
  {
    // Without the edition's service-order table the rows cannot be read, on
    // the workbook's path or the text file's: the error reaches the caller.
    fs::remove(Saida() / "XLS" / "Planejamento_PD_052025_052025.csv");  // an earlier run's
    TPosicaoPedidosForm1 f(nullptr);
    f.Show();
    Periodo(f, "01/05/2025", "31/05/2025");
    ASSERT_TRUE(t::Click(f.SpeedButton1));
    ui::WORD f9 = ui::VK_F9;
    EXPECT_THROW(f.FormKeyDown(f9), std::exception);
    EXPECT_FALSE(fs::exists(Saida() / "XLS" / "Planejamento_PD_052025_052025.csv"));
    EXPECT_TRUE(s.Texts("message").empty());
  }
  Executa("CREATE TABLE VendasItensOSJX (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(24), "
          "CodProduto Char(24), Tratamento Char(54), Camada Char(54), Processo Char(54), TempoAproximado Char(24), "
          "NumeroNFCli Char(24), NumeroPedidoCli Char(24), NumeroOS Char(24))");
  Executa("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, Tratamento, Processo, NumeroOS) VALUES "
          "(1, 1, 'ZINCO', 'AZUL', '501')");
  Executa("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, Tratamento, Processo, NumeroOS) VALUES "
          "(1, 2, 'NIQUEL', '', '502')");
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.PanelStatusBar->Caption(), kStatusPedidosJX);
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  t::Key(&f, ui::VK_F9);
  EXPECT_TRUE(fs::exists(Saida() / "XLS" / "Planejamento_PD_052025_052025.xlsx"));
  EXPECT_EQ(s.Texts("message").back(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");
  // The text file of the plan, as the fallback writes it.
  std::vector<PedidoPlanejamento> plano(1);
  plano[0].pedido.Nome = "ACME LTDA";
  plano[0].pedido.DataEmissao = Date{2025, 5, 2};
  plano[0].os = {{"501", "ZINCO", "AZUL"}, {"502", "NIQUEL", ""}};
  std::ofstream(Saida() / "XLS" / "Planejamento_PD_052025_052025.csv", std::ios::binary)
      << CSVPlanejamento("01/05/2025", "31/05/2025", plano);
}

TEST_F(PosicaoFormsTest, ThePositionMenuReplacesTheEmbeddedList) {
  t::ScriptedDialogs s;
  TPosicao_ORC_PD_VL_MenuForm1 m(nullptr);
  m.Show();
  ASSERT_TRUE(t::Click(m.SpeedButton1));
  ASSERT_NE(PosicaoOrcamentosForm1, nullptr);
  Periodo(*PosicaoOrcamentosForm1, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(PosicaoOrcamentosForm1->SpeedButton1));
  ASSERT_TRUE(t::Click(m.SpeedButton2));
  EXPECT_EQ(PosicaoOrcamentosForm1, nullptr);
  ASSERT_NE(PosicaoPedidosForm1, nullptr);
  // The quotes list emptied its work table when it closed.
  db::Query q;
  q.SetConnection(local_->FDConnection1);
  q.SQL.Add("SELECT COUNT(*) FROM PosicaoOrcamentos");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
  EXPECT_EQ(m.ClientWidth(), 250 + PosicaoPedidosForm1->Width() + 10);
  // A pixel between the title bar and the body, and left of the list's panel.
  EXPECT_EQ(m.PanelMenu->Top(), m.PanelBlue->Top() + m.PanelBlue->Height() + 1);
  EXPECT_EQ(m.Panel3->Top(), m.PanelMenu->Top());
  EXPECT_EQ(m.Panel3->Left(), m.PanelMenu->Left() + m.PanelMenu->Width() + 1);
  // The buttons' 4-px margins: 4 above the first, 4 + 4 between two.
  EXPECT_EQ(m.SpeedButton1->Top(), 4);
  EXPECT_EQ(m.SpeedButton2->Top(), m.SpeedButton1->Top() + m.SpeedButton1->Height() + 8);
  EXPECT_EQ(m.SpeedButton3->Top(), m.SpeedButton2->Top() + m.SpeedButton2->Height() + 8);
  t::Grab(&m, (report::testing::TestOutput("screens") / "TPosicao_ORC_PD_VL_MenuForm1.png").string());
  m.Close();
  EXPECT_EQ(PosicaoPedidosForm1, nullptr);
}

TEST_F(PosicaoFormsTest, TheSlotsPrintTheStoredOrderAndWriteItsPdf) {
  t::ScriptedDialogs s;
  const vendas::SlotsVenda antigo = vendas::Slots();
  PaginaDeUmPedido();
  // Each print opens its preview, whose caption is its title.
  std::vector<std::string> titulos;
  auto previa = [&s, &titulos] {
    s.Modal<report::TPreviewForm>([&titulos](report::TPreviewForm& p) {
      titulos.push_back(p.Caption());
      p.Close();
    });
  };
  Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (7, 'ACME LTDA', '11.222.333/0001-44')");
  Executa("INSERT INTO VendasComp (NumeroVenda, FatMinimo) VALUES (1, '250,00')");
  Executa("INSERT INTO VendasTransp (NumeroVenda, Transporte, FreteConta) VALUES (1, 'JADLOG', '1')");
  LinhaDeTrabalho();
  VendaEmCurso(1, 7);
  {
    vendas::TMenuVendasORVLPDForm1 menu(nullptr, false);
    menu.RadioButton3->SetChecked(true);
    previa();
    vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoRetrato", 0);
    previa();
    vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoSimplificado", 0);
  }
  EXPECT_EQ(titulos, (std::vector<std::string>{"Relatório de Pedido de Vendas", "Relatório de Vendas"}));
  // The number of the file is the order's own (the mail names the same file).
  const fs::path pdf = Saida() / "PDF" / "PD_VD" / "Pedido_ACMELTDA_11.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("250,00"), std::string::npos) << texto;  // the stored conditions without the dialog
  EXPECT_NE(texto.find("1-DEST/REMET"), std::string::npos);
  // A colour setting that is no colour refuses the new layout.
  Ajusta("DetImpCorDetItens = NULL, DetImpCorLetrasItens = 'clBlack'");
  vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoRetratoNovo", 0);
  EXPECT_EQ(s.Texts("message").back(), "Erro ao gerar a Impressão!");
  // The service order, simple copy, ticked in the menu that is still open.
  {
    sales::entry::TMenuVendasOrdemServicoForm1 menu(nullptr);
    menu.CheckBox1->SetChecked(true);
    previa();
    vendas::Slots().ImprimirRotinaVenda("ImprimirOrdemServico", 0);
  }
  EXPECT_EQ(titulos.back(), "Relatório Ordem de Serviço Simples");
  // Without the menu no copy is chosen: nothing is printed.
  const size_t vistos = titulos.size();
  vendas::Slots().ImprimirRotinaVenda("ImprimirOrdemServico", 0);
  EXPECT_EQ(titulos.size(), vistos);
  s.ExpectAllUsed();
  vendas::Slots() = antigo;
}

// The service order prints what the menu, still open, has ticked, and
// reads the sale's tables: a table without a row leaves its labels out.
TEST_F(PosicaoFormsTest, TheServiceOrderPrintsTheCopyTickedInTheOpenMenu) {
  t::ScriptedDialogs s;
  Ajusta("ImprimirOSGravar = '0', FormatoLeiautePDOSVL = 'Leiaute Atual'");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (7, 'ACME LTDA', '11.222.333/0001-44')");
  Executa("INSERT INTO VendasComp (NumeroVenda, FatMinimo) VALUES (1, '250,00')");
  Executa("INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (1, 'JADLOG')");
  local_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, Quantidade) "
      "VALUES (1, 'G', 'P1', 'PARAFUSO', 'UN', 2)");
  VendaEmCurso(1, 7);
  auto imprime = [&] {
    sales::entry::TMenuVendasOrdemServicoForm1 menu(nullptr);
    menu.CheckBox2->SetChecked(true);
    PreviaTexto(s);
    vendas::Slots().ImprimirRotinaVenda("ImprimirOrdemServico", 0);
    return textos_.empty() ? std::string() : textos_.back();
  };
  std::string os = imprime();
  EXPECT_NE(os.find("Faturamento Mínimo: 250,00"), std::string::npos) << os;
  EXPECT_NE(os.find("Transporte:"), std::string::npos) << os;  // JADLOG is no carrier code
  EXPECT_EQ(os.find("JADLOG"), std::string::npos) << os;
  EXPECT_EQ(os.find("Observações"), std::string::npos) << os;  // no VendasObs row
  Executa("INSERT INTO VendasObs (NumeroVenda, Observacao) VALUES (1, 'ENTREGAR CEDO')");
  os = imprime();
  EXPECT_NE(os.find("Observações: ENTREGAR CEDO"), std::string::npos) << os;
  EXPECT_EQ(textos_.size(), 2u);
  s.ExpectAllUsed();
  // The logo file named in the settings is missing and the stored logos
  // cannot be written out (this database has no logo table): the print
  // ends with its message.
  quinvo::company_testing::GravaECarregaEmpresa(banco_->Conexao(),
                                                "CaminhoLogoOrcPed = 'C:\\Quinvo\\Imagens\\NaoHa.jpg'");
  {
    sales::entry::TMenuVendasOrdemServicoForm1 menu(nullptr);
    menu.CheckBox2->SetChecked(true);
    vendas::Slots().ImprimirRotinaVenda("ImprimirOrdemServico", 0);
  }
  EXPECT_EQ(textos_.size(), 2u);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Erro ao gerar a Impressão!"});
}

// The order print of the sale just stored, as the dispatcher calls it: the
// sale's header read again when the sales query stands on another sale, the
// ST boxes of the details dialog and a kind folder that must exist.
TEST_F(PosicaoFormsTest, TheOrderPrintReadsTheSaleJustStoredAndItsDetails) {
  t::ScriptedDialogs s;
  const vendas::SlotsVenda antigo = vendas::Slots();
  PaginaDeUmPedido();
  auto previa = [&s] { s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) { p.Close(); }); };
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ACME FILIAL')");
  LinhaDeTrabalho();
  // The sales query left on sale 2 (issued on 10/05/2025) by an earlier list.
  VendaEmCurso(2, 7);
  NumeroVendaAtual = 1;
  vendas::VendaAtual.TotalGeralVenda = 60;
  Ajusta("ContadorIndepPedOS = '1', DetImpCorDetItens = 'clYellow', DetImpCorLetrasItens = 'clBlack'");
  std::unique_ptr<sales::entry::TVendasDetalhesOSPedValeForm1> detalhes(
      new sales::entry::TVendasDetalhesOSPedValeForm1(nullptr));
  detalhes->Edit5->SetText("10,00");   // freight
  detalhes->Edit19->SetText("100,00");  // ICMS ST base
  detalhes->Edit20->SetText("18,00");   // ICMS ST value
  detalhes->Edit21->SetText("5,00");    // ST total
  vendas::TMenuVendasORVLPDForm1 menu(nullptr, false);
  menu.RadioButton3->SetChecked(true);
  // A client of its own: the order test beside it writes the order of ACME LTDA.
  const fs::path pdf = Saida() / "PDF" / "PD_VD" / "Pedido_ACMEFILIAL_11.pdf";
  fs::remove(pdf);
  previa();
  vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoRetratoNovo", 0);
  ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(s.Texts());
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("Emissão Pedido: 02/05/2025"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Total ICMS ST: R$ 18,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Total Frete: R$ 10,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Total Geral: R$ 75,00"), std::string::npos) << texto;  // 10 + 60 + 5
  // The current portrait: the ST base and value cells.
  previa();
  vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoRetrato", 0);
  const std::string atual = report::testing::PdfText(pdf.string());
  EXPECT_NE(atual.find("R$ 100,00"), std::string::npos) << atual;
  EXPECT_NE(atual.find("R$ 18,00"), std::string::npos) << atual;
  EXPECT_NE(atual.find("02/05/2025"), std::string::npos) << atual;
  // Without the kind's folder the PDF fails the print, after the preview.
  {
    db::testing::TempFolder sem_pastas{"quinvo-sem-pastas"};
    paths::SetRoot(sem_pastas.Path());
    previa();
    vendas::Slots().ImprimirRotinaVenda("ImprimirPedidoRetrato", 0);
    EXPECT_EQ(s.Texts("message").back(), "Erro ao gerar a Impressão!");
    EXPECT_FALSE(fs::exists(sem_pastas.Path() / "PDF" / "PD_VD"));
    paths::SetRoot(Saida());
  }
  s.ExpectAllUsed();
  vendas::Slots() = antigo;
  vendas::VendaAtual = {};
}

TEST_F(PosicaoFormsTest, TheOrdersListPrintsTheChosenOrderAgain) {
  t::ScriptedDialogs s;
  std::vector<report::Document> docs;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  // "Imprimir Pedido" opens the order's preview.
  s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
    docs.push_back(p.Doc());
    p.Close();
  });
  ASSERT_TRUE(t::Click(f.SpeedButton3));
  ASSERT_EQ(docs.size(), 1u) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(docs[0].info.title, "Relatório de Pedido de Vendas");
  // The invoice box takes the order's NF-e number; the 0 stored for an
  // order without an NF-e is none, as on the print made when it was posted.
  const std::pair<const char*, const char*> nfes[] = {{"901", "Nº NFe 901"}, {"0", nullptr}};
  for (const auto& [numero, impresso] : nfes) {
    SCOPED_TRACE(numero);
    Executa(std::string("UPDATE Vendas SET NumeroNFe = ") + numero + " WHERE NumeroVenda = 1");
    ASSERT_TRUE(t::Click(f.SpeedButton1));
    s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
      docs.push_back(p.Doc());
      p.Close();
    });
    ASSERT_TRUE(t::Click(f.SpeedButton3));
    const std::string texto = report::testing::DocumentTexts(docs.back());
    if (impresso) EXPECT_NE(texto.find(impresso), std::string::npos) << texto;
    else EXPECT_EQ(texto.find("Nº NFe"), std::string::npos) << texto;
  }
  // An error of the re-print names its cause.
  Executa("DROP TABLE VendasComp");
  try {
    ReimprimirPedido(*MD_Tb_Vend->ZQyVendas);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Não foi possível gerar o relatório\r\r")) << e.what();
  }
}

// The orders grid colours the letters of open orders pastel red and of
// invoiced ones pastel green.
TEST_F(PosicaoFormsTest, TheOrdersGridColoursTheOrdersBySituation) {
  t::ScriptedDialogs s;
  TPosicaoPedidosForm1 f(nullptr);
  f.Show();
  Periodo(f, "01/05/2025", "31/05/2025");
  ASSERT_TRUE(t::Click(f.SpeedButton1));
  std::map<std::string, ui::TColor> cores;
  const auto desenho = f.DBGrid1->OnDrawColumnCell;
  ASSERT_TRUE(desenho);
  f.DBGrid1->OnDrawColumnCell = [&](TObject* o, const ui::TRect& r, int col, ui::TColumn* c,
                                    ui::TGridDrawState st) {
    desenho(o, r, col, c, st);
    if (!st.count(ui::TGridDrawFlag::gdSelected))
      cores[text::Trim(f.DBGrid1->DrawingText("Situacao"))] = f.DBGrid1->Canvas()->Font.Color();
  };
  t::Drain();
  f.DBGrid1->View()->viewport()->grab();
  EXPECT_EQ(cores["PD"], ui::RGB(0xE5, 0x7F, 0x7F));
  EXPECT_EQ(cores["NFPD"], ui::RGB(0xA8, 0xD9, 0xB2));
}

// The Quelvix order re-print: after the order, the analysis certificate of
// each item, in the order of the layout's item query, through a module of
// its own; the module of an open sale keeps its place.
TEST_F(PosicaoFormsTest, TheQuelvixReprintPrintsTheCertificateOfEachItem) {
  t::ScriptedDialogs s;
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ACME LTDA')");
  // Line 1 issued after line 2: the new layout lists it last.
  Executa("UPDATE VendasItens SET Emissao = '2025-05-09' WHERE NumeroVenda = 1 AND NumeroLanc = 1");
  TMD_QW aberto(nullptr, &banco_->Conexao(), local_->FDConnection1);
  for (const char* linha : {"1, 'G', 'P1', 'L-1'", "2, 'G', 'P2', 'L-2'"})
    Executa(std::string("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, ") + linha + ")");
  struct Case {
    const char* leiaute;
    std::vector<std::string> produtos;
  } casos[] = {{"Leiaute Atual", {"P1", "P2"}}, {"Leiaute Novo", {"P2", "P1"}}};
  for (const Case& c : casos) {
    Ajusta(std::string("ExibirModulos = 'Quelvix', FormatoLeiautePDOSVL = '") + c.leiaute +
           "', DetImpCorDetItens = 'clYellow', DetImpCorLetrasItens = 'clBlack'");
    TPosicaoPedidosForm1 f(nullptr);
    f.Show();
    Periodo(f, "01/05/2025", "31/05/2025");
    ASSERT_TRUE(t::Click(f.SpeedButton1));
    std::vector<report::Document> docs;
    for (int k = 0; k < 3; ++k)
      s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
        docs.push_back(p.Doc());
        p.Close();
      });
    ASSERT_TRUE(t::Click(f.SpeedButton3));
    ASSERT_EQ(docs.size(), 3u) << c.leiaute << ::testing::PrintToString(s.Texts());
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(docs[k + 1].info.title, "CERTIFICADO DE ANÁLISE") << c.leiaute;
      const std::string texto = report::testing::DocumentTexts(docs[k + 1]);
      EXPECT_NE(texto.find(c.produtos[k]), std::string::npos) << c.leiaute << " " << k << texto;
      EXPECT_EQ(texto.find(c.produtos[1 - k]), std::string::npos) << c.leiaute << " " << k << texto;
    }
    EXPECT_EQ(MD_QW, &aberto) << c.leiaute;
    f.Close();
  }
  s.ExpectAllUsed();
}

TEST_F(PosicaoFormsTest, TheCertificateRoutinePreviewsEveryStoredItemOfTheSale) {
  t::ScriptedDialogs s;
  TMD_QW qw(nullptr, &banco_->Conexao(), local_->FDConnection1);
  Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (7, 'ACME LTDA', '11.222.333/0001-44')");
  Executa("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
          "VALUES (1, 1, 'G', 'P1', 'L-1')");
  banco_->Md().ZQyCadClientes->SQL.Clear();
  banco_->Md().ZQyCadClientes->SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = 7");
  banco_->Md().ZQyCadClientes->Open();
  std::vector<std::string> titulos;
  for (int i = 0; i < 2; ++i)
    s.Modal<report::TPreviewForm>([&titulos](report::TPreviewForm& p) {
      titulos.push_back(p.Caption());
      p.Close();
    });
  vendas::Slots().ImprimirRotinaVenda("ImprimirCertificadoAnalise", 1);
  s.ExpectAllUsed();
  EXPECT_EQ(titulos, (std::vector<std::string>(2, "CERTIFICADO DE ANÁLISE")));
  // Each item's certificate is written as its PDF, named by its line.
  int pdfs = 0;
  for (const auto& e : fs::directory_iterator(Saida() / "PDF" / "Certificado"))
    if (e.path().filename().string().starts_with("Certificado_ACMELTDA_")) ++pdfs;
  EXPECT_EQ(pdfs, 2);
}

// The labels of a stored order from the menu command: the choice, the
// number prompt, the quantity grid typed in, the port, one job per label.
TEST_F(PosicaoFormsTest, LabelsOfAStoredOrderOneJobEachAndTheRefusals) {
  t::ScriptedDialogs s;
  const fs::path prn = Saida() / "labels" / "run.prn";
  fs::create_directories(prn.parent_path());
  fs::remove(prn);
  // The command up to the quantity grid: "Baseado no Nº do Pedido ou NFe",
  // then the prompt's option and number as typed.
  auto comando = [&s](bool nota_fiscal, const std::string& numero,
                      std::function<void(TVendasQtdeEtiquetasForm1&)> grade) {
    s.Modal<TVendasFormaImpEtiquetasForm1>([](TVendasFormaImpEtiquetasForm1& d) {
      d.RadioButton1->SetChecked(true);
      d.Close();
    });
    s.Modal<sales::TVendasNumeroNFForm1>([nota_fiscal, numero](sales::TVendasNumeroNFForm1& d) {
      (nota_fiscal ? d.RadioButton1 : d.RadioButton2)->SetChecked(true);
      d.Edit1->SetText(numero);
      d.Close();
    });
    if (grade) s.Modal<TVendasQtdeEtiquetasForm1>(std::move(grade));
  };
  // Typed into a cell as the user does: the cell must take typing.
  auto digita = [](ui::TStringGrid* g, int col, int lin, const std::string& texto) {
    QTableWidgetItem* it = g->Table()->item(lin, col);
    ASSERT_NE(it, nullptr);
    ASSERT_TRUE(it->flags() & Qt::ItemIsEditable) << col << "," << lin;
    g->SetCells(col, lin, texto);
  };
  // Without the company's layout the run refuses (no other company's row is used).
  Executa("INSERT INTO ConfigEtiquetas (CodEmpresa, TPImpressao) VALUES (2, 1)");
  comando(false, "11", [](TVendasQtdeEtiquetasForm1& d) { d.Close(); });
  MD->ZQuery2->SQL = "SELECT CodEmpresa FROM ConfigEtiquetas";
  MD->ZQuery3->SQL = "SELECT CodEmpresa FROM ConfigEtiquetas";
  MD->ZQuery3->Open();
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  EXPECT_EQ(s.Texts("message").back(), "Não há configuração de etiquetas para esta empresa!");
  // The print by document leaves the two shared general queries closed and empty.
  EXPECT_FALSE(MD->ZQuery3->Active());
  EXPECT_EQ(MD->ZQuery2->SQL.Count(), 0);
  EXPECT_EQ(MD->ZQuery3->SQL.Count(), 0);
  // Label-printer mode with the port asked: the grid of the sale's items, the
  // headings and the first column fixed, the other cells typed in.
  Executa("INSERT INTO ConfigEtiquetas (CodEmpresa, TPImpressao, Modelo, ExibeSelecPortaImp, QtdeColunas, Produto, "
          "ProdutoL, ProdutoC, ProdutoF1, ProdutoMP) VALUES (1, 1, 'etqZPLII', True, 47, 'S', 10, 20, 2, 1)");
  comando(false, "11", [&digita](TVendasQtdeEtiquetasForm1& d) {
    ui::TStringGrid* g = d.StringGrid1;
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(1, 1), "P1");
    EXPECT_EQ(g->Cells(4, 1), "1");
    EXPECT_FALSE(g->Table()->item(0, 4)->flags() & Qt::ItemIsEditable);  // the headings
    EXPECT_FALSE(g->Table()->item(1, 0)->flags() & Qt::ItemIsEditable);  // the fixed first column
    digita(g, 4, 2, "0");
    t::Grab(&d, (report::testing::TestOutput("screens") / "TVendasQtdeEtiquetasForm1.png").string());
    d.Close();
  });
  s.Modal<TVendasFormaImpEtiqSelecPortaForm1>([&](TVendasFormaImpEtiqSelecPortaForm1& d) {
    d.ComboBox1->SetText("FILE:" + prn.string());
    d.Close();
  });
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  ASSERT_TRUE(fs::exists(prn));
  std::ifstream arquivo(prn, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("Produto: PRODUTO P1"), std::string::npos) << bytes;
  // Text mode on the row's port: three labels of the first item with the
  // weight and lot typed (no " Kg" in text mode), none of the second.
  Executa("UPDATE ConfigEtiquetas SET TPImpressao = 0, ExibeSelecPortaImp = False, Porta = 'FILE:/dev/null', "
          "QtdeLinhas = 6, ProdutoL = 1, ProdutoF = 1, Quantidade = 'S', QuantidadeL = 2, QuantidadeC = 1, "
          "QuantidadeF = 1 WHERE CodEmpresa = 1");
  std::vector<std::string> rotulos;
  RDprintEtiquetas().Saida = [&](const report::TRDprint& r) { rotulos.push_back(r.TextoPlano()); };
  comando(false, "11", [&digita](TVendasQtdeEtiquetasForm1& d) {
    digita(d.StringGrid1, 3, 1, "2,5");
    digita(d.StringGrid1, 4, 1, "3");
    digita(d.StringGrid1, 4, 2, "0");
    d.Close();
  });
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  ASSERT_EQ(rotulos.size(), 3u);
  for (const std::string& r : rotulos) {
    EXPECT_NE(r.find("Qtde: 2,5"), std::string::npos) << r;
    EXPECT_EQ(r.find("Kg"), std::string::npos) << r;
  }
  RDprintEtiquetas().Saida = nullptr;
  // Without an own order counter the number is the sale's key: sale 1 has
  // two items, and no sale has the key 11 (no grid, nothing said).
  Ajusta("ContadorIndepPedOS = '2'");
  comando(false, "1", [](TVendasQtdeEtiquetasForm1& d) {
    EXPECT_EQ(d.StringGrid1->RowCount(), 3);
    EXPECT_EQ(d.StringGrid1->Cells(1, 2), "P2");
    d.StringGrid1->SetCells(4, 1, "0");
    d.StringGrid1->SetCells(4, 2, "0");
    d.Close();
  });
  ImprimirEtiquetas();
  const size_t mensagens = s.Texts("message").size();
  comando(false, "11", nullptr);
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  EXPECT_EQ(s.Texts("message").size(), mensagens);
  Ajusta("ContadorIndepPedOS = '1'");
  // A number that is no integer, blanks too, is the run's error; an empty
  // number runs nothing.
  for (const char* numero : {"1x", "  "}) {
    comando(false, numero, nullptr);
    ImprimirEtiquetas();
    s.ExpectAllUsed();
    EXPECT_EQ(s.Texts("message").back(), "Erro ao gerar a Impressão!") << numero;
  }
  comando(true, "", nullptr);
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  EXPECT_EQ(s.Texts("message").size(), mensagens + 2);
  // The port dialog refuses an empty port only; a typed one is the port.
  TVendasFormaImpEtiqSelecPortaForm1 porta(nullptr);
  porta.Show();
  for (const char* texto : {"", " "}) {
    porta.ComboBox1->SetText(texto);
    bool pode = true;
    porta.OnCloseQuery(&porta, pode);
    EXPECT_EQ(pode, *texto != '\0') << "[" << texto << "]";
  }
  EXPECT_EQ(s.Texts("message").back(), "É necessário selecionar uma impressora!");
  t::Grab(&porta, (report::testing::TestOutput("screens") / "TVendasFormaImpEtiqSelecPortaForm1.png").string());
  TVendasFormaImpEtiquetasForm1 escolha(nullptr);
  escolha.Show();
  EXPECT_FALSE(escolha.RadioButton1->Checked());
  t::Grab(&escolha, (report::testing::TestOutput("screens") / "TVendasFormaImpEtiquetasForm1.png").string());
}

// Labels typed freely from the menu command, in text mode: one job per
// copy, the typed client and today's date, never the NF-e number.
TEST_F(PosicaoFormsTest, FreeLabelsFromTheMenuCommandOneJobPerCopy) {
  t::ScriptedDialogs s;
  Executa("INSERT INTO ConfigEtiquetas (CodEmpresa, TPImpressao, QtdeColunas, QtdeLinhas, Porta, Cliente, ClienteL, "
          "ClienteC, ClienteF, Produto, ProdutoL, ProdutoC, ProdutoF, Emissao, EmissaoL, EmissaoC, EmissaoF, "
          "NotaFiscal, NotaFiscalL, NotaFiscalC, NotaFiscalF, ValorUnit, ValorUnitL, ValorUnitC, ValorUnitF) VALUES "
          "(1, 0, 40, 6, 'FILE:/dev/null', 'S', 1, 1, 1, 'S', 2, 1, 1, 'S', 3, 1, 1, 'S', 4, 1, 1, 'S', 5, 1, 1)");
  std::vector<std::string> rotulos;
  RDprintEtiquetas().Saida = [&](const report::TRDprint& r) { rotulos.push_back(r.TextoPlano()); };
  // Closed with nothing chosen: nothing happens.
  s.Modal<TVendasFormaImpEtiquetasForm1>([](TVendasFormaImpEtiquetasForm1& d) { d.Close(); });
  ImprimirEtiquetas();
  s.ExpectAllUsed();
  EXPECT_TRUE(rotulos.empty());
  for (const char* copias : {"3", "0", "x"}) {
    s.Modal<TVendasFormaImpEtiquetasForm1>([](TVendasFormaImpEtiquetasForm1& d) {
      d.RadioButton2->SetChecked(true);
      d.Close();
    });
    s.Modal<TVendasQtdeEtiquetasForm1>([copias](TVendasQtdeEtiquetasForm1& d) {
      EXPECT_EQ(d.StringGrid1->ColCount(), 9);
      EXPECT_EQ(d.StringGrid1->Cells(7, 0), "Qtde Etiquetas");
      EXPECT_TRUE(d.StringGrid1->Table()->item(1, 7)->flags() & Qt::ItemIsEditable);
      d.Edit1->SetText("MARIA");
      d.StringGrid1->SetCells(7, 1, copias);
      d.Close();  // closed by its frame: printed all the same
    });
    ImprimirEtiquetas();
    s.ExpectAllUsed();
  }
  // 3 gives three labels, 0 none, a text that is no number one.
  ASSERT_EQ(rotulos.size(), 4u);
  const std::string hoje = convert::FormatDate(sales::entry::HojeVenda());
  for (const std::string& r : rotulos) {
    EXPECT_NE(r.find("MARIA"), std::string::npos) << r;
    EXPECT_NE(r.find("Produto:"), std::string::npos) << r;  // an empty text after its prefix
    EXPECT_NE(r.find("Vl Unit: 0,00"), std::string::npos) << r;
    EXPECT_NE(r.find(hoje), std::string::npos) << r;
    EXPECT_EQ(r.find("NFe"), std::string::npos) << r;
  }
  RDprintEtiquetas().Saida = nullptr;
}

TEST_F(PosicaoFormsTest, ReceiptAndCouponThroughTheSlots) {
  t::ScriptedDialogs s;
  std::vector<std::string> titulos;
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ACME LTDA')");
  Executa("UPDATE Vendas SET NumeroNF = 15, HoraSaida = '10:20:30' WHERE NumeroVenda = 2");
  MD_Tb_Vend->ZQyVendas->SQL.Clear();
  MD_Tb_Vend->ZQyVendas->SQL.Add("SELECT * FROM Vendas WHERE NumeroVenda = 2");
  MD_Tb_Vend->ZQyVendas->Open();
  banco_->Md().ZQyCadClientes->SQL.Clear();
  banco_->Md().ZQyCadClientes->SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = 7");
  banco_->Md().ZQyCadClientes->Open();
  vendas::VendaAtual.NumeroDocumentoVenda = "15";
  // Without the receipt form the total is the sale's TotalGeral; the
  // receipt opens in its preview.
  s.Modal<report::TPreviewForm>([&titulos](report::TPreviewForm& p) {
    titulos.push_back(p.Caption());
    p.Close();
  });
  vendas::Slots().ImprimirRecibo();
  EXPECT_EQ(titulos.size(), 1u);
  const fs::path recibo = Saida() / "PDF" / "Recibo" / "Recibo_ACMELTDA_15.pdf";
  ASSERT_TRUE(fs::exists(recibo));
  // The page's text with each run of blanks as one: the number under its
  // caption and the issuer block field by field from the settings string.
  std::string texto;
  for (const std::string& l : text::Split(report::testing::PdfText(recibo.string()), '\n')) {
    std::string linha;
    for (char ch : l)
      if (ch != ' ' || (!linha.empty() && linha.back() != ' ')) linha += ch;
    while (!linha.empty() && linha.back() == ' ') linha.pop_back();
    texto += linha + "\n";
  }
  EXPECT_NE(texto.find("Número do Recibo\nRECIBO 15\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Data e Hora da Emissão\n10/05/2025 10:20:30\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Dados do Emitente\n"
                       "Nome/Razão Social: QUINVO LTDA\n"
                       "Endereço: RUA A, 10\n"
                       "Complemento: SALA 2\n"
                       "Bairro: CENTRO\n"
                       "CEP: 13000000\n"
                       "Município: CAMPINAS\n"
                       "Telefone: (19)3333-4444\n"
                       "CPF/CNPJ: 12.345.678/0001-90\n"
                       "Inscrição Estadual: 123.456.789.110\n"
                       "Dados do Tomador\n"
                       "Nome/Razão Social: ACME LTDA\n"),
            std::string::npos)
      << texto;
  // The total is the amount alone.
  EXPECT_NE(texto.find("Total Geral 50,00\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("R$"), std::string::npos) << texto;
  {
    // While the receipt form is open its lines and value are printed; a
    // value that is no number (an empty box either) ends the print with
    // the conversion's error, which reaches the caller.
    sales::entry::TVendasLancRecibosForm1 lanc(nullptr);
    lanc.Memo1->Lines().Add("INSTALACAO");
    lanc.Memo1->Lines().Add("MANUTENCAO");
    lanc.Edit1->SetText("1.234,5");
    s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) { p.Close(); });
    vendas::Slots().ImprimirRecibo();
    const std::string t = report::testing::PdfText(recibo.string());
    EXPECT_LT(t.find("INSTALACAO"), t.find("MANUTENCAO")) << t;
    EXPECT_NE(t.find("1234,50"), std::string::npos) << t;
    for (const char* valor : {"", "abc"}) {
      lanc.Edit1->SetText(valor);
      EXPECT_THROW(vendas::Slots().ImprimirRecibo(), std::exception) << valor;
    }
  }
  // The receipt folder is made with the program's folder tree: without it
  // the file is not written and the error reaches the caller. (A root of
  // its own: the other tests of the suite run beside this one on the
  // shared folder.)
  const fs::path sem_pasta = trabalho_.Path() / "sem-recibo";
  fs::create_directories(sem_pasta / "PDF");
  paths::SetRoot(sem_pasta);
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) { p.Close(); });
  EXPECT_THROW(vendas::Slots().ImprimirRecibo(), std::exception);
  EXPECT_FALSE(fs::exists(sem_pasta / "PDF" / "Recibo" / recibo.filename()));
  paths::SetRoot(Saida());
  // A failing customer copy is reported and the internal copy still prints.
  local_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasItensVLCupom (NumeroLanc, Descricao, Quantidade, ValorUnitItem, ValorTotalItem) VALUES "
      "(1, 'PARAFUSO', 2, 5, 10)");
  int jobs = 0;
  std::string via;
  RDprintEtiquetas().Saida = [&](const report::TRDprint& rd) {
    if (++jobs == 1) throw std::runtime_error("impressora desligada");
    via = rd.TextoPlano();
  };
  OrigemChamada = "VC";
  vendas::Slots().ImprimirRotinaVenda("ImprimirCupomVale", 0);
  EXPECT_EQ(s.Texts("message").back(), "Falha ao imprimir o cupom!");
  OrigemChamada = "VI";
  vendas::Slots().ImprimirRotinaVenda("ImprimirCupomVale", 0);
  EXPECT_EQ(jobs, 2);
  EXPECT_NE(via.find("VIA INTERNA"), std::string::npos);
  EXPECT_NE(via.find("2x5,00=10,00"), std::string::npos) << via;
  RDprintEtiquetas().Saida = nullptr;
}

// A stored receipt printed again (the outgoing-invoice register and the
// fiscal document operations): the receipt print on the sale, its client
// and its stored description, lines without the CR of a CRLF text.
TEST_F(PosicaoFormsTest, AStoredReceiptPrintsAgainThroughTheReceiptPrint) {
  t::ScriptedDialogs s;
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ACME LTDA')");
  Executa("UPDATE Vendas SET NumeroNF = 16 WHERE NumeroVenda = 2");
  Executa("INSERT INTO VendasItensServRec (NumeroVenda, Descricao) VALUES (2, 'PINTURA' || ASCII_CHAR(13) || "
          "ASCII_CHAR(10) || 'REPARO')");
  std::vector<report::Document> docs;
  s.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
    docs.push_back(p.Doc());
    p.Close();
  });
  vendas::VendaAtual.NumeroDocumentoVenda = "99";
  ImprimirReciboDaVenda(banco_->Conexao(), 2);
  s.ExpectAllUsed();
  ASSERT_EQ(docs.size(), 1u);
  std::vector<std::string> linhas;
  for (const report::Page& pg : docs[0].pages)
    for (const auto& op : pg.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op)) linhas.insert(linhas.end(), t->lines.begin(), t->lines.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "PINTURA"), linhas.end()) << ::testing::PrintToString(linhas);
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "REPARO"), linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "50,00"), linhas.end());
  // Named by the client and the receipt's number; the posting's number is
  // left as it was.
  EXPECT_TRUE(fs::exists(Saida() / "PDF" / "Recibo" / "Recibo_ACMELTDA_16.pdf"));
  EXPECT_EQ(vendas::VendaAtual.NumeroDocumentoVenda, "99");
  EXPECT_THROW(ImprimirReciboDaVenda(banco_->Conexao(), 404), std::exception);
  vendas::VendaAtual = {};
}

// The process sheet: one job per item with the sale's first process row;
// an error ends the whole routine with one message.
TEST_F(PosicaoFormsTest, TheProcessSheetOneJobPerItemAndOneMessageOnAnError) {
  t::ScriptedDialogs s;
  for (int i = 1; i <= 2; ++i)
    local_->FDConnection1->ExecuteDirect(
        "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade) VALUES (" +
        std::to_string(i) + ", 'G', 'P" + std::to_string(i) + "', 'PECA', 10)");
  NumeroVendaAtual = 1;
  std::vector<std::string> fichas;
  RDprintEtiquetas().Saida = [&](const report::TRDprint& rd) { fichas.push_back(rd.TextoPlano()); };
  // The edition's table missing: the read fails once.
  vendas::Slots().ImprimirRotinaVenda("ImprimirFichaOSJX", 0);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Erro ao gerar a Impressão!"});
  EXPECT_TRUE(fichas.empty());
  Executa("CREATE TABLE VendasItensOSJX (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(10), "
          "CodProduto Char(20), Tratamento Char(40), Camada Char(20), Processo Char(40), TempoAproximado Char(20), "
          "NumeroNFCli Char(20), NumeroPedidoCli Char(20), NumeroOS Char(20))");
  Executa("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, Tratamento, NumeroOS) VALUES (1, 2, 'NIQUEL', 'OS-2')");
  Executa("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, Tratamento, NumeroOS) VALUES (1, 1, 'ZINCO', 'OS-1')");
  vendas::Slots().ImprimirRotinaVenda("ImprimirFichaOSJX", 0);
  RDprintEtiquetas().Saida = nullptr;
  ASSERT_EQ(fichas.size(), 2u);
  for (const std::string& f : fichas) {
    EXPECT_NE(f.find("OS: OS-1"), std::string::npos) << f;
    EXPECT_NE(f.find("ZINCO"), std::string::npos) << f;
  }
  EXPECT_NE(fichas[1].find("Cod. Produto: P2"), std::string::npos) << fichas[1];
  EXPECT_EQ(s.Texts("message").size(), 1u);
}

// The electroplating edition's data module, as the program starts it in that
// edition, makes its tables; the certificate takes its metrologist from the
// module's table.
TEST_F(PosicaoFormsTest, JXConformityCertificateWithItsMetrologistAndObservations) {
  t::ScriptedDialogs s;
  TMD_JX jx(nullptr, &banco_->Conexao());
  Executa("INSERT INTO CADMETROLOGISTA (METROLOGISTA) VALUES ('JOAO METRO')");
  Executa("INSERT INTO CADCALIBRACAO (NUMCALIBRACAO, INSTRMEDICAO, VALIDADE) VALUES ('C1', 'PAQUIMETRO', "
          "'2026-12-31')");
  Executa("UPDATE Vendas SET NumeroNFe = 901 WHERE NumeroVenda = 2");
  local_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, CFOP, "
      "NumeroCalibracao_JX, Tratamento_JX) VALUES (1, 'G', 'P1', 'PECA', 100, '5.902', 'C1', 'ZINCO')");
  local_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, CFOP) VALUES "
      "(2, 'G', 'P2', 'VENDIDA', 1, '5.102')");
  MD_Tb_Vend->ZQyVendas->SQL.Clear();
  MD_Tb_Vend->ZQyVendas->SQL.Add("SELECT * FROM Vendas WHERE NumeroVenda = 2");
  MD_Tb_Vend->ZQyVendas->Open();
  EXPECT_EQ(EscolheMetrologista(banco_->Conexao()), "JOAO METRO");  // one row: no dialog
  s.ExpectAllUsed();
  // Two rows: the dialog closes only once a name is chosen, and that name signs.
  Executa("INSERT INTO CADMETROLOGISTA (METROLOGISTA) VALUES ('MARIA METRO')");
  s.Modal<TVendasMetrologistaJXForm1>([&s](TVendasMetrologistaJXForm1& d) {
    bool pode = true;
    d.OnCloseQuery(&d, pode);
    EXPECT_FALSE(pode);
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário selecionar um metrologista!"});
    d.DBLookupComboBox1->UserSelect(1);
    pode = true;
    d.OnCloseQuery(&d, pode);
    EXPECT_TRUE(pode);
    d.Close();
  });
  EXPECT_EQ(EscolheMetrologista(banco_->Conexao()), "MARIA METRO");
  s.ExpectAllUsed();
  EXPECT_FALSE(jx.ZTbCadMetrologista->Active());  // closed again
  Executa("DELETE FROM CADMETROLOGISTA WHERE METROLOGISTA = 'MARIA METRO'");
  std::string texto;
  RDprintEtiquetas().Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  // "1 certificado por produto" chosen in an earlier run of the program
  // (kept in the settings) does not count: this run's dialog was not shown.
  core::GravaConfiguracao("JXUmCertificadoPorProduto", "Sim");
  editions::jx::UmCertificadoPorProduto = false;
  fs::remove(Saida() / "PDF" / "CertConform901_P1.pdf");
  OrigemChamada.clear();
  s.Input("Informe as Observações").Return("PECAS LIMPAS");
  vendas::Slots().ImprimirRotinaVenda("ImprimirCertConformidadeJX", 0);
  EXPECT_NE(texto.find("JOAO METRO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Observacoes: PECAS LIMPAS"), std::string::npos);
  EXPECT_NE(texto.find("Instrumento de Medicao: PAQUIMETRO"), std::string::npos);
  EXPECT_EQ(texto.find("VENDIDA"), std::string::npos);
  EXPECT_TRUE(fs::exists(Saida() / "PDF" / "CertConform901.pdf"));
  EXPECT_FALSE(fs::exists(Saida() / "PDF" / "CertConform901_P1.pdf"));
  EXPECT_EQ(OrigemChamada, "V1");  // each item block sets the origin tag
  // Ticked in the edition's certificate dialog: one certificate per product.
  s.Modal<editions::jx::TVendasCertificadoJXForm1>([](editions::jx::TVendasCertificadoJXForm1& d) {
    t::Tick(d.CheckBox2);
    t::Click(d.BitBtn1);
  });
  {
    editions::jx::TVendasCertificadoJXForm1 d(nullptr, &banco_->Conexao());
    d.ShowModal();
  }
  s.Input("Informe as Observações").Return("");
  vendas::Slots().ImprimirRotinaVenda("ImprimirCertConformidadeJX", 0);
  RDprintEtiquetas().Saida = nullptr;
  editions::jx::UmCertificadoPorProduto = false;
  EXPECT_TRUE(fs::exists(Saida() / "PDF" / "CertConform901_P1.pdf"));
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário selecionar um metrologista!"});
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales::prints
