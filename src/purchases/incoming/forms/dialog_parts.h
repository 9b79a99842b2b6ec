// The parts the small dialogs of the incoming invoices share: their frame,
// the "OK" button, the option boxes. Not for other modules.
#pragma once

#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::purchases::dialog_parts {

// Borderless on black, the blue title bar with its "X" (into `blue` and
// `close`), the theme applied on creation; returns the body, PanelFundo.
ui::TPanel* Moldura(ui::TForm* f, const std::string& titulo, int w, int h, ui::TPanel*& blue, ui::TPanel*& close);

ui::TButton* Botao(ui::TForm* f, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
                   int w, int h);

// "OK" (SpeedButton1); a click closes the dialog.
ui::TButton* BotaoOK(ui::TForm* f, ui::TWinControl* pai, int x, int y, int w, int h);

ui::TGroupBox* Grupo(ui::TForm* f, ui::TWinControl* pai, const std::string& nome, const std::string& titulo, int x,
                     int y, int w, int h);

// A radio button, 20 high.
ui::TRadioButton* Opcao(ui::TForm* f, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                        int y, int w);

}  // namespace quinvo::purchases::dialog_parts
