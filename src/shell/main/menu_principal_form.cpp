/*
 * Builds and runs the program's borderless main window. The constructor creates the controls and
 * the menu, wires the events and the hooks other modules call, and calls Created() last;
 * FormCreate then prepares folders, window size, idle monitoring and menu bar, and FormShow runs
 * the system start-up. Menu items and shortcut buttons are launched by handler name through the
 * handlers_ map. Login state lives in globals that Logout clears, along with the shortcut
 * captions. Several global hooks capture the form, so the destructor and VinculoFoco have to
 * detach them. Closing ends the process itself unless TerminaAplicacao is set.
 */
#include "shell/main/menu_principal_form.h"

#include <QHBoxLayout>
#include <QMenuBar>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/shortcuts/shortcuts.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/db/query.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/module_registry.h"
#include "shell/main/shell_globals.h"
#include "support/forms/backup_form.h"
#include "system_tools/forms/customizacao_form.h"
#include "system_tools/main_timers.h"
#include "system_tools/obrelta.h"

namespace quinvo::shell {

using namespace quinvo::ui;
using core::AjustaCorTema;

namespace {

namespace fs = std::filesystem;

// Sizes of the design at 120 dots per inch, drawn at 96.
constexpr int Px(int design) { return design * 96 / 120; }

constexpr TColor kAzulTitulo = RGB(0, 87, 219);
constexpr TColor kAzulClaro = RGB(225, 233, 249);
constexpr TColor kAzulRealce = RGB(169, 201, 231);
constexpr TColor kVermelho = RGB(255, 0, 0);

// The folder tree, in its order (both "Imagens Boletos" and "Imagens Boleto").
constexpr const char* kPastas[] = {
    "C:\\Quinvo",
    "C:\\Quinvo\\Backup",
    "C:\\Quinvo\\Comprovante Boletos",
    "C:\\Quinvo\\Conta Corrente",
    "C:\\Quinvo\\EXE",
    "C:\\Quinvo\\Imagens",
    "C:\\Quinvo\\Imagens Boletos",
    "C:\\Quinvo\\Firebird",
    "C:\\Quinvo\\Firebird\\WOW64",
    "C:\\Quinvo\\Firebird_5_0",
    "C:\\Quinvo\\Firebird_5_0\\WOW64",
    "C:\\Quinvo\\Imagens Boleto",
    "C:\\Quinvo\\NFe",
    "C:\\Quinvo\\PDF",
    "C:\\Quinvo\\PDF\\COT_CMP",
    "C:\\Quinvo\\PDF\\PD_CMP",
    "C:\\Quinvo\\PDF\\ORC_VD",
    "C:\\Quinvo\\PDF\\PD_VD",
    "C:\\Quinvo\\PDF\\Recibo",
    "C:\\Quinvo\\PDF\\VL_VD",
    "C:\\Quinvo\\Plano de Contas",
    "C:\\Quinvo\\Schemas",
    "C:\\Quinvo\\SQLite",
    "C:\\Quinvo\\TMP",
    "C:\\Quinvo\\TXT",
    "C:\\Quinvo\\XML",
    "C:\\Quinvo\\XML Fornecedores",
    "C:\\Quinvo\\XLS",
};

// The result is always seven characters, which fits the 16-byte buffer with its terminator: RGB(0,
// 87, 219) gives "#0057db".
std::string CorCss(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// The panel takes the title bar's own colour, so it blends in until the mouse is over it. Px(50)
// makes it 40 pixels wide.
TPanel* PainelBotao(TComponent* owner, const char* nome, TWinControl* parent, const char* legenda) {
  auto* p = new TPanel(owner, nome, parent);
  p->SetWidth(Px(50));
  p->SetAlign(alRight);
  p->SetBevelOuter(bvNone);
  p->SetCaption(legenda);
  p->SetColor(kAzulTitulo);
  p->Font().SetName("Tahoma").SetColor(clWhite).SetStyle({fsBold}).SetHeight(-16);
  return p;
}

// Lays out every level now (hidden widgets get their resize events late).
void RealinhaTudo(TWinControl* c) {
  // The parent is laid out before its children, because aligned children take their size from it.
  c->Realign();
  for (TControl* filho : c->ControlList())
    if (auto* w = dynamic_cast<TWinControl*>(filho)) RealinhaTudo(w);
}

}  // namespace

// Returned by reference so that other code can fill in the actions. While an entry's acao is
// empty, its key does nothing and its text stays out of the status bar.
std::array<TeclaFuncao, 4>& TeclasFuncao() {
  static std::array<TeclaFuncao, 4> teclas{{{VK_F3, "F3 = Acesso de Usuário", {}},
                                            {VK_F4, "F4 = Fechar Acesso", {}},
                                            {VK_F5, "F5 = Permissões", {}},
                                            {VK_F6, "F6 = Emitente", {}}}};
  return teclas;
}

// With actions only on F3 and F5 the text is "   F3 = Acesso de Usuário   |   F5 = Permissões
// |"; with none it is empty. CriaControles reads it once, so an action set later needs the caption
// of PanelStatusBar set again to appear.
std::string LegendaStatus() {
  std::string legenda;
  for (const TeclaFuncao& t : TeclasFuncao())
    if (t.acao) legenda += std::string("   ") + t.legenda + "   |";
  return legenda;
}

// A set TerminaAplicacao replaces the normal termination entirely. The call may return, so a
// caller that must not go on has to stop by itself, as AjustaJanela does with Abort.
void EncerraAplicacao() {
  if (TerminaAplicacao) TerminaAplicacao();
  else Application->Terminate();
}

// Only the difference in height counts, and the window starts at 0,0. A 1920x1080 screen with a
// work area 1040 high gives a bar of 40 and a window of 1920x1040. A work area taller than the
// screen counts as no bar.
TRect AreaJanelaPrincipal(TRect tela, TRect area_trabalho) {
  int barra = tela.Height() - area_trabalho.Height();
  if (barra < 0) barra = 0;
  return TRect{0, 0, tela.Width(), tela.Height() - barra};
}

// Only the exact pair 800 by 600 is refused; 800x480 or 1024x768 passes.
bool TelaRecusada(int largura, int altura) { return largura == 800 && altura == 600; }

TMenuPrincipalForm1::TMenuPrincipalForm1(TComponent* owner) : TForm(owner, "MenuPrincipalForm1", "Menu Principal - FB") {
  SetGlobal(MenuPrincipalForm1);
  MenuPrincipalForm1 = this;
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  SetPadding(1);
  Font().SetName("Tahoma");
  // Lets the form see a key before the focused control does, which the function keys in OnKeyDown
  // depend on.
  SetKeyPreview(true);
  CriaControles();
  CriaMenu();
  // A backup that ended well brings the program's date up to today.
  support::TBackupForm1::DefineAoConcluir([] { DefineDataAtual(Hoje()); });
  // The design size, laid out, before the theme snaps controls to edges.
  SetBounds(0, 0, 1366, 728);
  RealinhaTudo(this);
  OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) {
    // A function key counts only when pressed alone: Shift+F3 or Ctrl+F4 goes on to the focused
    // control.
    if (!shift.empty()) return;
    for (const TeclaFuncao& t : TeclasFuncao())
      if (t.tecla == key && t.acao) {
        // Cleared before the action runs, so the key is already consumed and the focused control
        // does not handle it as well.
        key = 0;
        t.acao(s ? s : this);
        return;
      }
  };
  OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
    if (AtalhoFormulario) AtalhoFormulario(this, key, shift, handled);
  };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) {
    if (!reexibindo_) FormShow(s);
  };
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  // Closing the customization logs out as F4 does; freeing it runs the
  // start-up again so that its settings take effect.
  // Leaving the customization logs out and empties both status lines.
  system_tools::TCustomizacaoForm1::FechaAcesso = [this] {
    // Logout empties Label3 but not Label1, hence the extra line below.
    Logout();
    Label1->SetCaption("");
  };
  // Calls FormShow directly, so the reexibindo_ test in OnShow does not hold it back.
  system_tools::TCustomizacaoForm1::ReexecutaInicio = [this] { FormShow(this); };
  Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };
  Timer3->OnTimer = [this](TObject*) { Timer3Timer(); };
  SpeedButton(12)->OnClick = [this](TObject*) { SpeedButton12Click(); };
  // The handle is kept because VinculoFoco must remove this registration before the form is gone;
  // the callback captures the form.
  vinculo_foco_.aviso = TComponent::AddFreeNotification([this](TComponent* c) { Notification(c); });
  // An edition without an active button leaves SpeedButton12 as it was; nothing here disables or
  // hides it again.
  Etapas().ConfiguraBotaoEdicao = [this](const std::string& edicao, const std::string& cnpj) {
    system_tools::BotaoEdicao b = system_tools::ConfiguraBotaoEdicao(edicao, cnpj);
    if (!b.ativo) return;
    SpeedButton(12)->SetEnabled(true);
    SpeedButton(12)->SetVisible(true);
    SpeedButton(12)->SetCaption(b.legenda);
  };
  // Stays last: the controls, the menu and the event handlers assigned above have to be in place
  // when creation is announced.
  Created();
}

// As a member, this is destroyed after the form's destructor body but before its TForm base. Both
// callbacks that capture the form are therefore gone when the base is torn down. The instalado
// flag keeps a form that never reached that step in FormCreate from clearing someone else's focus
// handler.
TMenuPrincipalForm1::VinculoFoco::~VinculoFoco() {
  if (aviso) TComponent::RemoveFreeNotification(aviso);
  if (instalado && Screen) Screen->OnActiveControlChange = nullptr;
}

TMenuPrincipalForm1::~TMenuPrincipalForm1() {
  // This and the hooks below are globals that outlive the form, and most of them capture it; a
  // call after destruction would use a dead object. A new hook that captures the form needs its
  // own reset here.
  if (ProcessaMensagensAtalhos) ProcessaMensagensAtalhos = nullptr;
  system_tools::TCustomizacaoForm1::FechaAcesso = nullptr;
  system_tools::TCustomizacaoForm1::ReexecutaInicio = nullptr;
  Etapas().ConfiguraBotaoEdicao = nullptr;
  ListedXmlFiles().SetOnChange(nullptr);
  // The global is cleared only if it still points here, so a newer instance keeps its
  // registration.
  if (MenuPrincipalForm1 == this) MenuPrincipalForm1 = nullptr;
}

// Panels that share an edge stack in order of creation, so moving a block changes the layout.
// Panel3 is the client area and takes what the other panels leave.
void TMenuPrincipalForm1::CriaControles() {
  PanelBlue = new TPanel(this, "PanelBlue", this);
  PanelBlue->SetHeight(Px(38));
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetBevelOuter(bvNone);
  PanelBlue->SetAlignment(taLeftJustify);
  PanelBlue->SetCaption(std::string("   ") + kTituloPrograma);
  PanelBlue->SetColor(kAzulTitulo);
  PanelBlue->Font().SetName("Tahoma").SetColor(clWhite).SetStyle({fsBold}).SetHeight(-15);
  PanelBlue->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PanelBlueMouseDown(s, b, sh, x, y);
  };
  // Right-aligned from the right edge: "X", then "□", then "_".
  PanelClose = PainelBotao(this, "PanelClose", PanelBlue, "X");
  PanelMaximize = PainelBotao(this, "PanelMaximize", PanelBlue, "□");
  PanelMinimize = PainelBotao(this, "PanelMinimize", PanelBlue, "_");
  // The colour is passed through AjustaCorTema at each event rather than once here, so the
  // highlight follows the theme in force at that moment. The handlers copy p and sob because they
  // outlive this function.
  auto realce = [](TPanel* p, TColor sob) {
    p->OnMouseEnter = [p, sob](TObject*) { p->SetColor(AjustaCorTema(sob)); };
    p->OnMouseMove = [p, sob](TObject*, TShiftState, int, int) { p->SetColor(AjustaCorTema(sob)); };
    p->OnMouseLeave = [p](TObject*) { p->SetColor(AjustaCorTema(kAzulTitulo)); };
  };
  realce(PanelMinimize, kAzulRealce);
  realce(PanelMaximize, kAzulRealce);
  realce(PanelClose, kVermelho);
  PanelMinimize->OnClick = [this](TObject* s) { PanelMinimizeClick(s); };
  PanelMaximize->OnClick = [this](TObject* s) { PanelMaximizeClick(s); };
  PanelClose->OnClick = [this](TObject* s) { PanelCloseClick(s); };

  PanelToolBar = new TPanel(this, "PanelToolBar", this);
  PanelToolBar->SetHeight(Px(30));
  PanelToolBar->SetAlign(alTop);
  PanelToolBar->SetBevelOuter(bvNone);
  PanelToolBar->SetColor(kAzulClaro);

  // Bottom-aligned from the lower edge: the blue line, the status bar, then
  // the panel of the company and user lines.
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetHeight(3);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(kAzulTitulo);

  PanelStatusBar = new TPanel(this, "PanelStatusBar", this);
  PanelStatusBar->SetHeight(Px(25));
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetBevelOuter(bvNone);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetColor(kAzulClaro);
  PanelStatusBar->SetCaption(LegendaStatus());
  PanelStatusBar->Font().SetName("Tahoma").SetColor(clBlack).SetHeight(-12);

  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetHeight(Px(125));
  Panel1->SetAlign(alBottom);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(kAzulClaro);
  Label15 = new TLabel(this, "Label15", Panel1);
  Label15->SetAutoSize(false);
  Label15->SetWordWrap(true);
  Label15->SetBounds(8, 4, 600, Px(56));
  Label15->Font().SetName("Tahoma").SetColor(clNavy).SetStyle({fsBold}).SetHeight(-14);
  Label3 = new TLabel(this, "Label3", Panel1);
  Label3->SetAutoSize(false);
  Label3->SetBounds(8, 4 + Px(56) + 2, 900, 20);
  Label3->Font().SetName("Tahoma").SetColor(clGreen).SetStyle({fsBold}).SetHeight(-14);
  Label2 = new TLabel(this, "Label2", Panel1);
  Label2->SetAutoSize(false);
  Label2->SetBounds(8, 4 + Px(56) + 24, 900, 20);
  Label2->Font().SetName("Tahoma").SetColor(clBlack).SetStyle({fsBold}).SetHeight(-14);
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetAutoSize(false);
  Label1->SetBounds(8 + 900 + 8, 4 + Px(56) + 2, 300, 20);
  Label1->Font().SetName("Tahoma").SetColor(clGreen).SetStyle({fsBold}).SetHeight(-14);

  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetWidth(Px(313));
  Panel2->SetAlign(alLeft);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetColor(kAzulClaro);
  using Clique = void (TMenuPrincipalForm1::*)(TObject*);
  // Entry n - 2 belongs to button n, so SpeedButton2 uses entry 0 and SpeedButton11 entry 9.
  // SpeedButton12 has no entry; the constructor gives it its own handler.
  static constexpr Clique kCliques[] = {
      &TMenuPrincipalForm1::SpeedButton2Click, &TMenuPrincipalForm1::SpeedButton3Click,
      &TMenuPrincipalForm1::SpeedButton4Click, &TMenuPrincipalForm1::SpeedButton5Click,
      &TMenuPrincipalForm1::SpeedButton6Click, &TMenuPrincipalForm1::SpeedButton7Click,
      &TMenuPrincipalForm1::SpeedButton8Click, &TMenuPrincipalForm1::SpeedButton9Click,
      &TMenuPrincipalForm1::SpeedButton10Click, &TMenuPrincipalForm1::SpeedButton11Click,
  };
  for (int n = 2; n <= 12; ++n) {
    auto* b = new TSpeedButton(this, "SpeedButton" + std::to_string(n), Panel2);
    // Each button is 30 pixels high with a gap of 3, a step of 33: SpeedButton2 sits at top 3,
    // SpeedButton3 at 36 and SpeedButton12 at 333.
    b->SetBounds(Px(4), Px(4) + (n - 2) * (Px(38) + 3), Px(305), Px(38));
    b->SetFlat(true);
    b->Font().SetName("Tahoma").SetStyle({fsBold}).SetHeight(-12).SetColor(RGB(0, 40, 110));
    if (n <= 11) b->OnClick = [this, c = kCliques[n - 2]](TObject* s) { (this->*c)(s); };
    SpeedButtons[static_cast<size_t>(n - 2)] = b;
  }
  // Stays off until the ConfiguraBotaoEdicao hook reports an active button for the edition.
  SpeedButton(12)->SetEnabled(false);

  Panel3 = new TPanel(this, "Panel3", this);
  Panel3->SetAlign(alClient);
  Panel3->SetBevelOuter(bvNone);
  Panel3->SetColor(clWhite);
  Image1 = new TImage(this, "Image1", Panel3);
  Image1->SetAlign(alClient);

  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(0, 0, 10, 10);
  Memo1->SetVisible(false);
  // Its lines are the program's list of XML files the imports work on.
  Memo1->Lines().Assign(ListedXmlFiles());
  // The copy goes one way: a change in the list refreshes Memo1, but a change made in Memo1 does
  // not reach the list. The first copy is made above because this reports only later changes.
  ListedXmlFiles().SetOnChange([this](const TStrings& lista) { Memo1->Lines().Assign(lista); });

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Timer1 = new TTimer(this, "Timer1");
  // Both timers start off, and their handlers only re-arm a timer that has already fired, so
  // something else has to switch them on the first time.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(60000);
  Timer3 = new TTimer(this, "Timer3");
  Timer3->SetEnabled(false);
  Timer3->SetInterval(1000);
}

// Can be called repeatedly, as each click on PanelMaximize does through FormCreate. The layout is
// created once and reused, while the old bar is removed and deleted before the new one is built,
// so bars never pile up.
void TMenuPrincipalForm1::ReconstroiBarraMenu() {
  QWidget* host = PanelToolBar->Container();
  if (!host) return;
  if (!host->layout()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  if (ToolBar1) {
    host->layout()->removeWidget(ToolBar1);
    delete ToolBar1;
  }
  ToolBar1 = MainMenu1->BuildMenuBar(host);
  // Keeps the bar inside the panel on platforms where Qt would otherwise move it to the system's
  // menu bar.
  ToolBar1->setNativeMenuBar(false);
  const TColor fundo = AjustaCorTema(kAzulClaro);
  const TColor realce = AjustaCorTema(kAzulRealce);
  // The minimum width leaves out the 12 pixels of padding on each side: Px(123) is 98, less 24 is
  // 74, and the padding brings the item back to 98.
  ToolBar1->setStyleSheet(QString::fromStdString(
      "QMenuBar { background: " + CorCss(fundo) + "; border: none; font-family: Tahoma; font-size: 12px; }"
      "QMenuBar::item { min-width: " + std::to_string(Px(123) - 24) + "px; padding: 4px 12px; margin: 1px 1px;"
      " background: transparent; color: black; }"
      "QMenuBar::item:selected { background: " + CorCss(realce) + "; }"
      "QMenuBar::item:disabled { color: gray; }"));
  host->layout()->addWidget(ToolBar1);
  ToolBar1->show();
}

bool TMenuPrincipalForm1::TemHandler(std::string_view handler) const { return handlers_.find(handler) != handlers_.end(); }

// An unknown name returns false and does nothing. A null Sender is replaced by the form, so
// handlers always receive an object.
bool TMenuPrincipalForm1::ExecutaHandler(std::string_view handler, TObject* Sender) {
  auto it = handlers_.find(handler);
  if (it == handlers_.end()) return false;
  it->second(Sender ? Sender : this);
  return true;
}

// Runs corpo, with the overlay around it if asked, and then records modulo as the current module
// and refreshes the shortcuts. An empty modulo, or counts for which SoAvisoDesde holds, leaves
// both untouched. An exception from corpo also skips the recording and reaches the caller.
void TMenuPrincipalForm1::AbreComPadrao(std::string_view modulo, const std::function<void()>& corpo, bool transparencia) {
  if (transparencia) core::MostraTransparencia(Left(), Top(), Height(), Width());
  try {
    // Must be taken before corpo runs, since the test below compares the counts before and after
    // it.
    const ModulosCriados antes = ContagemModulos();
    corpo();
    if (!modulo.empty() && !ContagemModulos().SoAvisoDesde(antes)) {
      ModuloAtual = std::string(modulo);
      AtualizaAtalhos();
    }
  } catch (...) {
    // The overlay would otherwise stay over the window for good.
    if (transparencia) core::LiberaTransparencia();
    throw;
  }
  if (transparencia) core::LiberaTransparencia();
}

void TMenuPrincipalForm1::MostraModulo(std::string_view classe, const std::string& legenda) {
  // The unique_ptr frees the form as soon as ShowModal returns or throws, so it does not wait for
  // its owner, Application, to do so.
  std::unique_ptr<TForm> form(CriaModulo(classe, legenda, Application));
  form->ShowModal();
}

// Blanks and disables buttons 2 to 11 first, so a shorter list leaves no old entries behind.
// Module i goes to button i + 2: three modules fill buttons 2 to 4, and modules beyond the tenth
// are ignored.
void TMenuPrincipalForm1::AtualizaAtalhos() {
  for (int n = 2; n <= 11; ++n) {
    SpeedButton(n)->SetCaption("");
    SpeedButton(n)->SetEnabled(false);
  }
  // The quinvo:: qualifier is needed: the bare name would find this method and call it again.
  AtalhosUsuario r = quinvo::AtualizaAtalhos();
  for (size_t i = 0; i < r.modulos.size() && i < 10; ++i) {
    SpeedButtons[i]->SetCaption(r.modulos[i]);
    SpeedButtons[i]->SetEnabled(true);
  }
  // Undoes the disabling done by Logout. Without rows the panel keeps its state.
  if (r.com_linhas) Panel2->SetEnabled(true);
}

// The button's caption is the module's name, so ModuloAtual has to be set from it before
// AbreAtalhoModulo runs. The handler name it passes back goes to ExecutaHandler, whose result is
// ignored: an unknown name opens nothing.
void TMenuPrincipalForm1::AbreAtalho(TObject* Sender) {
  auto* b = dynamic_cast<TSpeedButton*>(Sender);
  if (!b) return;
  ModuloAtual = b->Caption();
  AbreAtalhoModulo([this, Sender](std::string_view handler) { ExecutaHandler(handler, Sender); });
}

void TMenuPrincipalForm1::SpeedButton2Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton3Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton4Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton5Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton6Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton7Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton8Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton9Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton10Click(TObject* Sender) { AbreAtalho(Sender); }
void TMenuPrincipalForm1::SpeedButton11Click(TObject* Sender) { AbreAtalho(Sender); }

void TMenuPrincipalForm1::PanelBlueMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // The window follows the mouse, as a drag of its caption moves it.
  if (Button == mbLeft) StartMove();
}

void TMenuPrincipalForm1::PanelMinimizeClick(TObject*) { Application->Minimize(); }

void TMenuPrincipalForm1::PanelCloseClick(TObject*) { Close(); }

// The old control is restored before the new one is painted, so if both are the same it ends up
// highlighted. The active control is remembered even when RealcaFoco rejects it, which is why the
// test is repeated for the old one.
void TMenuPrincipalForm1::FocusChanged(TObject*) {
  TControl* ativo = Screen->ActiveControl();
  if (controle_realcado_ && core::RealcaFoco(controle_realcado_)) controle_realcado_->SetColor(clWindow);
  if (ativo && core::RealcaFoco(ativo)) ativo->SetColor(core::kCorRealceFoco);
  controle_realcado_ = ativo;
}

// Without this, the next focus change would set the colour of a control that has already been
// freed.
void TMenuPrincipalForm1::Notification(TComponent* AComponent) {
  if (AComponent == controle_realcado_) controle_realcado_ = nullptr;
}

// ---------------------------------------------------------------- creation

void TMenuPrincipalForm1::PreparaPastas() {
  // With an error code these calls do not throw: a folder that cannot be created is skipped and
  // the start-up goes on. Existing folders and an absent batch file are not errors.
  std::error_code ec;
  for (const char* p : kPastas) fs::create_directories(paths::Resolve(p), ec);
  // What a forced update leaves behind: its batch file next to the program.
  // The interpreter that ran it was a child of the earlier run, so there is
  // nothing of it left to end here.
  fs::remove(paths::ExeDir() / "Atualizar.bat", ec);
}

void TMenuPrincipalForm1::AjustaJanela() {
  if (TelaRecusada(Screen->Width(), Screen->Height())) {
    ShowMessage(kMensagemResolucao);
    EncerraAplicacao();
    // The termination request alone would let the creation continue; Abort leaves FormCreate here,
    // before the window is sized or the menu bar built.
    Abort();
  }
  TRect r = AreaJanelaPrincipal(TRect{0, 0, Screen->Width(), Screen->Height()}, Screen->WorkAreaRect());
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  RealinhaTudo(this);
  // Has to follow the realignment, which gives Panel1 its final width.
  Label15->SetWidth(Panel1->Width() - 5);
}

void TMenuPrincipalForm1::ConfiguraInatividade() {
  if (!MD || !MD->ZConnection1->Connected()) return;
  bool tem = false;
  // The column is looked for first, because FieldByName below needs it to exist; a database
  // without it simply gets no idle monitoring.
  for (const std::string& c : MD->ZConnection1->GetColumnNames("Customizacao"))
    if (SameText(c, "MonitorarInatividade")) tem = true;
  if (!tem) return;
  db::Query& q = *MD->ZQuery1;
  q.Close();
  q.SQL.SetText("SELECT * FROM Customizacao");
  q.Open();
  bool liga = !q.IsEmpty() && q.FieldByName("MonitorarInatividade")->AsString() == "Sim";
  // Closed before the monitor starts, since ZQuery1 is shared with other code such as the Obrelta
  // dialog.
  q.Close();
  if (liga && IniciaGerenciadorInatividade)
    IniciaGerenciadorInatividade([this] { Logout(); }, [this] { Reinicializa(); });
}

// Also runs on every click on PanelMaximize, so each step has to bear repetition. AjustaJanela may
// abort, in which case none of the steps after it happen.
void TMenuPrincipalForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  PreparaPastas();
  Screen->OnActiveControlChange = [this](TObject* s) { FocusChanged(s); };
  vinculo_foco_.instalado = true;
  AjustaJanela();
  ConfiguraInatividade();
  SetWindowState(wsNormal);
  ReconstroiBarraMenu();
  ProcessaMensagensAtalhos = [] { Application->ProcessMessages(); };
}

// Every step of the creation again: folders, the update's remains, the
// screen check, the window fitted to the work area, the idle manager.
void TMenuPrincipalForm1::PanelMaximizeClick(TObject* Sender) { FormCreate(Sender); }

void TMenuPrincipalForm1::FormShow(TObject* Sender) {
  InicializaSistema(Sender);
  SetWindowState(wsNormal);
}

void TMenuPrincipalForm1::Logout() {
  // The menu rights lock, once they exist, is part of the start-up steps.
  if (MD && MD_Tb && Etapas().BloqueiaMenus) {
    // The menus are locked only if the permissions table has rows; with an empty table they stay
    // open after a logout.
    db::Table& t = *MD_Tb->ZTbPermissoes;
    t.Open();
    bool com_usuarios = !t.IsEmpty();
    t.Close();
    if (com_usuarios) Etapas().BloqueiaMenus();
  }
  UsuarioLogado.clear();
  SenhaUsuarioLogado.clear();
  IdDistribuidoraUsuario = 0;
  ConsultaRestritaUsuario = 0;
  ModuloAtual.clear();
  Label3->SetCaption("");
  for (int n = 2; n <= 11; ++n) SpeedButton(n)->SetCaption("");
  // Logout does not disable the buttons one by one; disabling their parent is what stops the
  // clicks, including those on SpeedButton12. AtualizaAtalhos enables the panel again.
  Panel2->SetEnabled(false);
}

// ---------------------------------------------------------------- timers

void TMenuPrincipalForm1::Timer1Timer() {
  // Off while the handler works: the question below can stay open longer than the 60-second
  // interval, and a tick during it would ask again.
  Timer1->SetEnabled(false);
  try {
    const DateTime agora = NowLocal();
    // The table is read only on the computer and from the time a backup is
    // due; every other tick touches nothing.
    if (system_tools::HoraDoBackupProgramado(TextoCustomizacaoMenu, NomeComputador(), agora)) {
      if (!MD_Tb) throw Exception("Módulos de tabelas não criados.");
      db::Table& t = *MD_Tb->ZTable1;
      // The table component is reused under different names, so it is closed before the name
      // changes.
      t.Close();
      t.SetTableName("Atualizacao");
      t.Open();
      // Stays empty when the table has no rows or the date is null, which tells
      // BackupDoDiaPendente that no automatic backup is on record.
      std::optional<Date> ultimo;
      if (!t.IsEmpty() && !t.FieldByName("DataBackupAuto")->IsNull()) ultimo = t.FieldByName("DataBackupAuto")->AsDate();
      if (system_tools::BackupDoDiaPendente(TextoCustomizacaoMenu, agora, ultimo)) {
        const std::string pergunta =
            system_tools::PerguntaBackupProgramado(ExtraiCampo(4, "|", TextoCustomizacaoMenu));
        if (Application->MessageBox(pergunta, "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
          if (auto* backup = Find<TMenuItem>("Backup1")) backup->Click();
      }
      t.Close();
    }
  } catch (const std::exception&) {
    return;  // the timer stays off until something switches it on again
  }
  Timer1->SetEnabled(true);
}

void TMenuPrincipalForm1::Timer3Timer() {
  Timer3->SetEnabled(false);
  const system_tools::AvisoSuporte a = system_tools::TextoSuporte(NowLocal());
  Label15->SetCaption(a.texto);
  TColor cor = clNavy;
  // While the notice blinks, pisca_ flips on each tick: false paints red and becomes true, and the
  // next tick paints navy, so each colour lasts about a second. Without blinking the text is navy
  // and pisca_ keeps its value.
  if (a.pisca) {
    cor = pisca_ ? clNavy : clRed;
    pisca_ = !pisca_;
  }
  Label15->Font().SetColor(core::AjustaCorTema(cor));
  Timer3->SetEnabled(true);
}

// The first "|" field of TextoCustomizacaoMenu selects the module: a text starting with "JX|"
// opens the production order form. An edition outside the three below opens nothing.
void TMenuPrincipalForm1::SpeedButton12Click() {
  const std::string edicao = ExtraiCampo(1, "|", TextoCustomizacaoMenu);
  core::ComTransparencia(this, [&] {
    if (edicao == "Obrelta") {
      // The month of the period dialog is today's, on the program's clock.
      const Date hoje = Hoje();
      // Set before the dialog opens, since it takes its month from these globals; in March 2026
      // they become 3 and 2026.
      MesAtual = static_cast<std::uint16_t>(hoje.month);
      AnoAtual = static_cast<std::uint16_t>(hoje.year);
      system_tools::AbreControlesObrelta(*MD->ZConnection1, *MD->ZQuery1, hoje, [this] {
        MostraModulo("TMenuObreltaForm1", "Menu Obrelta");
      });
    } else if (edicao == "JX") {
      MostraModulo("TOrdemProducaoMenu_JXForm1", "Ordem de Produção - JX");
    } else if (edicao == "Dremvat") {
      MostraModulo("TVendasCertQualitDremvatForm1", "Certificado de Qualidade");
    }
  });
}

// Handed to the idle monitor as its second callback; it repeats the start-up without touching the
// window state.
void TMenuPrincipalForm1::Reinicializa() { InicializaSistema(this); }

// ---------------------------------------------------------------- closing

void TMenuPrincipalForm1::FormCloseQuery(TObject*, bool& CanClose) {
  // The backup job goes on in the background once its form is hidden.
  if (support::BackupEmExecucao()) CanClose = Confirmacao(kPerguntaBackupEmAndamento);
}

// With TerminaAplicacao set, the process lives on and the form is freed through caFree. Otherwise
// the function never returns, and the form's destructor does not run.
void TMenuPrincipalForm1::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
  if (TerminaAplicacao) {
    TerminaAplicacao();
    return;
  }
  // The program's own process ends at once: a backup the user chose to
  // abandon stops with it. What the program wrote is in its files already
  // (every statement is committed on its own).
  Application->Terminate();
  // _Exit skips destructors and exit handlers and need not flush C streams, so buffered output is
  // written out first.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace quinvo::shell
