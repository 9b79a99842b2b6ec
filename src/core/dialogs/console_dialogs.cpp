/*
 * Stands in for the windows of the program on a console: each message, question or modal form is
 * written to the standard error and answered at once, without waiting for anyone. File and print
 * dialogs are refused silently.
 */
#include "core/dialogs/console_dialogs.h"

#include <iostream>

#include "platform/ui/form.h"

namespace quinvo::core {

namespace {
// Message texts break lines with a bare CR, which on a terminal would return to the line start and
// overwrite it.
std::string Lines(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}
}  // namespace

int ConsoleDialogs::MessageBox(const std::string& text, const std::string& caption, int flags) {
  std::cerr << "[" << caption << "] " << Lines(text) << std::endl;
  // The low four bits hold the button set, the higher ones icon and default button: 0x24 gives 4,
  // a Yes/No question, and is answered IDCANCEL.
  int buttons = flags & 0xF;
  return buttons == ui::MB_OK ? ui::IDOK : ui::IDCANCEL;
}

bool ConsoleDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string&, bool) {
  std::cerr << "[" << caption << "] " << prompt << " (cancelado)" << std::endl;
  return false;
}

bool ConsoleDialogs::OpenFile(ui::TOpenDialog&) { return false; }

bool ConsoleDialogs::Print(ui::TPrintDialog&) { return false; }

ui::TModalResult ConsoleDialogs::RunModal(ui::TForm& form) {
  std::cerr << "[" << form.Caption() << "] (janela modal cancelada)" << std::endl;
  return ui::mrCancel;
}

void ConsoleDialogs::Notice(const std::string& kind, const std::string& text) {
  std::cerr << "[" << kind << "] " << Lines(text) << std::endl;
}

}  // namespace quinvo::core
