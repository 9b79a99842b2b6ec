#pragma once
// The frame of the housekeeping windows: borderless, centred, the program's
// blue title bar (its "X" turns red under the mouse) over a light client
// panel.
#include "platform/ui/vcl.h"

namespace quinvo::system_tools {

struct WindowFrame {
  ui::TPanel* PanelBlue = nullptr;
  ui::TPanel* PanelClose = nullptr;
  ui::TPanel* Panel1 = nullptr;
};
WindowFrame MontaJanela(ui::TForm* form, const std::string& caption, int width, int height);

}  // namespace quinvo::system_tools
