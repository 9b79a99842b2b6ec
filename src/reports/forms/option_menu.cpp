#include "reports/forms/option_menu.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {
constexpr TColor kAzul = RGB(52, 135, 255);
}  // namespace

TMenuOpcoesRelatorio::TMenuOpcoesRelatorio(TComponent* owner, const char* nome, const char* legenda,
                                           const char* titulo, const std::vector<const char*>& opcoes)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(360, 150);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 342, 76);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 22, 320, 22);
  RadioButton1->SetCaption(opcoes.at(0));
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 48, 320, 22);
  RadioButton2->SetCaption(opcoes.at(1));
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(260, 88, 90, 28);
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
}

int TMenuOpcoesRelatorio::Escolha() const {
  if (RadioButton1->Checked()) return 1;
  if (RadioButton2->Checked()) return 2;
  return 0;
}

}  // namespace quinvo::reports
