#include "editions/obrelta/forms/menu_obrelta_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TMenuObreltaForm1", [](TComponent* o) { return new TMenuObreltaForm1(o); }};

constexpr int kLarguraMenu = 220;
constexpr int kTitulo = 25;

struct BotaoMenu {
  const char* legenda;
  const char* classe;
};
constexpr BotaoMenu kBotoes[] = {
    {"Controle de Consumo", "TCtrlConsumoForm1"},
    {"Lançamento de Contratos", "TLancamentoContratosForm1"},
    {"Lançamento Det. de Contratos", "TLancamentoDetContratosForm1"},
    {"Listagem de Contratos", "TListagemContratosForm1"},
};

// A module of another version: a form captioned as its button.
class TModuloAusente : public TForm {
 public:
  TModuloAusente(TComponent* owner, const std::string& legenda) : TForm(owner, "ModuloAusente", legenda) {
    SetBorderStyle(bsNone);
    SetClientSize(760, 480);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 700, 20);
    l->SetCaption(legenda + ": módulo ainda não disponível nesta versão.");
    Created();
  }
};

}  // namespace

TMenuObreltaForm1::TMenuObreltaForm1(TComponent* owner) : TForm(owner, "MenuObreltaForm1", "Módulos Obrelta") {
  MenuObreltaForm1 = this;
  SetGlobal(MenuObreltaForm1);
  SetBorderStyle(bsNone);
  SetClientSize(kLarguraMenu + 600, 420);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Módulos Obrelta", kTitulo, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(4);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(RGB(52, 135, 255));
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(kLarguraMenu);
  PanelMenu->SetBevelOuter(bvNone);
  PanelMenu->SetColor(RGB(0xE1, 0xE9, 0xF9));
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetColor(RGB(0xF9, 0xF9, 0xF9));
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TSpeedButton(this, "SpeedButton" + std::to_string(i + 1), PanelMenu);
    b->SetBounds(6, 8 + 44 * i, kLarguraMenu - 12, 38);
    b->SetCaption(kBotoes[i].legenda);
    b->SetFlat(true);
    b->OnClick = [this, i](TObject*) { Embute(i + 1); };
    *botoes[i] = b;
  }
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  Created();
}

TMenuObreltaForm1::~TMenuObreltaForm1() {
  FechaForm();
  if (MenuObreltaForm1 == this) MenuObreltaForm1 = nullptr;
}

void TMenuObreltaForm1::FechaForm() {
  if (!embutido_) return;
  TForm* f = embutido_;
  embutido_ = nullptr;
  f->Close();
  delete f;
}

void TMenuObreltaForm1::Embute(int botao) {
  if (botao < 1 || botao > 4) return;
  TSpeedButton* botoes[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
  for (int i = 0; i < 4; ++i) {
    botoes[i]->SetFlat(i + 1 != botao);
    botoes[i]->Font().SetStyle(i + 1 == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
  FechaForm();
  const BotaoMenu& b = kBotoes[botao - 1];
  TForm* f = nullptr;
  if (auto fabrica = core::FabricaDoModulo(b.classe)) f = fabrica(this);
  if (!f) f = new TModuloAusente(this, b.legenda);
  f->SetBorderStyle(bsNone);
  SetClientHeight(kTitulo + f->Height() + 10);
  SetClientWidth(kLarguraMenu + f->Width() + 10);
  f->SetParent(Panel2);
  f->SetTop(Panel2->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel2->Width() / 2 - f->Width() / 2);
  embutido_ = f;
  f->Show();
  if (f->CanFocus()) f->SetFocus();
  AjustaForm();
}

void TMenuObreltaForm1::AjustaForm() {
  if (!Screen) return;
  SetLeft((Screen->Width() - Width()) / 2);
  SetTop((Screen->Height() - Height()) / 2 - 14);
}

}  // namespace quinvo::editions::obrelta
