#include "platform/ui/form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <unordered_map>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_window.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::ui {

namespace {

// A form whose colour shows only as a frame: a padding all round, inside
// which its controls lie ("black, with a 1-pixel padding that shows as a
// frame"). Its colour is the frame's, not the background its controls
// stand on.
bool ColourIsAFrame(const TForm& f) {
  const TPadding& p = f.Padding();
  return p.Left > 0 && p.Top > 0 && p.Right > 0 && p.Bottom > 0 && f.Color() != clBtnFace &&
         !(f.Parent() && f.AlphaBlend());
}

// The palette a form's controls inherit. Qt hands a parent's background
// colour down to every control that has none of its own (group boxes,
// labels, check boxes), so a frame colour must not be it: those controls
// would stand on black, their black captions lost on it.
void ApplyFormBackground(TForm& f, QWidget* w, bool alpha) {
  QPalette p = w->palette();
  QColor c = ToQColor(ColourIsAFrame(f) ? TColor(clBtnFace) : f.Color());
  if (alpha) c.setAlpha(f.AlphaBlendValue());
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

class FormFrame;

class FormWidget : public QWidget {
 public:
  FormWidget() : QWidget(nullptr) { setProperty("quinvo_form", true); }
  TForm* form = nullptr;
  // The scrolled window holding the form while it is larger than the
  // screen's work area.
  QPointer<FormFrame> frame;

 protected:
  bool event(QEvent* e) override {
    // The padding is often set after the colour: the frame is settled
    // before the form is first shown and whenever it is laid out again.
    if (form && (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest || e->type() == QEvent::Polish))
      ApplyFormBackground(*form, this, form->Parent() && form->AlphaBlend());
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QWidget::paintEvent(e);
    if (!form || !ColourIsAFrame(*form)) return;
    const TPadding& pad = form->Padding();
    const QColor c = ToQColor(form->Color());
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(0, 0, w, pad.Top, c);
    p.fillRect(0, h - pad.Bottom, w, pad.Bottom, c);
    p.fillRect(0, 0, pad.Left, h, c);
    p.fillRect(w - pad.Right, 0, pad.Right, h, c);
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (form) form->QtCloseRequested();
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() && form) form->QtActivated();
    QWidget::changeEvent(e);
  }
};

// The window of a form larger than the work area: the form scrolls inside
// it; closing or activating it is closing or activating the form.
class FormFrame : public QScrollArea {
 public:
  explicit FormFrame(FormWidget* surface) : QScrollArea(nullptr), surface_(surface) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setObjectName(surface->objectName() + "_frame");
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (surface_ && surface_->form) surface_->form->QtCloseRequested();
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && surface_ && surface_->form)
      surface_->form->QtActivated();
    QScrollArea::changeEvent(e);
  }

 private:
  QPointer<FormWidget> surface_;
};

FormWidget* SurfaceOf(QWidget* w) {
  return w && w->property("quinvo_form").isValid() ? static_cast<FormWidget*>(w) : nullptr;
}

QWidget* WindowOf(QWidget* w) {
  FormWidget* s = SurfaceOf(w);
  if (s && s->frame) return s->frame.data();
  return w;
}

// Puts the form into a scrolled window of its own, in the place and state
// of the form's window.
void Wrap(FormWidget* s) {
  const bool shown = s->isVisible();
  const QPoint at = s->geometry().topLeft();
  const QSize size = s->size();
  auto* frame = new FormFrame(s);
  frame->setWindowFlags(s->windowFlags());
  frame->setWindowTitle(s->windowTitle());
  frame->setWindowOpacity(s->windowOpacity());
  frame->setWindowModality(s->windowModality());
  frame->setAttribute(Qt::WA_ShowWithoutActivating, s->testAttribute(Qt::WA_ShowWithoutActivating));
  frame->setGeometry(QRect(at, size));
  s->frame = frame;
  frame->setWidget(s);
  s->resize(size);
  s->show();
  if (shown) frame->show();
}

// Gives the form its own window again, where the scrolled one was.
void Unwrap(FormWidget* s) {
  FormFrame* frame = s->frame.data();
  if (!frame) return;
  const bool shown = frame->isVisible();
  const QRect g(frame->geometry().topLeft(), s->size());
  const Qt::WindowFlags flags = frame->windowFlags();
  const Qt::WindowModality modality = frame->windowModality();
  frame->takeWidget();
  s->frame = nullptr;
  s->setParent(nullptr, flags);
  s->setWindowModality(modality);
  s->setGeometry(g);
  delete frame;
  if (shown) s->show();
}

QRect WorkArea() {
  const TRect wa = Screen->WorkAreaRect();
  return QRect(wa.Left, wa.Top, wa.Width(), wa.Height());
}

// Cuts the window of a form on screen to the work area (the form scrolls
// inside it when it is larger) and moves it inside the work area, its
// frame included, so that its title and close button are in reach.
void FitOnScreen(FormWidget* s, const QRect& wanted) {
  const QRect wa = WorkArea();
  QWidget* win = WindowOf(s);
  const QRect fg = win->frameGeometry(), cg = win->geometry();
  const QMargins m(cg.left() - fg.left(), cg.top() - fg.top(), fg.right() - cg.right(), fg.bottom() - cg.bottom());
  const QRect room = wa.isEmpty() ? QRect() : wa.marginsRemoved(m);
  if (room.width() <= 0 || room.height() <= 0) {
    win->setGeometry(wanted);
    return;
  }
  const QSize size = wanted.size();
  const bool larger = size.width() > room.width() || size.height() > room.height();
  if (larger && !s->frame) Wrap(s);
  else if (!larger && s->frame) Unwrap(s);
  win = WindowOf(s);
  QSize shown = size;
  if (s->frame) {
    s->resize(size);
    const int bar = s->frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, s->frame);
    bool across = size.width() > room.width(), down = size.height() > room.height();
    if (down && !across && size.width() + bar > room.width()) across = true;
    if (across && !down && size.height() + bar > room.height()) down = true;
    shown = QSize(std::min(size.width() + (down ? bar : 0), room.width()),
                  std::min(size.height() + (across ? bar : 0), room.height()));
  }
  const int x = std::clamp(wanted.x(), room.left(), room.left() + room.width() - shown.width());
  const int y = std::clamp(wanted.y(), room.top(), room.top() + room.height() - shown.height());
  win->setGeometry(QRect(QPoint(x, y), shown));
}

bool FitsNow(const FormWidget* s) {
  const TForm* f = s->form;
  if (!f || f->Embedded() || f->WindowState() != wsNormal) return false;
  const QWidget* win = s->frame ? static_cast<const QWidget*>(s->frame.data()) : s;
  return win->isVisible();
}

void InstallFocusHook() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (!now) return;
    TControl* c = TControl::FromWidget(now);
    if (!c) return;
    TForm* f = c->Form();
    if (!f) return;
    if (auto* self = dynamic_cast<TForm*>(c); self == f) {
      Dispatch([f] { Screen->SetActiveForm(f); });
      return;
    }
    f->QtFocusArrived(c);
  });
}

// The name is checked before the window exists, so a form refused for a
// name already in use leaves nothing behind.
QWidget* NewFormWidget(TComponent* owner, std::string_view name) {
  if (owner && !name.empty() && owner->FindComponent(name))
    throw EComponentError("A component named " + std::string(name) + " already exists.");
  return new FormWidget();
}

}  // namespace

namespace detail {

bool IsTopFormSurface(const QWidget* w) {
  const FormWidget* s = SurfaceOf(const_cast<QWidget*>(w));
  return s && s->form && !s->form->Embedded();
}

QWidget* FormWindow(QWidget* surface) { return WindowOf(surface); }

void PlaceForm(QWidget* surface, const QRect& wanted) {
  FormWidget* s = SurfaceOf(surface);
  if (!s) {
    surface->setGeometry(wanted);
    return;
  }
  if (FitsNow(s)) {
    FitOnScreen(s, wanted);
    return;
  }
  if (s->frame) {
    s->resize(wanted.size());
    s->frame->setGeometry(QRect(wanted.topLeft(), s->frame->size()));
  } else {
    s->setGeometry(wanted);
  }
}

}  // namespace detail

namespace {
// The window each form is shown over; a form leaves the table when it goes,
// and the window is forgotten when that window goes.
std::unordered_map<const TForm*, QPointer<QWidget>>& PopupParents() {
  static std::unordered_map<const TForm*, QPointer<QWidget>> table;
  return table;
}
}  // namespace

TForm::TForm(TComponent* owner, std::string_view name, std::string_view caption)
    : TWinControl(owner, name, nullptr, NewFormWidget(owner, name)), caption_(caption) {
  static_cast<FormWidget*>(widget_.data())->form = this;
  visible_ = false;
  InstallFocusHook();
  widget_->setWindowTitle(Q(caption_));
  widget_->resize(320, 240);
  widget_->setFocusPolicy(Qt::StrongFocus);
  color_ = clBtnFace;
  ApplyColor();
  ApplyFont();
  Screen->AddForm(this);
}

TForm::~TForm() {
  destroying_ = true;
  PopupParents().erase(this);
  if (OnDestroy) Dispatch([this] { OnDestroy(this); });
  if (loop_) loop_->quit();
  // Owned components and child controls go while the form is whole.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    controls_.pop_back();
    delete c;
  }
  active_control_ = nullptr;
  Screen->RemoveForm(this);
  Application->FormDestroyed(this);
  if (global_ && *global_ == this) *global_ = nullptr;
  // The scrolled window goes with the form; the form's widget goes with
  // its control.
  if (FormWidget* s = SurfaceOf(widget_.data()); s && s->frame) {
    FormFrame* frame = s->frame.data();
    frame->takeWidget();
    s->setParent(nullptr);
    s->frame = nullptr;
    delete frame;
  }
}

void TForm::Created() {
  if (OnCreate) OnCreate(this);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (!widget_) return;
  widget_->setWindowTitle(Q(caption_));
  WindowOf(widget_)->setWindowTitle(Q(caption_));
}

int TForm::ClientWidth() const { return widget_ ? widget_->width() : 0; }
int TForm::ClientHeight() const { return widget_ ? widget_->height() : 0; }
void TForm::SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
void TForm::SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }
void TForm::SetClientSize(int w, int h) {
  if (!widget_) return;
  if (parent_) widget_->resize(w, h);
  else detail::PlaceForm(widget_, QRect(Left(), Top(), w, h));
  Realign();
}

void TForm::ApplyWindowFlags() {
  if (!widget_ || parent_) return;
  QWidget* win = WindowOf(widget_);
  bool was_visible = win->isVisible();
  Qt::WindowFlags f = Qt::Window;
  if (border_style_ == bsNone) f |= Qt::FramelessWindowHint;
  if (border_style_ == bsDialog || border_style_ == bsSingle) f |= Qt::MSWindowsFixedSizeDialogHint;
  if (border_style_ == bsToolWindow || border_style_ == bsSizeToolWin) f |= Qt::Tool;
  if (form_style_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  if (!border_icons_ && border_style_ != bsNone) f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  win->setWindowFlags(f);
  if (was_visible) win->show();
}

void TForm::SetBorderStyle(TBorderStyle b) {
  border_style_ = b;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(bool on) {
  border_icons_ = on;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle s) {
  form_style_ = s;
  ApplyWindowFlags();
}

void TForm::SetAlphaBlend(bool on) {
  alpha_blend_ = on;
  if (!widget_) return;
  // A window fades as a whole; an embedded form blends its colour over
  // what its parent paints beneath it.
  if (parent_) ApplyColor();
  else WindowOf(widget_)->setWindowOpacity(on ? alpha_value_ / 255.0 : 1.0);
}

void TForm::SetAlphaBlendValue(int v) {
  alpha_value_ = std::clamp(v, 0, 255);
  SetAlphaBlend(alpha_blend_);
}

void TForm::SetTransparentColor(bool on, TColor) {
  transparent_color_ = on;
  if (widget_) widget_->setAttribute(Qt::WA_TranslucentBackground, false);
}

void TForm::SetWindowState(TWindowState s) {
  window_state_ = s;
  if (!widget_ || parent_ || !widget_->isVisible()) return;
  QWidget* win = WindowOf(widget_);
  if (s == wsMinimized) win->showMinimized();
  else if (s == wsMaximized) win->showMaximized();
  else win->showNormal();
}

void TForm::ApplyColor() {
  if (!widget_) return;
  ApplyFormBackground(*this, widget_.data(), parent_ && alpha_blend_);
  widget_->update();
}

void TForm::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (!widget_) return;
  // An embedded form scrolls with its host: it leaves its scrolled window.
  if (FormWidget* s = SurfaceOf(widget_.data()); s && s->frame && parent) Unwrap(s);
  bool show = widget_->isVisible();
  QSize size = widget_->size();
  if (parent) {
    widget_->setParent(parent->Container(), Qt::Widget);
    widget_->setWindowOpacity(1.0);
    widget_->setGeometry(0, 0, size.width(), size.height());
    parent->InsertControl(this);
    parent->Realign();
  } else {
    widget_->setParent(nullptr, Qt::Window);
    ApplyWindowFlags();
  }
  SetAlphaBlend(alpha_blend_);
  if (show) widget_->show();
}

void TForm::SetPopupParent(TForm* form) {
  if (form && form->widget_) PopupParents()[this] = form->widget_.data();
  else PopupParents().erase(this);
  if (widget_ && widget_->isVisible()) ApplyPopupParent();
}

void TForm::ApplyPopupParent() {
  if (!widget_ || parent_) return;
  auto it = PopupParents().find(this);
  if (it == PopupParents().end() || !it->second) return;
  QWidget* win = WindowOf(widget_);
  QWidget* over = it->second->window();
  FormWidget* s = SurfaceOf(it->second.data());
  if (s) over = WindowOf(s)->window();
  if (!win || !over || over == win) return;
  // Over a modal form the window holds the application as the modal form
  // does: it takes the input and the windows the modal form blocks stay
  // blocked, even while the modal form is out of sight. Set while hidden.
  if (!win->isVisible()) {
    const Qt::WindowModality m = s && s->form && s->form->Modal() ? Qt::ApplicationModal : Qt::NonModal;
    widget_->setWindowModality(m);
    win->setWindowModality(m);
  }
  win->winId();
  over->winId();
  if (win->windowHandle() && over->windowHandle()) win->windowHandle()->setTransientParent(over->windowHandle());
}

void TForm::PlaceOnShow() {
  if (placed_ || parent_ || !widget_) return;
  placed_ = true;
  TRect wa = Screen->WorkAreaRect();
  auto center_over = [&](int l, int t, int w, int h) {
    WindowOf(widget_)->move(l + (w - widget_->width()) / 2, t + (h - widget_->height()) / 2);
  };
  switch (position_) {
    case poScreenCenter: case poDesktopCenter:
      center_over(wa.Left, wa.Top, wa.Width(), wa.Height());
      break;
    case poMainFormCenter: case poOwnerFormCenter: {
      TForm* over = position_ == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : Application->MainForm();
      if (over && over != this && over->Handle())
        center_over(over->Left(), over->Top(), over->Width(), over->Height());
      else
        center_over(wa.Left, wa.Top, wa.Width(), wa.Height());
      break;
    }
    default: break;
  }
}

void TForm::SetVisible(bool visible) {
  if (visible) {
    Show();
    return;
  }
  visible_ = false;
  if (widget_ && widget_->isVisible()) {
    WindowOf(widget_)->hide();
    if (OnHide) OnHide(this);
  }
  if (Screen->ActiveForm() == this) Screen->SetActiveForm(previous_active_);
}

void TForm::Show() {
  if (!widget_) return;
  bool showing = !widget_->isVisible();
  visible_ = true;
  if (showing && OnShow) OnShow(this);
  if (!widget_) return;
  PlaceOnShow();
  if (parent_) {
    widget_->show();
    parent_->Realign();
    return;
  }
  FormWidget* surface = SurfaceOf(widget_.data());
  // The window opens inside the work area: fitted before it shows, and
  // again once its frame is known.
  auto fit = [&] {
    if (surface && window_state_ == wsNormal)
      FitOnScreen(surface, QRect(WindowOf(widget_)->geometry().topLeft(), widget_->size()));
  };
  if (!ActivateOnShow) {
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    fit();
    WindowOf(widget_)->setAttribute(Qt::WA_ShowWithoutActivating, true);
    ApplyPopupParent();
    WindowOf(widget_)->show();
    fit();
    ApplyPopupParent();
    return;
  }
  if (showing) previous_active_ = Screen->ActiveForm();
  fit();
  ApplyPopupParent();
  QWidget* win = WindowOf(widget_);
  switch (window_state_) {
    case wsMaximized: win->showMaximized(); break;
    case wsMinimized: win->showMinimized(); break;
    default: win->show(); break;
  }
  fit();
  ApplyPopupParent();
  win = WindowOf(widget_);
  if (QGuiApplication::platformName() != "offscreen") {
    win->raise();
    win->activateWindow();
  }
  Screen->SetActiveForm(this);
}

namespace {
// The first visible, enabled button of the form (its embedded forms left
// out) marked Cancel or Default.
TButton* ButtonIn(const TWinControl* c, bool (TButton::*marked)() const) {
  for (TControl* child : c->ControlList()) {
    if (!child->Visible() || !child->Enabled()) continue;
    if (auto* b = dynamic_cast<TButton*>(child); b && (b->*marked)()) return b;
    if (auto* w = dynamic_cast<TWinControl*>(child); w && !dynamic_cast<TForm*>(w))
      if (TButton* b = ButtonIn(w, marked)) return b;
  }
  return nullptr;
}

bool ClickMarked(TForm* form, bool (TButton::*marked)() const) {
  TButton* b = ButtonIn(form, marked);
  if (!b) return false;
  b->Click();
  return true;
}
}  // namespace

bool TForm::CancelKey() { return ClickMarked(this, &TButton::Cancel); }

bool TForm::DefaultKey() { return ClickMarked(this, &TButton::Default); }

void TForm::ForceClose() {
  forced_ = true;
  struct Reset {
    TForm* f;
    ~Reset() {
      if (f) f->forced_ = false;
    }
  } reset{this};
  if (modal_) {
    SetModalResult(mrCancel);
    // The loop closes the form after this handler; keep the bypass until then.
    reset.f = nullptr;
    return;
  }
  Close();
}

bool TForm::CloseQuery() {
  if (forced_) return true;
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case caNone: return;
    case caHide: SetVisible(false); break;
    case caMinimize: if (widget_) widget_->showMinimized(); break;
    case caFree: SetVisible(false); Release(); break;
  }
  if (Application->MainForm() == this && action != caNone && action != caMinimize) Application->Terminate();
}

void TForm::QtCloseRequested() { Dispatch([this] { Close(); }); }

void TForm::QtActivated() {
  Dispatch([this] {
    Screen->SetActiveForm(this);
    if (OnActivate) OnActivate(this);
  });
}

void TForm::SetModalResult(TModalResult r) {
  modal_result_ = r;
  if (loop_ && r != mrNone) loop_->quit();
}

void TForm::Release() {
  if (releasing_ || !widget_) return;
  releasing_ = true;
  QMetaObject::invokeMethod(widget_.data(), [this] { delete this; }, Qt::QueuedConnection);
}

TModalResult TForm::ShowModal() {
  if (widget_ && widget_->isVisible() && !parent_)
    throw EInvalidOperation("Não é possível tornar modal uma janela visível");
  modal_ = true;
  modal_result_ = mrNone;
  struct Reset {
    TForm* f;
    ~Reset() { f->modal_ = false; }
  } reset{this};
  return Dialogs().RunModal(*this);
}

void TForm::ModalBegin() {
  previous_active_ = Screen->ActiveForm();
  if (widget_ && !parent_) {
    widget_->setWindowModality(Qt::ApplicationModal);
    WindowOf(widget_)->setWindowModality(Qt::ApplicationModal);
  }
  try {
    Show();
  } catch (...) {
    ModalEnd();
    throw;
  }
}

void TForm::ModalLoop() {
  while (true) {
    if (modal_result_ == mrNone && widget_ && widget_->isVisible() && !Application->Terminated()) {
      QEventLoop loop;
      loop_ = &loop;
      loop.exec();
      loop_ = nullptr;
      if (destroying_) return;
    }
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    if (Application->Terminated()) return;
    bool closed = false;
    Dispatch([&] { closed = CloseModal(); });
    if (closed) return;
    modal_result_ = mrNone;
  }
}

bool TForm::CloseModal() {
  TCloseAction action = caNone;
  bool ask = CloseQuery();
  forced_ = false;
  if (ask) {
    action = caHide;
    if (OnClose) OnClose(this, action);
  }
  if (action == caNone) {
    modal_result_ = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

void TForm::ModalEnd() {
  if (!widget_) return;
  visible_ = false;
  bool was = widget_->isVisible();
  QWidget* win = parent_ ? widget_.data() : WindowOf(widget_);
  win->hide();
  win->setWindowModality(Qt::NonModal);
  widget_->setWindowModality(Qt::NonModal);
  if (was && OnHide) Dispatch([this] { OnHide(this); });
  Screen->SetActiveForm(previous_active_);
}

void TForm::SetActiveControl(TControl* c) {
  if (c && c->CanFocus()) c->SetFocus();
  else FocusControl(c);
}

void TForm::FocusControl(TControl* c) {
  // A move asked while an exit handler runs is that handler's own choice.
  if (exiting_) exit_moved_focus_ = true;
  if (c == active_control_) return;
  TControl* old = active_control_;
  bool moved = false;
  if (old && old->OnExit && !exiting_) {
    struct Exiting {
      TForm* f;
      TControl* target;
      ~Exiting() {
        f->exiting_ = false;
        f->exit_moved_focus_ = false;
        f->focus_target_ = target;
      }
    } guard{this, focus_target_};
    exiting_ = true;
    exit_moved_focus_ = false;
    focus_target_ = c;
    old->OnExit(old);
    moved = exit_moved_focus_;
  }
  // The exit handler sent the focus elsewhere (or kept it): that stands.
  if (moved) return;
  active_control_ = c;
  if (c) c->DoFocusArrived();
  if (c && c->OnEnter) c->OnEnter(c);
  Screen->ActiveControlMayHaveChanged();
}

void TForm::QtFocusArrived(TControl* c) {
  if (c == active_control_ || destroying_) {
    Dispatch([this] { Screen->SetActiveForm(this); });
    return;
  }
  TControl* old = active_control_;
  bool ok = Dispatch([&] {
    Screen->SetActiveForm(this);
    FocusControl(c);
  });
  if (!ok && old && active_control_ == old && old->Handle()) {
    QPointer<QWidget> back = old->Handle();
    QMetaObject::invokeMethod(
        back.data(), [back] { if (back) back->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
  }
}

void TForm::ControlDestroyed(TControl* c) {
  if (active_control_ == c) {
    active_control_ = nullptr;
    Screen->ActiveControlMayHaveChanged();
  }
}

void TForm::StartMove() {
  if (!widget_ || parent_) return;
  if (QWindow* w = WindowOf(widget_)->windowHandle()) w->startSystemMove();
}

QWidget* TForm::HostWindow() const { return detail::FormWindow(widget_); }

void TForm::PlaceHostWindow(const QRect& wanted) { detail::PlaceForm(widget_, wanted); }

bool TForm::RunShortCut(WORD key, TShiftState shift) {
  if (!OnShortCut) return false;
  bool handled = false;
  Dispatch([&] { OnShortCut(key, shift, handled); });
  return handled;
}

}  // namespace quinvo::ui
