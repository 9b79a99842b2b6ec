#pragma once
// The inventory choice "Menu Inventário": print the report or export it to
// a spreadsheet. Both choices start cleared each time it is shown; "OK"
// only closes it and the caller reads the two buttons.
#include "platform/ui/vcl.h"

namespace quinvo::system_tools {

class TMenuInventarioForm1 : public ui::TForm {
 public:
  explicit TMenuInventarioForm1(TComponent* owner);
  ui::TPanel* PanelBlue;           // "   Inventário"
  ui::TPanel* PanelClose;          // "X"
  ui::TPanel* Panel1;              // bottom panel holding "OK"
  ui::TGroupBox* GroupBox1;        // "SELECIONE UMA OPÇÃO"
  ui::TRadioButton* RadioButton1;  // "Gerar Relatório"
  ui::TRadioButton* RadioButton2;  // "Exportar p/ Excel"
  ui::TBitBtn* BitBtn1;            // "OK"
};
inline TMenuInventarioForm1* MenuInventarioForm1 = nullptr;

}  // namespace quinvo::system_tools
