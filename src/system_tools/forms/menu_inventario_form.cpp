/*
 * Builds a small modal window with two options, whose state RelatorioInventario reads after it
 * closes.
 */
#include "system_tools/forms/menu_inventario_form.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

TMenuInventarioForm1::TMenuInventarioForm1(TComponent* owner)
    : TForm(owner, "MenuInventarioForm1", "Menu Inventário") {
  SetGlobal(MenuInventarioForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(269, 225);
  // The title bar is created without a wired close action being relied on: the click handler is
  // set explicitly below.
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Inventário", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(44);
  Panel1->SetBevelOuter(bvNone);
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(12, 36, 245, 128);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(20, 34, 200, 20);
  RadioButton1->SetCaption("Gerar Relatório");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(20, 74, 200, 20);
  RadioButton2->SetCaption("Exportar p/ Excel");
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  // 269 - 8 - 90 = 171 puts the button 8 pixels from the right edge; the 269 must follow the
  // client width set above.
  BitBtn1->SetBounds(269 - 8 - 90, 8, 90, 28);
  BitBtn1->SetCaption("OK");
  // "OK" and the "X" end the window alike, so the caller learns the choice from the radio buttons
  // and must keep the form alive until it has read them.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}

}  // namespace quinvo::system_tools
