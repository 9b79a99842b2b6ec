#pragma once
// The application object, the screen object, the dispatch point of every
// event handler and the calls that bring work back to the GUI thread.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/component.h"
#include "platform/ui/types.h"

namespace quinvo::ui {

class TForm;
class TControl;

// Runs a handler started by the user or the event loop. A silent abort ends
// it quietly; any other exception goes to Application->HandleException. No
// exception leaves it. Returns true when the handler ran to its end.
bool Dispatch(const std::function<void()>& handler) noexcept;
// Handlers running inside Dispatch right now (0 at the top of the loop).
int DispatchDepth();

// Qt gives the C library the user's locale when the QApplication starts, so
// on a Brazilian desktop every number written or read through it (a
// document's "4.00", an amount in a file, a setting) would take the comma.
// Called right after the QApplication is made: numbers go back to the C
// form, and the rest of the user's locale (characters, collation) stays.
void KeepNumbersInCForm();

class TApplication : public TComponent {
 public:
  TApplication();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  TForm* MainForm() const { return main_form_; }

  // Creates a form owned by the application into its global; the first one
  // created becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    T* form = new T(this);
    ref = form;
    if (!main_form_) main_form_ = form;
  }
  void SetMainForm(TForm* form) { main_form_ = form; }

  // Shows the main form and runs the event loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The end of the session (SIGTERM), Ctrl+C (SIGINT) and a closed terminal
  // (SIGHUP) end the program as Terminate does, its windows and connections
  // closed on the way out; a signal before the loop ends it once the loop
  // starts. Needs the QApplication.
  void TerminateOnSignals();
  void ProcessMessages();
  void Minimize();

  // An exception that left a handler: the chained OnException takes it, or
  // the error box shows its message titled with the application title.
  void HandleException(const std::exception& e);
  void HandleException(std::exception_ptr e);
  void ShowException(const std::exception& e);
  std::function<void(TObject* Sender, const std::exception& E)> OnException;

  // Called for every event the loop delivers to a window (program activity).
  std::function<void()> OnMessage;

  // Shows a message box titled with the application title unless given.
  int MessageBox(const std::string& text, const std::string& caption, int flags);

  // Forgets forms that were destroyed (called by the form destructor).
  void FormDestroyed(TForm* form);

 private:
  std::string title_ = "Quinvo";
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

class TScreen {
 public:
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  const std::vector<TForm*>& FormList() const { return forms_; }
  TForm* FindForm(std::string_view name) const;

  TForm* ActiveForm() const { return active_form_; }
  // The active control of the active form.
  TControl* ActiveControl() const;
  std::function<void(TObject* Sender)> OnActiveControlChange;

  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int WorkAreaLeft() const { return WorkAreaRect().Left; }
  int WorkAreaTop() const { return WorkAreaRect().Top; }
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  // Tests fix the screen and work area instead of the display's.
  void SetGeometryOverride(TRect screen, TRect work_area);
  void ClearGeometryOverride() { override_ = false; }
  // The logical pixels per inch of the primary screen (96 without one).
  int PixelsPerInch() const;
  // Tests fix the screen's pixels per inch instead of the display's (0: the
  // display's again).
  void SetPixelsPerInchOverride(int ppi) { ppi_override_ = ppi; }

  // Used by the forms.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form);
  void ActiveControlMayHaveChanged();
  void ControlDestroyed(TControl* control);

 private:
  std::vector<TForm*> forms_;
  TForm* active_form_ = nullptr;
  TControl* last_active_control_ = nullptr;
  bool override_ = false;
  TRect screen_{}, work_{};
  int ppi_override_ = 0;
};

extern TScreen* Screen;

// Work of another thread that must run on the GUI thread.
class TThread {
 public:
  // Runs fn on the GUI thread and waits; an exception it raises is raised
  // again in the calling thread. On the GUI thread it runs at once.
  static void Synchronize(const std::function<void()>& fn);
  // Queues fn to run on the GUI thread later (through Dispatch).
  static void Queue(std::function<void()> fn);
  static bool IsGuiThread();
};

}  // namespace quinvo::ui
