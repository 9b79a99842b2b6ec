/*
 * Detects a dead database link and rebuilds it in the background. Two entrances lead to the same
 * sequence: the timer's tick, when the ping fails, and the exception handler, when the error text
 * matches a known phrase. FInRecovery is the gate that lets one sequence run at a time. The worker
 * loops and sleeps, handing each step to the GUI thread through Synchronize, and on success the
 * session tracker reopens the datasets. Init has to come before Start.
 */
#include "core/session/resilience_manager.h"

#include <QWidget>

#include <chrono>
#include <thread>

#include "core/session/session_tracker.h"
#include "platform/base/masked_error.h"
#include "platform/base/text.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

TZeosResilienceManager* g_manager = nullptr;

// IsConnectionLost lowers the message and searches it for these as substrings, so an entry with a
// capital letter would never match.
constexpr std::string_view kTextosPerda[] = {
    "unable to complete network request", "error reading data from the connection",
    "error writing data to the connection", "connection lost", "connection rejected by remote interface",
};

// The dark translucent window over the main form while the link is restored.
class TReconexaoForm1 : public TForm {
 public:
  explicit TReconexaoForm1(TForm* main) : TForm(nullptr, "ReconexaoForm1") {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clBlack);
    SetAlphaBlend(true);
    SetAlphaBlendValue(160);
    // No task-bar button of its own: it only covers the main form.
    if (QWidget* w = Handle()) w->setWindowFlag(Qt::Tool, true);
    if (main) SetBounds(main->Left(), main->Top(), main->Width(), main->Height());
    else SetBounds(0, 0, 800, 600);
    auto* l = new TLabel(this, "Label1", this);
    l->SetAutoSize(false);
    l->SetAlignment(taCenter);
    l->SetLayout(tlCenter);
    l->SetWordWrap(true);
    l->SetBounds(0, Height() / 2 - 40, Width(), 80);
    l->Font().SetColor(clWhite).SetStyle({fsBold}).SetSize(14);
    l->SetCaption(kTextoOverlayConexao);
    Created();
  }
};

void Depuracao(const std::string& texto) { std::fprintf(stderr, "%s\n", texto.c_str()); }

}  // namespace

bool TZeosResilienceManager::IsConnectionLost(std::string_view message) {
  const std::string m = text::LowerAscii(message);
  for (std::string_view t : kTextosPerda)
    if (m.find(t) != std::string::npos) return true;
  return false;
}

TZeosResilienceManager::TZeosResilienceManager() {
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(15000);
  FTimer->OnTimer = [this](TObject*) { TimerTick(); };
  // The earlier handler is kept before it is replaced: errors that are not about the connection
  // are passed on to it, and the destructor puts it back.
  FOldAppExcept = Application->OnException;
  Application->OnException = [](TObject* s, const std::exception& e) { AppExceptionHandler(s, e); };
}

TZeosResilienceManager::~TZeosResilienceManager() {
  FTimer->SetEnabled(false);
  Application->OnException = FOldAppExcept;
  if (FPulseTimer) FPulseTimer->SetEnabled(false);
}

TZeosResilienceManager* TZeosResilienceManager::Init(db::Connection* conn) {
  if (!g_manager) g_manager = new TZeosResilienceManager();
  g_manager->FConn = conn;
  return g_manager;
}

TZeosResilienceManager* TZeosResilienceManager::Instance() { return g_manager; }

// The detached worker uses this object and needs the GUI thread for its Synchronize calls, so the
// wait keeps processing messages; a plain blocking wait on the GUI thread would never end.
void TZeosResilienceManager::ResetForTests() {
  if (!g_manager) return;
  while (g_manager->FInRecovery) Application->ProcessMessages();
  delete g_manager;
  g_manager = nullptr;
}

TZeosResilienceManager* TZeosResilienceManager::SetMaxRetries(int n) {
  FMaxRetries = n < 1 ? 1 : n;
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::SetBackoffMS(unsigned ms) {
  FBackoffMS = ms < 100 ? 100 : ms;
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::Start() {
  FTimer->SetEnabled(true);
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::Stop() {
  FTimer->SetEnabled(false);
  return this;
}

bool TZeosResilienceManager::Alive() {
  try {
    return FConn && FConn->Connected() && FConn->Ping();
  } catch (...) {
    return false;
  }
}

void TZeosResilienceManager::StartSequence() {
  // exchange sets the flag and reads its old value in one step: when two callers meet, the one
  // that gets false starts the thread and the other returns.
  if (FInRecovery.exchange(true)) return;
  std::thread([this] { DoReconnectSequence(); }).detach();
}

void TZeosResilienceManager::TimerTick() {
  if (!FInRecovery && !Alive()) StartSequence();
}

void TZeosResilienceManager::AppExceptionHandler(TObject* Sender, const std::exception& E) {
  TZeosResilienceManager* m = g_manager;
  // An error whose shown text hides a login is judged on the words it was
  // made from: a password such as "network" must not hide a lost connection.
  const auto* mascarado = dynamic_cast<const EMaskedError*>(&E);
  if (m && IsConnectionLost(mascarado ? mascarado->SourceText() : E.what())) {
    if (!m->FInRecovery) m->StartSequence();
    return;
  }
  if (m && m->FOldAppExcept) {
    m->FOldAppExcept(Sender, E);
    return;
  }
  Application->ShowException(E);
}

void TZeosResilienceManager::ShowOverlay() {
  if (!FOverlayForm) {
    FOverlayForm = std::make_unique<TReconexaoForm1>(Application->MainForm());
    label_ = FOverlayForm->Find<TLabel>("Label1");
    FPulseTimer = std::make_unique<TTimer>(nullptr);
    FPulseTimer->SetEnabled(false);
    FPulseTimer->SetInterval(400);
    FPulseTimer->OnTimer = [this](TObject*) {
      // The opacity swings between 120 and 180: from the initial 160 it falls by 5 a tick to 120,
      // turns and climbs to 180, which takes 12 ticks or 4.8 s for each full swing.
      int v = FOverlayForm->AlphaBlendValue();
      if (v >= 180) pulse_step_ = -5;
      else if (v <= 120) pulse_step_ = 5;
      FOverlayForm->SetAlphaBlendValue(v + pulse_step_);
    };
  }
  FOverlayForm->Show();
  FPulseTimer->SetEnabled(true);
}

void TZeosResilienceManager::HideOverlay() {
  if (FPulseTimer) FPulseTimer->SetEnabled(false);
  if (FOverlayForm) FOverlayForm->Hide();
}

void TZeosResilienceManager::DoReconnectSequence() {
  TThread::Synchronize([this] { ShowOverlay(); });
  bool ok = false;
  int tentativas = 0;
  for (int i = 0; i < FMaxRetries && !ok; ++i) {
    ++tentativas;
    try {
      TThread::Synchronize([this, &ok] {
        // A link that says it is connected but does not answer is made anew.
        bool vivo = false;
        try {
          vivo = FConn->Connected() && FConn->Ping();
        } catch (...) {
        }
        if (!vivo) {
          if (TDBSessionTracker* t = TDBSessionTracker::Instance()) t->MarkOpenDatasets();
          // Closing a dead link may itself fail; the error is swallowed so that Connect below is
          // still reached.
          try {
            FConn->Disconnect();
          } catch (...) {
          }
          FConn->Connect();
        }
        // Asked again even after Connect: an attempt counts as good only when the link answers a
        // ping.
        if (FConn->Connected() && FConn->Ping()) {
          // Set before the restore, so an exception logged below does not turn a good link into
          // another attempt.
          ok = true;
          if (TDBSessionTracker* t = TDBSessionTracker::Instance()) {
            try {
              t->ReopenAllWithRestore();
            } catch (const std::exception& e) {
              Depuracao(std::string("⚠️ Erro ao restaurar sessão: ") + e.what());
            }
          }
        }
      });
    } catch (...) {
      ok = false;
    }
    // The pause follows the last failed attempt too: with 5 retries and 1000 ms, five failures add
    // 5 s before the warning.
    if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(FBackoffMS));
  }
  last_attempts_ = tentativas;
  TThread::Synchronize([this, ok] {
    HideOverlay();
    // The flag is still set while this box is open, so timer ticks behind it do not start another
    // sequence.
    if (!ok) Application->MessageBox(kMsgConexaoInstavel, "Atenção", MB_OK | MB_ICONWARNING);
  });
  // Must stay the last use of the object: once this reads false, ResetForTests may delete it.
  FInRecovery = false;
}

}  // namespace quinvo::core
