// Forms on a small screen: a window never reaches past the work area, and a
// form larger than it scrolls inside a window cut to it. The tests run on the
// offscreen screen of 1366 by 768 the test main sets up.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/vcl.h"

namespace quinvo::ui {
namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window a form shows in, its frame included.
QRect WindowOf(TForm& f) { return f.Handle()->window()->frameGeometry(); }

// A borderless form with the usual title bar and close panel, and a button
// at its bottom right corner.
struct BigForm {
  std::unique_ptr<TForm> form;
  TPanel* title;
  TPanel* close;
  TButton* corner;
  BigForm(int w, int h, TPosition position = poScreenCenter) {
    form = std::make_unique<TForm>(nullptr, "BigForm", "Big");
    form->SetBorderStyle(bsNone);
    form->SetPosition(position);
    form->SetClientSize(w, h);
    title = new TPanel(form.get(), "PanelBlue");
    title->SetHeight(25);
    title->SetAlign(alTop);
    close = new TPanel(form.get(), "PanelClose", title);
    close->SetBounds(w - 30, 0, 30, 25);
    corner = new TButton(form.get(), "Button1");
    corner->SetBounds(w - 90, h - 40, 80, 30);
  }
};

TEST(ScreenFit, TheTestScreenIsTheSmallDesktop) {
  ASSERT_EQ(Available().size(), QSize(1366, 768)) << "the tests need the 1366x768 offscreen screen";
  EXPECT_EQ(Screen->WorkAreaWidth(), 1366);
  EXPECT_EQ(Screen->WorkAreaHeight(), 768);
}

TEST(ScreenFit, AFormTallerThanTheScreenOpensWholeInsideItAndScrolls) {
  BigForm b(1300, 889);  // the employee registry's size
  b.form->Show();
  testing::Drain();
  const QRect win = WindowOf(*b.form);
  EXPECT_TRUE(Available().contains(win)) << win.x() << "," << win.y() << " " << win.width() << "x" << win.height();
  // The form keeps the size it was drawn with; the window scrolls over it.
  EXPECT_EQ(b.form->Width(), 1300);
  EXPECT_EQ(b.form->Height(), 889);
  EXPECT_TRUE(testing::WholeOnScreen(b.title));
  EXPECT_TRUE(testing::WholeOnScreen(b.close));
  EXPECT_FALSE(testing::WholeOnScreen(b.corner));  // a scroll away
  auto* area = qobject_cast<QScrollArea*>(b.form->Handle()->window());
  ASSERT_NE(area, nullptr);
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
  EXPECT_TRUE(testing::WholeOnScreen(b.corner));
  EXPECT_TRUE(testing::Click(b.corner));
}

TEST(ScreenFit, AShownFormGrownAndMovedPastTheScreenIsBroughtBack) {
  // The invoicing hub: shown, then grown around the form it embeds and
  // centred by its own arithmetic, which gives negative coordinates.
  BigForm b(1220, 700, poDesigned);
  b.form->SetBounds(60, 30, 1220, 700);
  b.form->Show();
  testing::Drain();
  ASSERT_TRUE(b.form->Handle()->isWindow());  // it fits: a plain window
  EXPECT_EQ(b.form->Left(), 60);
  EXPECT_EQ(b.form->Top(), 30);
  b.form->SetClientHeight(820);
  b.form->SetClientWidth(1525);
  b.form->SetLeft(-79);
  b.form->SetTop(-40);
  testing::Drain();
  const QRect win = WindowOf(*b.form);
  EXPECT_TRUE(Available().contains(win)) << win.x() << "," << win.y() << " " << win.width() << "x" << win.height();
  EXPECT_EQ(b.form->Width(), 1525);
  auto* area = qobject_cast<QScrollArea*>(b.form->Handle()->window());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(b.form->Left(), area->geometry().x());
  EXPECT_EQ(b.form->Top(), area->geometry().y());
  // Its right end is a scroll away.
  auto* right = new TButton(b.form.get(), "Button2");
  right->SetBounds(1525 - 90, 30, 80, 30);
  EXPECT_FALSE(testing::WholeOnScreen(right));
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
  EXPECT_TRUE(testing::WholeOnScreen(right));
  // Back to a size that fits: its own window again, inside the screen.
  b.form->SetClientSize(1000, 600);
  b.form->SetLeft(1366 - 900);
  testing::Drain();
  EXPECT_TRUE(b.form->Handle()->isWindow());
  EXPECT_TRUE(Available().contains(WindowOf(*b.form)));
  EXPECT_EQ(b.form->Width(), 1000);
}

TEST(ScreenFit, AWideModalFormClosesThroughItsWindow) {
  BigForm b(1390, 600);  // the current-account form's width
  bool closed = false;
  b.form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
  b.form->Show();
  testing::Drain();
  QWidget* win = b.form->Handle()->window();
  ASSERT_NE(win, b.form->Handle());
  EXPECT_TRUE(Available().contains(win->frameGeometry()));
  EXPECT_LE(win->width(), 1366);
  EXPECT_EQ(win->windowTitle(), "Big");
  win->close();  // the window manager's close button
  testing::Drain();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(b.form->Visible());
  EXPECT_FALSE(win->isVisible());
}

TEST(ScreenFit, AFormEmbeddedInAnotherLeavesItsScrolledWindow) {
  BigForm b(1300, 889);
  b.form->Show();
  testing::Drain();
  ASSERT_NE(b.form->Handle()->window(), b.form->Handle());
  TForm host(nullptr, "Host");
  host.SetClientSize(1340, 740);
  auto* panel = new TPanel(&host, "Panel1");
  panel->SetAlign(alClient);
  b.form->SetParent(panel);
  EXPECT_EQ(b.form->Handle()->parentWidget(), panel->Handle());
  EXPECT_EQ(b.form->Width(), 1300);
  EXPECT_EQ(b.form->Height(), 889);
  b.form->SetParent(nullptr);
}

}  // namespace
}  // namespace quinvo::ui
