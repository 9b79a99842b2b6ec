#include "core/session/resilience_manager.h"

#include <QWidget>

#include <chrono>
#include <thread>

#include "core/session/session_tracker.h"
#include "platform/base/text.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

TZeosResilienceManager* g_manager = nullptr;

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
  timer_ = std::make_unique<TTimer>(nullptr);
  timer_->SetEnabled(false);
  timer_->SetInterval(15000);
  timer_->OnTimer = [this](TObject*) { TimerTick(); };
  old_handler_ = Application->OnException;
  Application->OnException = [](TObject* s, const std::exception& e) { AppExceptionHandler(s, e); };
}

TZeosResilienceManager::~TZeosResilienceManager() {
  timer_->SetEnabled(false);
  Application->OnException = old_handler_;
  if (pulse_) pulse_->SetEnabled(false);
}

TZeosResilienceManager* TZeosResilienceManager::Init(db::Connection* conn) {
  if (!g_manager) g_manager = new TZeosResilienceManager();
  g_manager->conn_ = conn;
  return g_manager;
}

TZeosResilienceManager* TZeosResilienceManager::Instance() { return g_manager; }

void TZeosResilienceManager::ResetForTests() {
  if (!g_manager) return;
  while (g_manager->in_recovery_) Application->ProcessMessages();
  delete g_manager;
  g_manager = nullptr;
}

TZeosResilienceManager* TZeosResilienceManager::SetMaxRetries(int n) {
  max_retries_ = n < 1 ? 1 : n;
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::SetBackoffMS(unsigned ms) {
  backoff_ms_ = ms < 100 ? 100 : ms;
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::Start() {
  timer_->SetEnabled(true);
  return this;
}

TZeosResilienceManager* TZeosResilienceManager::Stop() {
  timer_->SetEnabled(false);
  return this;
}

bool TZeosResilienceManager::Alive() {
  try {
    return conn_ && conn_->Connected() && conn_->Ping();
  } catch (...) {
    return false;
  }
}

void TZeosResilienceManager::StartSequence() {
  if (in_recovery_.exchange(true)) return;
  std::thread([this] { DoReconnectSequence(); }).detach();
}

void TZeosResilienceManager::TimerTick() {
  if (!in_recovery_ && !Alive()) StartSequence();
}

void TZeosResilienceManager::AppExceptionHandler(TObject* Sender, const std::exception& E) {
  TZeosResilienceManager* m = g_manager;
  if (m && IsConnectionLost(E.what())) {
    if (!m->in_recovery_) m->StartSequence();
    return;
  }
  if (m && m->old_handler_) {
    m->old_handler_(Sender, E);
    return;
  }
  Application->ShowException(E);
}

void TZeosResilienceManager::ShowOverlay() {
  if (!overlay_) {
    overlay_ = std::make_unique<TReconexaoForm1>(Application->MainForm());
    label_ = overlay_->Find<TLabel>("Label1");
    pulse_ = std::make_unique<TTimer>(nullptr);
    pulse_->SetEnabled(false);
    pulse_->SetInterval(400);
    pulse_->OnTimer = [this](TObject*) {
      int v = overlay_->AlphaBlendValue();
      if (v >= 180) pulse_step_ = -5;
      else if (v <= 120) pulse_step_ = 5;
      overlay_->SetAlphaBlendValue(v + pulse_step_);
    };
  }
  overlay_->Show();
  pulse_->SetEnabled(true);
}

void TZeosResilienceManager::HideOverlay() {
  if (pulse_) pulse_->SetEnabled(false);
  if (overlay_) overlay_->Hide();
}

void TZeosResilienceManager::DoReconnectSequence() {
  TThread::Synchronize([this] { ShowOverlay(); });
  bool ok = false;
  int tentativas = 0;
  for (int i = 0; i < max_retries_ && !ok; ++i) {
    ++tentativas;
    try {
      TThread::Synchronize([this, &ok] {
        // A link that says it is connected but does not answer is made anew.
        bool vivo = false;
        try {
          vivo = conn_->Connected() && conn_->Ping();
        } catch (...) {
        }
        if (!vivo) {
          if (TDBSessionTracker* t = TDBSessionTracker::Instance()) t->MarkOpenDatasets();
          try {
            conn_->Disconnect();
          } catch (...) {
          }
          conn_->Connect();
        }
        if (conn_->Connected() && conn_->Ping()) {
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
    if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(backoff_ms_));
  }
  last_attempts_ = tentativas;
  TThread::Synchronize([this, ok] {
    HideOverlay();
    if (!ok) Application->MessageBox(kMsgConexaoInstavel, "Atenção", MB_OK | MB_ICONWARNING);
  });
  in_recovery_ = false;
}

}  // namespace quinvo::core
