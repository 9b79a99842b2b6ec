#pragma once
// The frame of the small sale dialogs: borderless, centred, the program's
// title bar (drag, "X" red under the mouse) and a light body panel that
// holds the controls.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

struct DialogFrame {
  ui::TPanel* PanelBlue = nullptr;
  ui::TPanel* PanelClose = nullptr;
  ui::TPanel* Corpo = nullptr;
};
DialogFrame MontaDialogo(ui::TForm* form, const std::string& titulo, int largura, int altura);

}  // namespace quinvo::sales::entry
