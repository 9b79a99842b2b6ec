#pragma once
// Shared dialogs and the date test of the masked date boxes.
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/stdctrls.h"

namespace quinvo {

// The two-field input dialog built at run time. The outputs are cleared on
// entry and filled only on "OK" (then true).
bool InputQueryDoisCampos(const std::string& Titulo, const std::string& Rotulo1, const std::string& Rotulo2,
                          const std::string& Valor1Inicial, const std::string& Valor2Inicial, std::string& Valor1,
                          std::string& Valor2);

// Its form, for the scripts of tests ("InputQueryDoisCamposForm").
class TInputDoisCamposForm : public ui::TForm {
 public:
  TInputDoisCamposForm(TComponent* owner, const std::string& titulo, const std::string& rotulo1,
                       const std::string& rotulo2, const std::string& valor1, const std::string& valor2);
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TLabel* Label2;
  ui::TEdit* Edit2;
  ui::TButton* ButtonOK;
  ui::TButton* ButtonCancelar;
};

// True when the box's trimmed text is a valid date (dd/mm/yyyy).
bool ValidaDataMaskEdit(const ui::TMaskEdit* edit);

}  // namespace quinvo
