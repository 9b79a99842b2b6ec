#pragma once
// "Importar Clientes": picks an outside file (spreadsheet or text with ";")
// and runs the client import.
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadClientesImportarForm1 : public ui::TForm {
 public:
  explicit TCadClientesImportarForm1(TComponent* owner);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TMemo* Memo1;
  ui::TRadioButton* RadioButton1;
  ui::TRadioButton* RadioButton2;
  ui::TSpeedButton* SpeedButton1;
  ui::TProgressBar* ProgressBar1;
  ui::TOpenDialog* OpenDialog1;

  // Runs the import of the chosen file by the kind chosen; "Fim da
  // importação!" at the end, the error's message when a row fails.
  void ImportaClientes();
};
inline TCadClientesImportarForm1* CadClientesImportarForm1 = nullptr;

}  // namespace quinvo::registries
