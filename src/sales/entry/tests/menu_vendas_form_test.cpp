#include "sales/entry/forms/menu_vendas_form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "editions/jx/md_jx.h"
#include "core/system/globals.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/work_item.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Fire;

class HubTest : public testing::VendasTrabalhoTest {
 protected:
  void TearDown() override {
    UsuarioLogado.clear();
    SenhaUsuarioLogado.clear();
    VendasTrabalhoTest::TearDown();
  }
  ui::testing::ScriptedDialogs dialogs_;
};

// The current-account form as the hub sees it: the date label it writes.
class ContaCorrenteFalsa : public ui::TForm {
 public:
  explicit ContaCorrenteFalsa(TComponent* o) : ui::TForm(o, "ContaCorrenteForm1", "Conta Corrente") {
    new ui::TLabel(this, "Label11", this);
    Created();
  }
};

TEST_F(HubTest, EmbedsTheWizardAndTheCurrentAccountPeriod) {
  DefineHojeVenda([] { return Date{2024, 2, 10}; });
  core::RegistraModulo("TContaCorrenteForm1", [](TComponent* o) { return static_cast<ui::TForm*>(new ContaCorrenteFalsa(o)); });
  vendas::VendaAtual.MesTrabalho = vendas::VendaAtual.AnoTrabalho = 0;
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  EXPECT_EQ(hub->Embutido(), nullptr);
  ASSERT_TRUE(Fire(hub->Timer1));
  auto* wizard = dynamic_cast<TVendas1Form1*>(hub->Embutido());
  ASSERT_NE(wizard, nullptr);
  EXPECT_FALSE(wizard->PanelClose->Visible());
  EXPECT_FALSE(wizard->PanelBotton->Visible());
  Tela(hub.get(), "MenuVendasForm1");

  Click(hub->SpeedButton[11]);
  EXPECT_EQ(Vendas1Form1, nullptr);
  ASSERT_NE(core::PeriodoForm1, nullptr);
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/02/2024");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "29/02/2024");
  ASSERT_NE(hub->Embutido()->Find<ui::TLabel>("Label11"), nullptr);
  EXPECT_EQ(hub->Embutido()->Find<ui::TLabel>("Label11")->Caption(), "10/02/2024");
  EXPECT_EQ(vendas::VendaAtual.MesTrabalho, 2);
  EXPECT_EQ(vendas::VendaAtual.AnoTrabalho, 2024);
  EXPECT_TRUE(Click(hub->SpeedButton[1]));
  EXPECT_EQ(core::PeriodoForm1, nullptr);
  EXPECT_NE(dynamic_cast<TVendas1Form1*>(hub->Embutido()), nullptr) << dialogs_.LastText();
  EXPECT_NE(Vendas1Form1, nullptr);
  core::RemoveRegistroModulo("TContaCorrenteForm1");
}

// A button pressed before the start-up second is over: the timer brings no
// wizard over the chosen form (it would stay in the panel, never closed).
TEST_F(HubTest, AFormChosenBeforeTheStartKeepsThePanel) {
  DefineHojeVenda([] { return Date{2024, 2, 10}; });
  core::RegistraModulo("TContaCorrenteForm1", [](TComponent* o) { return static_cast<ui::TForm*>(new ContaCorrenteFalsa(o)); });
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_TRUE(Click(hub->SpeedButton[11]));
  ui::TForm* conta = hub->Embutido();
  ASSERT_NE(dynamic_cast<ContaCorrenteFalsa*>(conta), nullptr);
  ASSERT_TRUE(Fire(hub->Timer1));
  EXPECT_EQ(hub->Embutido(), conta);
  EXPECT_EQ(Vendas1Form1, nullptr);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_FALSE(hub->Timer1->Enabled());
  EXPECT_TRUE(Click(hub->SpeedButton[1]));
  EXPECT_NE(dynamic_cast<TVendas1Form1*>(hub->Embutido()), nullptr);
  EXPECT_EQ(core::PeriodoForm1, nullptr);
  core::RemoveRegistroModulo("TContaCorrenteForm1");
}

TEST_F(HubTest, EveryEmbeddedFormKeepsTheHubInsideTheScreen) {
  // The hub grows around the form it embeds and centres itself by its own
  // arithmetic; on a 1366 by 768 screen its window stays inside the screen
  // with its title and close box in reach.
  DefineHojeVenda([] { return Date{2024, 2, 10}; });
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(tela.size(), QSize(1366, 768));
  for (const BotaoHub& b : BotoesHub()) {
    // The wizard and the current account, where this program has them.
    if ((b.numero != 1 && b.numero != 11) || !core::ModuloRegistrado(b.classe)) continue;
    ASSERT_TRUE(Click(hub->SpeedButton[static_cast<std::size_t>(b.numero)])) << b.legenda;
    ASSERT_NE(hub->Embutido(), nullptr) << b.legenda;
    ui::testing::Drain();
    const QRect janela = hub->Handle()->window()->frameGeometry();
    EXPECT_TRUE(tela.contains(janela)) << b.legenda << ": " << janela.x() << "," << janela.y() << " "
                                       << janela.width() << "x" << janela.height();
    EXPECT_TRUE(ui::testing::WholeOnScreen(hub->PanelClose)) << b.legenda;
    EXPECT_TRUE(ui::testing::WholeOnScreen(hub->PanelBlue)) << b.legenda;
  }
}

TEST_F(HubTest, TheWaitWindowCoversTheStartUntilTheWizardComesIn) {
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_NE(core::MensagemEsperaForm1, nullptr);
  EXPECT_EQ(core::MensagemEsperaForm1->Caption(), "Mensagem em Espera");
  EXPECT_TRUE(core::MensagemEsperaForm1->Visible());
  ASSERT_TRUE(Fire(hub->Timer1));
  EXPECT_NE(dynamic_cast<TVendas1Form1*>(hub->Embutido()), nullptr);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  // Shown again later: no wait window is left behind.
  hub->Hide();
  hub->Show();
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  // A hub closed before its start frees the window with it.
  auto outro = std::make_unique<TMenuVendasForm1>(nullptr);
  outro->Show();
  EXPECT_NE(core::MensagemEsperaForm1, nullptr);
  outro.reset();
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
}

TEST_F(HubTest, TheResendFormGetsRoomBelowTheButtonsAndBesideItself) {
  // A re-send form of 1400 by 1300: the hub is the title bar, the side
  // buttons down to the tenth, the form and 10 pixels high, and the side
  // panel, twice the form and 10 pixels wide, also where that passes the
  // screen's work area.
  const bool registrado = core::ModuloRegistrado("TReemissaoNFForm1");
  auto fabrica = core::FabricaDoModulo("TReemissaoNFForm1");
  struct Reenvio : ui::TForm {
    explicit Reenvio(TComponent* o) : ui::TForm(o, "ReemissaoNFForm1", "Visualizar/Reenviar Doc. Fiscal") {
      SetBorderStyle(ui::bsNone);
      SetClientSize(1400, 1300);
      Created();
    }
  };
  core::RegistraModulo("TReemissaoNFForm1", [](TComponent* o) { return new Reenvio(o); });
  struct Restaura {
    bool registrado;
    core::FabricaModulo fabrica;
    ~Restaura() {
      if (registrado) core::RegistraModulo("TReemissaoNFForm1", fabrica);
      else core::RemoveRegistroModulo("TReemissaoNFForm1");
    }
  } restaura{registrado, fabrica};
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_TRUE(Click(hub->SpeedButton[5]));
  ASSERT_NE(hub->Embutido(), nullptr);
  EXPECT_EQ(hub->ClientHeight(), 25 + hub->SpeedButton[10]->Top() + hub->SpeedButton[10]->Height() + 1300 + 10);
  EXPECT_EQ(hub->ClientWidth(), hub->PanelMenu->Width() + 2 * 1400 + 10);
  ASSERT_NE(ui::Screen, nullptr);
  EXPECT_GT(hub->ClientWidth(), ui::Screen->WorkAreaWidth());
  EXPECT_GT(hub->ClientHeight(), ui::Screen->WorkAreaHeight());
  // Any other button: the form and the side panel only.
  ASSERT_TRUE(Click(hub->SpeedButton[1]));
  ASSERT_NE(hub->Embutido(), nullptr);
  EXPECT_EQ(hub->ClientHeight(), 25 + hub->Embutido()->Height() + 10);
  // The embedded form keeps its size, in the middle of the panel; the hub
  // centred by whole-number halves, 14 pixels above the middle.
  EXPECT_EQ(hub->Embutido()->Position(), ui::poDefaultSizeOnly);
  EXPECT_EQ(hub->Embutido()->Left(), hub->Panel1->Width() / 2 - hub->Embutido()->Width() / 2);
  EXPECT_EQ(hub->Left(), ui::Screen->WorkAreaLeft() + ui::Screen->WorkAreaWidth() / 2 - hub->Width() / 2);
  EXPECT_EQ(hub->Top(), ui::Screen->WorkAreaTop() + ui::Screen->WorkAreaHeight() / 2 - hub->Height() / 2 - 14);
}

TEST_F(HubTest, TheCargoManifestTablesLiveWithItsFormAndTheRemoteButtonBoldensUnderTheMouse) {
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  ASSERT_NE(MD_Tb_Cad, nullptr);
  ASSERT_NE(MD_Tb, nullptr);
  db::Table* tabelas[] = {MD_Tb_Cad->ZTbCadCondutorMDFe, MD_Tb_Cad->ZTbCadReboquesMDFe,
                          MD_Tb_Cad->ZTbCadVeiculosMDFe, MD_Tb->ZTbNumeroMDFe};
  for (db::Table* t : tabelas) t->Close();
  const bool registrado = core::ModuloRegistrado("TManifestoCargaForm1");
  if (!registrado)
    core::RegistraModulo("TManifestoCargaForm1", [](TComponent* o) { return new ui::TForm(o, "ManifestoCargaForm1", "Emitir Manifesto de Carga"); });
  ASSERT_TRUE(Click(hub->SpeedButton[12]));
  ASSERT_NE(hub->Embutido(), nullptr);
  for (db::Table* t : tabelas) EXPECT_TRUE(t->Active()) << t->TableName();
  ASSERT_TRUE(Click(hub->SpeedButton[1]));
  if (!registrado) core::RemoveRegistroModulo("TManifestoCargaForm1");
  for (db::Table* t : tabelas) EXPECT_FALSE(t->Active()) << t->TableName();

  ui::TSpeedButton* remota = hub->SpeedButton[14];
  remota->OnMouseEnter(remota);
  EXPECT_TRUE(remota->Font().Style().count(ui::fsBold));
  remota->OnMouseLeave(remota);
  EXPECT_FALSE(remota->Font().Style().count(ui::fsBold));
}

TEST_F(HubTest, StagedItemsKeepTheWizard) {
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  Fire(hub->Timer1);
  auto* wizard = dynamic_cast<TVendas1Form1*>(hub->Embutido());
  ASSERT_NE(wizard, nullptr);
  // The items page exists once the wizard showed it.
  Exec(
      "INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (1, 'A', "
      "'SP')");
  ui::testing::Type(wizard->PaginaCliente->Edit1, "1");
  Fire(wizard->PaginaCliente->ThrottleTimer);
  Click(wizard->PaginaCliente->RadioButton2);
  Click(wizard->SpeedButton4);
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodProduto = "P";
  vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  const std::string msg =
      "Antes de fechar este formulário, é necessário dar um destino aos "
      "produtos que foram lançados na grade!";
  Click(hub->SpeedButton[8]);
  EXPECT_EQ(dialogs_.LastText(), msg);
  EXPECT_EQ(hub->Embutido(), wizard);
  ui::testing::CloseForm(hub.get());
  EXPECT_TRUE(hub->Visible());
  sqlite_->TbVendasItensTMP->First();
  sqlite_->TbVendasItensTMP->Delete();
  Click(hub->SpeedButton[1]);
  EXPECT_NE(hub->Embutido(), nullptr);
  EXPECT_NE(hub->Embutido(), wizard);
}

// Another button replaces the wizard: the wizard is closed first (its
// closing empties the work tables) and the JX edition's data module goes
// with it.
TEST_F(HubTest, ReplacingTheWizardClosesItAndFreesTheJxDataModule) {
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  Fire(hub->Timer1);
  ASSERT_NE(dynamic_cast<TVendas1Form1*>(hub->Embutido()), nullptr);
  // As the JX certificate step of the wizard creates it.
  new TMD_JX(nullptr, MD->ZConnection1);
  ASSERT_NE(MD_JX, nullptr);
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (9)");
  ASSERT_TRUE(Click(hub->SpeedButton[1]));
  EXPECT_EQ(MD_JX, nullptr);
  db::Query q;
  q.SetConnection(sqlite_->FDConnection1);
  q.SQL.Add("SELECT COUNT(*) FROM VendasItensVLCupom");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
}

// Closing the hub over a sale being entered asks nothing: only staged
// items keep it open.
TEST_F(HubTest, ClosingOverASaleWithoutItemsAsksNothing) {
  Exec("INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (1, 'A', 'SP')");
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  Fire(hub->Timer1);
  auto* wizard = dynamic_cast<TVendas1Form1*>(hub->Embutido());
  ASSERT_NE(wizard, nullptr);
  ui::testing::Type(wizard->PaginaCliente->Edit1, "1");
  Click(hub->PanelClose);
  EXPECT_FALSE(hub->Visible());
  EXPECT_EQ(dialogs_.Texts("question"), std::vector<std::string>{});
}

TEST_F(HubTest, RightsGateTheButtons) {
  UsuarioLogado = "ANA";
  SenhaUsuarioLogado = "x1";
  Exec(
      "INSERT INTO PermissoesMod (Senha, Modulos) VALUES ('x1', 'Posição dos "
      "Orç | Ped | Vales')");
  auto hub = std::make_unique<TMenuVendasForm1>(nullptr);
  hub->Show();
  std::vector<int> ligados;
  for (int n = 1; n <= 12; ++n)
    if (hub->SpeedButton[static_cast<std::size_t>(n)]->Enabled()) ligados.push_back(n);
  EXPECT_EQ(ligados, (std::vector<int>{8, 9, 10}));
  EXPECT_TRUE(hub->SpeedButton[14]->Enabled());
}

}  // namespace
}  // namespace quinvo::sales::entry
