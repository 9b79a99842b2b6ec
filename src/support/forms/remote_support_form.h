#pragma once
// Remote support: the choice of the tool ("Conexão Remota"); once the form
// is closed, by "OK" or "X", the checked tool is fetched when missing or
// empty, checked and started.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::support {

class TMenuConexaoRemotaForm1 : public ui::TForm {
 public:
  explicit TMenuConexaoRemotaForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton* RadioButton1;
  ui::TRadioButton* RadioButton2;
  ui::TRadioButton* RadioButton3;
  ui::TPanel* Panel2;
  ui::TSpeedButton* SpeedButton1;
};
inline TMenuConexaoRemotaForm1* MenuConexaoRemotaForm1 = nullptr;

// Fetches (when missing or empty), checks and starts tool 1, 2 or 3.
void IniciaFerramentaRemota(int escolha);
// The form modally, then the checked tool.
void AbrirConexaoRemota();

}  // namespace quinvo::support
