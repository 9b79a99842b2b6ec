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

// The amount boxes of the sale dialogs and pages: a comma or point typed
// becomes the decimal separator (','); any other key but backspace and the
// digits shows "Não digite LETRAS e/ou ESPAÇOS nesse campo!" and still goes
// in, Escape too (which then leaves the window open).
void FiltraValorDigitado(ui::TEdit* caixa);
// The key rule of those boxes for one typed key.
void FiltraTeclaValor(wchar_t& key);

// Grid columns: field and title, in order.
ui::TColumn* AdicionaColuna(ui::TDBGrid* grid, const char* campo, const char* titulo, int largura);
void AdicionaColunas(ui::TDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> colunas,
                     int largura = 110);

}  // namespace quinvo::sales::entry
