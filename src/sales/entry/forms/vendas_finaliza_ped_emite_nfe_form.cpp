/*
 * Asks the user to pick one of two ways to conclude an order and holds the dialog open until one
 * is picked. Either option ends in mrOk, so the result alone does not tell them apart: the caller
 * has to read the checked state of RadioButton1 or RadioButton2 afterwards. The OK button and the
 * X panel share one handler, and the close query repeats its test.
 */
#include "sales/entry/forms/vendas_finaliza_ped_emite_nfe_form.h"

#include "core/forms/theme.h"
#include "platform/ui/dialogs.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

TVendasFinalizaPedEmiteNFeForm1::TVendasFinalizaPedEmiteNFeForm1(TComponent* owner)
    : ui::TForm(owner, "VendasFinalizaPedEmiteNFeForm1", "Menu Finalização") {
  VendasFinalizaPedEmiteNFeForm1 = this;
  SetGlobal(VendasFinalizaPedEmiteNFeForm1);
  const DialogFrame moldura = MontaDialogo(this, "Finalização", 360, 150);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", moldura.Corpo);
  GroupBox1->SetBounds(8, 8, 344, 70);
  GroupBox1->SetCaption("Selecione uma opção");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 20, 320, 20);
  RadioButton1->SetCaption("Finalizar Pedido e Emitir a NFe");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 44, 320, 20);
  RadioButton2->SetCaption("Concluir Operação SEM Finalizar Pedido");
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(262, 84, 90, 28);
  BitBtn1->SetCaption("OK");
  // Neither "OK" nor "X" closes it before an option is chosen.
  auto fecha = [this](TObject*) {
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
      ShowMessage("É necessário selecionar uma opção!");
      return;
    }
    SetModalResult(mrOk);
    Close();
  };
  BitBtn1->OnClick = fecha;
  PanelClose->OnClick = fecha;
  // Refuses, without a message, a close that does not come through the two buttons. After OK the
  // test passes, because the handler has already found an option checked.
  OnCloseQuery = [this](TObject*, bool& pode) { pode = RadioButton1->Checked() || RadioButton2->Checked(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::sales::entry
