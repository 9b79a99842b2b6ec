#pragma once
// Every dialog of the program goes through one DialogService: message and
// question boxes, input boxes, file-open and print dialogs, modal forms.
// Production shows Qt dialogs with Portuguese buttons; tests install a
// scripted service.
#include <string>
#include <vector>

#include "platform/base/component.h"
#include "platform/ui/types.h"

namespace quinvo::ui {

class TForm;
class TOpenDialog;
class TPrintDialog;

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Returns IDOK, IDCANCEL, IDYES, IDNO...
  virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
  // False on Cancel; value holds the default on entry.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                          bool password) = 0;
  virtual bool OpenFile(TOpenDialog& dialog) = 0;
  virtual bool Print(TPrintDialog& dialog) = 0;
  // Shows the form modally (TForm::ShowModal ends here) and returns its
  // ModalResult.
  virtual TModalResult RunModal(TForm& form) = 0;
  // Passing notices the user sees without answering (toasts, wait window).
  virtual void Notice(const std::string& kind, const std::string& text) {}
};

// The service in use (Qt dialogs unless another one was installed).
DialogService& Dialogs();
// Installs a service; returns the previous one (nullptr: back to Qt's).
DialogService* SetDialogService(DialogService* service);

class QtDialogService : public DialogService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password) override;
  bool OpenFile(TOpenDialog& dialog) override;
  bool Print(TPrintDialog& dialog) override;
  TModalResult RunModal(TForm& form) override;
};

// Plain message titled with the application title.
void ShowMessage(const std::string& text);
// Question titled "Confirmação" with OK and Cancelar; true on OK.
bool Confirmacao(const std::string& text);
// Notice titled "Mensagem" with an information icon.
void Mensagem(const std::string& text);
// The value typed, or the default on Cancel.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_value);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The next input box masks what is typed (password).
void MaskNextInputBox();
bool InputQueryPassword(const std::string& caption, const std::string& prompt, std::string& value);

// "Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*" in Qt's form
// "Arquivos XML (*.XML);;Todos os Arquivos (*.*)".
std::string QtFileFilter(const std::string& vcl_filter);

class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;
  std::string Title;
  std::string DefaultExt;
  std::string InitialDir;
  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  bool Execute();
};

// Names of the installed printers, in the system's order.
std::vector<std::string> PrinterNames();

class TPrintDialog : public TComponent {
 public:
  using TComponent::TComponent;
  int Copies = 1;
  // Index in PrinterNames() of the printer chosen.
  int PrinterIndex = -1;
  std::string PrinterName;
  bool Execute();
};

}  // namespace quinvo::ui
