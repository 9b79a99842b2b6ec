// The main road of a sale by hand: the items page of the hub and its
// open launches, a complement line taken out, the items page by keyboard,
// and the whole road from an empty root folder, every record entered on
// its own form (company and certificate, first NF-e number, nature of
// operation, mail account, client, product) and the sale through the hub
// and the wizard: test-output/e2e_road/.
#include "invoicing/e2e/tests/main_road_fixture.h"

#include "core/forms/overlay.h"
#include "editions/jx/md_jx.h"
#include "sales/common/testing/customization_row.h"
#include "sales/items/forms/tabelas_reforma_form.h"

#include <QApplication>

#include <chrono>
#include <thread>

namespace quinvo {
namespace {

using namespace sale_road;

// The client's open order 410, waiting for its invoice, with one line.
void LancamentoEmAberto410(tabledata::BancoTeste& banco, int cliente) {
  banco.Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao, Nome, TotalGeral) "
                "VALUES (410, 7, " + std::to_string(cliente) + ", 1, 'PNFPD', 'Cliente Exemplo Ltda', 21)");
  banco.Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
                "ValorUnitItem, ValorTotalItem, SitTributaria, CFOP) VALUES (410, 1, '1', 'P1', "
                "'PARAFUSO SEXTAVADO M8', 2, 10.5, 21, '000', '5.102')");
}

TEST_F(CaminhoPrincipal, TheItemsPageOffersTheClientsOpenLaunch) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  const int cliente = EmpresaClienteEProduto();
  if (HasFatalFailure()) return;
  LancamentoEmAberto410(*banco_, cliente);
  int oferecidos = 0;
  s.Modal<sales::entry::TVendasExistForm1>([&oferecidos](sales::entry::TVendasExistForm1& f) {
    oferecidos = f.DataSource1->DataSet()->RecordCount();
    ASSERT_TRUE(Click(f.SpeedButton1));  // "Selecione"
  });
  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  auto* itens = PaginaItensNoHub(s, *hub, cliente);
  if (HasFatalFailure()) return;
  EXPECT_EQ(oferecidos, 1);
  EXPECT_EQ(vendas::VendaAtual.NumeroVendaEmAberto, 410);
  const auto linhas = vendas::LerItensTMP(Local());
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].CodProduto, "P1");
  EXPECT_EQ(linhas[0].NumVendaItem, "410|1|N|PNFPD");
  EXPECT_EQ(itens->Edit1->Text(), "1");
  EXPECT_EQ(sales::entry::Vendas1Form1->Panel3->Caption().rfind("N° Venda 410 | ", 0), 0u);
  s.ExpectAllUsed();
}

// In the JX edition the hub frees the edition's data module with the wizard
// it closes; the wizard it opens again makes the module again on its items
// page, so an open launch taken up there keeps its lines' service orders.
TEST_F(CaminhoPrincipal, AJXLaunchTakenUpInAWizardOpenedAgainKeepsItsServiceOrders) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  const int cliente = EmpresaClienteEProduto();
  if (HasFatalFailure()) return;
  vendas::testing::GravaECarregaCustomizacao(Banco(), "ExibirModulos = 'JX'");
  // The start-up makes the module in this edition.
  if (!MD_JX) new TMD_JX(nullptr, MD->ZConnection1);
  LancamentoEmAberto410(*banco_, cliente);
  banco_->Executa("INSERT INTO VendasItensOSJX (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Tratamento, Camada, "
                  "Processo, TempoAproximado, NumeroNFCli, NumeroPedidoCli, NumeroOS) VALUES (410, 1, '1', 'P1', "
                  "'ZINCO', '8 MICRAS', 'ELETROLITICO', '2 HORAS', '5501', 'PC-9', 31)");
  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_TRUE(ui::testing::Fire(hub->Timer1));
  // The clerk opens the sales button again: the hub closes its wizard and
  // the edition's module with it, and embeds a new wizard.
  ASSERT_TRUE(Click(hub->SpeedButton[1]));
  EXPECT_EQ(MD_JX, nullptr);
  s.Modal<sales::entry::TVendasExistForm1>([](sales::entry::TVendasExistForm1& f) {
    ASSERT_TRUE(Click(f.SpeedButton1));  // "Selecione"
  });
  sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
  ASSERT_NE(w, nullptr);
  ui::testing::Type(w->PaginaCliente->Edit1, std::to_string(cliente));
  ui::testing::Fire(w->PaginaCliente->ThrottleTimer);
  ASSERT_TRUE(Click(w->PaginaCliente->RadioButton1));
  ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  ASSERT_NE(w->Pagina("TVendasLancProdutosForm1"), nullptr) << s.LastText();
  EXPECT_NE(MD_JX, nullptr);
  EXPECT_EQ(vendas::VendaAtual.NumeroVendaEmAberto, 410);
  const auto linhas = vendas::LerItensTMP(Local());
  ASSERT_EQ(linhas.size(), 1u);
  const vendas::ItemVendaTMP& l = linhas[0];
  EXPECT_EQ((std::vector<std::string>{l.Tratamento_JX, l.Camada_JX, l.Processo_JX, l.TempoAproximado_JX,
                                      l.NumeroNFCli_JX, l.NumeroPedidoCli_JX}),
            (std::vector<std::string>{"ZINCO", "8 MICRAS", "ELETROLITICO", "2 HORAS", "5501", "PC-9"}));
  EXPECT_EQ(l.NumeroOS_JX, 31);
  s.ExpectAllUsed();
  hub.reset();
  delete MD_JX;
}

// The reference tables of the tax reform open from the wizard's Manutenção
// on the client page of a new sale (no items page yet), under the hub's
// translucent overlay.
TEST_F(CaminhoPrincipal, TheTaxReformTablesOpenFromTheClientPage) {
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  EmpresaClienteEProduto();
  if (HasFatalFailure()) return;
  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_TRUE(ui::testing::Fire(hub->Timer1));
  sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Pagina("TVendasLancProdutosForm1"), nullptr);
  bool aberta = false;
  s.Modal<sales::TVendasTabelasCSTIBSCBSCredPresForm1>([&](sales::TVendasTabelasCSTIBSCBSCredPresForm1& f) {
    aberta = true;
    EXPECT_NE(core::Transparencia1Form1, nullptr);
    EXPECT_EQ(core::TransparenciaForm1, nullptr);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
    f.Close();
  });
  ASSERT_TRUE(Click(w->ItemMenu("abelasCSTIBSCBSeCrdPres1")));
  s.ExpectAllUsed();
  EXPECT_TRUE(aberta);
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
}

// EXCLUIR PRODUTO on a complement of ICMS and IPI: its line goes and the
// focus is back on the base value, the first box of the next complement.
TEST_F(CaminhoPrincipal, RemovingAComplementLineFocusesItsBaseValueAgain) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  std::unique_ptr<sales::entry::TMenuVendasForm1> hub;
  sales::TVendasLancProdutosForm1* itens = nullptr;
  if (const int cliente = EmpresaClienteEProduto(); !HasFatalFailure()) {
    hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
    itens = PaginaItensNoHub(s, *hub, cliente, true);
  }
  if (HasFatalFailure()) return;
  ASSERT_TRUE(itens->GroupBox_ComplICMSIPI->Visible());
  ui::testing::Type(itens->Edit22, "100");
  ui::testing::Type(itens->Edit23, "000");
  ui::testing::Type(itens->ComboBox8, "73181500");
  ui::testing::Type(itens->ComboBox10, "5.102");
  ui::testing::Type(itens->Edit24, "18");
  ui::testing::Type(itens->Edit25, "COMPLEMENTO DE ICMS DA NF 10");
  ui::testing::Type(itens->Edit26, "18");
  ASSERT_TRUE(Click(itens->BitBtn3)) << s.LastText();
  ASSERT_EQ(vendas::LerItensTMP(Local()).size(), 1u) << s.LastText();
  ASSERT_TRUE(ui::testing::FocusTo(itens->Edit24));
  s.Question("Confirma a exclusão do PRODUTO?");
  ASSERT_TRUE(Click(sales::entry::Vendas1Form1->SpeedButton2));
  s.ExpectAllUsed();
  EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
  EXPECT_TRUE(itens->Edit22->Focused());
}

// The items page by keyboard inside the hub on a 1366 x 768 screen: nothing
// to scroll sideways, the product picked by keyboard in "Localizar produtos"
// with the retail price the clerk chose in the sales customization, Enter in
// "Quantidade" no letter, an empty CFOP named, the count and total written
// by the entries and by the recalculation after EXCLUIR PRODUTO, the hub kept
// open while items are staged, and CANCELAR OPERAÇÃO emptying the sale so
// that the hub closes.
TEST_F(CaminhoPrincipal, TheItemsPageByKeyboardInTheHub) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  const int cliente = EmpresaClienteEProduto();
  if (HasFatalFailure()) return;

  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  auto* itens = PaginaItensNoHub(s, *hub, cliente);
  if (HasFatalFailure()) return;
  sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
  auto* cli = w->PaginaCliente;
  // The page as wide and as high as the wizard's area shows it: no scroll.
  EXPECT_LE(w->ScrollBox1->ContentWidth(), w->ScrollBox1->Width());
  EXPECT_LE(w->ScrollBox1->ContentHeight(), w->ScrollBox1->Height());
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{itens->Edit7, itens->ComboBox3, itens->ComboBox4,
                                                              itens->Edit13, itens->BitBtn1, itens->SpeedButton6})
    EXPECT_TRUE(Alcancavel(*w, c)) << c->Name();

  // The product search offers no price until one is chosen: the clerk
  // chooses the retail one in the wizard's Manutenção > Customização,
  // "Customizações Gerais".
  s.Modal<sales::entry::TVendasCustomizacaoForm1>([](sales::entry::TVendasCustomizacaoForm1& f) {
    Aba(f.PageControl1, f.TabSheet3);
    ASSERT_TRUE(Pick(f.Find<ui::TComboBox>("ComboBox32"), "Apenas Preço Varejo"));
    // The decimal counts a new database shows as 0: two places each.
    for (const char* casas : {"Edit1", "Edit2", "Edit3"}) {
      auto* e = static_cast<ui::TEdit*>(f.Controle(casas));
      ASSERT_NE(e, nullptr);
      e->SetText("2");
    }
    ASSERT_TRUE(Click(f.SpeedButton1));
    ASSERT_TRUE(Click(f.PanelClose));
  });
  ASSERT_TRUE(Click(w->ItemMenu("Customizao1")));
  s.ExpectAllUsed();
  ASSERT_EQ(vendas::CampoCustomizacao(17), "Apenas Preço Varejo");

  // "Localizar produtos" by keyboard: the group typed in its lookup, Tab,
  // the code typed in "Código do Produto", back to "OK" with Shift+Tab and
  // Space. The boxes filled from the product, the focus on the empty CFOP.
  auto localiza_p1 = [&] {
    s.Modal<sales::entry::TVendasProdutosForm1>([](sales::entry::TVendasProdutosForm1& f) {
      ASSERT_TRUE(f.DBLookupComboBox1->Focused());
      EXPECT_TRUE(f.RadioButton3->Enabled());
      EXPECT_TRUE(f.RadioButton3->Checked());  // "Preço Varejo", the only price offered
      for (ui::TRadioButton* r : {f.RadioButton1, f.RadioButton2, f.RadioButton4}) EXPECT_FALSE(r->Enabled());
      // The window up (its events run) and the group typed a moment later, as
      // a clerk types it: not inside the list's type-ahead of the last pick.
      ui::testing::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(QApplication::keyboardInputInterval() + 100));
      ui::testing::Type(f.DBLookupComboBox1, "1");
      ui::testing::Key(&f, ui::VK_TAB);
      ASSERT_TRUE(f.Edit1->Focused());
      ui::testing::Type(f.Edit1, "P1");
      for (int i = 0; i < 12 && !f.BitBtn1->Focused(); ++i) ui::testing::Key(&f, ui::VK_TAB, {ui::ssShift});
      ASSERT_TRUE(f.BitBtn1->Focused());
      ui::testing::Key(&f, ui::VK_SPACE);
    });
    ASSERT_TRUE(Click(itens->SpeedButton2));  // "Localizar produtos"
    s.ExpectAllUsed();
    EXPECT_EQ(itens->Edit7->Text(), "P1");
    EXPECT_EQ(itens->Edit8->Text(), "PARAFUSO SEXTAVADO M8");
    EXPECT_EQ(itens->ComboBox2->Text(), "73181500");
    EXPECT_EQ(itens->Edit14->Text(), "50,0000");  // the retail price registered
    EXPECT_EQ(vendas::VendaAtual.ItemDoCadastro, 1);
    EXPECT_EQ(hub->ActiveControl(), itens->ComboBox4);  // the hub's window, the focus on the empty CFOP
  };

  // The product picked, its quantity and price typed, each left with Enter.
  auto lanca = [&] {
    localiza_p1();
    if (HasFatalFailure()) return;
    ui::testing::Type(itens->Edit13, "2");
    ui::testing::Key(hub.get(), ui::VK_RETURN);  // the keys go to the hub's window
    ASSERT_TRUE(ui::testing::FocusTo(itens->Edit14));
    ui::testing::Key(hub.get(), ui::VK_HOME);
    ui::testing::Key(hub.get(), ui::VK_END, {ui::ssShift});
    ui::testing::Type(itens->Edit14, "10,5");
    ui::testing::Key(hub.get(), ui::VK_RETURN);
    EXPECT_FALSE(s.Shown("Não digite LETRAS e/ou ESPAÇOS nesse campo!"));
    ASSERT_TRUE(ui::testing::FocusTo(itens->ComboBox4));
    EXPECT_EQ(itens->Edit14->Text(), "10,5");
    EXPECT_EQ(itens->Edit15->Text(), "21,00");
    s.ClearLog();
    ASSERT_TRUE(Click(itens->BitBtn1));
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    ui::testing::Type(itens->ComboBox4, "5.102");
    s.Modal("VendasModBCForm1", [](ui::TForm& f) {
      auto* modbc = f.Find<ui::TComboBox>("ComboBox1");
      ASSERT_NE(modbc, nullptr);
      ASSERT_TRUE(Pick(modbc, "3-VALOR DA OPERAÇÃO"));
      ASSERT_TRUE(Click(f.Find<ui::TBitBtn>("BitBtn1")));
    });
    // The settings saved, the program loaded them again: a company of the
    // normal regime emits with the tax-reform groups, asked after the entry.
    s.Modal<sales::TVendasCSTIBSCBSISForm1>([](sales::TVendasCSTIBSCBSISForm1& f) {
      Escolhe(f.DBLookupComboBox_CTSIBSCBS, "000 - Tributação integral");
      ASSERT_TRUE(Pick(f.DBLookupComboBox_CSTcClassTrib, 0));
      while (f.SpeedButton_Avancar->Enabled()) Aperta(f.SpeedButton_Avancar);
      Aperta(f.BitBtn_OK);
    });
    ASSERT_TRUE(Click(itens->BitBtn1)) << s.LastText();
    s.ExpectAllUsed();
    ASSERT_EQ(vendas::LerItensTMP(Local()).size(), 1u) << s.LastText();
    EXPECT_EQ(vendas::LerItensTMP(Local())[0].CodGrupo, "1");  // the registered product, not a free item
    EXPECT_EQ(itens->Edit1->Text(), "1");
    EXPECT_EQ(itens->Edit2->Text(), "21,0000");
  };
  lanca();
  if (HasFatalFailure()) return;

  // EXCLUIR PRODUTO: the line goes and the recalculation after it writes
  // the count and the total of what is left.
  s.Question("Confirma a exclusão do PRODUTO?");
  ASSERT_TRUE(Click(w->SpeedButton2));
  s.ExpectAllUsed();
  EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
  EXPECT_EQ(itens->Edit1->Text(), "0");
  EXPECT_EQ(itens->Edit2->Text(), "0,0000");

  // VOLTAR with an item: asked, the item gone; back on the items page the
  // boxes still hold the last entry's count and total.
  lanca();
  if (HasFatalFailure()) return;
  const auto grupos_rt = [this] {
    db::Query q;
    q.SetConnection(&Local());
    q.SQL.SetText("SELECT COUNT(*) FROM VendasItensIBSCBS");
    q.Open();
    return q.Fields(0)->AsVariant().ToInt64();
  };
  // The line's IBS/CBS group, kept by the entry's dialog.
  EXPECT_EQ(grupos_rt(), 1);
  s.Question("Ao voltar mais um passo");
  ASSERT_TRUE(Click(w->SpeedButton3));
  s.ExpectAllUsed();
  EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
  // The line's tax-reform groups go with it, and the work table is closed
  // until the item page shows it again.
  EXPECT_EQ(grupos_rt(), 0);
  EXPECT_FALSE(MD_SQLite->TbVendasItensTMP->Active());
  ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  ASSERT_TRUE(itens->Visible());
  EXPECT_EQ(itens->Edit1->Text(), "1");
  EXPECT_EQ(itens->Edit2->Text(), "21,0000");

  // An item staged: the hub stays, with its message.
  lanca();
  if (HasFatalFailure()) return;
  s.ClearLog();
  ui::testing::CloseForm(hub.get());
  EXPECT_TRUE(s.Shown("Antes de fechar este formulário, é necessário dar um destino aos produtos que foram "
                      "lançados na grade!"));
  EXPECT_TRUE(hub->Visible());

  // CANCELAR OPERAÇÃO, a product in the boxes (picked again: the staged
  // line of the same code is pointed out): asked; the items gone, the
  // client page shown and the items page empty for the next sale.
  s.ClearLog();
  localiza_p1();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(s.Shown("Já existe um produto lançado com o código P1"));
  s.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
  ASSERT_TRUE(Click(w->SpeedButton1));
  s.ExpectAllUsed();
  EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
  EXPECT_TRUE(cli->Visible());
  EXPECT_FALSE(itens->Visible());
  EXPECT_EQ(itens->Edit1->Text(), "0");
  EXPECT_EQ(itens->Edit2->Text(), "0");
  EXPECT_EQ(itens->Edit7->Text(), "");
  EXPECT_EQ(itens->Edit8->Text(), "");
  EXPECT_EQ(itens->ComboBox2->Text(), "");
  EXPECT_EQ(vendas::VendaAtual.ItemDoCadastro, 0);
  EXPECT_EQ(vendas::VendaAtual.PaginaVenda, 0);

  // Nothing staged: the hub closes.
  s.ClearLog();
  ui::testing::CloseForm(hub.get());
  EXPECT_FALSE(s.Shown("Antes de fechar este formulário, é necessário dar um destino aos produtos que foram "
                       "lançados na grade!"));
  EXPECT_FALSE(hub->Visible());
}

// The main road by hand, with the settings of a new installation on an
// empty root folder: the company with its certificate, the first NF-e
// number, the nature of operation, the client and the first product, each
// on its own form, then the invoicing hub, the wizard and its pages as the
// user goes through them.
TEST_F(CaminhoPrincipal, TheMainRoadByHandThroughTheHubAndTheWizard) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };
  // No sales customization saved: the fixture loaded its strings from the
  // table without its row.
  // The schema set where the program keeps it: the fixture's root holds it.
  ASSERT_TRUE(TextoEmpresa.empty());
  ASSERT_FALSE(fs::exists(paths::Sub("Certificados")));
  EmpresaPeloFormulario(s);
  if (HasFatalFailure()) return;
  // The IBPT table as its download leaves it: the item's NCM is there.
  banco_->Executa("INSERT INTO TabelaIBPT (Codigo) VALUES ('73181500')");
  ContadorPeloFormulario();
  NaturezaPeloFormulario();
  const int cliente = ClientePeloFormulario(s);
  if (HasFatalFailure()) return;
  ASSERT_GT(cliente, 0);
  ContaEmailPeloFormulario();

  ProdutoPelaLista(s);
  if (HasFatalFailure()) return;
  // The invoicing hub opens the wizard, the client is found by its code for
  // an NF launch; the items page: every entry box and "Lançar" in reach.
  auto hub = std::make_unique<sales::entry::TMenuVendasForm1>(nullptr);
  auto* itens = PaginaItensNoHub(s, *hub, cliente);
  if (HasFatalFailure()) return;
  sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
  ItemPelaPagina(s, itens, w);
  if (HasFatalFailure()) return;
  std::string totais_icms, chave, protocolo;
  CalculoPelaPagina(s, w, totais_icms);
  if (HasFatalFailure()) return;
  DetalhesPelaPagina(s, w);
  if (HasFatalFailure()) return;
  EmissaoPelaPagina(s, w, chave, protocolo);
  if (HasFatalFailure()) return;
  ConclusaoPeloAssistente(s, w);
  if (HasFatalFailure()) return;
  ConfereVendaGravada(s, chave, protocolo, totais_icms);

  hub.reset();
}

// An order on its last page, concluded where an NF-e may follow an order:
// "Finalizar Pedido e Emitir a NFe" goes on as an invoice on the
// calculation page; back on the items it is an order again.

}  // namespace
}  // namespace quinvo
