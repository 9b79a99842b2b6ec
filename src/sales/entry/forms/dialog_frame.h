#pragma once
// The frame of the small sale dialogs: borderless, centred, the program's
// title bar (drag, "X" red under the mouse) and a light body panel that
// holds the controls.
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

struct DialogFrame {
  ui::TPanel* PanelBlue = nullptr;
  ui::TPanel* PanelClose = nullptr;
  ui::TPanel* Corpo = nullptr;
};
DialogFrame MontaDialogo(ui::TForm* form, const std::string& titulo, int largura, int altura);

// Grid columns: field and title, in order.
ui::TColumn* AdicionaColuna(ui::TDBGrid* grid, const char* campo, const char* titulo, int largura);
void AdicionaColunas(ui::TDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> colunas,
                     int largura = 110);

}  // namespace quinvo::sales::entry
