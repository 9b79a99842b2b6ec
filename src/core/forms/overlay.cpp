#include "core/forms/overlay.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegularExpression>
#include <QRegion>
#include <QWidget>

#include "core/forms/theme.h"
#include "platform/ui/compositing.h"

namespace quinvo::core {

using namespace quinvo::ui;

// ---------------------------------------------------------------- overlay

TTransparenciaForm1::TTransparenciaForm1(TComponent* owner) : TForm(owner, "TransparenciaForm1", "Transparência") {
  SetGlobal(TransparenciaForm1);
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  ActivateOnShow = false;
  Created();
}

TTransparencia1Form1::TTransparencia1Form1(TComponent* owner)
    : TForm(owner, "Transparencia1Form1", "Transparência") {
  SetGlobal(Transparencia1Form1);
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  ActivateOnShow = false;
  Created();
}

namespace {

bool EhSobreposicao(const TForm* f) {
  return dynamic_cast<const TTransparenciaForm1*>(f) || dynamic_cast<const TTransparencia1Form1*>(f);
}

// The window the overlay darkens: the shown form at exactly that place (the
// main form, as the menu handlers call it), else the main form.
TForm* JanelaSobAPosicao(int left, int top, int height, int width) {
  for (TForm* f : Screen->FormList())
    if (!EhSobreposicao(f) && !f->Embedded() && f->Visible() && f->Left() == left && f->Top() == top &&
        f->Width() == width && f->Height() == height)
      return f;
  return Application->MainForm();
}

// Places an overlay at that place and shows it; `janela` is the window it
// darkens when it has to be painted inside one.
void Coloca(TForm* sobreposicao, TForm* janela, int left, int top, int height, int width) {
  sobreposicao->SetAlphaBlend(true);
  sobreposicao->SetAlphaBlendValue(90);
  if (WindowsComposited()) {
    sobreposicao->SetBounds(left, top, width, height);
    sobreposicao->Show();
    return;
  }
  // Without a compositor a translucent window is an opaque black one: the
  // shading is painted inside the window beneath instead. With no window
  // there is nothing to shade and the overlay stays hidden.
  if (!janela || !janela->Handle()) return;
  sobreposicao->SetParent(janela);
  sobreposicao->SetBounds(left - janela->Left(), top - janela->Top(), width, height);
  sobreposicao->Show();
  sobreposicao->BringToFront();
}

// The overlay at that place.
void MostraSobre(TForm* janela, int left, int top, int height, int width) {
  // A second overlay replaces the first one, which would otherwise stay on
  // the screen with nobody to free it.
  LiberaTransparencia();
  // Owned by the application, as the form factory does, but never taken
  // for the main form.
  TransparenciaForm1 = new TTransparenciaForm1(Application);
  Coloca(TransparenciaForm1, janela, left, top, height, width);
}

}  // namespace

void MostraTransparencia(int left, int top, int height, int width) {
  MostraSobre(JanelaSobAPosicao(left, top, height, width), left, top, height, width);
}

void LiberaTransparencia(TObject*) {
  if (!TransparenciaForm1) return;
  TForm* f = TransparenciaForm1;
  TransparenciaForm1 = nullptr;
  delete f;
}

void ComTransparencia(TForm* over, const std::function<void()>& body) {
  if (over) MostraSobre(over, over->Left(), over->Top(), over->Height(), over->Width());
  else MostraTransparencia(Screen->WorkAreaLeft(), Screen->WorkAreaTop(), Screen->WorkAreaHeight(), Screen->WorkAreaWidth());
  try {
    body();
  } catch (...) {
    LiberaTransparencia();
    throw;
  }
  LiberaTransparencia();
}

void ComTransparencia1(TForm* over, const std::function<void()>& body) {
  // Each call has its own overlay; one laid before it comes back afterwards.
  TTransparencia1Form1* antes = Transparencia1Form1;
  auto* propria = new TTransparencia1Form1(Application);
  Transparencia1Form1 = propria;
  // Embedded in the window beneath, it goes when that window goes.
  bool viva = true;
  const int aviso = TComponent::AddFreeNotification([&](TComponent* c) {
    if (c == propria) viva = false;
    if (c == antes) antes = nullptr;
  });
  auto libera = [&] {
    TComponent::RemoveFreeNotification(aviso);
    if (viva) delete propria;
    Transparencia1Form1 = antes;
  };
  try {
    if (over) Coloca(propria, over, over->Left(), over->Top(), over->Height(), over->Width());
    body();
  } catch (...) {
    libera();
    throw;
  }
  libera();
}

// ---------------------------------------------------------------- wait window

namespace {
const char* kFrames[] = {"◐", "◓", "◑", "◒"};
}

TMensagemEsperaForm1::TMensagemEsperaForm1(TComponent* owner)
    : TForm(owner, "MensagemEsperaForm1", "Mensagem em Espera") {
  SetGlobal(MensagemEsperaForm1);
  MensagemEsperaForm1 = this;
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientSize(563, 75);
  SetColor(RGB(55, 129, 197));
  PanelShadow = new TPanel(this, "PanelShadow");
  PanelShadow->SetAlign(alClient);
  PanelShadow->SetBevelOuter(bvNone);
  PanelShadow->SetColor(RGB(55, 129, 197));
  PanelShadow->SetPadding(4);
  Panel2 = new TPanel(this, "Panel2", PanelShadow);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetColor(RGB(55, 129, 197));
  Panel2->SetAlignment(taRightJustify);
  Panel2->SetCaption("     Aguarde, realizando o processamento...  ");
  Panel2->Font().SetName("Tahoma").SetHeight(-24).SetStyle({fsBold}).SetColor(clWhite);
  Indicator = new TPanel(this, "Indicator", Panel2);
  Indicator->SetBevelOuter(bvNone);
  Indicator->SetColor(RGB(55, 129, 197));
  Indicator->SetBounds(12, 6, 56, 56);
  // The text stays at 24 px wherever it fits. A machine whose font for
  // Tahoma runs wider would draw it under the activity indicator and past
  // the panel's left edge, its first words hidden: there the font is made
  // as small as the text needs to be read whole. The panel draws its
  // caption right-aligned 2 px in from its edge; the leading blanks may run
  // under the indicator.
  const int espaco = ClientWidth() - 2 * 4 - 2 - (Indicator->Left() + Indicator->Width());
  const QString texto = QString::fromStdString(Panel2->Caption()).remove(QRegularExpression("^ +"));
  while (Panel2->Font().PixelSize() > 1 &&
         QFontMetrics(Panel2->Font().ToQFont()).horizontalAdvance(texto) > espaco)
    Panel2->Font().SetHeight(-(Panel2->Font().PixelSize() - 1));
  Indicator->SetCaption(kFrames[0]);
  Indicator->Font().SetHeight(-40).SetColor(clWhite);
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(120);
  Timer1->OnTimer = [this](TObject*) {
    frame_ = (frame_ + 1) % 4;
    Indicator->SetCaption(kFrames[frame_]);
  };
  OnCreate = [this](TObject*) { AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetWindowState(wsNormal);
    Dialogs().Notice("wait", "Aguarde, realizando o processamento...");
  };
  OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  Created();
}

TEsperaScope::TEsperaScope() {
  delete MensagemEsperaForm1;
  auto* f = new TMensagemEsperaForm1(Application);
  f->Show();
  f->Repaint();
}

TEsperaScope::~TEsperaScope() { delete MensagemEsperaForm1; }

// ---------------------------------------------------------------- progress

namespace {
TLabel* CenteredLabel(TForm* form, const char* name, TWinControl* parent, const std::string& caption, int top,
                      int px, TColor color) {
  auto* l = new TLabel(form, name, parent);
  l->SetAutoSize(false);
  l->SetAlignment(taCenter);
  l->SetLayout(tlCenter);
  l->SetBounds(0, top, 968, px + 14);
  l->Font().SetName("Tahoma").SetHeight(-px).SetStyle({fsBold}).SetColor(color);
  l->SetCaption(caption);
  return l;
}
}  // namespace

TTelaAbertura1Form1::TTelaAbertura1Form1(TComponent* owner) : TForm(owner, "TelaAbertura1Form1", "Tela de Abertura") {
  SetGlobal(TelaAbertura1Form1);
  TelaAbertura1Form1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(968, 483);
  SetColor(clHotLight);
  SetTransparentColor(true, clWhite);
  SetKeyPreview(true);
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(clWhite);
  Label1 = CenteredLabel(this, "Label1", Panel1, "A T E N Ç Ã O", 70, 30, clRed);
  Label2 = CenteredLabel(this, "Label2", Panel1, "ATUALIZANDO BANCO DE DADOS", 150, 20, clBlack);
  Label3 = CenteredLabel(this, "Label3", Panel1, "ESTE PROCESSO PODERÁ SER DEMORADO", 200, 20, clBlack);
  Label4 = CenteredLabel(this, "Label4", Panel1, "AGUARDE A FINALIZAÇÃO DO PROCESSO", 250, 20, clRed);
  Label5 = CenteredLabel(this, "Label5", Panel1, "Label5", 350, 14, clBlack);
  Label5->SetVisible(false);
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(40, 390, 888, 20);
  ProgressBar1->SetVisible(false);
  ProgressBar2 = new TProgressBar(this, "ProgressBar2", Panel1);
  ProgressBar2->SetBounds(40, 425, 888, 24);
  OnCreate = [this](TObject*) {
    AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
    Label5->SetCaption("");
  };
  OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  Created();
}

// ---------------------------------------------------------------- toast

TFrmToast::TFrmToast(TComponent* owner, const std::string& AMensagem, TColor ACorFundo) : TForm(owner, {}, "") {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  ActivateOnShow = false;
  SetClientSize(360, 70);
  SetColor(ACorFundo);
  SetAlphaBlend(true);
  SetAlphaBlendValue(245);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, 360, 70), 6.5, 6.5);
  if (QGuiApplication::platformName() != "offscreen") Handle()->setMask(QRegion(path.toFillPolygon().toPolygon()));
  TForm* active = Screen->ActiveForm();
  if (active && active != this) {
    SetLeft(active->Left() + (active->Width() - 360) / 2);
    SetTop(active->Top() + 35);
  } else {
    TRect wa = Screen->WorkAreaRect();
    SetLeft(wa.Left + (wa.Width() - 360) / 2);
    SetTop(wa.Top + 35);
  }
  Label1 = new TLabel(this, "Label1");
  Label1->SetAutoSize(false);
  Label1->SetAlign(alClient);
  Label1->SetAlignment(taCenter);
  Label1->SetLayout(tlCenter);
  Label1->SetWordWrap(true);
  Label1->Font().SetSize(10).SetStyle({fsBold}).SetColor(clWhite);
  Label1->SetCaption(AMensagem);
  FTimer = new TTimer(this, "FTimer");
  FTimer->SetInterval(1500);
  FTimer->OnTimer = [this](TObject*) {
    FTimer->SetEnabled(false);
    Close();
  };
  OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  Created();
}

TFrmToast* TFrmToast::CreateToast(const std::string& AMensagem, TColor ACorFundo) {
  Dialogs().Notice("toast", AMensagem);
  return new TFrmToast(Application, AMensagem, ACorFundo);
}

void TToastMsg::Sucesso(const std::string& AMensagem) {
  TFrmToast::CreateToast(AMensagem, AjustaCorTema(RGB(0, 87, 219)))->Show();
}

void TToastMsg::GravacaoSucesso() { Sucesso("Gravação realizada com sucesso!"); }

void TToastMsg::AvisoAvancarVoltar(const std::string& AMensagem) { Sucesso(AMensagem); }

// ---------------------------------------------------------------- blinking label

TLrsBlkLabel::TLrsBlkLabel(TComponent* owner, std::string_view name, TWinControl* parent)
    : TLabel(owner, name, parent) {
  SetBlinkRate(250);
  SetBlinkOn(true);
  SetVisible(true);
}

TLrsBlkLabel::~TLrsBlkLabel() {
  delete FTimer;
  FTimer = nullptr;
}

void TLrsBlkLabel::SetBlinkOn(bool on) {
  if (on == blink_on_) return;
  blink_on_ = on;
  delete FTimer;
  FTimer = nullptr;
  if (on) {
    FTimer = new TTimer(this);
    FTimer->SetInterval(FBlinkRate);
    FTimer->OnTimer = [this](TObject*) {
      FBlinkStatus = !FBlinkStatus;
      SetVisible(!Visible());
    };
  } else {
    SetVisible(true);
  }
}

void TLrsBlkLabel::SetBlinkRate(std::uint16_t ms) {
  FBlinkRate = ms;
  if (FTimer) FTimer->SetInterval(ms);
}

}  // namespace quinvo::core
