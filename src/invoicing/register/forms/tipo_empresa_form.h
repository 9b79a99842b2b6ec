#pragma once
// "Tipo de Empresa": records whether the current company is an industry, a
// commerce or a service firm (CadEmpresas.TipoEmpresa); it cannot be left
// without a choice.
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

class TTipoEmpresaForm1 : public ui::TForm {
 public:
  explicit TTipoEmpresaForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel *Label1, *Label2;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn1;
  void BitBtn1Click();
};
inline TTipoEmpresaForm1* TipoEmpresaForm1 = nullptr;

}  // namespace quinvo::invoicing::registro
