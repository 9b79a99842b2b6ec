/*
 * Answers the program's dialogs from a queue: a test adds steps, and each dialog that needs an
 * answer logs itself and then takes the step at the front if its kind and match fit. The order is
 * strict, so a step of another kind in front blocks those behind it. A dialog that does not fit
 * goes to Unexpected, gets a refusing answer and leaves the step queued. Steps left over fail the
 * test in ExpectAllUsed, which the destructor runs if the test has not.
 */
#include "platform/ui/testing/scripted_dialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"

namespace quinvo::ui::testing {

// The former service is kept and put back on destruction, so instances may nest but must be
// destroyed in reverse order of creation.
ScriptedDialogs::ScriptedDialogs() { previous_ = SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() {
  if (!checked_) ExpectAllUsed();
  SetDialogService(previous_);
}

ScriptedDialogs::Step& ScriptedDialogs::Question(std::string text) {
  Step s; s.kind = Step::kQuestion;
  s.match = std::move(text);
  s.describe = "question \"" + s.match + "\"";
  steps_.push_back(std::move(s));
  // The reference stays good while more steps are queued, as a deque's push_back moves no element;
  // it ends when the step is taken.
  return steps_.back();
}

ScriptedDialogs::Step& ScriptedDialogs::Input(std::string caption) {
  Step s; s.kind = Step::kInput;
  s.match = std::move(caption);
  s.describe = "input box \"" + s.match + "\"";
  steps_.push_back(std::move(s));
  return steps_.back();
}

ScriptedDialogs::Step& ScriptedDialogs::OpenFile(std::string path) {
  Step s; s.kind = Step::kOpen;
  s.value = std::move(path);
  s.describe = "file-open dialog";
  steps_.push_back(std::move(s));
  return steps_.back();
}

ScriptedDialogs::Step& ScriptedDialogs::OpenFileCancel() { return OpenFile({}).Cancel(); }

ScriptedDialogs::Step& ScriptedDialogs::PrintDialog() {
  Step s; s.kind = Step::kPrint;
  s.describe = "print dialog";
  steps_.push_back(std::move(s));
  return steps_.back();
}

ScriptedDialogs::Step& ScriptedDialogs::Modal(std::string form_name, std::function<void(TForm&)> fn) {
  Step s; s.kind = Step::kModal;
  s.describe = "modal form " + form_name;
  s.modal_match = [form_name](TForm& f) { return SameText(f.Name(), form_name); };
  s.modal_run = std::move(fn);
  steps_.push_back(std::move(s));
  return steps_.back();
}

std::vector<std::string> ScriptedDialogs::Texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : log_)
    if (kind.empty() || e.kind == kind) out.push_back(e.text);
  return out;
}

bool ScriptedDialogs::Shown(const std::string& text) const {
  for (const auto& e : log_)
    if (e.text == text) return true;
  return false;
}

void ScriptedDialogs::ExpectAllUsed() {
  checked_ = true;
  for (const auto& s : steps_) ADD_FAILURE() << "scripted " << s.describe << " was never shown";
  // Cleared so that a second call does not report the same steps again.
  steps_.clear();
}

void ScriptedDialogs::Unexpected(const std::string& what) {
  if (OnUnexpected) OnUnexpected(what);
  else ADD_FAILURE() << "unexpected " << what;
}

ScriptedDialogs::Step* ScriptedDialogs::Next(Step::Kind kind) {
  if (steps_.empty() || steps_.front().kind != kind) return nullptr;
  return &steps_.front();
}

int ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, int flags) {
  // The low four bits hold the buttons and the next four the icon. Any set of buttons other than a
  // lone OK makes a question, even with an error icon; a lone OK is logged and answered without
  // using a step.
  bool question = (flags & 0xF) != MB_OK;
  bool error = (flags & 0xF0) == MB_ICONSTOP;
  log_.push_back({question ? "question" : error ? "error" : "message", caption, text, false, flags});
  if (!question) return IDOK;
  Step* s = Next(Step::kQuestion);
  if (!s || (!s->match.empty() && text.find(s->match) == std::string::npos)) {
    Unexpected("question \"" + text + "\"" + (s ? " (scripted: " + s->describe + ")" : std::string()));
    return (flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
  }
  int answer = s->answer;
  steps_.pop_front();
  // "Cancel" on a yes/no box counts as no.
  if ((flags & 0xF) == MB_YESNO) {
    // An answer the test did not set is IDOK, which a yes/no box cannot return, so it becomes yes.
    if (answer == IDOK) answer = IDYES;
    if (answer == IDCANCEL) answer = IDNO;
  }
  return answer;
}

bool ScriptedDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                                 bool password) {
  log_.push_back({"input", caption, prompt, password});
  Step* s = Next(Step::kInput);
  if (!s || (!s->match.empty() && caption != s->match)) {
    Unexpected("input box \"" + caption + "\": " + prompt);
    return false;
  }
  bool ok = !s->cancel;
  // On cancel the caller's value is left as it was.
  if (ok) value = s->value;
  steps_.pop_front();
  return ok;
}

bool ScriptedDialogs::OpenFile(TOpenDialog& dialog) {
  log_.push_back({"open", dialog.Title, dialog.Filter});
  Step* s = Next(Step::kOpen);
  if (!s) {
    Unexpected("file-open dialog \"" + dialog.Title + "\"");
    return false;
  }
  bool ok = !s->cancel;
  if (ok) dialog.FileName = s->value;
  steps_.pop_front();
  return ok;
}

bool ScriptedDialogs::Print(TPrintDialog& dialog) {
  log_.push_back({"print", "Imprimir", {}});
  Step* s = Next(Step::kPrint);
  if (!s) {
    Unexpected("print dialog");
    return false;
  }
  bool ok = !s->cancel;
  if (ok) {
    // An index outside the printer list is still passed on, but with an empty name.
    dialog.PrinterIndex = s->printer;
    auto names = PrinterNames();
    dialog.PrinterName = s->printer >= 0 && s->printer < static_cast<int>(names.size())
                             ? names[static_cast<size_t>(s->printer)] : std::string();
  }
  steps_.pop_front();
  return ok;
}

TModalResult ScriptedDialogs::RunModal(TForm& form) {
  log_.push_back({"modal", form.Caption(), form.Name()});
  Step* s = Next(Step::kModal);
  if (!s || !s->modal_match(form)) {
    Unexpected("modal form " + form.Name() + " \"" + form.Caption() + "\"");
    return mrCancel;
  }
  // Copied and taken off the queue before it runs, so that dialogs opened inside the callback find
  // their own steps in front and the callback outlives its step.
  auto run = s->modal_run;
  steps_.pop_front();
  form.ModalBegin();  // OnShow; its exception reaches ShowModal's caller
  try {
    if (run) run(form);
  } catch (...) {
    form.ModalEnd();
    throw;
  }
  if (form.ModalResult() == mrNone) {
    ADD_FAILURE() << "the script left the modal form " << form.Name() << " open";
    form.SetModalResult(mrCancel);
  }
  bool closed = false;
  // Remembered because closing may change it: if the form refuses, the test fails and the script's
  // own result is put back for the caller.
  TModalResult result = form.ModalResult();
  Dispatch([&] { closed = form.CloseModal(); });
  if (!closed) {
    ADD_FAILURE() << "the modal form " << form.Name() << " refused to close";
    form.SetModalResult(result);
  }
  form.ModalEnd();
  return form.ModalResult();
}

void ScriptedDialogs::Notice(const std::string& kind, const std::string& text) { log_.push_back({kind, {}, text}); }

}  // namespace quinvo::ui::testing
