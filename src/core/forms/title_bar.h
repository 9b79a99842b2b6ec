#pragma once
// The borderless title bar of the program's forms: PanelBlue with the caption
// after three blanks drags the window; PanelClose "X" closes the form and
// turns red under the mouse.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

struct TitleBar {
  ui::TPanel* PanelBlue = nullptr;
  ui::TPanel* PanelClose = nullptr;
};

// Builds PanelBlue (aligned to the top of `parent`) and PanelClose on it.
TitleBar CriaBarraTitulo(ui::TForm* form, ui::TWinControl* parent, const std::string& caption, int height,
                         ui::TColor color);

}  // namespace quinvo::core
