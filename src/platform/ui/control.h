#pragma once
// Controls over Qt widgets, by composition: a control is a component owning
// one QWidget; its parent control's container is the widget's parent. Events
// are public std::function members with the VCL names; properties are
// accessor pairs. Events the user starts run through Dispatch; the same
// events fired by code (Text, Checked set by code) run directly, so their
// exceptions reach the code that set them.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/component.h"
#include "platform/ui/types.h"

class QWidget;
class QFont;
class QKeyEvent;
class QObject;
class QEvent;

namespace quinvo::ui {

class TControl;
class TWinControl;
class TForm;

class TFont {
 public:
  const std::string& Name() const { return name_; }
  TFont& SetName(std::string name);
  // Negative pixel height, as the designer writes it (-12 = 12 pixels).
  int Height() const { return height_; }
  TFont& SetHeight(int height);
  int Size() const;  // points at 96 dots per inch
  TFont& SetSize(int points);
  int PixelSize() const { return height_ < 0 ? -height_ : height_; }
  TColor Color() const { return color_; }
  TFont& SetColor(TColor color);
  const TFontStyles& Style() const { return style_; }
  TFont& SetStyle(TFontStyles style);
  bool Bold() const { return style_.count(fsBold) > 0; }

  QFont ToQFont() const;
  void Assign(const TFont& other);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string name_ = "Tahoma";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A turn of the mouse wheel over the control: WheelDelta is positive away
// from the user (up), 120 a notch; X and Y are in the control's coordinates.
// Handled consumes the turn; otherwise the control's own handling runs (a
// list box scrolls, a combo box moves its choice).
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, int X, int Y, bool& Handled)>;

struct TPadding {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What a control needs of the form that holds it: the news of a control
// going, the focus, and the keys the form previews or answers (its
// shortcuts, Escape for its Cancel button, Enter for its Default one, the
// close); for the form itself, when it is not embedded, the window it shows
// in and its placing. TForm (form.h) is its one implementation; the controls
// reach a form only through it.
class ControlHost {
 public:
  virtual TForm* HostForm() = 0;
  virtual TControl* HostControl() = 0;
  // The window showing the form (its own widget, or the scrolled frame
  // holding it), and its size and place set in client coordinates.
  virtual QWidget* HostWindow() const = 0;
  virtual void PlaceHostWindow(const QRect& wanted) = 0;
  virtual void ForgetControl(TControl* c) = 0;
  virtual void GiveFocus(TControl* c) = 0;
  virtual TControl* FocusedControl() const = 0;
  virtual bool PreviewsKeys() const = 0;
  // Runs the form's shortcut handler, when it has one: true when it took the key.
  virtual bool RunShortCut(WORD key, TShiftState shift) = 0;
  virtual bool PressCancel() = 0;
  virtual bool PressDefault() = 0;
  virtual void CloseWindow() = 0;

 protected:
  ~ControlHost() = default;
};

class TControl : public TComponent {
 public:
  // A control without a parent takes its owner as parent when the owner is
  // a windowed control.
  TControl(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget);
  ~TControl() override;

  // The widget behind the control (tests and the layer's own code).
  QWidget* Handle() const { return widget_.data(); }
  // The control of a widget (the widget or its nearest registered ancestor).
  static TControl* FromWidget(QWidget* widget);

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form the control sits on (the outermost one for embedded forms).
  TForm* Form() const;
  // The nearest form (an embedded form itself).
  TForm* NearestForm() const;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void SetBounds(int left, int top, int width, int height);
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const;
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool enabled);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v) { auto_size_ = v; }
  bool WordWrap() const { return word_wrap_; }
  virtual void SetWordWrap(bool v) { word_wrap_ = v; }

  // The text the control shows (caption or contents).
  virtual std::string GetText() const { return {}; }

  bool Focused() const;
  virtual bool CanFocus() const;
  // Moves the focus here: OnExit of the form's active control, then OnEnter.
  void SetFocus();

  void Repaint();
  void Refresh() { Repaint(); }
  void Invalidate();
  void BringToFront();
  void SendToBack();

  // As code calling Click: runs OnClick.
  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // The focus arrived (before OnEnter): edit boxes select their text.
  virtual void DoFocusArrived() {}

  // Layer internals used by the event filter.
  bool FilterEvent(QObject* watched, QEvent* event);
  // Routes the events of an inner widget (a cell editor) through the
  // control's events.
  void AdoptWidget(QWidget* inner) { InstallFilter(inner); }

 protected:
  virtual void ApplyColor();
  virtual void ApplyFont();
  // Whether a mouse press and release on the control is a click (panels,
  // labels, images); buttons and boxes report their own clicks.
  virtual bool ClicksOnMouseUp() const { return false; }
  // A typed character after OnKeyPress; true when the control consumed it.
  virtual bool HandleChar(QKeyEvent* event, wchar_t ch) { return false; }
  // A key after OnKeyDown (backspace, delete for masked boxes).
  virtual bool HandleKey(QKeyEvent* event, WORD key) { return false; }
  // Any event of the control's widgets before the layer's own handling;
  // true consumes it.
  virtual bool HandleEvent(QObject* watched, QEvent* event) { return false; }
  // The widget that takes the keys and focus.
  virtual QWidget* KeyWidget() const { return widget_.data(); }
  void InstallFilter(QWidget* on);
  // Delivers a key press with another character (to `target`, or the key
  // widget).
  void SendChar(QKeyEvent* original, wchar_t ch, QObject* target = nullptr);
  void ParentChanged();
  bool OwnsKeyEvent() const;

  QPointer<QWidget> widget_;
  TWinControl* parent_ = nullptr;
  TColor color_ = clBtnFace;
  TFont font_;
  TAlign align_ = alNone;
  std::string hint_;
  bool auto_size_ = false;
  bool word_wrap_ = false;
  bool visible_ = true;
  bool pressed_ = false;
  bool sending_ = false;
  QObject* filter_ = nullptr;
};

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
  const std::vector<TControl*>& ControlList() const { return controls_; }

  const TPadding& Padding() const { return padding_; }
  void SetPadding(int all) { SetPadding(TPadding{all, all, all, all}); }
  void SetPadding(TPadding p);

  // The widget children go into.
  virtual QWidget* Container() const { return widget_.data(); }
  // Lays out the aligned children as the VCL does: top, bottom, left,
  // right, then client.
  void Realign();

  virtual void InsertControl(TControl* c);
  virtual void RemoveControl(TControl* c);
  // Containers that show and hide their children themselves (page controls).
  virtual bool ManagesChildVisibility() const { return false; }

 protected:
  std::vector<TControl*> controls_;
  TPadding padding_;
  bool realigning_ = false;
};

}  // namespace quinvo::ui
