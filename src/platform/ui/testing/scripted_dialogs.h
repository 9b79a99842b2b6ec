#pragma once
// A dialog service for tests: answers questions, input boxes, file and print
// dialogs and modal forms in the order scripted, logs every text shown and
// fails the running test at once on a dialog it was not told about. Under
// the script a modal form runs the test's callback instead of an event loop.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace quinvo::ui::testing {

struct LogEntry {
  std::string kind;   // "message", "question", "error", "input", "open", "print", "modal", "toast", ...
  std::string title;
  std::string text;
  bool masked = false;
  int flags = 0;      // a message box's buttons and icon
};

class ScriptedDialogs : public DialogService {
 public:
  struct Step {
    enum Kind { kQuestion, kInput, kOpen, kPrint, kModal } kind = kQuestion;
    std::string match;
    int answer = IDOK;
    std::string value;
    bool cancel = false;
    int printer = 0;
    std::function<bool(TForm&)> modal_match;
    std::function<void(TForm&)> modal_run;
    std::string describe;

    Step& Answer(int id) { answer = id; return *this; }
    Step& Return(std::string v) { value = std::move(v); cancel = false; return *this; }
    Step& Cancel() { cancel = true; answer = IDCANCEL; return *this; }
    Step& Select(int index) { printer = index; cancel = false; return *this; }
  };

  // Installs itself as the dialog service until destroyed.
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  // A question whose text contains `text` (empty: any); answered OK unless
  // told otherwise.
  Step& Question(std::string text = {});
  // An input box with this caption (empty: any); Return(value) or Cancel().
  Step& Input(std::string caption = {});
  Step& OpenFile(std::string path);
  Step& OpenFileCancel();
  Step& PrintDialog();
  // The next modal form of class T: fn acts on it and must set its
  // ModalResult or close it.
  template <class T>
  Step& Modal(std::function<void(T&)> fn) {
    Step s; s.kind = Step::kModal;
    s.describe = "modal form";
    s.modal_match = [](TForm& f) { return dynamic_cast<T*>(&f) != nullptr; };
    s.modal_run = [fn](TForm& f) { fn(static_cast<T&>(f)); };
    steps_.push_back(std::move(s));
    return steps_.back();
  }
  Step& Modal(std::string form_name, std::function<void(TForm&)> fn);

  const std::vector<LogEntry>& Log() const { return log_; }
  std::vector<std::string> Texts(const std::string& kind = {}) const;
  bool Shown(const std::string& text) const;
  std::string LastText() const { return log_.empty() ? std::string() : log_.back().text; }
  void ClearLog() { log_.clear(); }
  int Pending() const { return static_cast<int>(steps_.size()); }
  // Fails the test for every scripted step still waiting.
  void ExpectAllUsed();

  // What to do with a dialog nobody scripted (default: fail the test).
  std::function<void(const std::string& what)> OnUnexpected;

  int MessageBox(const std::string& text, const std::string& caption, int flags) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool password) override;
  bool OpenFile(TOpenDialog& dialog) override;
  bool Print(TPrintDialog& dialog) override;
  TModalResult RunModal(TForm& form) override;
  void Notice(const std::string& kind, const std::string& text) override;

 private:
  void Unexpected(const std::string& what);
  Step* Next(Step::Kind kind);

  std::deque<Step> steps_;
  std::vector<LogEntry> log_;
  DialogService* previous_ = nullptr;
  bool checked_ = false;
};

}  // namespace quinvo::ui::testing
