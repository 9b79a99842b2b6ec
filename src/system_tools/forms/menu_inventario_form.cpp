#include "system_tools/forms/menu_inventario_form.h"

#include "core/forms/theme.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

TMenuInventarioForm1::TMenuInventarioForm1(TComponent* owner)
    : TForm(owner, "MenuInventarioForm1", "Menu Inventário") {
  SetGlobal(MenuInventarioForm1);
  SetPosition(poScreenCenter);
  SetClientSize(260, 120);
  RadioButton1 = new TRadioButton(this, "RadioButton1", this);
  RadioButton1->SetBounds(24, 16, 200, 20);
  RadioButton1->SetCaption("Gerar Relatório");
  RadioButton2 = new TRadioButton(this, "RadioButton2", this);
  RadioButton2->SetBounds(24, 44, 200, 20);
  RadioButton2->SetCaption("Exportar p/ Excel");
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(85, 78, 90, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
  };
  Created();
}

}  // namespace quinvo::system_tools
