/*
 * Drives controls the way a user would, turning a test's request into focus moves, key and wheel
 * events, clicks and combo choices. Clicking, focusing or picking on a control asks CanInteract
 * first and adds a test failure when it refuses; ShowForm then puts the form up. Type and Key both
 * end in KeyTarget and SendKey, which hand Qt events straight to the widget. WholeOnScreen and
 * CrowdedChildren only read geometry and leave the verdict to the test.
 */
#include "platform/ui/testing/helpers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/qt_util.h"

namespace quinvo::ui::testing {

namespace {

std::string NameOf(const TControl* c) { return c ? c->Name() : std::string("(null)"); }

// Shows the form only when it is hidden, then makes its window the active one, because Qt gives a
// widget the keyboard focus only inside the active window.
void ShowForm(TControl* c) {
  TForm* f = c->Form();
  if (f && !f->Visible()) Dispatch([f] { f->Show(); });
  if (f && f->Handle()) QApplication::setActiveWindow(f->Handle());
}

void SendKey(QWidget* target, int qt_key, const QString& text, Qt::KeyboardModifiers mods) {
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
  QApplication::sendEvent(target, &release);
}

// A control may be made of several widgets, with the focus on an inner one. That one gets the keys
// if it maps back to this same control; otherwise the control's own widget does.
QWidget* KeyTarget(TControl* c) {
  QWidget* w = c->Handle();
  if (!w) return nullptr;
  QWidget* fw = w->window()->focusWidget();
  if (fw && TControl::FromWidget(fw) == c) return fw;
  return w;
}

}  // namespace

bool CanInteract(const TControl* c) {
  if (!c || !c->Handle()) return false;
  // The form itself may still be hidden: the helpers show it first.
  for (const TControl* p = c; p; p = p->Parent()) {
    // Only a parentless form is excused from being visible, not from being enabled: an edit on a
    // hidden form passes, on a disabled form it does not.
    bool top_form = !p->Parent() && dynamic_cast<const TForm*>(p);
    if ((!top_form && !p->Visible()) || !p->Enabled()) return false;
  }
  return true;
}

bool WholeOnScreen(const TControl* c, int screen_width, int screen_height) {
  const QWidget* x = c ? c->Handle() : nullptr;
  if (!x) return false;
  // r stays the control's own rectangle, moved into the next parent's coordinates on each round.
  // With the control at (10, 5) in a panel at (100, 50), it is tested at (10, 5) against the
  // panel, then at (110, 55) against the panel's parent.
  QRect r = x->geometry();
  for (; !x->isWindow() && x->parentWidget(); x = x->parentWidget()) {
    const QWidget* pai = x->parentWidget();
    if (x->isHidden() || !QRect(0, 0, pai->width(), pai->height()).contains(r)) return false;
    r.translate(pai->pos());
  }
  if (x->width() > screen_width || x->height() > screen_height) return false;
  // A window on screen lies inside it, its frame included.
  return !x->isVisible() || QRect(0, 0, screen_width, screen_height).contains(x->frameGeometry());
}

std::vector<std::string> CrowdedChildren(const TWinControl* parent) {
  std::vector<std::string> out;
  std::vector<const TControl*> shown;
  for (const TControl* c : parent->ControlList())
    if (c->Visible() && c->Handle()) shown.push_back(c);
  // With no container the rectangle is empty and contains nothing, so each shown child is then
  // listed as reaching past the edge.
  const QRect inside = parent->Container() ? parent->Container()->rect() : QRect();
  for (size_t i = 0; i < shown.size(); ++i) {
    const QRect a = shown[i]->Handle()->geometry();
    if (!inside.contains(a)) out.push_back(shown[i]->Name());
    // Starting at i + 1 names a pair once. Children that only touch do not intersect: one 10 wide
    // at x 0 ends at pixel 9, clear of a neighbour at x 10.
    for (size_t j = i + 1; j < shown.size(); ++j)
      if (a.intersects(shown[j]->Handle()->geometry())) out.push_back(shown[i]->Name() + "/" + shown[j]->Name());
  }
  return out;
}

bool FocusTo(TControl* c) {
  if (!CanInteract(c)) {
    ADD_FAILURE() << "cannot focus " << NameOf(c) << ": hidden or disabled";
    return false;
  }
  ShowForm(c);
  return Dispatch([c] { c->SetFocus(); });
}

void Type(TControl* c, const std::string& text) {
  if (!c->Focused() && !FocusTo(c)) return;
  for (char32_t ch : Utf8ToU32(text)) {
    QWidget* target = KeyTarget(c);
    // Qt numbers its letter keys by the capital's code, so 'a' (97) goes out as key 65 with the
    // text "a". A character beyond ASCII has no key of its own here and travels in the text alone.
    int key;
    QString t = Q(CharToUtf8(ch));
    if (ch == U'\b') key = Qt::Key_Backspace;
    else if (ch == U'\r' || ch == U'\n') {
      key = Qt::Key_Return;
      t = "\r";
    } else if (ch >= 0x20 && ch < 0x7F) key = static_cast<int>(ch >= U'a' && ch <= U'z' ? ch - 32 : ch);
    else key = Qt::Key_unknown;
    SendKey(target, key, t, Qt::NoModifier);
  }
}

bool Click(TControl* c) {
  if (!CanInteract(c)) {
    ADD_FAILURE() << "cannot click " << NameOf(c) << ": hidden or disabled";
    return false;
  }
  ShowForm(c);
  if (auto* b = qobject_cast<QAbstractButton*>(c->Handle())) {
    b->click();
    return true;
  }
  return Dispatch([c] { c->Click(); });
}

bool Click(TMenuItem* item) {
  // A disabled or hidden parent menu blocks the item as well; the message still names the item
  // asked for.
  for (TMenuItem* i = item; i; i = i->Parent()) {
    if (!i->Enabled() || !i->Visible()) {
      ADD_FAILURE() << "cannot click menu item " << item->Caption() << ": hidden or disabled";
      return false;
    }
  }
  return Dispatch([item] { item->Click(); });
}

bool Tick(TCheckBox* box, bool checked) {
  // A box already in the wanted state counts as done without a click, even if it is disabled.
  if (box->Checked() == checked) return true;
  return Click(box);
}

bool Pick(TComboBox* combo, int index) {
  if (!CanInteract(combo)) {
    ADD_FAILURE() << "cannot pick in " << NameOf(combo) << ": hidden or disabled";
    return false;
  }
  if (index < 0 || index >= combo->Items().Count()) {
    ADD_FAILURE() << NameOf(combo) << " has no item " << index;
    return false;
  }
  if (!combo->Focused()) FocusTo(combo);
  combo->UserSelect(index);
  return true;
}

bool Pick(TComboBox* combo, const std::string& item) {
  int index = combo->Items().IndexOf(item);
  if (index < 0) {
    ADD_FAILURE() << NameOf(combo) << " has no item \"" << item << "\"";
    return false;
  }
  return Pick(combo, index);
}

void Wheel(TControl* c, int notches) {
  QWidget* w = c ? c->Handle() : nullptr;
  if (!w) {
    ADD_FAILURE() << "no widget to turn the wheel over";
    return;
  }
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  // Qt counts wheel turns in eighths of a degree, 120 to a usual notch: -3 notches send three
  // events of -120, and 0 sends none.
  const int step = notches < 0 ? -120 : 120;
  for (int i = 0; i < std::abs(notches); ++i) {
    QWheelEvent ev(at, w->mapToGlobal(at), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(w, &ev);
  }
}

void Key(TForm* form, WORD vk, TShiftState shift) {
  QString text;
  if (vk == VK_RETURN) text = "\r";
  else if (vk == VK_ESCAPE) text = "\x1b";
  else if (vk == VK_BACK) text = "\b";
  else if (vk == VK_SPACE) text = " ";
  else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) text = QChar(static_cast<char16_t>(vk)).toLower();
  Qt::KeyboardModifiers mods;
  if (shift.count(ssShift)) mods |= Qt::ShiftModifier;
  if (shift.count(ssCtrl)) mods |= Qt::ControlModifier;
  if (shift.count(ssAlt)) mods |= Qt::AltModifier;
  if (!form->Visible()) Dispatch([form] { form->Show(); });
  TControl* target = form->ActiveControl();
  QWidget* w = target ? KeyTarget(target) : form->Handle();
  SendKey(w, QtKeyOf(vk), text, mods);
}

void CloseForm(TForm* form) { Dispatch([form] { form->Close(); }); }

bool Fire(TTimer* timer) { return timer->Fire(); }

void Drain() {
  // Handling one batch can queue more, so several rounds run. Deferred deletions are sent by name
  // because processEvents alone leaves them waiting when no event loop is running.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

bool Grab(TForm* form, const std::string& png_path) {
  if (!form->Handle()) return false;
  if (!form->Visible()) Dispatch([form] { form->Show(); });
  Drain();
  // The picture's folder is made here, so no test depends on another
  // having made it first.
  QDir().mkpath(QFileInfo(Q(png_path)).absolutePath());
  return form->Handle()->grab().save(Q(png_path), "PNG");
}

}  // namespace quinvo::ui::testing
