#pragma once
// The translucent overlay over the main form while a module window is open,
// the wait window around long operations, the upgrade progress form, toasts
// and the blinking warning label.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

class TTransparenciaForm1 : public ui::TForm {
 public:
  explicit TTransparenciaForm1(TComponent* owner);
};
inline TTransparenciaForm1* TransparenciaForm1 = nullptr;

// Creates the overlay at the given place and size (left, top, height, width),
// 90 of 255 opaque, and shows it without waiting. A second call replaces it.
// Where the window system composites it is a translucent window; elsewhere
// it is embedded in the window at that place (else the main form) and
// blends its colour over that window's painting.
void MostraTransparencia(int left, int top, int height, int width);
// Frees the overlay when there is one.
void LiberaTransparencia(TObject* sender = nullptr);

// Shows the overlay over `over`, runs `body` (which shows a window modally)
// and frees the overlay on every path, also when `body` raises.
void ComTransparencia(ui::TForm* over, const std::function<void()>& body);

// The second overlay: the one a module window lays over itself while one of
// its dialogs is open. It is a window of its own, so the main form's overlay
// stays under the module window meanwhile.
class TTransparencia1Form1 : public ui::TForm {
 public:
  explicit TTransparencia1Form1(TComponent* owner);
};
inline TTransparencia1Form1* Transparencia1Form1 = nullptr;

// Lays the second overlay over `over` (its place and size, 90 of 255
// opaque), runs `body` and frees it on every path, also when `body` raises.
// The main form's overlay stays as it is.
void ComTransparencia1(ui::TForm* over, const std::function<void()>& body);

class TMensagemEsperaForm1 : public ui::TForm {
 public:
  explicit TMensagemEsperaForm1(TComponent* owner);
  ui::TPanel* PanelShadow;
  ui::TPanel* Panel2;
  ui::TPanel* Indicator;
  ui::TTimer* Timer1;
  int Frame() const { return frame_; }

 private:
  int frame_ = 0;
};
inline TMensagemEsperaForm1* MensagemEsperaForm1 = nullptr;

// Shows the wait window for the duration of a long operation; freed on
// every path.
class TEsperaScope {
 public:
  TEsperaScope();
  ~TEsperaScope();
  TEsperaScope(const TEsperaScope&) = delete;
  TEsperaScope& operator=(const TEsperaScope&) = delete;
};

class TTelaAbertura1Form1 : public ui::TForm {
 public:
  explicit TTelaAbertura1Form1(TComponent* owner);
  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TLabel* Label3;
  ui::TLabel* Label4;
  ui::TLabel* Label5;
  ui::TProgressBar* ProgressBar1;
  ui::TProgressBar* ProgressBar2;
};
inline TTelaAbertura1Form1* TelaAbertura1Form1 = nullptr;

class TFrmToast : public ui::TForm {
 public:
  TFrmToast(TComponent* owner, const std::string& AMensagem, ui::TColor ACorFundo);
  // Builds the toast window; the caller shows it.
  static TFrmToast* CreateToast(const std::string& AMensagem, ui::TColor ACorFundo);
  ui::TLabel* Label1;
  ui::TTimer* FTimer;
};

class TToastMsg {
 public:
  static void Sucesso(const std::string& AMensagem);
  static void GravacaoSucesso();
  static void AvisoAvancarVoltar(const std::string& AMensagem);
};

class TLrsBlkLabel : public ui::TLabel {
 public:
  TLrsBlkLabel(TComponent* owner, std::string_view name = {}, ui::TWinControl* parent = nullptr);
  ~TLrsBlkLabel() override;
  bool BlinkOn() const { return blink_on_; }
  void SetBlinkOn(bool on);
  std::uint16_t BlinkRate() const { return FBlinkRate; }
  void SetBlinkRate(std::uint16_t ms);
  ui::TTimer* Timer() const { return FTimer; }

 private:
  ui::TTimer* FTimer = nullptr;
  bool FBlinkStatus = false;
  bool blink_on_ = false;
  std::uint16_t FBlinkRate = 250;
};

}  // namespace quinvo::core
