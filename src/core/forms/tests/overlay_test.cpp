// Overlay, wait window, progress form, toasts, blinking label, about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/forms/overlay.h"
#include "core/forms/sobre_form.h"
#include "core/forms/theme.h"
#include "core/system/machine.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/ui/compositing.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;
using testing::ScriptedDialogs;

// A bare form with a type of its own, so that the scripted Modal handlers below can be tied to it.
class TModuloForm1 : public TForm {
 public:
  explicit TModuloForm1(TComponent* owner) : TForm(owner, "ModuloForm1", "Módulo") { Created(); }
};

// The window system's answer to "does it composite?", for one test.
struct Composicao {
  // The answer is copied into the check, so it does not depend on the constructor's argument
  // staying alive.
  explicit Composicao(bool compoe) { SetCompositingCheck([compoe] { return compoe; }); }
  // Puts an empty check back, so the forced answer does not outlast the scope. Two of these must
  // not overlap: the first to end would clear the other's answer.
  ~Composicao() { SetCompositingCheck({}); }
};

TEST(Overlay, CoversTheGivenPlaceAndGoesWhenReleased) {
  ScriptedDialogs s;
  Composicao compoe(true);
  LiberaTransparencia();  // without an overlay: nothing happens
  // Height comes before width here, so 300 is the height and 400 the width, as the checks below
  // read them.
  MostraTransparencia(10, 20, 300, 400);
  ASSERT_NE(TransparenciaForm1, nullptr);
  EXPECT_EQ(TransparenciaForm1->Left(), 10);
  EXPECT_EQ(TransparenciaForm1->Top(), 20);
  EXPECT_EQ(TransparenciaForm1->Width(), 400);
  EXPECT_EQ(TransparenciaForm1->Height(), 300);
  EXPECT_TRUE(TransparenciaForm1->AlphaBlend());
  EXPECT_EQ(TransparenciaForm1->AlphaBlendValue(), 90);
  EXPECT_EQ(TransparenciaForm1->Caption(), "Transparência");
  EXPECT_EQ(TransparenciaForm1->Color(), clBlack);
  TForm* first = TransparenciaForm1;
  MostraTransparencia(0, 0, 100, 100);  // replaces the first one
  EXPECT_NE(Screen->FindForm("TransparenciaForm1"), nullptr);
  // Comparing pointers would prove little, since the new form may reuse the freed address.
  // Counting the forms by name shows that the first one has left the screen's list.
  int overlays = 0;
  for (TForm* f : Screen->FormList())
    if (f->Name() == "TransparenciaForm1") ++overlays;
  EXPECT_EQ(overlays, 1);
  (void)first;
  LiberaTransparencia();
  EXPECT_EQ(TransparenciaForm1, nullptr);
  EXPECT_EQ(Screen->FindForm("TransparenciaForm1"), nullptr);
}

// A module window opened over the main form's overlay lays a second one
// over itself for its own dialogs: the main form's overlay stays under it.
TEST(Overlay, TheSecondOverlayCoversTheModuleWindowAndLeavesTheMainOne) {
  ScriptedDialogs s;
  TForm principal(nullptr, "Principal");
  principal.SetBounds(0, 0, 800, 600);
  principal.Show();
  TForm modulo(nullptr, "Modulo");
  modulo.SetBounds(100, 50, 500, 400);
  modulo.Show();
  // The same steps run as a translucent window and as an embedded one, since both must leave the
  // main overlay alone.
  for (bool compoe : {true, false}) {
    SCOPED_TRACE(compoe);
    Composicao composicao(compoe);
    MostraTransparencia(principal.Left(), principal.Top(), principal.Height(), principal.Width());
    // Kept to check later that it is still the same object, not merely that some overlay exists.
    TForm* principal_sob = TransparenciaForm1;
    ASSERT_NE(principal_sob, nullptr);
    // Set inside the modal handler, so it also proves that the handler ran while the second
    // overlay was visible.
    bool durante = false;
    // Registered before the dialog opens, because ShowModal does not return until the handler sets
    // a modal result.
    s.Modal<TModuloForm1>([&](TModuloForm1& f) {
      ASSERT_NE(Transparencia1Form1, nullptr);
      durante = Transparencia1Form1->Visible();
      EXPECT_EQ(TransparenciaForm1, principal_sob);
      EXPECT_EQ(Transparencia1Form1->Caption(), "Transparência");
      EXPECT_EQ(Transparencia1Form1->Color(), clBlack);
      EXPECT_TRUE(Transparencia1Form1->AlphaBlend());
      EXPECT_EQ(Transparencia1Form1->AlphaBlendValue(), 90);
      EXPECT_EQ(Transparencia1Form1->Width(), 500);
      EXPECT_EQ(Transparencia1Form1->Height(), 400);
      if (compoe) {
        // A window of its own is placed in screen coordinates, so it takes over the module
        // window's 100 and 50.
        EXPECT_EQ(Transparencia1Form1->Left(), 100);
        EXPECT_EQ(Transparencia1Form1->Top(), 50);
      } else {
        // Painted inside the module window, over all of it.
        EXPECT_EQ(Transparencia1Form1->Handle()->window(), modulo.Handle());
        // Embedded, its position counts from the module window's corner, so covering all of it
        // means 0, 0 and not 100, 50.
        EXPECT_EQ(Transparencia1Form1->Left(), 0);
        EXPECT_EQ(Transparencia1Form1->Top(), 0);
      }
      // Ends the modal loop; without a result ShowModal would keep waiting.
      f.SetModalResult(mrOk);
    });
    Dispatch([&] {
      ComTransparencia1(&modulo, [] {
        auto f = std::make_unique<TModuloForm1>(nullptr);
        f->ShowModal();
      });
    });
    EXPECT_TRUE(durante);
    EXPECT_EQ(Transparencia1Form1, nullptr);
    EXPECT_EQ(TransparenciaForm1, principal_sob);
    EXPECT_EQ(Screen->FindForm("Transparencia1Form1"), nullptr);

    // Also when the dialog raises.
    EXPECT_THROW(ComTransparencia1(&modulo, [] { throw Exception("Tabela não encontrada"); }), Exception);
    // ComTransparencia1 passes the exception on, so the cleanup has to happen while the stack
    // unwinds.
    EXPECT_EQ(Transparencia1Form1, nullptr);
    EXPECT_EQ(TransparenciaForm1, principal_sob);
    LiberaTransparencia();
  }
  // One handler was queued in each of the two passes, and both must have been consumed.
  s.ExpectAllUsed();

  // Painted inside a window that goes while its dialog is open: the overlay
  // goes with it, and only once.
  Composicao nao_compoe(false);
  // A raw pointer, because the body below deletes the form itself; an owning pointer would delete
  // it a second time.
  auto* breve = new TForm(nullptr, "Breve");
  breve->SetBounds(50, 50, 300, 200);
  breve->Show();
  ComTransparencia1(breve, [&] {
    ASSERT_NE(Transparencia1Form1, nullptr);
    EXPECT_TRUE(Transparencia1Form1->Embedded());
    // ComTransparencia1 is still running at this point. When the body returns, its cleanup has to
    // cope with an overlay that is already gone, and must not touch breve.
    delete breve;
    EXPECT_EQ(Transparencia1Form1, nullptr);
  });
  EXPECT_EQ(Transparencia1Form1, nullptr);
}

// Without a compositor a translucent window shows as an opaque black one:
// the overlay is then a shading painted inside the window beneath.
TEST(Overlay, IsATranslucentWindowOnlyWhereTheWindowSystemComposites) {
  ScriptedDialogs s;
  TForm principal(nullptr, "Principal");
  principal.SetBorderStyle(bsNone);
  // A white ground makes the shading measurable in the pixel check further down.
  principal.SetColor(clWhite);
  principal.SetBounds(0, 0, 640, 480);
  principal.Show();
  // It starts at 700, right of the first window's 640, so a given place matches one window and not
  // both.
  TForm outra(nullptr, "Outra");  // another window, elsewhere
  outra.SetBounds(700, 0, 200, 200);
  outra.Show();

  {
    // The inner block ends this forced answer before nao_compoe is made; in one shared scope, its
    // destructor would run only after the embedded checks.
    Composicao compoe(true);
    MostraTransparencia(0, 0, 480, 640);
    ASSERT_NE(TransparenciaForm1, nullptr);
    EXPECT_FALSE(TransparenciaForm1->Embedded());
    EXPECT_TRUE(TransparenciaForm1->Handle()->isWindow());
    // 90 of 255 is about 0.353; the tolerance allows for rounding when the opacity is stored.
    EXPECT_NEAR(TransparenciaForm1->Handle()->windowOpacity(), 90 / 255.0, 0.01);
    EXPECT_EQ(TransparenciaForm1->Width(), 640);
    LiberaTransparencia();
  }

  Composicao nao_compoe(false);
  // Going through both windows shows that the place chooses the host: a fixed choice of the main
  // form would fail for the second.
  for (TForm* sob : {&principal, &outra}) {
    SCOPED_TRACE(sob->Name());
    MostraTransparencia(sob->Left(), sob->Top(), sob->Height(), sob->Width());
    ASSERT_NE(TransparenciaForm1, nullptr);
    EXPECT_TRUE(TransparenciaForm1->Embedded());
    EXPECT_FALSE(TransparenciaForm1->Handle()->isWindow());
    // The top-level window of the overlay's widget is the form beneath, which shows that it was
    // embedded there.
    EXPECT_EQ(TransparenciaForm1->Handle()->window(), sob->Handle());
    EXPECT_TRUE(TransparenciaForm1->Visible());
    // The call passed screen coordinates, 700 for the second window, yet the overlay reads 0
    // because it now counts from its host.
    EXPECT_EQ(TransparenciaForm1->Left(), 0);
    EXPECT_EQ(TransparenciaForm1->Top(), 0);
    EXPECT_EQ(TransparenciaForm1->Width(), sob->Width());
    EXPECT_EQ(TransparenciaForm1->Height(), sob->Height());
    // No window of its own anywhere: nothing can black out the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) EXPECT_NE(w, TransparenciaForm1->Handle());
    LiberaTransparencia();
  }

  // Painted: the white window shows through, shaded.
  MostraTransparencia(0, 0, 480, 640);
  // Grabbing the form's widget renders its children too, so the embedded overlay is in the
  // picture.
  const QImage tela = principal.Handle()->grab().toImage();
  const QColor meio = tela.pixelColor(320, 240);
  // Black at 90 of 255 over white leaves 255 - 90 = 165 in each channel; a plain black cover would
  // give 0 and a missing one 255.
  EXPECT_NEAR(meio.red(), 255 - 90, 3);
  // Equal channels mean that the shading adds no tint.
  EXPECT_EQ(meio.red(), meio.blue());
  tela.save(QString::fromStdString((quinvo::test_output::Folder("screens") / "TransparenciaForm1.png").string()));

  // The window beneath goes first: the overlay goes with it.
  {
    // Deleted by hand below, while the overlay is still embedded in it.
    auto* breve = new TForm(nullptr, "Breve");
    breve->SetBounds(50, 50, 300, 200);
    breve->Show();
    MostraTransparencia(50, 50, 200, 300);
    EXPECT_TRUE(TransparenciaForm1->Embedded());
    delete breve;
    EXPECT_EQ(TransparenciaForm1, nullptr);
  }
  // The overlay went with its window, so this release finds none and must do nothing.
  LiberaTransparencia();
}

TEST(Overlay, IsGoneAfterTheModalFormClosesAlsoWhenItRaised) {
  ScriptedDialogs s;
  TForm main(nullptr, "MenuPrincipal");
  main.SetBounds(0, 0, 800, 600);
  // Recorded in the handler, because after ComTransparencia returns the overlay is gone and its
  // visibility can no longer be read.
  bool overlay_during = false;
  s.Modal<TModuloForm1>([&](TModuloForm1& f) {
    overlay_during = TransparenciaForm1 != nullptr && TransparenciaForm1->Visible();
    f.SetModalResult(mrOk);
  });
  Dispatch([&] {
    ComTransparencia(&main, [] {
      auto f = std::make_unique<TModuloForm1>(nullptr);
      f->ShowModal();
    });
  });
  EXPECT_TRUE(overlay_during);
  EXPECT_EQ(TransparenciaForm1, nullptr);

  s.Modal<TModuloForm1>([](TModuloForm1&) {});
  Dispatch([&] {
    ComTransparencia(&main, [] {
      auto f = std::make_unique<TModuloForm1>(nullptr);
      // Raises while the form is being shown, so the exception leaves ShowModal through the body
      // of ComTransparencia.
      f->OnShow = [](TObject*) { throw Exception("Tabela não encontrada"); };
      f->ShowModal();
    });
  });
  EXPECT_EQ(TransparenciaForm1, nullptr);
  // Dispatch turns the exception into an error dialog instead of passing it on, and the text shown
  // there has gained a full stop.
  EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{"Tabela não encontrada."}));
}

TEST(WaitWindow, ShowsItsTextAndIsFreedOnEveryPath) {
  ScriptedDialogs s;
  // The exception leaves the block with the wait window open, so the destructor of TEsperaScope is
  // what has to free it.
  EXPECT_THROW(
      {
        TEsperaScope wait;
        ASSERT_NE(MensagemEsperaForm1, nullptr);
        EXPECT_TRUE(MensagemEsperaForm1->Visible());
        EXPECT_EQ(MensagemEsperaForm1->Caption(), "Mensagem em Espera");
        EXPECT_EQ(MensagemEsperaForm1->ClientWidth(), 563);
        EXPECT_EQ(MensagemEsperaForm1->ClientHeight(), 75);
        EXPECT_EQ(MensagemEsperaForm1->Panel2->Caption(), "     Aguarde, realizando o processamento...  ");
        EXPECT_EQ(MensagemEsperaForm1->PanelShadow->Color(), RGB(55, 126, 184));
        int before = MensagemEsperaForm1->Frame();
        testing::Fire(MensagemEsperaForm1->Timer1);
        EXPECT_NE(MensagemEsperaForm1->Frame(), before);
        EXPECT_TRUE(testing::Grab(MensagemEsperaForm1,
                                  (quinvo::test_output::Folder("screens") / "MensagemEsperaForm1.png").string()));
        throw Exception("falhou no meio");
      },
      Exception);
  EXPECT_EQ(MensagemEsperaForm1, nullptr);
  // A single entry means that the window was announced once; the recorded text lacks the spaces
  // that pad the caption.
  EXPECT_EQ(s.Texts("wait"), (std::vector<std::string>{"Aguarde, realizando o processamento..."}));
  // Made directly, without the scope object, to cover a window that ends by being closed.
  auto* f = new TMensagemEsperaForm1(Application);
  f->Show();
  testing::CloseForm(f);  // closing frees it
  // Lets queued events run before the global pointer is read, so that a release deferred by the
  // close has happened.
  testing::Drain();
  EXPECT_EQ(MensagemEsperaForm1, nullptr);
}

// The caption is white bold Tahoma of 24 px, right-aligned, with the
// activity indicator at its left. Where the machine's font for Tahoma draws
// it too wide for the room right of the indicator (563 less the 4 px
// padding on each side, the panel's 2 px margin and the indicator's 12 + 56
// px), its first words would be hidden: only there is it smaller, and no
// smaller than the text needs.
TEST(WaitWindow, TheCaptionKeepsItsTwentyFourPixelsUnlessItsWordsWouldBeHidden) {
  ScriptedDialogs s;
  auto* f = new TMensagemEsperaForm1(Application);
  f->Show();
  TPanel* p = f->Panel2;
  // The room left for the text: 563 - 8 - 2 - 68 = 485 px.
  const int espaco = 563 - 2 * 4 - 2 - (12 + 56);
  // The two trailing spaces belong to the measured width: with right alignment they push the
  // visible words to the left.
  const QString texto = "Aguarde, realizando o processamento...  ";
  // Measures with a bold Tahoma of its own, so the expected size follows from the fonts of the
  // machine running the test.
  auto largura = [&](int px) {
    QFont q("Tahoma");
    q.setBold(true);
    q.setPixelSize(px);
    return QFontMetrics(q).horizontalAdvance(texto);
  };
  const int px = p->Font().PixelSize();
  if (largura(24) <= espaco) {
    EXPECT_EQ(px, 24);
  } else {
    // This machine's font for Tahoma: at 24 px "Aguarde" would run under
    // the indicator and past the panel's edge.
    EXPECT_LT(px, 24);
    EXPECT_LE(largura(px), espaco);
    // One pixel more must overflow, so px has to be the largest size that fits, not just one that
    // does.
    EXPECT_GT(largura(px + 1), espaco) << "smaller than the text needs";
  }
  // As drawn: every stroke of the text lies right of the indicator and
  // inside the panel.
  f->Indicator->SetVisible(false);
  // With the indicator hidden, nothing it draws can be taken for text in the pixel scan below.
  testing::Drain();
  QImage img = p->Handle()->grab().toImage();
  // The bounds start inverted, so the first bright pixel sets both; direita staying at -1 means
  // that none was found.
  int esquerda = img.width(), direita = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QColor c = img.pixelColor(x, y);
      // Near-white counts as text: the threshold leaves out the darker edge pixels of smoothed
      // letters and the panel's ground.
      if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
        esquerda = std::min(esquerda, x);
        direita = std::max(direita, x);
      }
    }
  ASSERT_GE(direita, 0) << "no text drawn";
  // 12 + 56 = 68 is where the indicator's room ends, so no letter may start left of it.
  EXPECT_GE(esquerda, 12 + 56);
  EXPECT_LT(direita, p->Width() - 2);
  testing::CloseForm(f);
  testing::Drain();
  EXPECT_EQ(MensagemEsperaForm1, nullptr);
}

TEST(ProgressForm, StartsWithAnEmptyHiddenLabelAndTwoBars) {
  ScriptedDialogs s;
  auto* f = new TTelaAbertura1Form1(Application);
  EXPECT_EQ(TelaAbertura1Form1, f);
  EXPECT_EQ(f->Caption(), "Tela de Abertura");
  EXPECT_EQ(f->ClientWidth(), 968);
  EXPECT_EQ(f->ClientHeight(), 483);
  EXPECT_TRUE(f->KeyPreview());
  EXPECT_EQ(f->Label5->Caption(), "");
  EXPECT_FALSE(f->Label5->Visible());
  EXPECT_FALSE(f->ProgressBar1->Visible());
  EXPECT_TRUE(f->ProgressBar2->Visible());
  EXPECT_EQ(f->Label1->Caption(), "A T E N Ç Ã O");
  EXPECT_EQ(f->Label4->Caption(), "AGUARDE A FINALIZAÇÃO DO PROCESSO");
  f->Show();
  // With a maximum of 72, 71 single steps must stop at 71, one short of full, which shows that
  // each step adds exactly one.
  f->ProgressBar2->SetMax(72);
  for (int i = 0; i < 71; ++i) f->ProgressBar2->StepBy(1);
  EXPECT_EQ(f->ProgressBar2->Position(), 71);
  f->Label5->SetCaption("Atualizando tabela IBPT...");
  f->Label5->Show();
  EXPECT_TRUE(testing::Grab(f, (quinvo::test_output::Folder("screens") / "TelaAbertura1Form1.png").string()));
  testing::CloseForm(f);
  testing::Drain();
  EXPECT_EQ(TelaAbertura1Form1, nullptr);
}

TEST(Toast, SitsOverTheActiveFormOrTheWorkAreaAndClosesAfterItsTimer) {
  ScriptedDialogs s;
  // A fixed screen makes the positions below independent of the machine; the work area is 40 px
  // shorter than the screen.
  Screen->SetGeometryOverride({0, 0, 1024, 768}, {0, 0, 1024, 728});
  // Without an active form the toast is centred in the work area: (1024 - 360) / 2 = 332.
  Screen->SetActiveForm(nullptr);
  TFrmToast* t1 = TFrmToast::CreateToast("Primeiro", RGB(55, 126, 184));
  t1->Show();
  EXPECT_EQ(t1->Left(), (1024 - 360) / 2);
  EXPECT_EQ(t1->Top(), 35);
  EXPECT_EQ(t1->Width(), 360);
  EXPECT_EQ(t1->Height(), 70);
  EXPECT_EQ(t1->AlphaBlendValue(), 245);
  EXPECT_EQ(t1->FTimer->Interval(), 1500);
  EXPECT_EQ(t1->Label1->Caption(), "Primeiro");

  TForm active(nullptr, "Ativo");
  active.SetBounds(100, 50, 600, 400);
  // Shown after the first toast, so that the next ones take their place from this form.
  active.Show();
  TToastMsg::GravacaoSucesso();
  TToastMsg::GravacaoSucesso();
  std::vector<TFrmToast*> toasts;
  for (TForm* f : Screen->FormList())
    if (auto* t = dynamic_cast<TFrmToast*>(f); t && t != t1) toasts.push_back(t);
  // Two equal messages give two windows; the second neither replaces nor reuses the first.
  ASSERT_EQ(toasts.size(), 2u);
  for (TFrmToast* t : toasts) {
    EXPECT_EQ(t->Left(), 100 + (600 - 360) / 2);  // both at the same place
    // The same 35 px offset as before, now from the active form's top: 50 + 35 = 85. The left edge
    // is 100 + 120 = 220.
    EXPECT_EQ(t->Top(), 85);
    EXPECT_EQ(t->Color(), RGB(55, 126, 184));
  }
  EXPECT_EQ(s.Texts("toast"),
            (std::vector<std::string>{"Primeiro", "Gravação realizada com sucesso!", "Gravação realizada com sucesso!"}));
  // Fires the timer by hand, so the test does not wait for the 1500 ms.
  testing::Fire(t1->FTimer);
  testing::Drain();
  int left = 0;
  for (TForm* f : Screen->FormList())
    if (dynamic_cast<TFrmToast*>(f)) ++left;
  // Only the toast whose timer fired is gone; the other two keep their own timers.
  EXPECT_EQ(left, 2);
  // The collected pointers are still good here, since these toasts have not been closed yet. They
  // must not be used after the drain.
  for (TFrmToast* t : toasts) testing::Fire(t->FTimer);
  testing::Drain();
  for (TForm* f : Screen->FormList()) EXPECT_EQ(dynamic_cast<TFrmToast*>(f), nullptr);
  // The override sits on the shared Screen object and would otherwise carry over into later tests.
  Screen->ClearGeometryOverride();
}

TEST(BlinkingLabel, TogglesWhileOnAndStaysVisibleWhenOff) {
  TForm f(nullptr, "F");
  // Owned by the form, so it is not deleted here.
  auto* l = new TLrsBlkLabel(&f, "LrsBlkLabel1");
  EXPECT_TRUE(l->BlinkOn());
  EXPECT_EQ(l->BlinkRate(), 250);
  ASSERT_NE(l->Timer(), nullptr);
  EXPECT_EQ(l->Timer()->Interval(), 250);
  testing::Fire(l->Timer());
  EXPECT_FALSE(l->Visible());
  testing::Fire(l->Timer());
  EXPECT_TRUE(l->Visible());
  l->SetBlinkRate(500);
  EXPECT_EQ(l->Timer()->Interval(), 500);
  // A third tick hides the label again, so that switching off is tested from the hidden half of
  // the blink.
  testing::Fire(l->Timer());
  l->SetBlinkOn(false);
  EXPECT_TRUE(l->Visible());
  // Switching off also drops the timer, so a pointer taken from Timer() earlier must not be used
  // any more.
  EXPECT_EQ(l->Timer(), nullptr);
  l->SetBlinkOn(false);  // the same value: nothing happens
  EXPECT_TRUE(l->Visible());
}

TEST(AboutBox, ShowsTheBuildVersionAndClosesFromItsTitleBar) {
  ScriptedDialogs s;
  // The year is the program's clock's, the version the one the program
  // reports everywhere (four numbers).
  ScopedClock relogio(EncodeDateTime(2031, 3, 4, 10, 0, 0));
  // Only registered here; it runs inside the first ShowModal below, after the caption and size
  // checks.
  s.Modal<TSobreForm1>([](TSobreForm1& f) {
    EXPECT_EQ(f.Label2->Caption(), "Versão " + VersaoPrograma() + "\nQuinvo Sistemas © 2031");
    const std::string versao = VersaoPrograma();
    // Three dots separate four numbers.
    EXPECT_EQ(std::count(versao.begin(), versao.end(), '.'), 3) << versao;
    // The constructor asks for RGB(52, 135, 255); the theme turns it into this blue, and the
    // panel's 249 grey into 245, 246, 248.
    EXPECT_EQ(f.PanelBlue->Color(), RGB(55, 126, 184));
    EXPECT_EQ(f.PanelBlue->Caption(), "   Sobre o Sistema QUINV");
    EXPECT_EQ(f.Panel1->Color(), RGB(245, 246, 248));
    // Calls the handler directly, so no real pointer has to move over the panel.
    f.PanelClose->OnMouseMove(f.PanelClose, {}, 3, 3);
    EXPECT_EQ(f.PanelClose->Color(), RGB(185, 28, 28));
    f.PanelClose->OnMouseLeave(f.PanelClose);
    // Leaving must restore the themed blue, not the raw one written in the handler.
    EXPECT_EQ(f.PanelClose->Color(), RGB(55, 126, 184));
    EXPECT_TRUE(testing::Grab(&f, (quinvo::test_output::Folder("screens") / "SobreForm1.png").string()));
    testing::Click(f.PanelClose);
  });
  auto f = std::make_unique<TSobreForm1>(nullptr);
  EXPECT_EQ(f->Caption(), "Sobre o QUINV");
  EXPECT_EQ(f->ClientWidth(), 500);
  EXPECT_EQ(f->ClientHeight(), 213);
  // The handler's click on the title bar's X ends the loop, and closing that way reports mrCancel.
  EXPECT_EQ(f->ShowModal(), mrCancel);

  // Only its "X" closes it: Escape leaves it open.
  s.Modal<TSobreForm1>([](TSobreForm1& f) {
    testing::Key(&f, VK_ESCAPE);
    EXPECT_TRUE(f.Visible());
    testing::Click(f.PanelClose);
  });
  // The same form object is shown a second time, so closing it must not have freed it.
  EXPECT_EQ(f->ShowModal(), mrCancel);
}

}  // namespace
}  // namespace quinvo::core
