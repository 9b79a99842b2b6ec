#pragma once
// The small option menus of the reports: a title, a group of two options
// cleared each time the menu shows, and "OK", which closes it.
#include <vector>

#include "platform/ui/vcl.h"

namespace quinvo::reports {

// A small option menu: a group of options and "OK", which closes it.
class TMenuOpcoesRelatorio : public ui::TForm {
 public:
  TMenuOpcoesRelatorio(TComponent* owner, const char* nome, const char* legenda, const char* titulo,
                       const std::vector<const char*>& opcoes);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;  // "OK"
  // 1 or 2 for the option ticked, 0 for none.
  int Escolha() const;
};

}  // namespace quinvo::reports
