#pragma once
// The frame of this folder's forms: borderless, centred, the program's title
// bar whose "X" turns red under the mouse.
#include <string>

#include "core/forms/title_bar.h"
#include "platform/ui/vcl.h"

namespace quinvo::support {

core::TitleBar MontaMoldura(ui::TForm* form, const std::string& titulo, int largura, int altura);

}  // namespace quinvo::support
