#pragma once
// A dialog service without windows, for runs without a desktop
// (QUINVO_DIALOGOS=console): every message goes to the standard error and is
// answered OK; questions count as Cancel.
#include "platform/ui/dialogs.h"

namespace quinvo::core {

class ConsoleDialogs : public ui::DialogService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password) override;
  bool OpenFile(ui::TOpenDialog& dialog) override;
  bool Print(ui::TPrintDialog& dialog) override;
  ui::TModalResult RunModal(ui::TForm& form) override;
  void Notice(const std::string& kind, const std::string& text) override;
};

}  // namespace quinvo::core
