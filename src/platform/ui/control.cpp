/*
 * Gives Qt widgets the behaviour of VCL controls: fonts, bounds, focus, event handlers and aligned
 * layout. Each TControl stores its own address on its widget and installs a ControlFilter, so Qt
 * events reach FilterEvent before the widget, and a true result keeps them from it. A key passes
 * through shortcuts, the previewing forms and the control's own handlers before the control acts
 * on it. SetParent ties a control to a TWinControl, which places aligned children in Realign and
 * deletes its children when it dies. Forms are reached as ControlHost, by walking up the parents.
 */
#include "platform/ui/control.h"

#include <QLabel>

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::ui {

// ---------------------------------------------------------------- font

TFont& TFont::SetName(std::string name) {
  name_ = std::move(name);
  Changed();
  return *this;
}
TFont& TFont::SetHeight(int height) {
  height_ = height;
  Changed();
  return *this;
}
// Rounds to the nearest point at 96 pixels per inch: 13 pixels give (936 + 48) / 96 = 10.
int TFont::Size() const { return (PixelSize() * 72 + 48) / 96; }
TFont& TFont::SetSize(int points) {
  // Stored negative, the VCL's sign for a height taken from a point size. 10 points give (960 +
  // 36) / 72 = 13, so height_ is -13.
  height_ = -((points * 96 + 36) / 72);
  Changed();
  return *this;
}
TFont& TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
  return *this;
}
TFont& TFont::SetStyle(TFontStyles style) {
  style_ = std::move(style);
  Changed();
  return *this;
}
// Copies field by field and leaves OnChange alone: it is bound to the control that owns this font,
// and copying it would send later changes to the other control. Listeners hear of one change, not
// four.
void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  Changed();
}

QFont TFont::ToQFont() const {
  QFont f(QString::fromStdString(name_));
  // Qt rejects a pixel size of zero or less, hence the floor of 1.
  f.setPixelSize(std::max(1, PixelSize()));
  f.setBold(style_.count(fsBold) > 0);
  f.setItalic(style_.count(fsItalic) > 0);
  f.setUnderline(style_.count(fsUnderline) > 0);
  f.setStrikeOut(style_.count(fsStrikeOut) > 0);
  return f;
}

// ---------------------------------------------------------------- filter

namespace {

constexpr const char* kControlProperty = "quinvo_control";

// A key on a grid's cell editor belongs to the edit (Escape undoes it).
bool EditingCell(QObject* watched) {
  // Starts from the window's focus widget, since the watched one may be an ancestor the key has
  // climbed to. It then looks for a widget placed directly on an item view's viewport, as cell
  // editors are; the climb also covers focus on a child inside the editor.
  auto* w = qobject_cast<QWidget*>(watched);
  if (QWidget* fw = w ? w->window()->focusWidget() : nullptr) w = fw;
  for (; w && w->parentWidget(); w = w->parentWidget())
    if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget());
        view && w->parentWidget() == view->viewport())
      return true;
  return false;
}

// Forwards to the control through a bare pointer. InstallFilter makes it a child of the control's
// widget, so it goes when the control deletes that widget.
class ControlFilter : public QObject {
 public:
  ControlFilter(TControl* control, QObject* parent) : QObject(parent), control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return control_->FilterEvent(watched, event); }

 private:
  TControl* control_;
};

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.insert(ssShift);
  if (m & Qt::ControlModifier) s.insert(ssCtrl);
  if (m & Qt::AltModifier) s.insert(ssAlt);
  return s;
}

// The form that holds `c`: the outermost one (embedded forms inside it) or
// the nearest one; `c` itself when it is a form.
ControlHost* HostOf(const TControl* c, bool nearest) {
  ControlHost* found = nullptr;
  for (; c; c = c->Parent())
    if (auto* h = dynamic_cast<ControlHost*>(const_cast<TControl*>(c))) {
      // Without `nearest` the walk goes on and overwrites the result, so the last host met, the
      // outermost, is returned.
      found = h;
      if (nearest) break;
    }
  return found;
}

// The window a control's place is read from: a form that is not embedded
// shows in a window of its own.
QWidget* ShownIn(const TControl* c) {
  if (!c->Parent())
    if (auto* h = dynamic_cast<const ControlHost*>(c)) return h->HostWindow();
  return c->Handle();
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  // Any other button, such as a side button, is reported as left.
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

}  // namespace

WORD VirtualKeyOf(int qt_key) {
  // Letters, digits and F1 to F12 are consecutive in both numberings, so an offset is enough:
  // Qt::Key_C is two past Key_A and gives 'C'. A result of 0 means no equivalent; FilterEvent then
  // skips OnKeyDown, though the key's text can still reach OnKeyPress.
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return static_cast<WORD>('A' + (qt_key - Qt::Key_A));
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return static_cast<WORD>('0' + (qt_key - Qt::Key_0));
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (qt_key - Qt::Key_F1));
  switch (qt_key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; here it is Tab, with the Shift state carried
    // separately.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Period: return 0xBE;
    case Qt::Key_Minus: return 0xBD;
    default: return 0;
  }
}

// Not a full inverse of VirtualKeyOf: the keypad's Enter comes back as Key_Return, while modifier
// keys and punctuation give 0.
int QtKeyOf(WORD vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

// ---------------------------------------------------------------- control

TControl::TControl(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget) try
    : TComponent(owner, name), widget_(widget) {
  // FromWidget reads this address back, so the destructor has to clear it.
  widget->setProperty(kControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
  widget->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  font_.OnChange = [this] { ApplyFont(); };
  InstallFilter(widget);
  // With no parent given, an owner that can hold controls becomes the parent. A form's widget must
  // carry quinvo_form before it gets here, or the form would be embedded in its owner.
  if (!parent && !widget->property("quinvo_form").isValid()) parent = dynamic_cast<TWinControl*>(owner);
  if (parent) SetParent(parent);
} catch (...) {
  // A name already in use: the widget made for the control goes too.
  delete widget;
}

// The host is looked up while parent_ is still linked, as the search climbs through it. By now
// this object is only a TControl, so a form being destroyed no longer finds itself as a host.
TControl::~TControl() {
  Screen->ControlDestroyed(this);
  if (ControlHost* f = HostOf(this, false)) f->ForgetControl(this);
  if (parent_) parent_->RemoveControl(this);
  if (widget_) {
    // Cleared first, so that a FromWidget call during the widget's destruction climbs past it
    // instead of returning a half-destroyed control.
    widget_->setProperty(kControlProperty, QVariant());
    delete widget_.data();
  }
}

// Takes the nearest marked ancestor, so a viewport or an inner editor resolves to the control that
// contains it. Null when no ancestor is marked.
TControl* TControl::FromWidget(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return reinterpret_cast<TControl*>(v.value<quintptr>());
  }
  return nullptr;
}

void TControl::InstallFilter(QWidget* on) {
  // One filter serves every widget of the control; FilterEvent tells them apart by `watched`.
  if (!filter_) filter_ = new ControlFilter(this, widget_.data());
  on->installEventFilter(filter_);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (!widget_) return;
  if (parent) {
    // QWidget::setParent moves the widget to the new parent's origin and hides it, so the geometry
    // is put back and the widget shown again below.
    QRect g = widget_->geometry();
    widget_->setParent(parent->Container());
    widget_->setGeometry(g);
    parent->InsertControl(this);
    // A parent that manages visibility, such as a page control, decides for itself which child is
    // on view.
    if (visible_ && !parent->ManagesChildVisibility()) widget_->show();
    parent->Realign();
  } else {
    widget_->setParent(nullptr);
  }
  ParentChanged();
}

// A hook for subclasses, called at the end of SetParent. When the constructor sets the parent, the
// call lands here and not in an override, because the derived part does not exist yet.
void TControl::ParentChanged() {}

TForm* TControl::NearestForm() const {
  ControlHost* f = HostOf(this, true);
  return f ? f->HostForm() : nullptr;
}

TForm* TControl::Form() const {
  ControlHost* f = HostOf(this, false);
  return f ? f->HostForm() : nullptr;
}

// A top-level form stands where its window stands (a scrolled one when the
// form is larger than the screen).
int TControl::Left() const { return widget_ ? ShownIn(this)->geometry().x() : 0; }
int TControl::Top() const { return widget_ ? ShownIn(this)->geometry().y() : 0; }
int TControl::Width() const { return widget_ ? widget_->width() : 0; }
int TControl::Height() const { return widget_ ? widget_->height() : 0; }
// The four setters go through SetBounds with the other three values as they stand, so label growth
// and realignment apply to each of them.
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
void TControl::SetBounds(int left, int top, int width, int height) {
  if (!widget_) return;
  // A label that sizes itself never cuts its caption: bounds narrower or
  // lower than its text grow to it, the edge its alignment holds kept in
  // place (the fonts here are wider than the ones the forms were drawn for).
  if (auto* l = qobject_cast<QLabel*>(widget_.data()); l && auto_size_ && !l->wordWrap()) {
    const QSize hint = l->sizeHint();
    // For a label at left 100 asked to be 60 wide whose text needs 80: right-aligned text moves
    // left to 80, keeping the right edge at 160; centred text moves it to 90, keeping the middle
    // at 130; otherwise the left edge stays.
    if (hint.width() > width) {
      if (l->alignment() & Qt::AlignRight) left -= hint.width() - width;
      else if (l->alignment() & Qt::AlignHCenter) left -= (hint.width() - width) / 2;
      width = hint.width();
    }
    height = std::max(height, hint.height());
  }
  const QRect g(left, top, std::max(0, width), std::max(0, height));
  // Only a host without a parent has a window to place; an embedded form is positioned like any
  // other control.
  ControlHost* top_form = parent_ ? nullptr : dynamic_cast<ControlHost*>(this);
  if (top_form) top_form->PlaceHostWindow(g);
  else widget_->setGeometry(g);
  // The parent has the last word on an aligned control: an alTop child keeps its new height but
  // gets its position and width back from Realign. The control's own children are laid out after
  // that, in its final size.
  if (parent_ && align_ != alNone) parent_->Realign();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->Realign();
}
int TControl::ClientWidth() const { return widget_ ? widget_->contentsRect().width() : 0; }
int TControl::ClientHeight() const { return widget_ ? widget_->contentsRect().height() : 0; }

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

// The control's own flag, not what is on screen: it stays true inside a hidden parent or before
// the window opens. Realign and CanFocus depend on that.
bool TControl::Visible() const { return visible_; }
void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Showing a widget that has no parent would open it as a separate window, so only hiding goes
  // through; SetParent shows it later from visible_.
  if (widget_ && (parent_ || !visible)) widget_->setVisible(visible);
  // Hiding an aligned control frees its strip for its siblings, and showing it claims the strip
  // again.
  if (parent_ && align_ != alNone) parent_->Realign();
}

// Qt's effective state: false as well when an ancestor widget is disabled.
bool TControl::Enabled() const { return widget_ && widget_->isEnabled(); }
void TControl::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetColor(TColor color) {
  color_ = color;
  ApplyColor();
}

void TControl::ApplyColor() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, ToQColor(color_));
  widget_->setPalette(p);
  // Without this Qt does not fill a child widget with its Window colour, and the parent's
  // background would show instead.
  widget_->setAutoFillBackground(true);
}

void TControl::ApplyFont() {
  if (!widget_) return;
  widget_->setFont(font_.ToQFont());
  QPalette p = widget_->palette();
  QColor c = ToQColor(font_.Color());
  // The disabled look keeps the style's grey: a control switched off must
  // not read as one that answers.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(g, r, c);
  widget_->setPalette(p);
}

void TControl::SetHint(std::string hint) {
  hint_ = std::move(hint);
  if (widget_) widget_->setToolTip(QString::fromStdString(hint_));
}

bool TControl::Focused() const { return Screen->ActiveControl() == this; }

bool TControl::CanFocus() const {
  // Every ancestor has to be visible and enabled too. A widget whose policy refuses focus still
  // qualifies when it carries kFocusByCode.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->Enabled()) return false;
  return widget_ && (widget_->focusPolicy() != Qt::NoFocus || widget_->property(kFocusByCode).toBool());
}

void TControl::SetFocus() {
  ControlHost* f = HostOf(this, false);
  // Throws instead of ignoring the request, also when the control is on no form, so callers in
  // doubt ask CanFocus() first.
  if (!CanFocus() || !f) throw Exception("Não é possível focar um controle desabilitado ou invisível");
  // The form's record of the focus changes before Qt's, so the check below can see what the
  // handlers decided before any widget takes the keyboard.
  f->GiveFocus(this);
  // An exit handler that moved the focus elsewhere keeps it there.
  if (f->FocusedControl() != this) return;
  if (QWidget* k = KeyWidget()) k->setFocus(Qt::OtherFocusReason);
}

void TControl::Repaint() {
  if (widget_) widget_->repaint();
}
void TControl::Invalidate() {
  if (widget_) widget_->update();
}
void TControl::BringToFront() {
  if (widget_) widget_->raise();
}
void TControl::SendToBack() {
  if (widget_) widget_->lower();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::SendChar(QKeyEvent* original, wchar_t ch, QObject* target) {
  QString text = QString::fromStdString(CharToUtf8(static_cast<char32_t>(ch)));
  QKeyEvent ev(QEvent::KeyPress, original->key(), original->modifiers(), text);
  // The event comes back through FilterEvent while sendEvent runs. The flag makes it skip the key
  // handlers there, which would otherwise receive the replaced character as a second key press.
  sending_ = true;
  QApplication::sendEvent(target ? target : KeyWidget(), &ev);
  sending_ = false;
}

bool TControl::OwnsKeyEvent() const {
  // A key reaches every ancestor that does not take it; only the control
  // holding the window's focus (or the form itself when none does) acts.
  if (!widget_) return false;
  QWidget* fw = widget_->window()->focusWidget();
  TControl* holder = fw ? FromWidget(fw) : nullptr;
  if (holder == this) return true;
  // A focus holder that has been disabled or hidden does not block the form, so its shortcuts and
  // Escape keep working.
  if (dynamic_cast<const ControlHost*>(this) && !parent_) return holder == nullptr || !holder->CanFocus();
  return false;
}

namespace {
// A key whose text is a control character typed with Ctrl (Ctrl+V gives
// 0x16): Enter, Escape, backspace and Tab are keys of their own.
bool TextoDeControle(const QString& text) {
  return !text.isEmpty() && text[0].unicode() < 0x20 && text[0] != '\r' && text[0] != '\x1b' && text[0] != '\b' &&
         text[0] != '\t';
}
}  // namespace

// A true result stops the event before the widget sees it. HandleEvent normally comes first; for a
// control character it waits until the handlers have run, and is not called if one of them takes
// the key away.
bool TControl::FilterEvent(QObject* watched, QEvent* event) {
  // A control character reaches the key press handlers before the control
  // does its work with the key (a paste, a copy).
  const bool controle =
      event->type() == QEvent::KeyPress && TextoDeControle(static_cast<QKeyEvent*>(event)->text());
  if (!controle && HandleEvent(watched, event)) return true;
  if (Application->OnMessage) {
    switch (event->type()) {
      case QEvent::KeyPress: case QEvent::MouseButtonPress: case QEvent::Wheel:
        Dispatch([] { Application->OnMessage(); });
        break;
      default: break;
    }
  }
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key this control does not own goes on untouched, to be handled at the filter of the
      // control that does.
      if (sending_ || !OwnsKeyEvent()) return controle && HandleEvent(watched, event);
      auto* ke = static_cast<QKeyEvent*>(event);
      WORD key = VirtualKeyOf(ke->key());
      TShiftState shift = ShiftOf(ke->modifiers());
      ControlHost* top = HostOf(this, false);
      ControlHost* near = HostOf(this, true);
      bool consumed = false;
      // Lets a form see the key before its focused control. A form that is itself the target is
      // skipped, since its own handler runs further down. Handlers get `key` by reference and
      // swallow it by setting 0, which also stops the handlers after them.
      auto preview = [&](ControlHost* h) {
        TControl* f = h ? h->HostControl() : nullptr;
        if (consumed || !f || f == this || !h->PreviewsKeys() || !f->OnKeyDown) return;
        Dispatch([&] { f->OnKeyDown(f, key, shift); });
        if (key == 0) consumed = true;
      };
      // Shortcuts of the outermost form win over every OnKeyDown.
      if (key && top && top->RunShortCut(key, shift)) return true;
      if (key && key != VK_TAB) {
        preview(near);
        // The embedded form previews first, then the outer one; the comparison keeps a single form
        // from being asked twice.
        if (top != near) preview(top);
        if (!consumed && OnKeyDown) {
          Dispatch([&] { OnKeyDown(this, key, shift); });
          if (key == 0) consumed = true;
        }
      }
      if (consumed) return true;
      // Escape as dialogs take it: the form's Cancel button, when it has one.
      if (key == VK_ESCAPE && shift.empty())
        for (ControlHost* f : {near, top}) {
          bool clicked = false;
          if (f) Dispatch([&] { clicked = f->PressCancel(); });
          if (clicked) return true;
        }
      // Without a Cancel button Escape closes the window as its "X" would:
      // never the main window, nor while a grid cell is being edited.
      if (key == VK_ESCAPE && shift.empty() && top && top->HostForm() != Application->MainForm() &&
          !EditingCell(watched)) {
        Dispatch([top] { top->CloseWindow(); });
        return true;
      }
      QString text = ke->text();
      // Every typed character reaches the key press handlers, control
      // characters too (Ctrl+V is 0x16), as a Windows edit hands them over;
      // Tab moves the focus and is no character.
      if (controle ||
          (!text.isEmpty() && (text[0].isPrint() || text[0] == '\r' || text[0] == '\x1b' || text[0] == '\b'))) {
        std::u32string u = Utf8ToU32(text.toStdString());
        wchar_t ch = u.empty() ? 0 : static_cast<wchar_t>(u[0]);
        // Kept to tell afterwards whether a handler replaced the character.
        wchar_t original = ch;
        auto press = [&](ControlHost* h) {
          TControl* f = h ? h->HostControl() : nullptr;
          if (!ch || !f || f == this || !h->PreviewsKeys() || !f->OnKeyPress) return;
          Dispatch([&] { f->OnKeyPress(f, ch); });
        };
        press(near);
        if (top != near) press(top);
        if (ch && OnKeyPress) Dispatch([&] { OnKeyPress(this, ch); });
        // A handler swallows the character by setting it to 0; the widget then never gets the key.
        if (!ch) return true;
        // A control character the handlers let pass does the key's work
        // (copy, paste); one they took away took it with it.
        if (controle) return HandleEvent(watched, event) || (key && HandleKey(ke, key));
        // Enter in a one-line box submits the form through its Default button.
        if (ch == '\r' && original == '\r' && shift.empty() && dynamic_cast<TCustomEdit*>(this) &&
            !dynamic_cast<TMemo*>(this))
          for (ControlHost* f : {near, top}) {
            bool clicked = false;
            if (f) Dispatch([&] { clicked = f->PressDefault(); });
            if (clicked) return true;
          }
        if (HandleChar(ke, ch)) return true;
        // When a handler turns '.' into ',', the widget is sent a new event with ',' and the
        // original is stopped; letting both through would type two characters.
        if (ch != original) {
          SendChar(ke, ch, watched);
          return true;
        }
        return false;
      }
      // Reached by keys without a character to deliver, such as the arrows, and by Tab.
      if (key && HandleKey(ke, key)) return true;
      return false;
    }
    case QEvent::KeyRelease: {
      if (!OwnsKeyEvent()) return false;
      auto* ke = static_cast<QKeyEvent*>(event);
      WORD key = VirtualKeyOf(ke->key());
      if (key && OnKeyUp) {
        Dispatch([&] { OnKeyUp(this, key, ShiftOf(ke->modifiers())); });
        if (key == 0) return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      pressed_ = true;
      if (OnMouseDown) {
        // The event may come from an inner widget, so the point is taken through global
        // coordinates to be relative to the control's own widget.
        QPoint p = widget_->mapFromGlobal(me->globalPosition().toPoint());
        Dispatch([&] { OnMouseDown(this, ButtonOf(me->button()), ShiftOf(me->modifiers()), p.x(), p.y()); });
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      // A click needs the press and the release on the same control, with the pointer still inside
      // it; dragging off before letting go cancels it. widget_ is tested again after OnMouseUp, as
      // the handler may have done away with it.
      bool was = pressed_;
      pressed_ = false;
      QPoint p = widget_ ? widget_->mapFromGlobal(me->globalPosition().toPoint()) : QPoint();
      if (OnMouseUp) Dispatch([&] { OnMouseUp(this, ButtonOf(me->button()), ShiftOf(me->modifiers()), p.x(), p.y()); });
      // Compares Qt's button, because ButtonOf also reports side buttons as left.
      if (was && ClicksOnMouseUp() && widget_ && widget_->rect().contains(p) && me->button() == Qt::LeftButton)
        Dispatch([&] { Click(); });
      return false;
    }
    // Qt sends this in place of the second press, so pressed_ stays false and the release that
    // follows adds no second Click.
    case QEvent::MouseButtonDblClick:
      if (OnDblClick) Dispatch([&] { OnDblClick(this); });
      return false;
    case QEvent::MouseMove:
      if (OnMouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        QPoint p = widget_->mapFromGlobal(me->globalPosition().toPoint());
        Dispatch([&] { OnMouseMove(this, ShiftOf(me->modifiers()), p.x(), p.y()); });
      }
      return false;
    case QEvent::Wheel: {
      // Once per turn: on the control's own widget (or its scrolled
      // viewport), not again as an inner widget passes it up.
      if (!OnMouseWheel || !widget_) return false;
      auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data());
      if (watched != widget_.data() && !(area && watched == area->viewport())) return false;
      auto* we = static_cast<QWheelEvent*>(event);
      const int delta = we->angleDelta().y();
      // Purely horizontal scrolling has no vertical delta and is left to the widget.
      if (delta == 0) return false;
      QPoint p = widget_->mapFromGlobal(we->globalPosition().toPoint());
      bool handled = false;
      Dispatch([&] { OnMouseWheel(this, ShiftOf(we->modifiers()), delta, p.x(), p.y(), handled); });
      return handled;
    }
    case QEvent::Enter:
      if (OnMouseEnter) Dispatch([&] { OnMouseEnter(this); });
      return false;
    case QEvent::Leave:
      if (OnMouseLeave) Dispatch([&] { OnMouseLeave(this); });
      return false;
    case QEvent::Resize:
      if (auto* w = dynamic_cast<TWinControl*>(this)) {
        // The filter may sit on several widgets, but only a new size of the container changes the
        // room for the children.
        if (watched == w->Container()) w->Realign();
      }
      return false;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- windowed

TWinControl::~TWinControl() {
  // Child controls go with their parent, as the VCL does.
  while (!controls_.empty()) {
    // Taken off the list before the delete: the child's destructor calls RemoveControl on this
    // object, which then finds nothing to erase. The widget still exists here, since ~TControl,
    // which deletes it, runs after this destructor.
    TControl* c = controls_.back();
    controls_.pop_back();
    delete c;
  }
}

void TWinControl::InsertControl(TControl* c) {
  // Inserting a control twice has no effect. The order of insertion matters, as Realign hands out
  // space in that order.
  if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}

void TWinControl::RemoveControl(TControl* c) { std::erase(controls_, c); }

void TWinControl::SetPadding(TPadding p) {
  padding_ = p;
  Realign();
}

void TWinControl::Realign() {
  QWidget* box = Container();
  // Placing a child can lead back here through resize events and SetBounds; the nested call
  // returns at once and leaves the running pass to finish.
  if (!box || realigning_) return;
  realigning_ = true;
  QRect r = box->contentsRect();
  r.adjust(padding_.Left, padding_.Top, -padding_.Right, -padding_.Bottom);
  auto visible = [](TControl* c) { return c->Visible() && c->Handle(); };
  // Top and bottom strips take the full width first, left and right share the height between them,
  // and client children get the rest. In a 200 by 100 box without padding, a top child 20 high and
  // a left child 50 wide leave the client 150 by 80 at (50, 20).
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != pass || !visible(c)) continue;
      QWidget* w = c->Handle();
      switch (pass) {
        case alTop:
          w->setGeometry(r.left(), r.top(), r.width(), w->height());
          r.setTop(r.top() + w->height());
          break;
        case alBottom:
          // QRect::bottom() is the last row inside the rectangle, hence the + 1: with rows 0 to 99
          // a child 20 high goes to row 80, and the remaining area ends at row 79.
          w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
          r.setBottom(r.bottom() - w->height());
          break;
        case alLeft:
          w->setGeometry(r.left(), r.top(), w->width(), r.height());
          r.setLeft(r.left() + w->width());
          break;
        case alRight:
          w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
          r.setRight(r.right() - w->width());
          break;
        case alClient:
          // The area is not reduced, so several client children lie on top of each other at the
          // same size.
          w->setGeometry(r);
          break;
        default: break;
      }
    }
  }
  realigning_ = false;
}

}  // namespace quinvo::ui
