/*
 * Sends message boxes, input boxes, file and print dialogs and modal forms through one replaceable
 * service, and implements that service with Qt. The free functions and the Execute methods ask
 * Dialogs() for the service, so callers do not know which one answers. The Qt dialogs block in
 * exec() and copy the choice back into the caller's string or dialog object only when it was
 * accepted. Two globals carry state between calls: the installed service and a one-shot request to
 * mask the next input box.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/ui/application.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

namespace {
// Not owned: whoever installs a service keeps it alive until it is replaced. Null selects the Qt
// service.
DialogService* g_service = nullptr;
bool g_mask_next = false;

// The pair "\r\n" must be replaced before the lone '\r'; in the other order "a\r\nb" would become
// "a\n\nb", with an extra empty line.
QString Paragraphs(const std::string& text) {
  QString t = Q(text);
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

// An active form takes precedence over Qt's own active window. If that form has no handle yet, the
// dialog gets no parent at all rather than Qt's window.
QWidget* ActiveWindow() {
  if (TForm* f = Screen->ActiveForm()) return f->Handle() ? f->Handle()->window() : nullptr;
  return QApplication::activeWindow();
}
}  // namespace

DialogService& Dialogs() {
  static QtDialogService qt;
  return g_service ? *g_service : qt;
}

// Returning the previous pointer lets a caller put it back afterwards.
DialogService* SetDialogService(DialogService* service) {
  DialogService* old = g_service;
  g_service = service;
  return old;
}

int QtDialogService::MessageBox(const std::string& text, const std::string& caption, int flags) {
  QMessageBox box(ActiveWindow());
  box.setWindowTitle(Q(caption));
  box.setText(Paragraphs(text));
  // The icon code and the button set share one int in separate groups of four bits, so each group
  // is masked out before it is compared as a whole.
  switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B {
    const char* label;
    int id;
  };
  std::vector<B> buttons;
  switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {{"OK", IDOK}, {"Cancelar", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{"Anular", IDABORT}, {"Repetir", IDRETRY}, {"Ignorar", IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{"Sim", IDYES}, {"Não", IDNO}, {"Cancelar", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"Sim", IDYES}, {"Não", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"Repetir", IDRETRY}, {"Cancelar", IDCANCEL}}; break;
    default: buttons = {{"OK", IDOK}}; break;
  }
  std::vector<std::pair<QPushButton*, int>> made;
  // Escape answers Cancel, else No, else the one OK of a notice.
  QPushButton* escape = nullptr;
  int escape_rank = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto role = buttons[i].id == IDCANCEL || buttons[i].id == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    QPushButton* b = box.addButton(QString::fromUtf8(buttons[i].label), role);
    made.push_back({b, buttons[i].id});
    // With MB_DEFBUTTON2 the second button (index 1) becomes the default, otherwise the first.
    if ((flags & MB_DEFBUTTON2) ? i == 1 : i == 0) box.setDefaultButton(b);
    // The rank makes the choice independent of button order: for Sim/Não/Cancelar, Não takes over
    // with 2 and Cancelar then replaces it with 3. Abort, Retry and Ignore all rank 0, so escape
    // stays null.
    int rank = buttons[i].id == IDCANCEL ? 3 : buttons[i].id == IDNO ? 2 : buttons.size() == 1 ? 1 : 0;
    if (rank > escape_rank) {
      escape = b;
      escape_rank = rank;
    }
  }
  // Without such a button (Abort/Retry/Ignore) Escape does nothing.
  if (escape) box.setEscapeButton(escape);
  box.exec();
  for (auto& [b, id] : made)
    if (box.clickedButton() == b) return id;
  // Reached when the box ended without a click on one of its buttons. A one-button notice counts
  // as acknowledged; anything else counts as cancelled, even if the box had no Cancel button.
  return buttons.size() == 1 ? IDOK : IDCANCEL;
}

bool QtDialogService::InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                                 bool password) {
  QInputDialog d(ActiveWindow());
  d.setWindowTitle(Q(caption));
  d.setLabelText(Paragraphs(prompt));
  d.setTextValue(Q(value));
  d.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  d.setOkButtonText("OK");
  d.setCancelButtonText("Cancelar");
  // On Cancel the method leaves before value is written, so the caller's default survives.
  if (d.exec() != QDialog::Accepted) return false;
  value = S(d.textValue());
  return true;
}

bool QtDialogService::OpenFile(TOpenDialog& dialog) {
  QFileDialog d(ActiveWindow(), Q(dialog.Title.empty() ? std::string("Abrir") : dialog.Title), Q(dialog.InitialDir));
  PrepareFileDialog(d, FileDialogMode::Open);
  // QtFileFilter joins its entries with ";;", so splitting on it yields one name filter per
  // description/pattern pair.
  const QStringList filtros = Q(QtFileFilter(dialog.Filter)).split(";;", Qt::SkipEmptyParts);
  if (!filtros.isEmpty()) {
    d.setNameFilters(filtros);
    // FilterIndex counts from 1: 2 selects filtros[1]. An index outside the list leaves Qt's own
    // initial selection.
    const int i = dialog.FilterIndex - 1;
    if (i >= 0 && i < filtros.size()) d.selectNameFilter(filtros[i]);
  }
  if (!dialog.DefaultExt.empty()) d.setDefaultSuffix(Q(dialog.DefaultExt));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  dialog.FileName = S(d.selectedFiles().front());
  return true;
}

bool QtDialogService::Print(TPrintDialog& dialog) {
  QPrinter printer;
  QPrintDialog d(&printer, ActiveWindow());
  d.setWindowTitle("Imprimir");
  if (d.exec() != QDialog::Accepted) return false;
  // Nothing is printed here; the QPrinter only collects the choice, which must be copied out
  // before it goes away with this call.
  dialog.PrinterName = S(printer.printerName());
  dialog.Copies = printer.copyCount();
  auto names = PrinterNames();
  // Reset first, so an index from an earlier run does not survive when the chosen name is missing
  // from the list.
  dialog.PrinterIndex = -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == dialog.PrinterName) dialog.PrinterIndex = static_cast<int>(i);
  return true;
}

TModalResult QtDialogService::RunModal(TForm& form) {
  form.ModalBegin();
  form.ModalLoop();
  form.ModalEnd();
  return form.ModalResult();
}

void ShowMessage(const std::string& text) { Dialogs().MessageBox(text, Application->Title(), MB_OK); }

bool Confirmacao(const std::string& text) {
  return Dialogs().MessageBox(text, "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void Mensagem(const std::string& text) { Dialogs().MessageBox(text, "Mensagem", MB_OK | MB_ICONINFORMATION); }

void MaskNextInputBox() { g_mask_next = true; }

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  // The flag is taken and cleared before the dialog opens. It therefore covers exactly one box,
  // even if that box is cancelled or another input box opens while it is showing.
  bool password = g_mask_next;
  g_mask_next = false;
  return Dialogs().InputQuery(caption, prompt, value, password);
}

bool InputQueryPassword(const std::string& caption, const std::string& prompt, std::string& value) {
  // This box is masked anyway, so a pending request is dropped here instead of leaking into the
  // next ordinary box.
  g_mask_next = false;
  return Dialogs().InputQuery(caption, prompt, value, true);
}

// Going through InputQuery means a pending mask request applies here too. The result cannot tell
// Cancel from accepting the default unchanged.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_value) {
  std::string value = default_value;
  if (!InputQuery(caption, prompt, value)) return default_value;
  return value;
}

// Splits at each '|' and takes the parts two by two as description and pattern.
// "Imagens|*.bmp;*.jpg" gives "Imagens (*.bmp *.jpg)", since Qt separates patterns with spaces
// inside parentheses.
std::string QtFileFilter(const std::string& vcl_filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = vcl_filter.find('|', start);
    parts.push_back(vcl_filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::string out;
  // The condition amounts to i < parts.size(), so a last description without a pattern is still
  // visited; it is then emitted without parentheses.
  for (size_t i = 0; i + 1 < parts.size() + 1; i += 2) {
    std::string desc = parts[i];
    std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
    if (desc.empty() && pattern.empty()) continue;
    for (char& c : pattern)
      if (c == ';') c = ' ';
    std::string item = desc;
    if (!pattern.empty()) {
      std::string suffix = "(" + pattern + ")";
      // A description already ending in its own pattern is kept as it is, so "(*.XML)" is not
      // shown twice. The comparison is case-sensitive.
      bool has = item.size() >= suffix.size() && item.compare(item.size() - suffix.size(), suffix.size(), suffix) == 0;
      if (!has) item += (item.empty() ? "" : " ") + suffix;
    }
    if (!out.empty()) out += ";;";
    out += item;
  }
  return out;
}

bool TOpenDialog::Execute() { return Dialogs().OpenFile(*this); }

std::vector<std::string> PrinterNames() {
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(S(n));
  return out;
}

bool TPrintDialog::Execute() { return Dialogs().Print(*this); }

}  // namespace quinvo::ui
