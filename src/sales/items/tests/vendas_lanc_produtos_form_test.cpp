// The items page on a database: the document-kind boxes by launch type, the
// groups shown, an item entered from the boxes, and the rules of its fields.
#include "sales/items/forms/vendas_lanc_produtos_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/company/company_settings.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/exception.h"
#include "platform/db/field.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tabelas_reforma_form.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/item_entry.h"
#include "sales/items/tests/test_output.h"
#include "registries/testing/pick_list_probe.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::FocusTo;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

// The wizard's five bottom buttons, "EXCLUIR PRODUTO" hidden beforehand (it
// has to stay hidden afterwards).
std::vector<ui::TSpeedButton *> BotoesDoAssistente(ui::TForm &assistente) {
  std::vector<ui::TSpeedButton *> botoes;
  for (const char *nome : {"SpeedButton1", "SpeedButton2", "SpeedButton3",
                           "SpeedButton4", "SpeedButton5"})
    botoes.push_back(new ui::TSpeedButton(&assistente, nome, &assistente));
  botoes[1]->SetVisible(false);
  return botoes;
}

class LancProdutosTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    banco_ = new tabledata::BancoTeste(
        {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal",
         "CadProdutosBaixaExtra", "CadProdutosDescrDet", "TabelaTIPI",
         "TabelaCEST", "CadUnidades", "CadClientesLemb", "CadClientes", "NatOperacao",
         "CadEmpresas", "Customizacao", "TabelaCSTIBSCBS", "TabelaClassTrib",
         "VersaoTabelaClassTrib", "TabelaCredPres", "VersaoTabelaCredPres",
         "TabelaTIPIIBSCBS", "TabelaTIPICredPres"});
  }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  // One row of product 01/P1 at 5.00 in the work table.
  void UmItem(double quantidade) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = 1;
    i.CodGrupo = "01";
    i.CodProduto = "P1";
    i.Quantidade = quantidade;
    i.ValorUnitItem = 5;
    vendas::AcrescentarItemTMP(*md_->TbVendasItensTMP, i);
  }
  void SetUp() override {
    for (const char *t : {"CadProdutos", "CadProdutosComp", "CadProdutosFiscal",
                          "TabelaTIPI", "TabelaCEST", "CadUnidades", "CadEmpresas", "Customizacao"})
      banco_->Executa(std::string("DELETE FROM ") + t);
    banco_->Executa("INSERT INTO CadUnidades (Unidade) VALUES ('UN')");
    banco_->Executa(
        "INSERT INTO TabelaTIPI (NCM, AliquotaIPI) VALUES ('73181500', 5)");
    banco_->Executa("INSERT INTO TabelaCEST (NCM, CEST, Relevante) VALUES "
                    "('73181500', '0101500', 'S')");
    banco_->Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, "
                    "QtdeAtual) VALUES (1, '01', 'P1', 10)");
    banco_->Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, "
                    "Baixar) VALUES ('01', 'P1', 'S')");
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    antigo_ = vendas::Slots();
    vendas::Slots().LerTelaVenda = [this] {
      vendas::TelaVenda t;
      t.Cliente = cliente_;
      return t;
    };
    vendas::Slots().AliquotaICMSPorUFCliente = [] {
      vendas::VendaAtual.Aliquotas.AliquotaICMSTabela = 12;
    };
    vendas::Slots().MarcarLancamentoCliente = [this](int o) { opcao_ = o; };
    Empresa("AliquotaPIS = 1.65, AliquotaCofins = 7.60, AliquotaPISEnt = 1, AliquotaCofinsEnt = 3, "
            "RegimeTributario = '3 - REGIME NORMAL'");
    Ajusta("");
    vendas::VendaAtual = {};
    ReformaTributariaVigente = "NÃO";
    EmpresaEmitirNFReformaTrib = "NÃO";
    cliente_ = {};
    cliente_.LancamentoNotaFiscal = true;
  }
  void TearDown() override {
    f_.reset();
    vendas::Slots() = antigo_;
    md_.reset();
    paths::ResetRoot();
    TextoEmpresa.clear();
    vendas::VendaAtual = {};
  }
  static void Empresa(const std::string &atribuicoes) { testing::EmpresaGravada(banco_->Conexao(), atribuicoes); }
  static void Regime(int crt) { testing::RegimeGravado(banco_->Conexao(), crt); }
  static void Ajusta(const std::string &atribuicoes) { testing::AjustesGravados(banco_->Conexao(), atribuicoes); }
  TVendasLancProdutosForm1 &Pagina() {
    f_ = std::make_unique<TVendasLancProdutosForm1>(nullptr);
    f_->Perguntas = {};
    // The wizard's page set-up opens the work tables before it shows the page.
    md_->TbVendasItensTMP->Open();
    md_->TbVendasItensVLCupom->Open();
    f_->Show();  // its set-up runs on every show
    return *f_;
  }
  double Estoque() {
    return LinhasConsulta(
               banco_->Conexao(),
               "SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'")
        .at(0)
        .at(0)
        .ToDouble();
  }
  // The picker's work: the product current in MD and ItemDoCadastro 1.
  void Escolhe(TVendasLancProdutosForm1 &f) {
    db::Query *q = banco_->Md().ZQyCadProdutos;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add("SELECT * FROM CadProdutos WHERE CodProduto = 'P1'");
    q->Open();
    vendas::VendaAtual.ItemDoCadastro = 1;
    f.Edit7->SetText("P1");
  }

  // The full group filled for P1 with a quantity and a price; the price
  // box left as the user leaves it.
  void Digita(TVendasLancProdutosForm1 &f, const char *qtde, const char *preco) {
    f.Edit8->SetText("PARAFUSO");
    f.ComboBox1->SetText("UN");
    f.Edit9->SetText("000");
    f.ComboBox2->SetText("73181500");
    f.ComboBox4->SetText("5.102");
    f.Edit13->SetText(qtde);
    f.Edit14->SetText(preco);
    FocusTo(f.Edit14);
    FocusTo(f.Edit13);
  }

  static inline tabledata::BancoTeste *banco_ = nullptr;
  db::testing::TempFolder pasta_{"quinvo-lanc-produtos"};
  std::unique_ptr<TMD_SQLite> md_;
  std::unique_ptr<TVendasLancProdutosForm1> f_;
  vendas::SlotsVenda antigo_;
  vendas::PaginaClienteVenda cliente_;
  int opcao_ = 0;
};

TEST_F(LancProdutosTest, TheLaunchTypeSetsTheBoxesAndTheGroupShown) {
  struct Caso {
    const char *nome;
    std::function<void(vendas::PaginaClienteVenda &)> tipo;
    std::vector<bool> marcados, habilitados; // CheckBox2..5
    bool prazo;
  };
  const std::vector<Caso> casos = {
      {"NF",
       [](auto &c) { c.LancamentoNotaFiscal = true; },
       {1, 0, 0, 0},
       {1, 0, 1, 1},
       false},
      {"orçamento",
       [](auto &c) { c.LancamentoOrcamento = true; },
       {0, 1, 0, 0},
       {0, 1, 0, 0},
       true},
      {"pedido",
       [](auto &c) { c.LancamentoPedido = true; },
       {0, 0, 1, 0},
       {1, 0, 1, 1},
       true},
      {"recibo",
       [](auto &c) { c.LancamentoRecibo = true; },
       {1, 0, 0, 0},
       {0, 0, 0, 0},
       false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    cliente_ = {};
    c.tipo(cliente_);
    TVendasLancProdutosForm1 &f = Pagina();
    const std::vector<TCheckBox *> caixas = {f.CheckBox2, f.CheckBox3,
                                             f.CheckBox4, f.CheckBox5};
    for (size_t i = 0; i < caixas.size(); ++i) {
      EXPECT_EQ(caixas[i]->Checked(), c.marcados[i]) << i;
      EXPECT_EQ(caixas[i]->Enabled(), c.habilitados[i]) << i;
    }
    EXPECT_EQ(f.ComboBox5->Visible(), c.prazo);
    EXPECT_TRUE(f.GroupBox_Compl->Visible());
    EXPECT_FALSE(f.CheckBox1->Visible());
  }
  // The complement: its own group only, the header closed with "Gerar Nota
  // Fiscal".
  cliente_ = {};
  cliente_.ComplementoICMSIPI = true;
  TVendasLancProdutosForm1 &f = Pagina();
  EXPECT_TRUE(f.GroupBox_ComplICMSIPI->Visible());
  EXPECT_FALSE(f.GroupBox_Compl->Visible());
  EXPECT_FALSE(f.GroupBox1->Enabled());
  EXPECT_TRUE(f.CheckBox2->Checked());
  EXPECT_EQ(f.Edit24->Text(), "12,00"); // the client-state rate under CRT 3
  EXPECT_TRUE(f.Edit22->Focused());     // the complement starts at its base
  // Barcode closed by default, quantities in two decimals, the CST caption by
  // regime.
  EXPECT_FALSE(f.Edit3->Enabled());
  EXPECT_FALSE(f.DBGrid1->Columns()[1]->Visible);
  EXPECT_EQ(md_->TbVendasItensTMP->FieldByName("Quantidade")->DisplayFormat,
            "0.00");
  EXPECT_EQ(f.Label10->Caption(), "CST");
}

// A new sale clears the web-service files the last one left in the
// temporary folder, and keeps the XML files the user put there.
TEST_F(LancProdutosTest, ANewSaleClearsTheAuxiliaryFilesOfTheTemporaryFolder) {
  const std::filesystem::path tmp = pasta_.Path() / "TMP";
  TVendasLancProdutosForm1 &f = Pagina();
  // The XML archive's downloads land in the same folder, under the names
  // they were archived with: a new sale keeps them.
  const char *baixado = "35240111222333000181550010000001231000001234-nfe.xml";
  for (const char *nome : {"123-env.xml", "0001-ped.xml", "nota.xml", baixado})
    std::ofstream(tmp / nome) << "x";
  f.AjustarForm();
  EXPECT_FALSE(std::filesystem::exists(tmp / "123-env.xml"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "0001-ped.xml"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "nota.xml"));
  EXPECT_TRUE(std::filesystem::exists(tmp / baixado));
}

// A new sale closes the last one's work tables before it clears the
// temporary folder: what runs while the files go (the message loop stays
// alive between them) finds them closed.
TEST_F(LancProdutosTest, ANewSaleClosesTheWorkTablesBeforeItClearsTheTemporaryFolder) {
  TVendasLancProdutosForm1 &f = Pagina();
  std::ofstream(pasta_.Path() / "TMP" / "123-env.xml") << "x";
  ASSERT_TRUE(md_->TbVendasItensTMP->Active());
  std::optional<bool> aberta;
  QTimer::singleShot(0, [&] { aberta = md_->TbVendasItensTMP->Active(); });
  f.AjustarForm();
  ASSERT_TRUE(aberta.has_value());
  EXPECT_FALSE(*aberta);
  EXPECT_FALSE(std::filesystem::exists(pasta_.Path() / "TMP" / "123-env.xml"));
}

// A new sale leaves no cursor over the last sale's rows: the general queries
// and the tax-substitution work table are closed, and the items grid reads
// the work table afresh.
// The page asks the entry module for its product picker when it is created,
// before any search.
TEST_F(LancProdutosTest, ThePageCreatesItsPickerWithItself) {
  std::vector<ui::TForm *> pedidos;
  vendas::Slots().CriarProdutosVenda = [&](ui::TForm *p) { pedidos.push_back(p); };
  TVendasLancProdutosForm1 &f = Pagina();
  EXPECT_EQ(pedidos, std::vector<ui::TForm *>{&f});
}

TEST_F(LancProdutosTest, ANewSaleClosesTheQueriesAndWorkTablesOfTheLastOne) {
  TVendasLancProdutosForm1 &f = Pagina();
  UmItem(2);
  md_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasCalcSBTrib (NumeroLanc, CodGrupo, CodProduto) "
      "VALUES (1, '01', 'P1')");
  db::Table *st = md_->Tabela("VendasCalcSBTrib");
  ASSERT_NE(st, nullptr);
  st->Open();
  ASSERT_FALSE(st->IsEmpty());
  for (db::Query *q : {banco_->Md().ZQuery2, banco_->Md().ZQuery3}) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add("SELECT CodProduto FROM CadProdutos");
    q->Open();
  }
  // The wizard's reset empties the work table behind the grid's back.
  md_->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
  // The wizard's reset of the sale, through the slot it calls.
  vendas::VendaAtual.StatusRetornoNFe = 100;
  Ajusta("QtdeCasasDecQTDE_PDOS = '3', QtdeCasasDecVLUNIT_PDOS = '4', QtdeCasasDecVLTOT_PDOS = '0'");
  ASSERT_TRUE(vendas::Slots().AjustarPaginaItens);
  vendas::Slots().AjustarPaginaItens();
  EXPECT_FALSE(banco_->Md().ZQuery2->Active());
  EXPECT_FALSE(banco_->Md().ZQuery3->Active());
  EXPECT_FALSE(st->Active());
  st->Open();
  EXPECT_TRUE(st->IsEmpty());
  // The items' table is left closed: the grid shows nothing of the last
  // sale until the wizard opens the table for the next one.
  EXPECT_FALSE(md_->TbVendasItensTMP->Active());
  EXPECT_EQ(f.DBGrid1->RowCount(), 0);
  EXPECT_EQ(vendas::VendaAtual.StatusRetornoNFe, 0);
  md_->FDConnection1->ExecuteDirect(
      "INSERT INTO VendasItensTMP (NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (1, '01', 'P1', 2)");
  md_->TbVendasItensTMP->Open();
  ASSERT_FALSE(md_->TbVendasItensTMP->IsEmpty());
  EXPECT_EQ(md_->TbVendasItensTMP->FieldByName("Quantidade")->DisplayFormat, "0.000");
  EXPECT_EQ(md_->TbVendasItensTMP->FieldByName("ValorUnitItem")->DisplayFormat, "###,##0.0000");
  EXPECT_EQ(md_->TbVendasItensTMP->FieldByName("ValorTotalItem")->DisplayFormat, "###,##0.0");
}

// What the grid column of work-table field `campo` offers in its pick list.
std::vector<std::string> ListaDaColuna(TVendasLancProdutosForm1 &f, const std::string &campo) {
  for (int i = 0; i < f.DBGrid1->ColumnCount(); ++i)
    if (f.DBGrid1->VisibleColumn(i)->FieldName == campo)
      return registries::testing::ItensDaLista(f.DBGrid1->View(), i);
  ADD_FAILURE() << campo << " is not shown";
  return {};
}

std::vector<std::string> ItensDe(TComboBox *b) {
  std::vector<std::string> r;
  for (int i = 0; i < b->Items().Count(); ++i)
    r.push_back(b->Items()[i]);
  return r;
}

// The delivery term of a grid row is chosen from its pick list, whether or
// not the barcode column is shown before it; the unit and NCM columns offer
// the lists of the entry boxes.
TEST_F(LancProdutosTest, TheDeliveryTermColumnOffersItsPickList) {
  for (const char *valor : {"Sim", "Não"}) {
    SCOPED_TRACE(valor);
    Ajusta(std::string("ExibeBloqueiaCodBarras = '") + valor + "'");
    md_->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
    TVendasLancProdutosForm1 &f = Pagina();
    UmItem(1);
    QTableView *v = f.DBGrid1->View();
    int coluna = -1;
    for (int i = 0; i < f.DBGrid1->ColumnCount(); ++i)
      if (f.DBGrid1->VisibleColumn(i)->FieldName == "PrazoEntrega")
        coluna = i;
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(registries::testing::ItensDaLista(v, coluna),
              (std::vector<std::string>{"IMEDIATO", "SOB CONSULTA", "ISVP"}));
    // The column before it has none.
    EXPECT_EQ(registries::testing::EditorDaCelula(v, 0, coluna - 1), nullptr);
    ASSERT_GT(f.ComboBox1->Items().Count(), 0);
    EXPECT_EQ(ListaDaColuna(f, "Unidade"), ItensDe(f.ComboBox1));
    ASSERT_GT(f.ComboBox2->Items().Count(), 0);
    EXPECT_EQ(ListaDaColuna(f, "NCM"), ItensDe(f.ComboBox2));
    registries::testing::EscolheNaCelula(v, 0, coluna, "ISVP");
    db::Table *tmp = md_->TbVendasItensTMP;
    if (tmp->State() != db::DataSetState::Browse)
      tmp->Post();
    const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].PrazoEntrega, "ISVP");
  }
}

// A description typed into a grid cell goes in upper case, accented letters
// as well as plain ones.
TEST_F(LancProdutosTest, WhatIsTypedInTheGridGoesInUpperCaseAccentsToo) {
  TVendasLancProdutosForm1 &f = Pagina();
  UmItem(1);
  QTableView *v = f.DBGrid1->View();
  int coluna = -1;
  for (int i = 0; i < f.DBGrid1->ColumnCount(); ++i)
    if (f.DBGrid1->VisibleColumn(i)->FieldName == "Descricao")
      coluna = i;
  ASSERT_GE(coluna, 0);
  const QModelIndex celula = v->model()->index(0, coluna);
  v->setCurrentIndex(celula);
  v->edit(celula);
  QLineEdit *editor = nullptr;
  for (QLineEdit *e : v->findChildren<QLineEdit *>())
    if (e->isVisible()) editor = e;
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (const QChar c : QString::fromUtf8("pão é ção õ ü")) {
    const int tecla = c.unicode() < 0x80 && c.isLetter() ? Qt::Key_A + (c.unicode() - 'a')
                      : c == ' ' ? Qt::Key_Space : Qt::Key_unknown;
    QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &ev);
  }
  EXPECT_EQ(editor->text().toStdString(), "PÃO É ÇÃO Õ Ü");
  v->itemDelegate()->setModelData(editor, v->model(), celula);
  db::Table *tmp = md_->TbVendasItensTMP;
  if (tmp->State() != db::DataSetState::Browse)
    tmp->Post();
  const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].Descricao, "PÃO É ÇÃO Õ Ü");
}

TEST_F(LancProdutosTest, AnItemTypedAndLaunchedFillsTheGridAndEmptiesTheBoxes) {
  TVendasLancProdutosForm1 &f = Pagina();
  Escolhe(f);
  Digita(f, "4", "2,50"); // leaving the price computes the total
  EXPECT_EQ(f.Edit15->Text(), "10,00");
  ScriptedDialogs s;
  Click(f.BitBtn1);
  EXPECT_TRUE(s.Texts("message").empty());
  const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].CodProduto, "P1");
  EXPECT_DOUBLE_EQ(linhas[0].ValorTotalItem, 10);
  EXPECT_EQ(linhas[0].BaixarEstoque, "S");
  EXPECT_DOUBLE_EQ(Estoque(), 6);
  EXPECT_EQ(f.Edit1->Text(), "1");
  EXPECT_EQ(f.Edit2->Text(), "10,0000");
  EXPECT_EQ(f.Edit7->Text(), "");
  EXPECT_EQ(f.Edit10->Text(), "0");
  EXPECT_EQ(f.Edit11->Text(), "12,00");
  EXPECT_TRUE(f.BitBtn1->Enabled());
  EXPECT_EQ(vendas::VendaAtual.ItemDoCadastro, 0);
  ui::testing::Grab(&f,
                    quinvo::sales::testing::Tela("VendasLancProdutosForm1"));

  // The same code typed again warns while the row is marked.
  s.ClearLog();
  f.Edit7->SetText("P1");
  FocusTo(f.Edit7);
  FocusTo(f.Edit8);
  EXPECT_EQ(
      s.Texts("message"),
      std::vector<std::string>{"Já existe um produto lançado com o código P1"});
  EXPECT_EQ(vendas::LerItensTMP(*md_->FDConnection1)[0].Repetido, "");
}

// The picker's "Abrir esta janela após lançar para grade" ticked: after a
// full entry its list is reloaded and it shows again, after a simple entry
// it only shows again; neither goes through "Localizar produtos" (no
// duplicate warning for the code just entered).
TEST_F(LancProdutosTest, ThePickerShowsAgainAfterAnEntryWhenItsBoxIsTicked) {
  int recarregas = 0, mostras = 0, localizar = 0;
  vendas::Slots().ReabrirProdutosAposLancar = [] { return true; };
  vendas::Slots().RecarregarGrupoProdutos = [&] { ++recarregas; };
  vendas::Slots().MostrarProdutosVenda = [&] { ++mostras; };
  vendas::Slots().LocalizarProdutosVenda = [&](ui::TForm *) { ++localizar; };
  cliente_ = {};
  cliente_.LancamentoPedido = true;  // an order switches to the simple entry
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  Escolhe(f);
  Digita(f, "1", "2,50");
  Click(f.BitBtn1);
  EXPECT_EQ(recarregas, 1);
  EXPECT_EQ(mostras, 1);
  EXPECT_EQ(localizar, 0);
  EXPECT_TRUE(s.Texts("message").empty()) << s.LastText();
  ASSERT_TRUE(Click(f.SpeedButton5));  // the simple entry
  f.Edit16->SetText("LIVRE");
  f.Edit17->SetText("ARRUELA");
  f.ComboBox6->SetText("UN");
  f.Edit18->SetText("1");
  f.Edit19->SetText("1,00");
  f.Edit20->SetText("1,00");
  Click(f.BitBtn2);
  EXPECT_EQ(recarregas, 1);
  EXPECT_EQ(mostras, 2) << s.LastText();
  EXPECT_EQ(localizar, 0);
}

// "Aplicar desconto" ticked: the launch asks the discount dialog and the
// line takes the amount it answers; unticked, no dialog and no discount.
TEST_F(LancProdutosTest, TheDiscountBoxMakesTheLaunchAskForTheDiscount) {
  TVendasLancProdutosForm1 &f = Pagina();
  int perguntas = 0;
  auto antigo = vendas::Slots().PerguntarDescontoLancamento;
  vendas::Slots().PerguntarDescontoLancamento = [&perguntas] {
    ++perguntas;
    return std::optional<std::pair<char, std::string>>{{'%', "10"}};
  };
  f.Perguntas.desconto = DialogosDaEntrada().desconto;  // the page's own question
  f.CheckBox1->SetChecked(true);
  Escolhe(f);
  Digita(f, "4", "2,50");
  ScriptedDialogs s;
  Click(f.BitBtn1);
  f.CheckBox1->SetChecked(false);
  Escolhe(f);
  Digita(f, "1", "3,00");
  Click(f.BitBtn1);
  vendas::Slots().PerguntarDescontoLancamento = antigo;
  EXPECT_EQ(perguntas, 1);
  const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0].AliquotaDescVenda, 1);  // 10 % of 10,00
  EXPECT_DOUBLE_EQ(linhas[1].AliquotaDescVenda, 0);
}

// An order takes its items' stock as they are launched, a quote does not;
// the page says which beside the totals, and the user's switch of the
// launch box follows.
TEST_F(LancProdutosTest, ThePageSaysWhetherTheLaunchTakesTheItemsStock) {
  const std::string sai = ": baixa o estoque ao lançar";
  struct Caso {
    const char *nome;
    std::function<void(vendas::PaginaClienteVenda &)> tipo;
    std::string aviso;
    double estoque;  // of P1 (10 before) after 4 launched
  };
  const std::vector<Caso> casos = {
      {"pedido", [](auto &c) { c.LancamentoPedido = true; }, "Pedido" + sai, 6},
      {"orçamento", [](auto &c) { c.LancamentoOrcamento = true; }, "Orçamento: não baixa o estoque", 10},
      {"nota fiscal de entrada", [](auto &c) { c.LancamentoNotaFiscal = true; c.Movimento = "ENTRADA"; }, "", 10},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    banco_->Executa("UPDATE CadProdutos SET QtdeAtual = 10");
    md_->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
    cliente_ = {};
    c.tipo(cliente_);
    TVendasLancProdutosForm1 &f = Pagina();
    EXPECT_EQ(f.LabelEstoque->Caption(), c.aviso);
    Escolhe(f);
    Digita(f, "4", "2,50");
    ScriptedDialogs s;
    Click(f.BitBtn1);
    EXPECT_DOUBLE_EQ(Estoque(), c.estoque);
  }
  // The order switched to a voucher by the user: still taken.
  cliente_ = {};
  cliente_.LancamentoPedido = true;
  TVendasLancProdutosForm1 &f = Pagina();
  FocusTo(f.CheckBox5);
  Click(f.CheckBox5);
  EXPECT_EQ(f.LabelEstoque->Caption(), "Vale" + sai);
  EXPECT_TRUE(ui::testing::Grab(&f, quinvo::sales::testing::Tela("VendasLancProdutosForm1-vale")));
}

// The settings of a new installation: no decimals saved. Quantity, unit
// value and total take two decimals; the other amounts of the grid get no
// format of the page; the running total keeps its four.
TEST_F(LancProdutosTest, ANewInstallationShowsQuantityPriceAndTotalWithTwoDecimals) {
  MD_Tb->ZTbCustomizacao->Open();
  vendas::CarregarCustomizacao();
  MD_Tb->ZTbCustomizacao->Close();
  TVendasLancProdutosForm1 &f = Pagina();
  Escolhe(f);
  Digita(f, "30", "25,9");
  EXPECT_EQ(f.Edit15->Text(), "777,00");
  ScriptedDialogs s;
  Click(f.BitBtn1);
  ASSERT_TRUE(s.Texts("message").empty());
  auto coluna = [&](const char *campo) {
    for (int c = 0; c < f.DBGrid1->ColumnCount(); ++c)
      if (f.DBGrid1->VisibleColumn(c)->FieldName == campo) return c;
    return -1;
  };
  f.DBGrid1->SetOptions({ui::dgTitles, ui::dgEditing});
  f.DBGrid1->SetCellText(0, coluna("ValorFreteItem"), "2,5");
  if (md_->TbVendasItensTMP->State() != db::DataSetState::Browse)
    md_->TbVendasItensTMP->Post();
  const std::pair<const char *, const char *> esperado[] = {
      {"Quantidade", "30,00"},         {"ValorUnitItem", "25,90"},
      {"AliquotaDescVenda", "0"},   {"ValorTotalItem", "777,00"},
      {"ValorICMSRetAntComp", "0"}, {"ValorFreteItem", "2,5"}};
  for (const auto &[campo, texto] : esperado)
    EXPECT_EQ(f.DBGrid1->CellText(0, coluna(campo)), texto) << campo;
  EXPECT_EQ(f.Edit2->Text(), "777,0000");
  ui::testing::Grab(&f, quinvo::sales::testing::Tela(
                            "VendasLancProdutosForm1_NovaInstalacao"));
}

// A price typed for a unit "MT" opens the metres dialog when the price box
// is left, in the full and in the simple group alike; the product of metres
// and price per metre becomes the group's unit price and total.
// The JX edition offers "Separar M.O. de Insumos" only to a client marked
// for it; other editions never show it.
TEST_F(LancProdutosTest, TheLabourSplitIsOfferedToTheMarkedJxClientsOnly) {
  // The JX edition's table, as the edition's schema makes it.
  banco_->Executa("RECREATE TABLE CadClientesSepMOIns (CodCliente Integer, SepararMOInsumos Boolean)");
  banco_->Executa("DELETE FROM CadClientes");
  banco_->Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (1, 'CLIENTE JX')");
  db::Query *cli = banco_->Md().ZQyCadClientes;
  cli->Close();
  cli->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
  cli->Open();
  struct Caso {
    const char *edicao;
    const char *marca;  // nullptr: no row of the client
    bool visivel;
  };
  const Caso casos[] = {{"JX", "TRUE", true}, {"JX", "FALSE", false}, {"JX", nullptr, false}, {"", "TRUE", false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.edicao) + (c.marca ? c.marca : "-"));
    banco_->Executa("DELETE FROM CadClientesSepMOIns");
    if (c.marca)
      banco_->Executa(std::string("INSERT INTO CadClientesSepMOIns (CodCliente, SepararMOInsumos) VALUES (1, ") +
                      c.marca + ")");
    Ajusta(std::string("ExibirModulos = '") + c.edicao + "'");
    TVendasLancProdutosForm1 &f = Pagina();
    EXPECT_EQ(f.CheckBox6->Visible(), c.visivel);
    EXPECT_FALSE(f.CheckBox6->Checked());
  }
  cli->Close();
}

// The client's reminder row shows as "Lembrete: " and its text, which runs
// along the page; a row with no text shows the word alone.
TEST_F(LancProdutosTest, TheClientsReminderRowShowsEvenWithoutText) {
  banco_->Executa("DELETE FROM CadClientes");
  banco_->Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (1, 'CLIENTE UM')");
  db::Query *cli = banco_->Md().ZQyCadClientes;
  cli->Close();
  cli->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
  cli->Open();
  struct Caso {
    const char *texto;  // nullptr: no row; "NULL": a row without text
    const char *legenda;
    bool corre;
  };
  const Caso casos[] = {{nullptr, "", false}, {"NULL", "Lembrete: ", true}, {"'Ligar antes'", "Lembrete: Ligar antes", true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto ? c.texto : "-");
    banco_->Executa("DELETE FROM CadClientesLemb");
    if (c.texto)
      banco_->Executa(std::string("INSERT INTO CadClientesLemb (CodCliente, DetLembrete) VALUES (1, ") + c.texto + ")");
    TVendasLancProdutosForm1 &f = Pagina();
    if (c.corre) EXPECT_EQ(f.Label3->Caption(), c.legenda);
    else EXPECT_EQ(f.Label3->Caption().rfind("Lembrete", 0), std::string::npos);
    EXPECT_EQ(f.Timer1->Enabled(), c.corre);
  }
  cli->Close();
}

// The CFOP boxes offer the operations of the movement and of the client's
// and issuer's states when the page of a sale without items is shown.
TEST_F(LancProdutosTest, TheCfopListsFollowTheMovementAndTheStates) {
  banco_->Executa("DELETE FROM NatOperacao");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES "
                  "('VENDA', '5.102', 'SDE')");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES "
                  "('VENDA FORA', '6.102', 'SFE')");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES "
                  "('COMPRA', '1.102', 'E')");
  Empresa("UF = 'SP'");
  db::Query *cli = banco_->Md().ZQyCadClientes;
  struct Caso {
    const char *movimento, *uf, *cfop;  // cfop: nullptr for an empty list
  };
  const Caso casos[] = {{"SAÍDA", "SP", "5.102"}, {"SAÍDA", "RJ", "6.102"}, {"ENTRADA", "RJ", "1.102"},
                        {"NFSe", "SP", nullptr}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.movimento) + " " + c.uf);
    banco_->Executa("DELETE FROM CadClientes");
    banco_->Executa(std::string("INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (1, 'CLIENTE', '") + c.uf +
                    "')");
    cli->Close();
    cli->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
    cli->Open();
    cliente_.Movimento = c.movimento;
    TVendasLancProdutosForm1 &f = Pagina();
    for (TComboBox *b : {f.ComboBox4, f.ComboBox10}) {
      ASSERT_EQ(b->Items().Count(), c.cfop ? 1 : 0);
      if (c.cfop) EXPECT_EQ(b->Items()[0], c.cfop);
    }
    // The grid's CFOP column offers the same list.
    EXPECT_EQ(ListaDaColuna(f, "CFOP"),
              c.cfop ? std::vector<std::string>{c.cfop} : std::vector<std::string>{});
  }
  cli->Close();
}

// A registry opened from the wizard's menu reloads the page's NCM and unit
// lists: the boxes of both groups come back empty on the new list, not on
// the entry that now sits at the old one's place.
TEST_F(LancProdutosTest, AReloadedNcmOrUnitListEmptiesItsBoxes) {
  TVendasLancProdutosForm1 &f = Pagina();
  struct Caso {
    vendas::ListaItens lista;
    const char *novo;  // a registry row added before the reload
    TComboBox *TVendasLancProdutosForm1::*caixas[2];
  };
  banco_->Executa("INSERT INTO TabelaTIPI (NCM, AliquotaIPI) VALUES ('84716052', 0)");
  banco_->Executa("INSERT INTO CadUnidades (Unidade) VALUES ('CX')");
  const Caso casos[] = {
      {vendas::ListaItens::kNCMs, "84716052", {&TVendasLancProdutosForm1::ComboBox2, &TVendasLancProdutosForm1::ComboBox8}},
      {vendas::ListaItens::kUnidades, "CX", {&TVendasLancProdutosForm1::ComboBox1, &TVendasLancProdutosForm1::ComboBox6}}};
  for (const Caso &c : casos) {
    for (TComboBox *TVendasLancProdutosForm1::*m : c.caixas) {
      TComboBox *b = f.*m;
      SCOPED_TRACE(b->Name());
      b->SetItemIndex(0);
      ASSERT_FALSE(b->Text().empty());
    }
    ASSERT_TRUE(vendas::Slots().RecarregarListasItens);
    vendas::Slots().RecarregarListasItens(c.lista);
    for (TComboBox *TVendasLancProdutosForm1::*m : c.caixas) {
      TComboBox *b = f.*m;
      SCOPED_TRACE(b->Name());
      EXPECT_EQ(b->Text(), "");
      EXPECT_GE(b->Items().IndexOf(c.novo), 0);
    }
  }
}

TEST_F(LancProdutosTest, TheMetresDialogPricesTheItemOfEitherGroup) {
  Ajusta("FazerCalcMetros = 'Sim'");
  for (bool simples : {false, true}) {
    SCOPED_TRACE(simples ? "simples" : "completo");
    ScriptedDialogs s;
    TVendasLancProdutosForm1 &f = Pagina();
    if (simples)
      f.SpeedButton5Click(nullptr);
    TComboBox *unidade = simples ? f.ComboBox6 : f.ComboBox1;
    TEdit *qtde = simples ? f.Edit18 : f.Edit13;
    TEdit *preco = simples ? f.Edit19 : f.Edit14;
    TEdit *total = simples ? f.Edit20 : f.Edit15;
    unidade->SetText("MT");
    qtde->SetText("2");
    int aberturas = 0;
    s.Modal<TVendasCalcularMetrosForm1>([&](TVendasCalcularMetrosForm1 &d) {
      ++aberturas;
      EXPECT_EQ(d.Edit2->Text(), "12,00");
      ui::testing::Type(d.Edit1, "2,5");
      Click(d.BitBtn1);
    });
    FocusTo(preco);
    Type(preco, "12");
    FocusTo(qtde);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(preco->Text(), "30,00");
    EXPECT_EQ(total->Text(), simples ? "60,0000" : "60,00");
  }
}

TEST_F(LancProdutosTest, APriceThatIsNotANumberCountsAsZeroOnlyInTheFullGroup) {
  for (bool simples : {false, true}) {
    SCOPED_TRACE(simples ? "simples" : "completo");
    TVendasLancProdutosForm1 &f = Pagina();
    if (simples)
      f.SpeedButton5Click(nullptr);
    TEdit *qtde = simples ? f.Edit18 : f.Edit13;
    TEdit *preco = simples ? f.Edit19 : f.Edit14;
    TEdit *total = simples ? f.Edit20 : f.Edit15;
    qtde->SetText("2");
    total->SetText("");
    FocusTo(preco);
    preco->SetText("1Z");
    if (simples) {
      EXPECT_FALSE(FocusTo(qtde));  // the parser's error stops the handler
      EXPECT_EQ(total->Text(), "");
    } else {
      FocusTo(qtde);
      EXPECT_EQ(total->Text(), "0,00");
    }
  }
}

// A reduction CST without the reduction is refused with its message and
// the CST box takes the focus; nothing is entered.
TEST_F(LancProdutosTest, AReductionCstWithoutReductionSendsTheUserBackToTheCst) {
  ScriptedDialogs s;
  TVendasLancProdutosForm1 &f = Pagina();
  f.Edit7->SetText("LIVRE1");
  f.Edit8->SetText("SERVICO");
  f.ComboBox1->SetText("UN");
  f.Edit9->SetText("020");
  f.ComboBox2->SetText("73181500");
  f.ComboBox4->SetText("5.102");
  f.Edit12->SetText("0");
  f.Edit13->SetText("1");
  f.Edit14->SetText("10");
  f.Edit15->SetText("10,00");
  FocusTo(f.Edit14);
  Click(f.BitBtn1);
  EXPECT_TRUE(s.Shown(kReducaoObrigatoria));
  EXPECT_TRUE(f.Edit9->Focused());
  EXPECT_TRUE(vendas::LerItensTMP(*md_->FDConnection1).empty());
  EXPECT_TRUE(f.BitBtn1->Enabled());
}

TEST_F(LancProdutosTest, FieldRules) {
  ScriptedDialogs s;
  // A new NCM joins the IPI table with rate 0; a known one gives its rate
  // and, for a tax-substitution CST, its single CEST.
  TVendasLancProdutosForm1 &f = Pagina();
  // The NCM lists reloaded for the new NCM leave the CFOP chosen before.
  f.ComboBox4->SetText("5.102");
  f.ComboBox2->SetText("8471.60.52");
  FocusTo(f.ComboBox2);
  FocusTo(f.ComboBox4);
  EXPECT_EQ(f.ComboBox4->Text(), "5.102");
  EXPECT_EQ(f.ComboBox2->Text(), "8471.60.52");
  EXPECT_GE(f.ComboBox2->Items().IndexOf("84716052"), 0);
  EXPECT_EQ(LinhasConsulta(
                banco_->Conexao(),
                "SELECT AliquotaIPI FROM TabelaTIPI WHERE NCM = '84716052'")
                .at(0)
                .at(0)
                .ToDouble(),
            0);
  f.Edit9->SetText("060");
  f.ComboBox2->SetText("73181500");
  FocusTo(f.ComboBox2);
  FocusTo(f.Edit13);
  EXPECT_EQ(f.Edit10->Text(), "5");
  EXPECT_EQ(f.ComboBox3->Text(), "0101500");
  EXPECT_TRUE(
      s.Texts("message").empty()); // the relevance warning is for CRT 1 only

  // Under CRT 1 the IPI and reduction boxes open for a return CFOP only.
  Regime(1);
  for (auto [cfop, aberto] : {std::pair{"5.102", false}, {"6.202", true}}) {
    f.ComboBox4->SetText(cfop);
    FocusTo(f.ComboBox4);
    FocusTo(f.Edit13);
    EXPECT_EQ(f.Edit10->Enabled(), aberto) << cfop;
    EXPECT_EQ(f.Edit12->Enabled(), aberto) << cfop;
  }
  Regime(3);

  // Stock sufficiency at six decimals (sales setting PermEstNegativo "Não").
  Ajusta("PermEstNegativo = 'Não'");
  banco_->Executa("UPDATE CadProdutos SET QtdeAtual = 9.9999999");
  Escolhe(f);
  for (auto [qtde, recusa] : {std::pair{"10", false}, {"10,000001", true}}) {
    s.ClearLog();
    if (recusa)
      banco_->Executa("UPDATE CadProdutos SET QtdeAtual = 10");
    f.Edit13->SetText(qtde);
    FocusTo(f.Edit13);
    FocusTo(f.Edit14);
    EXPECT_EQ(s.Shown(kEstoqueInsuficiente), recusa) << qtde;
    EXPECT_EQ(f.Edit13->Text().empty(), recusa) << qtde;
  }

  // A letter in "% ICMS" warns and stays.
  s.ClearLog();
  f.Edit11->SetText("");
  Type(f.Edit11, "a");
  EXPECT_TRUE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
  EXPECT_EQ(f.Edit11->Text(), "A");

  // The IPI rate left in its box is stored for the NCM when its text differs
  // from the table's; a text that is no number is refused by the conversion
  // and the table keeps its rate.
  auto ipi = [&] {
    return LinhasConsulta(banco_->Conexao(), "SELECT AliquotaIPI FROM TabelaTIPI WHERE NCM = '73181500'")
        .at(0).at(0).ToDouble();
  };
  f.ComboBox2->SetText("73181500");
  f.Edit10->SetText("7,5");
  FocusTo(f.Edit10);
  FocusTo(f.Edit13);
  EXPECT_DOUBLE_EQ(ipi(), 7.5);
  s.ClearLog();
  f.Edit10->SetText("7,5A");
  FocusTo(f.Edit10);
  FocusTo(f.Edit13);
  EXPECT_FALSE(s.Texts("error").empty());
  EXPECT_DOUBLE_EQ(ipi(), 7.5);

  // A quantity that is no number stops the stock check with the
  // conversion's error: no stock notice, the text stays for the user.
  s.ClearLog();
  f.Edit13->SetText("1,2,3");
  FocusTo(f.Edit13);
  FocusTo(f.Edit14);
  EXPECT_FALSE(s.Texts("error").empty());
  EXPECT_FALSE(s.Shown(kEstoqueInsuficiente));
  EXPECT_EQ(f.Edit13->Text(), "1,2,3");
}

// The complement's amounts are worked out from numbers only: a base or a
// rate that is no number stops with the conversion's error and leaves the
// amount as it was.
TEST_F(LancProdutosTest, TheComplementAmountsNeedNumbers) {
  cliente_ = {};
  cliente_.ComplementoICMSIPI = true;
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  f.ComboBox8->SetText("73181500");
  struct Caso {
    const char *base, *taxa;
    bool erro;
    const char *valor;
  };
  for (auto [caixa, valor] : {std::pair{f.Edit24, f.Edit26}, {f.Edit27, f.Edit29}}) {
    for (const Caso &c : {Caso{"100", "12", false, "12,00"}, {"1,2,3", "12", true, "12,00"}, {"100", "1Z", true, "12,00"}}) {
      SCOPED_TRACE(caixa->Name() + " " + c.base + " " + c.taxa);
      f.Edit24->SetText("12");
      f.Edit27->SetText("12");
      FocusTo(f.Edit22);
      s.ClearLog();
      if (!c.erro) valor->SetText("");
      f.Edit22->SetText(c.base);
      caixa->SetText(c.taxa);
      FocusTo(caixa);
      FocusTo(f.Edit22);
      EXPECT_EQ(!s.Texts("error").empty(), c.erro);
      EXPECT_EQ(valor->Text(), c.valor);
    }
  }
}

// The entry's own tax dialogs open for the new item and the line takes what
// their controls hold, however the dialog is closed (here by its "X"); the
// import writes the amounts typed, an empty one as 0, and rates 0 when none
// was asked.
TEST_F(LancProdutosTest, TheEntrysDialogsWriteWhatTheyHoldEvenClosedByTheirX) {
  Empresa("AliquotaPIS = 1.65, AliquotaCofins = 7.60, AliquotaPISEnt = 1, AliquotaCofinsEnt = 3, "
          "RegimeTributario = '3 - REGIME NORMAL', ExibirCSTPISCOFINS = 'SIM', AliquotaISS = 5");
  cliente_.Importacao = true;
  TVendasLancProdutosForm1 &f = Pagina();
  f.Perguntas = DialogosDaEntrada();  // the page's own dialogs
  ScriptedDialogs s;
  s.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1 &d) {
    EXPECT_FALSE(d.CheckBox1->Visible());
    EXPECT_EQ(d.ComboBox1->Text(), "");
    Pick(d.ComboBox1, 1);  // "02-..."
    d.Edit1->SetText("1,65");
    d.Edit2->SetText("7,6");
    ui::testing::CloseForm(&d);
  });
  s.Modal<TVendasISSQNForm1>([](TVendasISSQNForm1 &d) {
    Pick(d.ComboBox1, 0);
    Pick(d.ComboBox3, 1);  // "2-NÃO INCIDENCIA"
    ui::testing::CloseForm(&d);
  });
  s.Modal<TVendasModBCForm1>([](TVendasModBCForm1 &d) {
    EXPECT_EQ(OrigemChamada, "VLP");
    // The launch's dialog opens empty (the menu command's presets are its own).
    EXPECT_EQ(d.ComboBox1->Text(), "");
    EXPECT_EQ(d.ComboBox2->Text(), "");
    Pick(d.ComboBox1, 0);
    Pick(d.ComboBox2, 0);
    ui::testing::CloseForm(&d);
  });
  s.Modal<TVendasImpExpForm1>([](TVendasImpExpForm1 &d) {
    EXPECT_FALSE(d.CheckBox1->Enabled());
    d.Edit11->SetText("10");
    d.Edit12->SetText("");
    d.Edit13->SetText("5");
    d.Edit14->SetText("");
    d.Edit15->SetText("3");
    Pick(d.ComboBox3, 0);  // "0,88"
    ui::testing::CloseForm(&d);
  });
  f.Edit7->SetText("LIVRE1");
  f.Edit8->SetText("SERVICO");
  f.ComboBox1->SetText("UN");
  f.Edit9->SetText("010");
  f.ComboBox2->SetText("73181500");
  f.ComboBox4->SetText("5.933");
  f.Edit10->SetText("0");
  f.Edit11->SetText("12");
  f.Edit12->SetText("0");
  f.Edit13->SetText("1");
  f.Edit14->SetText("100");
  f.Edit15->SetText("100,00");
  Click(f.BitBtn1);
  s.ExpectAllUsed();
  const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u) << s.LastText();
  const vendas::ItemVendaTMP &i = linhas[0];
  EXPECT_EQ(i.CSTPISCOFINS_NFe, "02|PIS=1,65|COFINS=7,6");
  EXPECT_EQ(i.IndExigISS, 2);
  EXPECT_FALSE(i.CodListaServISSQN.empty());
  EXPECT_DOUBLE_EQ(i.ValorISSQN, 5);
  EXPECT_EQ(i.modBC_NFe, "0");
  EXPECT_EQ(i.modBCST_NFe, "0");
  EXPECT_TRUE(s.Texts("error").empty()) << s.LastText();
  EXPECT_DOUBLE_EQ(i.ValorPIS_Imp, 10);
  EXPECT_DOUBLE_EQ(i.ValorCofins_Imp, 0);
  EXPECT_DOUBLE_EQ(i.ValorTransporte_Imp, 3);
  EXPECT_DOUBLE_EQ(i.AliquotaPIS_Imp, 0);
  EXPECT_NEAR(i.BaseCalcICMS_Imp, 118 / 0.88, 0.01);
  EXPECT_NEAR(i.ValorICMS_Imp, 118 / 0.88 * 0.12, 0.01);
}

// The value boxes take digits, backspace and the decimal separators; Enter,
// Tab and Escape pass; every other key, control keys included, gets the
// notice and is still taken.
TEST_F(LancProdutosTest, TheValueBoxesFilterTheirKeys) {
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  struct Caso {
    wchar_t tecla;
    bool aviso;
    wchar_t fica;
  };
  for (const Caso &c : {Caso{L'7', false, L'7'}, {L'.', false, L','}, {L'\b', false, L'\b'}, {L'\r', false, L'\r'},
                        {L'\t', false, L'\t'}, {0x1B, false, 0x1B}, {L'A', true, L'A'}, {L' ', true, L' '},
                        {0x16 /* Ctrl+V */, true, 0x16}, {0x03 /* Ctrl+C */, true, 0x03}, {0x01 /* Ctrl+A */, true, 0x01}}) {
    for (TEdit *caixa : {f.Edit11, f.Edit14, f.Edit24}) {
      SCOPED_TRACE(caixa->Name() + " " + std::to_string(static_cast<int>(c.tecla)));
      s.ClearLog();
      wchar_t k = c.tecla;
      ASSERT_TRUE(caixa->OnKeyPress);
      caixa->OnKeyPress(caixa, k);
      EXPECT_EQ(s.Shown(kSomenteNumeros), c.aviso);
      EXPECT_EQ(k, c.fica);
    }
  }
}

// Ctrl+V in a value box, as the keyboard sends it (the control character
// 0x16 with the key): the box's filter sees it, shows the notice and the
// paste is still done; in the code box, which has no filter, it only pastes.
TEST_F(LancProdutosTest, CtrlVInAValueBoxShowsTheNoticeAndStillPastes) {
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  QApplication::clipboard()->setText("12");
  const bool area_de_transferencia = QApplication::clipboard()->text() == "12";
  auto ctrl_v = [](TControl *c) {
    ASSERT_TRUE(FocusTo(c));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(c->Handle(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(c->Handle(), &release);
  };
  f.Edit11->SetText("");
  ctrl_v(f.Edit11);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{kSomenteNumeros});
  if (area_de_transferencia) EXPECT_EQ(f.Edit11->Text(), "12");
  s.ClearLog();
  f.Edit7->SetText("");
  ctrl_v(f.Edit7);
  EXPECT_TRUE(s.Texts("message").empty());
  if (area_de_transferencia) EXPECT_EQ(f.Edit7->Text(), "12");
}

// A code typed in the code box is a free item's, even the code of a
// registered product that takes stock: Enter and leaving the box bring
// nothing from the registry, and the line takes no stock.
TEST_F(LancProdutosTest, ARegisteredProductsCodeTypedIsAFreeItem) {
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  ASSERT_TRUE(FocusTo(f.Edit7));
  Type(f.Edit7, "P1");
  ui::testing::Key(&f, VK_RETURN);
  FocusTo(f.Edit8);
  EXPECT_EQ(vendas::VendaAtual.ItemDoCadastro, 0);
  EXPECT_EQ(f.Edit8->Text(), "");
  Digita(f, "4", "2,50");
  Click(f.BitBtn1);
  const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
  ASSERT_EQ(linhas.size(), 1u) << s.LastText();
  EXPECT_EQ(linhas[0].CodGrupo, "LANCLIVRE");
  EXPECT_EQ(linhas[0].BaixarEstoque, "");
  EXPECT_DOUBLE_EQ(Estoque(), 10);
}

// Entering a line again at its price merges into it: the quantity counts 0
// when it is no number; a rate or a price that is no number stops the
// entry with the conversion's error and the line stays as it was.
TEST_F(LancProdutosTest, AMergeReadsOnlyTheQuantityLeniently) {
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  auto livre = [&](const char *ipi, const char *icms, const char *qtde, const char *preco) {
    f.Edit7->SetText("LIVRE1");
    f.Edit8->SetText("SERVICO");
    f.ComboBox1->SetText("UN");
    f.Edit9->SetText("000");
    f.ComboBox2->SetText("73181500");
    f.ComboBox4->SetText("5.102");
    f.Edit10->SetText(ipi);
    f.Edit11->SetText(icms);
    f.Edit12->SetText("0");
    f.Edit13->SetText(qtde);
    f.Edit14->SetText(preco);
    f.Edit15->SetText("10,00");
    s.ClearLog();
    Click(f.BitBtn1);
  };
  livre("0", "12", "1", "10");
  ASSERT_EQ(vendas::LerItensTMP(*md_->FDConnection1).size(), 1u) << s.LastText();
  struct Caso {
    const char *ipi, *icms, *qtde, *preco;
    bool erro;
    double quantidade;
  };
  for (const Caso &c : {Caso{"1Z", "12", "1", "10", true, 1}, {"0", "1,2", "1", "10", false, 2},
                        {"0", "1Z", "1", "10", true, 2}, {"0", "12", "1", "10Z", true, 2},
                        {"0", "12", "1Z", "10", false, 2}}) {
    SCOPED_TRACE(std::string(c.ipi) + " " + c.icms + " " + c.qtde + " " + c.preco);
    livre(c.ipi, c.icms, c.qtde, c.preco);
    const auto linhas = vendas::LerItensTMP(*md_->FDConnection1);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(!s.Texts("error").empty(), c.erro) << s.LastText();
    EXPECT_DOUBLE_EQ(linhas[0].Quantidade, c.quantidade);
    EXPECT_TRUE(f.BitBtn1->Enabled());
  }
}

// Under CRT 1, after a CFOP is picked from its list: a click in another box
// keeps the focus there (the digits typed go into that box), while Tab goes
// on to the first rate box the CFOP opens.
TEST_F(LancProdutosTest, AfterTheCfopTheClickedBoxTakesWhatIsTyped) {
  ScriptedDialogs s;
  Regime(1);
  banco_->Executa("DELETE FROM NatOperacao");
  for (const char *cfop : {"5.102", "5.202"})
    banco_->Executa(std::string("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES "
                                "('N', '") + cfop + "', 'SDE')");
  Empresa("UF = 'SP'");
  banco_->Executa("DELETE FROM CadClientes");
  banco_->Executa("INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (1, 'CLIENTE', 'SP')");
  db::Query *cli = banco_->Md().ZQyCadClientes;
  cli->Close();
  cli->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = 1");
  cli->Open();
  cliente_.Movimento = "SAÍDA";
  TVendasLancProdutosForm1 &f = Pagina();
  QApplication::setActiveWindow(f.Handle());
  f.Edit11->SetText("4");
  for (const char *cfop : {"5.102", "5.202"}) {
    SCOPED_TRACE(cfop);
    // The user clicks the CFOP box, picks from the list, then clicks
    // "Quantidade" and types.
    f.ComboBox4->Handle()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Pick(f.ComboBox4, cfop));
    f.Edit13->SetText("");
    f.Edit13->Handle()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.ActiveControl(), f.Edit13);
    ui::testing::Type(f.Edit13, "3");
    EXPECT_EQ(f.Edit13->Text(), "3");
    EXPECT_EQ(f.Edit11->Text(), "4");
  }
  // Tab from the CFOP: "% IPI" for a return CFOP, else "% ICMS" (the IPI
  // and reduction boxes closed).
  for (auto [cfop, proxima] : {std::pair{"5.202", f.Edit10}, {"5.102", f.Edit11}}) {
    SCOPED_TRACE(cfop);
    f.ComboBox4->Handle()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Pick(f.ComboBox4, cfop));
    ui::testing::Key(&f, VK_TAB);
    EXPECT_EQ(f.ActiveControl(), proxima);
    EXPECT_EQ(QApplication::focusWidget(), proxima->Handle());
  }
  EXPECT_FALSE(f.Edit12->Enabled());  // 5.102 under CRT 1: the reduction box skipped by Tab
  ui::testing::Grab(&f, testing::Tela("VendasLancProdutosForm1_CFOP"));
  cli->Close();
  Regime(3);
}

// Typing an item by keyboard: Enter in "Quantidade" is no letter, an empty
// box named when "Lançar" refuses, and the count and total written by the
// entry and by every recalculation (a line deleted, then "Recalcular").
TEST_F(LancProdutosTest, KeyboardEntryNamesTheEmptyBoxesAndTheCountFollowsTheLines) {
  TVendasLancProdutosForm1 &f = Pagina();
  ScriptedDialogs s;
  Escolhe(f);
  f.Edit8->SetText("PARAFUSO");
  f.ComboBox1->SetText("UN");
  f.Edit9->SetText("000");
  f.ComboBox2->SetText("73181500");
  Type(f.Edit13, "2");
  ui::testing::Key(&f, VK_RETURN);
  Type(f.Edit14, "10,5");
  ui::testing::Key(&f, VK_RETURN);
  EXPECT_TRUE(s.Texts("message").empty()) << s.LastText();
  EXPECT_EQ(f.Edit13->Text(), "2");
  FocusTo(f.ComboBox4);  // leaving the price works the total out
  EXPECT_EQ(f.Edit15->Text(), "21,00");

  // An empty box: the page's message, nothing added.
  Click(f.BitBtn1);
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário preencher todos os campos!"});
  f.Edit8->SetText("");
  s.ClearLog();
  Click(f.BitBtn1);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  EXPECT_TRUE(vendas::LerItensTMP(*md_->FDConnection1).empty());
  EXPECT_TRUE(f.BitBtn1->Enabled());

  f.Edit8->SetText("PARAFUSO");
  Type(f.ComboBox4, "5.102");
  s.ClearLog();
  Click(f.BitBtn1);
  ASSERT_EQ(vendas::LerItensTMP(*md_->FDConnection1).size(), 1u) << s.LastText();
  EXPECT_EQ(f.Edit1->Text(), "1");
  EXPECT_EQ(f.Edit2->Text(), "21,0000");

  // The line deleted under the page, then "Recalcular": the count and total
  // of no rows; a new sale empties the total box.
  db::Table &t = *md_->TbVendasItensTMP;
  t.First();
  t.Delete();
  Click(f.SpeedButton3);
  EXPECT_EQ(f.Edit1->Text(), "0");
  EXPECT_EQ(f.Edit2->Text(), "0,0000");
  f.AjustarForm();
  EXPECT_EQ(f.Edit1->Text(), "0");
  EXPECT_EQ(f.Edit2->Text(), "0");

  // The simple entry of an order gives the same message.
  cliente_ = {};
  cliente_.LancamentoPedido = true;
  TVendasLancProdutosForm1 &p = Pagina();
  EXPECT_EQ(vendas::VendaAtual.ModoLancamentoItens, 0);
  ASSERT_TRUE(Click(p.SpeedButton5));
  ASSERT_TRUE(p.GroupBox_Simpl->Visible());
  EXPECT_EQ(vendas::VendaAtual.ModoLancamentoItens, 1);  // the picker fills this group
  // The order turned into an NF-e shows the complete entry again: the next
  // switch shows the simple one, not the complete one a second time.
  EXPECT_TRUE(vendas::VendaAtual.LancamentoSimplificado);
  p.GroupBox_Simpl->SetVisible(false);
  p.GroupBox_Compl->SetVisible(true);
  vendas::VendaAtual.LancamentoSimplificado = false;
  vendas::VendaAtual.ModoLancamentoItens = 0;
  ASSERT_TRUE(Click(p.SpeedButton5));
  EXPECT_TRUE(p.GroupBox_Simpl->Visible());
  EXPECT_TRUE(vendas::VendaAtual.LancamentoSimplificado);
  EXPECT_EQ(vendas::VendaAtual.ModoLancamentoItens, 1);
  Type(p.Edit16, "LIVRE");
  s.ClearLog();
  Click(p.BitBtn2);
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
}

// The page fits the wizard's page area in the invoicing hub on a 1366 x 768
// screen (998 x 534 client pixels): whichever entry group is shown, every
// control lies whole inside its group and the page.
TEST_F(LancProdutosTest, EveryGroupFitsThePageWithoutASidewaysScroll) {
  cliente_ = {};
  cliente_.LancamentoPedido = true;  // the delivery term shown too
  TVendasLancProdutosForm1 &f = Pagina();
  EXPECT_LE(f.ClientWidth(), 998);
  EXPECT_LE(f.ClientHeight(), 534);
  // Inside the parent's own rectangle (a group's children are placed from
  // its top left corner, caption included).
  auto dentro = [](TControl *c, const TWinControl *pai) {
    const bool forma = pai->Parent() == nullptr;
    const int largura = forma ? pai->ClientWidth() : pai->Width();
    const int altura = forma ? pai->ClientHeight() : pai->Height();
    return c->Left() >= 0 && c->Top() >= 0 && c->Left() + c->Width() <= largura && c->Top() + c->Height() <= altura;
  };
  for (TGroupBox *g : {f.GroupBox_Compl, f.GroupBox_Simpl, f.GroupBox_ComplICMSIPI}) {
    SCOPED_TRACE(g->Name());
    g->SetVisible(true);
    for (TControl *g2 : {static_cast<TControl *>(f.GroupBox1), static_cast<TControl *>(g),
                         static_cast<TControl *>(f.DBGrid1), static_cast<TControl *>(f.Label3)})
      EXPECT_TRUE(dentro(g2, &f)) << g2->Name();
    for (TWinControl *grupo : {f.GroupBox1, g})
      for (int i = 0; i < grupo->ControlCount(); ++i) {
        TControl *c = grupo->Controls(i);
        EXPECT_TRUE(dentro(c, grupo)) << c->Name();
      }
    g->SetVisible(false);
  }
  for (TControl *c : {static_cast<TControl *>(f.BitBtn1), static_cast<TControl *>(f.ComboBox3),
                      static_cast<TControl *>(f.ComboBox4), static_cast<TControl *>(f.ComboBox5)})
    EXPECT_LE(c->Left() + c->Width(), f.GroupBox_Compl->Width()) << c->Name();
}

TEST_F(LancProdutosTest, OnlyTheUsersClickOnADocumentBoxChangesTheLaunch) {
  cliente_ = {};
  cliente_.LancamentoPedido = true;
  TVendasLancProdutosForm1 &f = Pagina();
  f.CheckBox5->SetChecked(true); // by code: no rule
  EXPECT_TRUE(f.CheckBox4->Checked());
  EXPECT_EQ(opcao_, 0);
  FocusTo(f.CheckBox2); // a mouse click takes the focus first
  Click(f.CheckBox2);
  EXPECT_TRUE(f.CheckBox2->Checked());
  EXPECT_FALSE(f.CheckBox4->Checked());
  EXPECT_FALSE(f.CheckBox5->Checked());
  EXPECT_EQ(opcao_, 1);
  EXPECT_FALSE(f.ComboBox5->Visible());
  EXPECT_FALSE(f.SpeedButton5->Enabled());
  EXPECT_TRUE(f.Documento().GerarNotaFiscal);
  EXPECT_TRUE(vendas::Slots().LerPaginaItens().GerarNotaFiscal);
}

} // namespace
} // namespace quinvo::sales

namespace quinvo::sales {
namespace {

// The page is created minimised and comes to normal at the end of its show;
// its grid has no frame and writes in Tahoma.
TEST_F(LancProdutosTest, ThePageComesUpNormalWithAFramelessGrid) {
  auto pagina = std::make_unique<TVendasLancProdutosForm1>(nullptr);
  EXPECT_EQ(pagina->WindowState(), wsMinimized);
  pagina.reset();
  TVendasLancProdutosForm1 &f = Pagina();
  EXPECT_EQ(f.WindowState(), wsNormal);
  EXPECT_EQ(f.DBGrid1->BorderStyle(), bsNone);
  EXPECT_EQ(f.DBGrid1->View()->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(f.DBGrid1->Font().Name(), "Tahoma");
}

// The current row is drawn in bold, every cell of it, while the focus is in
// an entry box; the other rows plain.
TEST_F(LancProdutosTest, TheWholeCurrentRowIsBoldWhereverTheFocusIs) {
  TVendasLancProdutosForm1 &f = Pagina();
  for (const char *codigo : {"P1", "P2", "P3"}) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = static_cast<int>(md_->TbVendasItensTMP->RecordCount()) + 1;
    i.CodGrupo = "01";
    i.CodProduto = codigo;
    i.Quantidade = 1;
    vendas::AcrescentarItemTMP(*md_->TbVendasItensTMP, i);
  }
  db::Dataset &t = *md_->TbVendasItensTMP;
  t.First();
  t.Next();
  const int64_t atual = t.FieldByName("NumeroLanc")->AsVariant().ToInt64();
  ASSERT_TRUE(FocusTo(f.Edit7));
  std::map<std::pair<int64_t, int>, bool> negrito;
  const auto desenho = f.DBGrid1->OnDrawColumnCell;
  ASSERT_TRUE(desenho);
  f.DBGrid1->OnDrawColumnCell = [&](TObject *o, const TRect &r, int col, TColumn *c, TGridDrawState st) {
    desenho(o, r, col, c, st);
    negrito[{f.DBGrid1->DrawingValue("NumeroLanc").ToInt64(), col}] =
        f.DBGrid1->Canvas()->Font.Style().count(fsBold) > 0;
  };
  ui::testing::Drain();
  f.DBGrid1->View()->viewport()->grab();
  ASSERT_FALSE(negrito.empty());
  int negritos = 0;
  for (const auto &[onde, b] : negrito) {
    EXPECT_EQ(b, onde.first == atual) << "row " << onde.first << ", column " << onde.second;
    negritos += b;
  }
  EXPECT_GT(negritos, 1) << "more than the current cell";
}

TEST_F(LancProdutosTest, StockRowsKeepTheirCodeAndQuantityCells) {
  TVendasLancProdutosForm1& f = Pagina();
  f.DBGrid1->SetOptions({ui::dgTitles, ui::dgEditing});
  for (const char* baixar : {"S", "N", "B"}) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = static_cast<int>(md_->TbVendasItensTMP->RecordCount()) + 1;
    i.CodGrupo = "01";
    i.CodProduto = "P1";
    i.Quantidade = 2;
    i.BaixarEstoque = baixar;
    vendas::AcrescentarItemTMP(*md_->TbVendasItensTMP, i);
  }
  db::Dataset& t = *md_->TbVendasItensTMP;
  const bool esperado[] = {false, true, false};  // the cells are editable on row 2 only
  auto coluna = [&](const char* campo) {  // among the columns shown
    for (int c = 0; c < f.DBGrid1->ColumnCount(); ++c)
      if (f.DBGrid1->VisibleColumn(c)->FieldName == campo) return c;
    return -1;
  };
  t.First();
  for (int r = 0; r < 3; ++r, t.Next()) {
    SCOPED_TRACE(r);
    EXPECT_EQ(f.DBGrid1->CellEditable(r, coluna("CodProduto")), esperado[r]);
    EXPECT_EQ(f.DBGrid1->CellEditable(r, coluna("Quantidade")), esperado[r]);
    EXPECT_TRUE(f.DBGrid1->CellEditable(r, coluna("ValorUnitItem")));  // the price stays editable
    EXPECT_FALSE(f.DBGrid1->CellEditable(r, coluna("ValorTotalItem")));  // the total is the product
  }
}

TEST_F(LancProdutosTest, TheIBSCBSDialogHidesTheWizardsButtonsUntilItCloses) {
  EmpresaEmitirNFReformaTrib = "SIM";
  ui::TForm assistente(nullptr, "Vendas1Form1", "Vendas");
  const std::vector<ui::TSpeedButton *> botoes = BotoesDoAssistente(assistente);
  auto *f = new TVendasLancProdutosForm1(&assistente);
  f->Perguntas = {};
  md_->TbVendasItensTMP->Open();  // as the wizard's page set-up does
  f->Show();
  std::vector<bool> visiveis;
  bool lancar_ativo = true, sobreposicao = false;
  bool falha = false;
  // What the page shows while the dialog is open: the item already counted
  // and its boxes cleared.
  std::string descricao_no_dialogo, itens_no_dialogo;
  // With the invoicing hub open the overlay covers the hub, not the wizard.
  ui::TForm hub(nullptr, "MenuVendasForm1", "Menu Acesso Rápido Faturamentos");
  hub.Show();
  const ui::TWinControl *coberto = nullptr;
  f->Perguntas.ibscbs = [&](db::Dataset &, bool) {
    for (auto *b : botoes) visiveis.push_back(b->Visible());
    descricao_no_dialogo = f->Edit8->Text();
    itens_no_dialogo = f->Edit1->Text();
    lancar_ativo = f->BitBtn1->Enabled();
    sobreposicao = core::Transparencia1Form1 != nullptr;
    coberto = core::Transparencia1Form1 ? core::Transparencia1Form1->Parent() : nullptr;
    if (falha) throw Exception("sem tabela");
  };
  auto lanca = [&] {
    Escolhe(*f);
    f->Edit8->SetText("PARAFUSO");
    f->ComboBox1->SetText("UN");
    f->Edit9->SetText("000");
    f->ComboBox2->SetText("73181500");
    f->ComboBox4->SetText("5.102");
    f->Edit13->SetText("1");
    f->Edit14->SetText(falha ? "3,00" : "2,50");  // a row of its own each time
    f->Edit15->SetText(falha ? "3,00" : "2,50");
    f->BitBtn1Click(nullptr);
  };
  for (bool com_falha : {false, true}) {
    SCOPED_TRACE(com_falha);
    falha = com_falha;
    visiveis.clear();
    if (com_falha) {
      try {
        lanca();
        ADD_FAILURE() << "no failure raised";
      } catch (const std::exception &e) {
        EXPECT_EQ(std::string(e.what()), "Falha no módulo CST IBS/CBS!\r\rsem tabela");
      }
    } else {
      lanca();
    }
    EXPECT_EQ(visiveis, std::vector<bool>(5, false));
    EXPECT_FALSE(lancar_ativo);
    EXPECT_TRUE(sobreposicao);
    EXPECT_EQ(coberto, &hub);
    // The five are shown again, on success and on failure alike.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(botoes[static_cast<size_t>(i)]->Visible()) << i;
    EXPECT_TRUE(f->BitBtn1->Enabled());
    EXPECT_EQ(core::Transparencia1Form1, nullptr);
    EXPECT_EQ(descricao_no_dialogo, "");
    EXPECT_EQ(itens_no_dialogo, com_falha ? "2" : "1");
    EXPECT_EQ(f->Edit1->Text(), com_falha ? "2" : "1");
    EXPECT_EQ(f->Edit8->Text(), "");
    EXPECT_EQ(f->Edit14->Text(), "");
  }
  // The failed dialog left the row entered and nothing in the boxes: a
  // second "Lançar" is refused and adds nothing to it.
  ScriptedDialogs s;
  f->BitBtn1Click(nullptr);
  EXPECT_EQ(s.Texts("message").size(), 1u);
  EXPECT_EQ(md_->TbVendasItensTMP->RecordCount(), 2);
  EXPECT_DOUBLE_EQ(vendas::LerItensTMP(*md_->FDConnection1)[1].Quantidade, 1);
}

// With the tax reform on, the entry opens its own IBS/CBS/IS dialog over the
// row just entered, the short one when the sales setting asks for it: the
// sale is recalculated once, by the entry, not again by the wizard's command.
TEST_F(LancProdutosTest, TheEntryOpensItsIBSCBSDialogOverTheRowAfterOneRecalculation) {
  ReformaTributariaVigente = "SIM";
  int recalculos = 0;
  vendas::Slots().RecalcularValoresItem = [&](TObject *) { ++recalculos; };
  for (const char *resumido : {"Não", "Sim"}) {
    SCOPED_TRACE(resumido);
    Ajusta(std::string("ExibirCSTIBSCBSISRes = '") + resumido + "'");
    TVendasLancProdutosForm1 &f = Pagina();
    f.Perguntas.ibscbs = DialogosDaEntrada().ibscbs;
    ScriptedDialogs s;
    std::string dialogo, produto;
    if (std::string(resumido) == "Sim")
      s.Modal<TVendasCSTIBSCBSISResumidoForm1>([&](TVendasCSTIBSCBSISResumidoForm1 &d) {
        dialogo = "resumido";
        produto = md_->TbVendasItensTMP->FieldByName("CodProduto")->AsString();
        d.Close();
      });
    else
      s.Modal<TVendasCSTIBSCBSISForm1>([&](TVendasCSTIBSCBSISForm1 &d) {
        dialogo = "completo";
        produto = md_->TbVendasItensTMP->FieldByName("CodProduto")->AsString();
        d.Close();
      });
    recalculos = 0;
    Escolhe(f);
    Digita(f, "1", "2,50");
    Click(f.BitBtn1);
    EXPECT_EQ(dialogo, std::string(resumido) == "Sim" ? "resumido" : "completo") << s.LastText();
    EXPECT_EQ(produto, "P1");
    EXPECT_EQ(recalculos, 1);
  }
}

// A company that must give the Simples Nacional activity code: the entry
// asks it for the line entered, with no code chosen beforehand (a second
// entry merged into a line that has one too) and without "every product".
TEST_F(LancProdutosTest, TheEntryAsksTheActivityCodeWithNoneChosen) {
  vendas::VendaAtual.ExigeCodAtividadeSN = true;
  struct Volta {
    ~Volta() { vendas::VendaAtual.ExigeCodAtividadeSN = false; }
  } volta;
  TVendasLancProdutosForm1 &f = Pagina();
  f.Perguntas.atividade_sn = DialogosDaEntrada().atividade_sn;  // the page's own dialog
  ScriptedDialogs s;
  auto codigos = [&] {
    std::vector<std::string> c;
    auto st = md_->FDConnection1->Prepare("SELECT NumeroLanc, CodProduto, cAtivSN FROM VendasItensIBSCBS");
    st->Execute();
    std::vector<db::Value> row;
    while (st->Fetch(row)) c.push_back(row[0].ToText() + " " + row[1].ToText() + " " + row[2].ToText());
    return c;
  };
  for (auto [indice, esperado] : {std::pair{0, "01"}, {4, "90"}}) {
    SCOPED_TRACE(esperado);
    const int escolha = indice;
    bool caixa_visivel = true;
    int escolhido = 0;
    std::vector<std::string> avisos;
    s.Modal<TVendasItensCodigoAtividadeSNForm1>([&](TVendasItensCodigoAtividadeSNForm1 &d) {
      caixa_visivel = d.CheckBox1->Visible();
      escolhido = d.ComboBox1->ItemIndex();
      s.ClearLog();
      Click(d.BitBtn_OK);  // nothing chosen: the dialog's own answer
      avisos = s.Texts("message");
      ui::testing::Pick(d.ComboBox1, escolha);
      Click(d.BitBtn_OK);
    });
    Escolhe(f);
    Digita(f, "1", "2,50");
    Click(f.BitBtn1);
    s.ExpectAllUsed();
    EXPECT_FALSE(caixa_visivel);
    EXPECT_EQ(escolhido, -1);
    EXPECT_EQ(avisos, std::vector<std::string>{"Informe o Código Ativação SN."});
    ASSERT_EQ(vendas::LerItensTMP(*md_->FDConnection1).size(), 1u);  // the second entry merged
    EXPECT_EQ(codigos(), std::vector<std::string>{std::string("1 P1 ") + esperado});
  }
}

// The IPI code is asked for the line already posted: the grid holds it while
// the dialog is open, and the choice is stored on it, by "OK" or by the
// dialog's X (it only refuses to close while a choice is empty).
TEST_F(LancProdutosTest, TheIpiCodeIsAskedAfterTheLineIsPosted) {
  Empresa("TipoEmpresa = '1 - INDÚSTRIA', ExibirCSTIPI = 'SIM'");
  Regime(3);
  cliente_.Movimento = "SAÍDA";
  for (const bool por_x : {false, true}) {
    SCOPED_TRACE(por_x ? "X" : "OK");
    TVendasLancProdutosForm1 &f = Pagina();
    f.Perguntas.cst_ipi = &PerguntarCSTIPI;
    ScriptedDialogs s;
    size_t linhas_no_dialogo = 0;
    s.Modal<TVendasCSTIPIForm1>([&](TVendasCSTIPIForm1 &d) {
      linhas_no_dialogo = vendas::LerItensTMP(*md_->FDConnection1).size();
      Pick(d.ComboBox1, 0);
      ui::testing::Type(d.ComboBox2, "999");
      if (por_x)
        ui::testing::CloseForm(&d);
      else
        Click(d.BitBtn1);
    });
    f.Edit7->SetText(por_x ? "LIVRE2" : "LIVRE1");
    Digita(f, "1", por_x ? "20" : "10");
    Click(f.BitBtn1);
    s.ExpectAllUsed();
    const size_t n = por_x ? 2 : 1;
    EXPECT_EQ(linhas_no_dialogo, n);
    const auto itens = vendas::LerItensTMP(*md_->FDConnection1);
    ASSERT_EQ(itens.size(), n);
    EXPECT_EQ(itens.back().CSTIPI_NFe, "50");
    EXPECT_EQ(itens.back().cEnqIPI_NFe, "999");
  }
}

TEST_F(LancProdutosTest, TheToolsMenuActsOnTheGridsRow) {
  TVendasLancProdutosForm1& f = Pagina();
  ScriptedDialogs s;
  Click(f.Comando("DividirItem1"));  // no item yet
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
  UmItem(2);
  s.ClearLog();
  s.Modal<TVendasCSTIPIForm1>([](TVendasCSTIPIForm1& d) {
    Pick(d.ComboBox1, 0);
    ui::testing::Type(d.ComboBox2, "999");
    Click(d.BitBtn1);
  });
  Click(f.Comando("EditarIncluirCSTIPI1"));
  s.ExpectAllUsed();
  EXPECT_FALSE(vendas::LerItensTMP(*md_->FDConnection1)[0].CSTIPI_NFe.empty());
  // The reference tables stay closed while the sale has items (the wizard's
  // command, as the items module registers it).
  ASSERT_TRUE(vendas::Slots().AbrirTabelasReforma);
  vendas::Slots().AbrirTabelasReforma(nullptr);
  EXPECT_TRUE(s.Shown(kTabelasComItens));
  EXPECT_EQ(f.Ferramentas1->Count(), 21);
  // The per-item fiscal commands keep the menu's order among the others.
  std::vector<std::string> ordem;
  for (int i = 0; i < f.Ferramentas1->Count(); ++i) {
    const std::string c = f.Ferramentas1->Items(i)->Caption();
    for (const char* fiscal :
         {"Aplicar Desconto no Valor Unit. do Produto", "Aplicar IVA no Produto",
          "Editar/Incluir Calc. ICMS ST Ret. Ant. Compra", "Editar/Incluir CST IPI", "Editar/Incluir CST PIS e COFINS",
          "Editar/Incluir Detalhes do ISSQN", "Editar/Incluir Diferimento FCP ICMS",
          "Editar/Incluir Mod. BC ICMS e ICMS ST", "Editar/Incluir Mot. Des. ICMS (Redução | Exportação)",
          "Editar/Incluir Mot. Des. ICMS ST"})
      if (c == fiscal) ordem.push_back(c);
  }
  EXPECT_EQ(ordem, (std::vector<std::string>{
                       "Aplicar Desconto no Valor Unit. do Produto", "Aplicar IVA no Produto",
                       "Editar/Incluir Calc. ICMS ST Ret. Ant. Compra", "Editar/Incluir CST IPI",
                       "Editar/Incluir CST PIS e COFINS", "Editar/Incluir Detalhes do ISSQN",
                       "Editar/Incluir Diferimento FCP ICMS", "Editar/Incluir Mod. BC ICMS e ICMS ST",
                       "Editar/Incluir Mot. Des. ICMS (Redução | Exportação)", "Editar/Incluir Mot. Des. ICMS ST"}));
}


TEST_F(LancProdutosTest, TheActivityCodeCommandHidesTheWizardsButtonsUnderTheOverlay) {
  ui::TForm assistente(nullptr, "Vendas1Form1", "Vendas");
  const std::vector<ui::TSpeedButton *> botoes = BotoesDoAssistente(assistente);
  auto *f = new TVendasLancProdutosForm1(&assistente);
  md_->TbVendasItensTMP->Open();  // as the wizard's page set-up does
  f->Show();
  ScriptedDialogs s;
  // Without an item the command only answers.
  Click(f->Comando("EditarIncluirCodigodeAtividadenoSN1"));
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
  bool sobreposicao = false;
  UmItem(1);
  for (bool fecha_no_x : {true, false}) {
    SCOPED_TRACE(fecha_no_x);
    std::vector<bool> visiveis;
    sobreposicao = false;
    s.Modal<TVendasItensCodigoAtividadeSNForm1>([&](TVendasItensCodigoAtividadeSNForm1 &d) {
      for (auto *b : botoes) visiveis.push_back(b->Visible());
      sobreposicao = core::Transparencia1Form1 != nullptr;
      if (fecha_no_x) {
        d.Close();
        return;
      }
      ui::testing::Pick(d.ComboBox1, 4);
      Click(d.BitBtn_OK);
    });
    Click(f->Comando("EditarIncluirCodigodeAtividadenoSN1"));
    s.ExpectAllUsed();
    EXPECT_EQ(visiveis, std::vector<bool>(5, false));
    EXPECT_TRUE(sobreposicao);
    // All five come back, EXCLUIR PRODUTO too though the page had hidden it.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(botoes[static_cast<size_t>(k)]->Visible()) << k;
    EXPECT_EQ(core::Transparencia1Form1, nullptr);
    auto st = md_->FDConnection1->Prepare("SELECT cAtivSN FROM VendasItensIBSCBS");
    st->Execute();
    std::vector<std::string> codigos;
    std::vector<db::Value> row;
    while (st->Fetch(row)) codigos.push_back(row[0].ToText());
    EXPECT_EQ(codigos, fecha_no_x ? std::vector<std::string>{} : std::vector<std::string>{"90"});
  }
  // With the invoicing hub open the overlay covers the hub, not the wizard.
  ui::TForm hub(nullptr, "MenuVendasForm1", "Menu Acesso Rápido Faturamentos");
  hub.Show();
  const ui::TWinControl *coberto = nullptr;
  s.Modal<TVendasItensCodigoAtividadeSNForm1>([&](TVendasItensCodigoAtividadeSNForm1 &d) {
    if (core::Transparencia1Form1) coberto = core::Transparencia1Form1->Parent();
    d.Close();
  });
  Click(f->Comando("EditarIncluirCodigodeAtividadenoSN1"));
  s.ExpectAllUsed();
  EXPECT_EQ(coberto, &hub);
}

// Both IBS/CBS commands: without an item only the answer; with
// one the dialog runs under the overlay with the wizard's buttons hidden.
TEST_F(LancProdutosTest, TheIbsCbsCommandsAnswerWithoutAnItemAndHideTheWizardsButtons) {
  ui::TForm assistente(nullptr, "Vendas1Form1", "Vendas");
  const std::vector<ui::TSpeedButton *> botoes = BotoesDoAssistente(assistente);
  auto *f = new TVendasLancProdutosForm1(&assistente);
  md_->TbVendasItensTMP->Open();  // as the wizard's page set-up does
  f->Show();
  ScriptedDialogs s;
  for (const char *comando : {"EditarIncluirCSTIBSCBSIS1", "EditarIncluirCSTIBSCBSISResumido1"}) {
    SCOPED_TRACE(comando);
    s.ClearLog();
    Click(f->Comando(comando));
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
  }
  UmItem(1);
  std::vector<bool> visiveis;
  bool sobreposicao = false;
  auto espia = [&] {
    visiveis.clear();
    for (auto *b : botoes) visiveis.push_back(b->Visible());
    sobreposicao = core::Transparencia1Form1 != nullptr;
  };
  s.Modal<TVendasCSTIBSCBSISForm1>([&](TVendasCSTIBSCBSISForm1 &d) {
    espia();
    d.Close();
  });
  Click(f->Comando("EditarIncluirCSTIBSCBSIS1"));
  s.ExpectAllUsed();
  EXPECT_EQ(visiveis, std::vector<bool>(5, false));
  EXPECT_TRUE(sobreposicao);
  s.Modal<TVendasCSTIBSCBSISResumidoForm1>([&](TVendasCSTIBSCBSISResumidoForm1 &d) {
    espia();
    d.Close();
  });
  Click(f->Comando("EditarIncluirCSTIBSCBSISResumido1"));
  s.ExpectAllUsed();
  EXPECT_EQ(visiveis, std::vector<bool>(5, false));
  EXPECT_TRUE(sobreposicao);
  // All five come back, EXCLUIR PRODUTO too though the page had hidden it.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(botoes[static_cast<size_t>(k)]->Visible()) << k;
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
}

}  // namespace
}  // namespace quinvo::sales
