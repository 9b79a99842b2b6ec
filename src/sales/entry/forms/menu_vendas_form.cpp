/*
 * Lets a user work through twelve invoicing forms in one window, holding at most one of them at a
 * time in Panel1. A row of kBotoes drives each side button: Embute looks the row up, has FechaForm
 * dispose of the form before, builds the new one through the module registry, sizes the hub around
 * it and hides the parts the row names. The first form comes from a one-shot timer started in
 * OnCreate, with a wait window over the delay. Lines staged in the sales wizard block both the
 * closing of the hub and a change of form, so each way out asks ItensPendentes first.
 */
#include "sales/entry/forms/menu_vendas_form.h"

#include <QDate>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "editions/jx/md_jx.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_state.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "support/forms/remote_support_form.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

// The buttons, their forms, their rights and the parts hidden on the form.
constexpr BotaoHub kBotoes[] = {
    {1, "Lançamento para Vendas", "TVendas1Form1", "Lançamento para Vendas", true, true, true, true},
    {2, "Cobrança por Boletos", "TCobBoletoForm1", "Gerar Cobrança por Boletos", false, false, false, false},
    {3, "Cobrança por Duplicatas", "TCobDuplicataForm1", "Gerar Cobrança por Duplicatas", true, false, true, false},
    {4, "Relatório de NFe Saídas", "TNFSaidaForm1", "Relatórios (NF Saídas)", true, true, true, false},
    {5, "Reenviar NFe por E-mail", "TReemissaoNFForm1", "Visualizar/Reenviar Doc. Fiscal", true, false, true, false},
    {6, "Carta de Correção de NFe", "TCartaCorrecaoNFeForm1", "Carta de Correção Eletrônica", false, false, false, false},
    {7, "Cancelamento de NFe", "TCancelarNFForm1", "Manutenção de Nota Fiscal (Cancelar)", false, false, false, false},
    {8, "Posição dos Orçamentos", "TPosicaoOrcamentosForm1", "Posição dos Orç | Ped | Vales", false, false, false, false},
    {9, "Posição dos Pedidos", "TPosicaoPedidosForm1", "Posição dos Orç | Ped | Vales", false, false, false, false},
    {10, "Posição dos Vales", "TPosicaoValesForm1", "Posição dos Orç | Ped | Vales", false, false, false, false},
    {11, "Conta Corrente", "TContaCorrenteForm1", "Conta Corrente", true, true, true, true},
    {12, "Manifesto de Carga", "TManifestoCargaForm1", "Manifesto de Carga", false, false, false, false},
};

// Shown from two places: the close query of the hub and FechaForm, which a change of button also
// goes through.
const char* kPendentes =
    "Antes de fechar este formulário, é necessário dar um "
    "destino aos produtos que foram lançados na grade!";

// The tables of the cargo manifest, open while its form is embedded.
std::vector<db::Table*> TabelasManifesto() {
  // With either data module absent the list is empty, so the loops that open and close these
  // tables simply do nothing.
  if (!MD_Tb_Cad || !MD_Tb) return {};
  return {MD_Tb_Cad->ZTbCadCondutorMDFe, MD_Tb_Cad->ZTbCadReboquesMDFe, MD_Tb_Cad->ZTbCadVeiculosMDFe,
          MD_Tb->ZTbNumeroMDFe};
}

// Looks the control up by name, because the hub knows the embedded forms only as TForm; a form
// without that control is left as it is.
void Esconde(ui::TForm* f, const char* nome) {
  if (auto* c = f->Find<TControl>(nome)) c->SetVisible(false);
}

}  // namespace

// The span views a constant table with static storage, so callers may keep it.
std::span<const BotaoHub> BotoesHub() { return kBotoes; }

TMenuVendasForm1::TMenuVendasForm1(TComponent* owner)
    : ui::TForm(owner, "MenuVendasForm1", "Menu Acesso Rápido Faturamentos") {
  MenuVendasForm1 = this;
  SetGlobal(MenuVendasForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1220, 700);
  SetColor(clBlack);
  SetPadding(1);
  // The bar is built first and its panels are kept, since Embute later adds the height of
  // PanelBlue to that of the embedded form.
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Acesso Rápido | Faturamento", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(6);
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(200);
  PanelMenu->SetColor(RGB(238, 243, 250));
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  // Buttons are 36 high on a 40 step: button 1 sits at 8, button 10 at 368 and button 12 at 448.
  int top = 8;
  for (const auto& b : kBotoes) {
    auto* s = new TSpeedButton(this, "SpeedButton" + std::to_string(b.numero), PanelMenu);
    s->SetBounds(6, top, 188, 36);
    s->SetCaption(b.legenda);
    s->SetFlat(true);
    // The handler captures the plain number by value and Embute finds the row again from it.
    const int n = b.numero;
    s->OnClick = [this, n](TObject*) { Embute(n); };
    SpeedButton[static_cast<std::size_t>(b.numero)] = s;
    top += 40;
  }
  // The loop leaves top at 8 + 12 * 40 = 488, so this button stands at 500, a little apart from
  // the others. It has no row in kBotoes: it is never embedded, and the rights check does not
  // touch it.
  SpeedButton[14] = new TSpeedButton(this, "SpeedButton14", PanelMenu);
  SpeedButton[14]->SetBounds(6, top + 12, 188, 36);
  SpeedButton[14]->SetCaption("Conexão Remota");
  SpeedButton[14]->OnMouseEnter = [this](TObject*) { SpeedButton[14]->Font().SetStyle({fsBold}); };
  SpeedButton[14]->OnMouseLeave = [this](TObject*) { SpeedButton[14]->Font().SetStyle({}); };
  SpeedButton[14]->OnClick = [](TObject*) { support::AbrirConexaoRemota(); };
  Timer1 = new TTimer(this, "Timer1");
  // Stays off until OnCreate enables it; OnShow reads that state to tell a pending start from a
  // later show.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(1000);
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    ativo_ = 1;
    SpeedButton[1]->SetFlat(false);
    SpeedButton[1]->Font().SetStyle({fsBold});
    Timer1->SetEnabled(true);
  };
  OnShow = [this](TObject*) {
    // The wait window covers the second before the wizard comes in; only
    // while that start is pending, so a later show leaves none behind.
    if (Timer1->Enabled() && !espera_) espera_ = std::make_unique<core::TEsperaScope>();
    // Without a logged user or the main data module no rights can be read, and the buttons keep
    // their state.
    if (UsuarioLogado.empty() || !MD) return;
    db::Query q;
    q.SetConnection(MD->ZConnection1);
    q.SQL.Add("SELECT Modulos FROM PermissoesMod WHERE Senha = :Par0");
    q.ParamByName("Par0")->SetAsString(SenhaUsuarioLogado);
    q.Open();
    // Gathered in a set because one right may serve several buttons: 8, 9 and 10 share theirs, so
    // they are disabled together. The names are trimmed to match the table exactly.
    std::set<std::string> modulos;
    for (q.First(); !q.Eof(); q.Next()) modulos.insert(text::Trim(q.Fields(0)->AsString()));
    for (const auto& b : kBotoes)
      if (!modulos.count(b.modulo)) SpeedButton[static_cast<std::size_t>(b.numero)]->SetEnabled(false);
  };
  // Refusing here keeps the hub open with the staged lines intact; the user has to deal with them
  // in the wizard first.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (ItensPendentes()) {
      pode = false;
      ShowMessage(kPendentes);
    }
  };
  OnClose = [this](TObject*, TCloseAction&) {
    // Tested again so that FechaForm, which aborts on staged lines, is not entered from the
    // closing in that state.
    if (!ItensPendentes()) FechaForm();
  };
  Created();
}

TMenuVendasForm1::~TMenuVendasForm1() {
  // After a normal close FechaForm has already set the pointer to null and this does nothing;
  // otherwise the embedded form goes here, ahead of the hub's own controls that contain it.
  delete embutido_;
  embutido_ = nullptr;
  espera_.reset();
}

// True only when the embedded form is the wizard, its items page has been created and the work
// table is open with at least one row. A missing module or a closed table counts as nothing
// pending.
bool TMenuVendasForm1::ItensPendentes() const {
  auto* w = dynamic_cast<TVendas1Form1*>(embutido_);
  if (!w || !w->Pagina("TVendasLancProdutosForm1") || !MD_SQLite) return false;
  db::Table* t = MD_SQLite->TbVendasItensTMP;
  return t->Active() && !t->IsEmpty();
}

void TMenuVendasForm1::Timer1Timer(TObject*) {
  // Switched off before anything else, so the tick runs once and a later OnShow does not bring the
  // wait window back.
  Timer1->SetEnabled(false);
  const std::unique_ptr<core::TEsperaScope> espera = std::move(espera_);  // freed on every path
  // A form the user has already picked during the delay is kept.
  if (!embutido_) Embute(1);
}

// The type and class of the form decide what is released with it, so those tests come before the
// pointer and the class name are cleared. With nothing embedded it does no harm to call it.
void TMenuVendasForm1::FechaForm() {
  if (ItensPendentes()) {
    ShowMessage(kPendentes);
    // Abort leaves by an exception, so Embute stops too, before it has marked another button or
    // built a form.
    Abort();
  }
  // The period dialog of the current account lives as long as its form.
  if (embutido_ && embutido_classe_ == "TContaCorrenteForm1" && core::PeriodoForm1) core::LiberaPeriodoForm1();
  if (embutido_ && embutido_classe_ == "TManifestoCargaForm1")
    for (db::Table* t : TabelasManifesto()) t->Close();
  // The JX edition's data module goes with the wizard.
  if (dynamic_cast<TVendas1Form1*>(embutido_) && MD_JX) delete MD_JX;
  // Closed before it goes, so that its own closing runs (the wizard's
  // empties the work tables and closes the queries it shares).
  if (embutido_) embutido_->Close();
  delete embutido_;
  embutido_ = nullptr;
  embutido_classe_.clear();
}

void TMenuVendasForm1::AjustaForm() {
  // Whole-number halves of the work area and of the hub.
  SetLeft(Screen->WorkAreaLeft() + Screen->WorkAreaWidth() / 2 - Width() / 2);
  // With a work area of 1920 x 1040 at 0,0 and a hub of 1220 x 700, left is 960 - 610 = 350 and
  // top is 520 - 350 - 14 = 156.
  SetTop(Screen->WorkAreaTop() + Screen->WorkAreaHeight() / 2 - Height() / 2 - 14);
}

void TMenuVendasForm1::Embute(int botao) {
  const BotaoHub* b = nullptr;
  for (const auto& x : kBotoes)
    if (x.numero == botao) b = &x;
  // A number outside the table returns before FechaForm, so the current form survives it.
  if (!b) return;
  FechaForm();
  for (const auto& x : kBotoes) {
    auto* s = SpeedButton[static_cast<std::size_t>(x.numero)];
    s->SetFlat(x.numero != botao);
    s->Font().SetStyle(x.numero == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
  ativo_ = botao;
  const std::string classe = b->classe;
  // The report form is preceded by a modal question when field 42 of the company text is empty;
  // the pointer frees that dialog before the report form is built.
  if (botao == 4 && ExtraiCampo(42, "|", TextoEmpresa).empty()) {
    if (auto fabrica = core::FabricaDoModulo("TTipoEmpresaForm1")) {
      std::unique_ptr<ui::TForm> tipo(fabrica(this));
      tipo->ShowModal();
    }
  }
  if (botao == 12)
    for (db::Table* t : TabelasManifesto())
      if (!t->Active()) t->Open();
  const auto fabrica = core::FabricaDoModulo(classe);
  // A class without a registered factory leaves Panel1 empty, with its button already marked.
  if (!fabrica) return;
  ui::TForm* f = fabrica(this);
  f->SetPosition(poDefaultSizeOnly);
  // Set before the wizard is shown, so a new one starts at page 0.
  if (botao == 1) vendas::VendaAtual.PaginaVenda = 0;
  if (botao == 11) {
    core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
    const Date hoje = HojeVenda();
    const QDate dia(hoje.year, hoje.month, hoje.day);
    // The working month and year are those of the date the form shows.
    const std::string data = convert::FormatDate(hoje);
    if (auto* l = f->Find<TLabel>("Label11")) l->SetCaption(data);
    // The fixed positions rely on day/month/year text: "09/04/2024" gives month 4 and year 2024.
    // Text that does not parse gives 0.
    vendas::VendaAtual.MesTrabalho = static_cast<int>(convert::TryParseInteger(data.substr(3, 2)).value_or(0));
    vendas::VendaAtual.AnoTrabalho = static_cast<int>(convert::TryParseInteger(data.substr(6, 4)).value_or(0));
    periodo->PreencheMes(dia);
  }
  f->SetBorderStyle(bsNone);
  // Shrinks the form before the hub is measured, because the height read below must already lack
  // the bottom panel.
  if (b->encolhe)
    if (auto* botton = f->Find<TControl>("PanelBotton")) f->SetHeight(f->Height() - botton->Height());
  // The hub grows around the form; the re-send form gets room below the
  // side buttons and beside itself.
  int altura = PanelBlue->Height() + f->Height() + 10;
  // A form 900 wide gives 200 + 900 + 10 = 1110. For button 5 the form counts twice, 2010, and the
  // height gains the 368 + 36 = 404 down to the foot of button 10.
  int largura = PanelMenu->Width() + f->Width() + 10;
  if (botao == 5) {
    altura = PanelBlue->Height() + SpeedButton[10]->Top() + SpeedButton[10]->Height() + f->Height() + 10;
    largura = PanelMenu->Width() + 2 * f->Width() + 10;
  }
  SetClientHeight(altura);
  SetClientWidth(largura);
  f->SetParent(Panel1);
  // Centring reads the size of Panel1, so it follows the resizing of the hub and the change of
  // parent.
  f->SetTop(Panel1->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel1->Width() / 2 - f->Width() / 2);
  if (b->esconde_botton) Esconde(f, "PanelBotton");
  if (b->esconde_espaco) {
    Esconde(f, "PanelSpace");
    Esconde(f, "PanelMinimize");
  }
  if (b->esconde_fechar) Esconde(f, "PanelClose");
  f->Show();
  // Recorded only after Show, so an exception before this point leaves embutido_ null and the hub
  // still counts as empty.
  embutido_ = f;
  embutido_classe_ = classe;
  AjustaForm();
}

namespace {
// A static object, so the hub is registered under its class name during program start-up.
const core::ModuleRegistration kRegistro{"TMenuVendasForm1", [](TComponent* o) { return new TMenuVendasForm1(o); }};
}  // namespace

}  // namespace quinvo::sales::entry
