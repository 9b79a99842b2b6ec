/*
 * Shows a column of buttons and embeds in Panel1 the form of the button pressed. The table kBotoes
 * drives it: the constructor builds the buttons from it, Escolhe takes from it the class to create
 * through the module registry, and AplicaPermissoes the right each button needs. modulo_ holds the
 * one embedded form; Escolhe frees the previous one through FechaModulo before it creates the
 * next, and closing or destroying the menu frees the last.
 */
#include "finance/billing/forms/cob_boleto_menu_form.h"

#include <set>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/text.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

struct BotaoMenu {
  // Index into SpeedButton and the value Escolhe receives; it must stay within 1 to 6, since that
  // array has seven slots and slot 0 is left null.
  int numero;
  const char* legenda;
  const char* classe;
  const char* permissao;  // empty: never disabled
};

// Buttons 3 and 4 open the same class under the same right; Escolhe tells them apart by number
// alone.
constexpr BotaoMenu kBotoes[] = {
    {1, "Boletos em Lote", "TCobBoletoForm1", "Gerar Cobrança por Boletos"},
    {2, "Boleto Avulso", "TCobBoletoAvulsoForm1", "Gerar Cobrança por Boleto Avulso"},
    {3, "Baixar Boletos Manualmente", "TCobRetornoCNABForm1", "Baixar Pagto por CNAB"},
    {4, "Baixa de Boletos", "TCobRetornoCNABForm1", "Baixar Pagto por CNAB"},
    {5, "Configurar Conta Corrente", "TCobBoletoConfigCCForm1", "Configurar C/C para Gerar Boletos"},
    {6, "Configurar API e WS", "TCobBoletoConfigAPIWSForm1", ""},
};

// A module of this version that is not built yet, captioned as its button.
class TModuloAusente : public TForm {
 public:
  TModuloAusente(TComponent* owner, const std::string& legenda) : TForm(owner, "ModuloAusente", legenda) {
    SetBorderStyle(bsNone);
    SetClientSize(700, 400);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 660, 20);
    l->SetCaption(legenda + ": módulo ainda não disponível nesta versão.");
    Created();
  }
};

}  // namespace

TCobBoletoMenuForm1::TCobBoletoMenuForm1(TComponent* owner) : TForm(owner, "CobBoletoMenuForm1", "Menu Boletos") {
  CobBoletoMenuForm1 = this;
  SetGlobal(CobBoletoMenuForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1120, 660);
  SetPosition(poScreenCenter);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Boletos", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  PanelMenu = new TPanel(this, "PanelMenu", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(210);
  PanelMenu->SetColor(RGB(238, 243, 250));
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  int top = 8;
  for (const auto& b : kBotoes) {
    auto* s = new TSpeedButton(this, "SpeedButton" + std::to_string(b.numero), PanelMenu);
    s->SetBounds(6, top, 198, 36);
    s->SetCaption(b.legenda);
    s->SetFlat(true);
    const int n = b.numero;
    s->OnClick = [this, n](TObject*) { Escolhe(n); };
    SpeedButton[b.numero] = s;
    top += 40;
  }
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    Escolhe(1);
  };
  OnShow = [this](TObject*) { AplicaPermissoes(); };
  OnClose = [this](TObject*, TCloseAction&) { FechaModulo(); };
  Created();
}

TCobBoletoMenuForm1::~TCobBoletoMenuForm1() { FechaModulo(); }

void TCobBoletoMenuForm1::FechaModulo() {
  if (!modulo_) return;
  ui::TForm* f = modulo_;
  // Cleared before Close, so that a call arriving while the form closes finds nothing to free and
  // the delete below runs once.
  modulo_ = nullptr;
  f->Close();
  delete f;
}

void TCobBoletoMenuForm1::AplicaPermissoes() {
  if (UsuarioLogado.empty() || !MD) return;
  db::Connection& c = *MD->ZConnection1;
  // A user without a CadAtalhos row is not restricted: the buttons stay as they are. With one, the
  // code below only disables, so a right granted later does not re-enable a button already greyed.
  if (Registros(c, "SELECT * FROM CadAtalhos WHERE usuario = ?", {UsuarioLogado}).empty()) return;
  std::set<std::string> modulos;
  for (const Registro& r : Registros(c, "SELECT * FROM PermissoesMod WHERE Senha = ? ORDER BY Modulos", {SenhaUsuarioLogado}))
    modulos.insert(r.Text("MODULOS"));
  for (const auto& b : kBotoes)
    if (*b.permissao && !modulos.count(b.permissao)) SpeedButton[b.numero]->SetEnabled(false);
}

void TCobBoletoMenuForm1::Escolhe(int botao) {
  const BotaoMenu* b = nullptr;
  for (const auto& x : kBotoes)
    if (x.numero == botao) b = &x;
  if (!b) return;
  for (const auto& x : kBotoes) {
    SpeedButton[x.numero]->SetFlat(x.numero != botao);
    SpeedButton[x.numero]->Font().SetStyle(x.numero == botao ? TFontStyles{fsBold} : TFontStyles{});
  }
  FechaModulo();
  TForm* f = nullptr;
  if (auto fabrica = core::FabricaDoModulo(b->classe)) f = fabrica(this);
  // A class without a registered factory, or a factory returning null, ends in the placeholder, so
  // f is not null from here on.
  if (!f) f = new TModuloAusente(this, b->legenda);
  if (botao == 3 || botao == 4) {
    if (auto* t = f->Find<TPanel>("PanelBlue"))
      t->SetCaption(botao == 3 ? " Baixar Boletos Manualmente" : " Baixar Boletos por CNAB");
    if (botao == 3)
      if (auto* g = f->Find<TGroupBox>("GroupBox2")) g->SetVisible(false);
  }
  f->SetBorderStyle(bsNone);
  // The menu window takes its size from the module, so this comes before the centring, which reads
  // the size of Panel1. The 700-wide placeholder gives a client width of 210 + 700 + 10 = 920,
  // leaving 710 for Panel1 and a Left of 355 - 350 = 5.
  SetClientHeight(PanelBlue->Height() + f->Height() + 10);
  SetClientWidth(PanelMenu->Width() + f->Width() + 10);
  f->SetParent(Panel1);
  f->SetTop(Panel1->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel1->Width() / 2 - f->Width() / 2);
  f->Show();
  modulo_ = f;
}

namespace {
const core::ModuleRegistration kRegistro{"TCobBoletoMenuForm1", [](TComponent* o) { return new TCobBoletoMenuForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
