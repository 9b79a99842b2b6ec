/*
 * Builds a small modal form with two labelled boxes in code and wraps it in a function that
 * returns the texts. The function creates the form, shows it and reads the boxes only after OK,
 * while the form still exists. The date test at the end is independent of the form and hands the
 * box text to the shared text routine.
 */
#include "core/dialogs/shared_dialogs.h"

#include <memory>

#include "core/text/text_routines.h"

namespace quinvo {

TInputDoisCamposForm::TInputDoisCamposForm(TComponent* owner, const std::string& titulo, const std::string& rotulo1,
                                           const std::string& rotulo2, const std::string& valor1,
                                           const std::string& valor2)
    : ui::TForm(owner, "InputQueryDoisCamposForm", titulo) {
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(false);
  SetPosition(ui::poScreenCenter);
  // The form is both owner and parent of each control, so the controls are freed with it and need
  // no destructor here.
  Label1 = new ui::TLabel(this, "Label1", this);
  Label1->SetCaption(rotulo1);
  Label1->SetBounds(10, 10, 260, 17);
  Edit1 = new ui::TEdit(this, "Edit1", this);
  Edit1->SetBounds(10, 30, 260, 23);
  Edit1->SetText(valor1);
  Label2 = new ui::TLabel(this, "Label2", this);
  Label2->SetCaption(rotulo2);
  Label2->SetBounds(10, 60, 260, 17);
  Edit2 = new ui::TEdit(this, "Edit2", this);
  Edit2->SetBounds(10, 80, 260, 23);
  Edit2->SetText(valor2);
  ButtonOK = new ui::TButton(this, "ButtonOK", this);
  ButtonOK->SetCaption("OK");
  // The modal result is what ends ShowModal; neither button needs a click handler.
  ButtonOK->SetModalResult(ui::mrOk);
  ButtonOK->SetBounds(110, 130, 75, 25);
  ButtonCancelar = new ui::TButton(this, "ButtonCancelar", this);
  ButtonCancelar->SetCaption("Cancelar");
  ButtonCancelar->SetModalResult(ui::mrCancel);
  ButtonCancelar->SetBounds(195, 130, 75, 25);
  // Follows the button's real height: 130 + 25 + 20 = 175 when it keeps the height it was given.
  SetClientSize(280, ButtonCancelar->Top() + ButtonCancelar->Height() + 20);
  SetActiveControl(Edit1);
  Created();
}

bool InputQueryDoisCampos(const std::string& Titulo, const std::string& Rotulo1, const std::string& Rotulo2,
                          const std::string& Valor1Inicial, const std::string& Valor2Inicial, std::string& Valor1,
                          std::string& Valor2) {
  // The initial texts are read only after this, so a caller must not pass the same string as
  // initial value and output.
  Valor1.clear();
  Valor2.clear();
  std::unique_ptr<TInputDoisCamposForm> form(
      new TInputDoisCamposForm(nullptr, Titulo, Rotulo1, Rotulo2, Valor1Inicial, Valor2Inicial));
  if (form->ShowModal() != ui::mrOk) return false;
  Valor1 = form->Edit1->Text();
  Valor2 = form->Edit2->Text();
  return true;
}

// A null box counts as an invalid date.
bool ValidaDataMaskEdit(const ui::TMaskEdit* edit) { return edit && ValidaDataTexto(edit->Text()); }

}  // namespace quinvo
