/*
 * Runs the program's event loop and gives event handlers one gate for their exceptions. Dispatch
 * hands a failure to Application->HandleException, which passes it to OnException or, without one,
 * to the error box. Screen keeps the list of forms and the active one, and reports a new active
 * control once a form or control tells it that something moved. TThread brings work from other
 * threads to the GUI thread, either waiting for it or queueing it through Dispatch. Application
 * and Screen are shared globals made during static initialisation, before main runs.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <algorithm>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
#include <QSocketNotifier>
#include <QWidget>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "platform/ui/control.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/form_window.h"

namespace quinvo::ui {

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

namespace {
int g_depth = 0;
}

void KeepNumbersInCForm() { std::setlocale(LC_NUMERIC, "C"); }

int DispatchDepth() { return g_depth; }

// The counter sits in a local object so that it drops on every way out. EAbort needs its own catch
// ahead of the general one, or a silent abort would be reported as an error. The inner try lets
// noexcept hold: when OnException or the error box throws as well, that second exception is
// dropped instead of ending the program through std::terminate.
bool Dispatch(const std::function<void()>& handler) noexcept {
  struct Depth {
    Depth() { ++g_depth; }
    ~Depth() { --g_depth; }
  } depth;
  try {
    handler();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (...) {
    try {
      Application->HandleException(std::current_exception());
    } catch (...) {
    }
    return false;
  }
}

TApplication::TApplication() : TComponent(nullptr, "Application") {}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  QCoreApplication::setApplicationName(QString::fromStdString(title_));
}

void TApplication::Run() {
  // An exception while the main form is shown is reported by Dispatch, and the loop still starts.
  if (main_form_) Dispatch([this] { main_form_->Show(); });
  // QCoreApplication::exit has no effect before exec, so an earlier Terminate is known only by
  // this flag.
  if (terminated_) return;
  QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

namespace {

// The handler only writes a byte; the loop reads it and ends the program.
int g_signal_pipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions: write is one, Qt's are not. errno is
// put back because the signal may have interrupted code that is about to read it.
void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void TApplication::TerminateOnSignals() {
  if (g_signal_pipe[0] < 0) {
    // Non-blocking on both ends: the handler's write cannot hang on a full buffer, and the read
    // loop below ends once the bytes are drained. If the pair cannot be made, the signals keep
    // their former action. A second call skips this block and just installs the handlers again.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
      char buf[64];
      while (::read(g_signal_pipe[0], buf, sizeof buf) > 0) {
      }
      Terminate();
    });
  }
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

void TApplication::ProcessMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Minimize() {
  for (TForm* f : Screen->FormList())
    if (f->Visible() && f->Handle() && !f->Parent()) detail::FormWindow(f->Handle())->showMinimized();
}

void TApplication::HandleException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
  } catch (const std::exception& ex) {
    HandleException(ex);
  } catch (...) {
    HandleException(Exception("Erro inesperado"));
  }
}

void TApplication::HandleException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException) {
    OnException(this, e);
    return;
  }
  ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
  // As the VCL's box: a period after a last character above "." (letters,
  // digits, "?"), none after "." or "!".
  std::string msg = e.what();
  // The cast matters for UTF-8: the last byte of an accented letter is 0x80 or more, which a
  // signed char would hold as a negative number. "Erro 5" becomes "Erro 5.", while "(nulo)" stays
  // as it is because ")" sorts below ".".
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  Dialogs().MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  return Dialogs().MessageBox(text, caption, flags);
}

void TApplication::FormDestroyed(TForm* form) {
  if (main_form_ == form) main_form_ = nullptr;
}

// ---------------------------------------------------------------- screen

TForm* TScreen::FindForm(std::string_view name) const {
  for (TForm* f : forms_)
    if (SameText(f->Name(), name)) return f;
  return nullptr;
}

TControl* TScreen::ActiveControl() const { return active_form_ ? active_form_->ActiveControl() : nullptr; }

int TScreen::Width() const {
  if (override_) return screen_.Width();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
  if (override_) return screen_.Height();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

int TScreen::PixelsPerInch() const {
  if (ppi_override_ > 0) return ppi_override_;
  QScreen* s = QGuiApplication::primaryScreen();
  const int ppi = s ? static_cast<int>(s->logicalDotsPerInch()) : 0;
  return ppi > 0 ? ppi : 96;
}

TRect TScreen::WorkAreaRect() const {
  if (override_) return work_;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {};
  QRect r = s->availableGeometry();
  // QRect::right() is left + width - 1, but a TRect's Right lies one past the end: an area 1920
  // wide from 0 gives Right 1920, not 1919.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TScreen::SetGeometryOverride(TRect screen, TRect work_area) {
  override_ = true;
  screen_ = screen;
  work_ = work_area;
}

void TScreen::AddForm(TForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TForm* form) {
  // The form leaves the list before the event below can run, so a handler walking FormList no
  // longer meets it.
  std::erase(forms_, form);
  if (active_form_ == form) {
    active_form_ = nullptr;
    ActiveControlMayHaveChanged();
  }
}

void TScreen::SetActiveForm(TForm* form) {
  // A form remembered as the one before may be gone since.
  if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end()) form = nullptr;
  if (active_form_ == form) return;
  active_form_ = form;
  ActiveControlMayHaveChanged();
}

void TScreen::ActiveControlMayHaveChanged() {
  TControl* now = ActiveControl();
  if (now == last_active_control_) return;
  // Stored before the event, so a handler that leads back here with the same control stops at the
  // test above.
  last_active_control_ = now;
  if (OnActiveControlChange) OnActiveControlChange(nullptr);
}

void TScreen::ControlDestroyed(TControl* control) {
  // A new control may get the address of the destroyed one; with the old pointer kept, it would
  // pass for unchanged and raise no event.
  if (last_active_control_ == control) last_active_control_ = nullptr;
}

// ---------------------------------------------------------------- threads

bool TThread::IsGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no other thread to go to, so Synchronize runs its work
  // in place.
  return !app || QThread::currentThread() == app->thread();
}

void TThread::Synchronize(const std::function<void()>& fn) {
  // A blocking queued call from the GUI thread to itself would deadlock.
  if (IsGuiThread()) {
    fn();
    return;
  }
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        // The exception is carried across in `error`, as it must not travel through Qt's event
        // loop. Capturing by reference works because the caller waits until the lambda is done.
        try {
          fn();
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

// The caller goes on before fn runs, so the lambda owns fn, and no exception can be handed back.
void TThread::Queue(std::function<void()> fn) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [fn = std::move(fn)] { Dispatch(fn); }, Qt::QueuedConnection);
}

}  // namespace quinvo::ui
