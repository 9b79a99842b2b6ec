/*
 * Hosts one carrier form at a time in the right panel and swaps it when a side button is clicked.
 * Embute closes the current form, gets the next from the module registry by class name, sizes the
 * window around it and centres it. embutido_ holds the form on show, and FechaForm frees it on a
 * swap, on closing the menu and in the destructor.
 */
#include "registries/carriers/forms/menu_cad_transportadoras_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "registries/carriers/forms/cad_transportadoras_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TMenuCadTransportadorasForm1",
                                         [](TComponent* o) { return new TMenuCadTransportadorasForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr int kLarguraMenu = 200;

// Button n uses entry n - 1 of kBotoes for both its caption and its form, so the order of the
// table matters. classe has to equal the name the form is registered under; a name without a
// factory gets the placeholder form.
struct BotaoMenu {
  const char* legenda;
  const char* classe;
};
constexpr BotaoMenu kBotoes[] = {
    {"Cadastro de Transportadoras", "TCadTransportadorasForm1"},
    {"Imp. Dados Externos", "TCadTransportadorasImportarForm1"},
};

// The import of another version: a form captioned as its button.
class TImportacaoAusente : public TForm {
 public:
  TImportacaoAusente(TComponent* owner, const std::string& legenda) : TForm(owner, "ImportacaoAusente", legenda) {
    SetBorderStyle(bsNone);
    SetClientSize(760, 480);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 700, 20);
    l->SetCaption(legenda + ": módulo ainda não disponível nesta versão.");
    Created();
  }
};

}  // namespace

TMenuCadTransportadorasForm1::TMenuCadTransportadorasForm1(TComponent* owner)
    : TForm(owner, "MenuCadTransportadorasForm1", "Menu Cadastro de Transportadoras") {
  MenuCadTransportadorasForm1 = this;
  SetGlobal(MenuCadTransportadorasForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // A starting size only: Embute sets the client size again from the form it embeds.
  SetClientSize(kLarguraMenu + 860, 640);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Transportadoras", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(kLarguraMenu);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(238, 243, 250));
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(6, 8, kLarguraMenu - 12, 36);
  SpeedButton1->SetCaption(kBotoes[0].legenda);
  SpeedButton1->OnClick = [this](TObject*) { Embute(1); };
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", Panel1);
  SpeedButton2->SetBounds(6, 48, kLarguraMenu - 12, 36);
  SpeedButton2->SetCaption(kBotoes[1].legenda);
  SpeedButton2->OnClick = [this](TObject*) { Embute(2); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    Embute(1);
  };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  Created();
}

// Covers a menu deleted without being closed. After a normal close embutido_ is null and the call
// does nothing.
TMenuCadTransportadorasForm1::~TMenuCadTransportadorasForm1() { FechaForm(); }

void TMenuCadTransportadorasForm1::FechaForm() {
  if (!embutido_) return;
  // Closed before it goes, so that its own closing runs (the registry
  // closes the lookup's result).
  TForm* f = embutido_;
  // Cleared before Close, so that a FechaForm reached while the form is closing finds nothing and
  // cannot free it twice.
  embutido_ = nullptr;
  f->Close();
  delete f;
}

void TMenuCadTransportadorasForm1::Embute(int botao) {
  // Checked before FechaForm, so a number out of range leaves the form on show in place.
  if (botao < 1 || botao > 2) return;
  FechaForm();
  const BotaoMenu& b = kBotoes[botao - 1];
  TSpeedButton* botoes[] = {SpeedButton1, SpeedButton2};
  for (int i = 0; i < 2; ++i) {
    // Both buttons are set each time, so the one left behind loses its bold: for botao 2,
    // SpeedButton2 is raised and bold, SpeedButton1 flat and plain.
    botoes[i]->SetFlat(i + 1 != botao);
    botoes[i]->Font().SetStyle(i + 1 == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
  TForm* f = nullptr;
  if (auto fabrica = core::FabricaDoModulo(b.classe)) f = fabrica(this);
  if (!f) f = new TImportacaoAusente(this, b.legenda);
  f->SetBorderStyle(bsNone);
  if (auto* fundo = f->Find<TPanel>("PanelBotton")) fundo->SetColor(core::AjustaCorTema(RGB(0xF9, 0xF9, 0xF9)));
  // Inside the menu the form has no "X" of its own: the menu's closes both.
  if (auto* fechar = f->Find<TPanel>("PanelClose")) fechar->SetVisible(false);
  // A form 900 wide and 500 high gives a client area of 200 + 900 + 10 = 1110 by 25 + 500 + 10 =
  // 535. This comes before the centring, which reads the size Panel2 has been left with.
  SetClientWidth(kLarguraMenu + f->Width() + 10);
  SetClientHeight(25 + f->Height() + 10);
  // Centred in the right-hand panel, as the other host menus place theirs.
  f->SetParent(Panel2);
  f->SetTop(Panel2->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel2->Width() / 2 - f->Width() / 2);
  f->Show();
  embutido_ = f;
}

}  // namespace quinvo::registries
