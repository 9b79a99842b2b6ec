#pragma once
// Forms: a window, a modal window or, given a parent panel, a child widget
// of another form. The constructor of a form class creates its controls and
// ends with Created(), which runs OnCreate as the VCL does after loading.
#include <functional>
#include <string>

#include "platform/ui/control.h"

class QEventLoop;

namespace quinvo::ui {

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

class TForm : public TWinControl, public ControlHost {
 public:
  explicit TForm(TComponent* owner, std::string_view name = {}, std::string_view caption = {});
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  void SetClientSize(int w, int h);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle b);
  // Whether the title bar shows its icons (system menu, minimise, maximise,
  // close); without them only the caption is drawn.
  bool BorderIcons() const { return border_icons_; }
  void SetBorderIcons(bool on);
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle s);
  bool AlphaBlend() const { return alpha_blend_; }
  void SetAlphaBlend(bool on);
  int AlphaBlendValue() const { return alpha_value_; }
  void SetAlphaBlendValue(int v);
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool on) { key_preview_ = on; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState s);
  // Colour of the window-transparent key (white treated as transparent).
  bool TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(bool on, TColor color = clWhite);

  void SetParent(TWinControl* parent) override;
  bool Embedded() const { return parent_ != nullptr; }
  // The window this one is shown over (a window of its own, not embedded),
  // as the VCL's PopupParent: shown without a modal loop over a modal form,
  // the window takes the input and the windows the modal form blocks stay
  // blocked, as under Windows, where a modal form disables only the windows
  // that existed before it.
  void SetPopupParent(TForm* form);

  void SetVisible(bool visible) override;
  void Show();
  void Close();
  // Closes without asking OnCloseQuery (a modal form ends with mrCancel);
  // OnClose still runs.
  void ForceClose();
  bool CloseQuery();
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult r);
  // Frees the form once the current event is over.
  void Release();
  bool Releasing() const { return releasing_; }

  TControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TControl* c);
  // Moves the form's active control: OnExit of the old, OnEnter of the new.
  // An exception of OnExit keeps the old one active and goes on. An OnExit
  // that moves the focus itself has the last word (its OnExit is not run
  // again for that move).
  void FocusControl(TControl* c);
  // While an OnExit runs: the control the focus is going to (nullptr when
  // the form loses the focus, and outside an OnExit).
  TControl* FocusTarget() const { return focus_target_; }

  // Escape on the form: clicks its visible, enabled button marked Cancel;
  // false when it has none.
  bool CancelKey();
  // Enter in a one-line box: clicks the form's visible, enabled button
  // marked Default; false when it has none.
  bool DefaultKey();

  // Starts moving the window with the mouse (the caption drag).
  void StartMove();

  // The form's global, cleared when the form is destroyed.
  template <class T>
  void SetGlobal(T*& global) {
    global_ = reinterpret_cast<TForm**>(&global);
  }

  // Windows shown without taking the activation (overlays, toasts).
  bool ActivateOnShow = true;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  // Every key pressed on the form, before key preview and the controls;
  // Handled = true consumes it.
  std::function<void(WORD Key, TShiftState Shift, bool& Handled)> OnShortCut;

  // For the dialog services running the modal loop or its script.
  void ModalBegin();
  // Runs the event loop until ModalResult is set (and the form agrees to
  // close) or the form is hidden.
  void ModalLoop();
  // CloseQuery and OnClose for a modal result; false when the form stays.
  bool CloseModal();
  void ModalEnd();

  void ControlDestroyed(TControl* c);
  void QtFocusArrived(TControl* c);
  void QtActivated();
  void QtCloseRequested();

 protected:
  // The end of the constructor of a form class: runs OnCreate.
  void Created();
  void ApplyColor() override;

 private:
  // The form as the controls it holds reach it (control.h).
  TForm* HostForm() override { return this; }
  TControl* HostControl() override { return this; }
  QWidget* HostWindow() const override;
  void PlaceHostWindow(const QRect& wanted) override;
  void ForgetControl(TControl* c) override { ControlDestroyed(c); }
  void GiveFocus(TControl* c) override { FocusControl(c); }
  TControl* FocusedControl() const override { return ActiveControl(); }
  bool PreviewsKeys() const override { return KeyPreview(); }
  bool RunShortCut(WORD key, TShiftState shift) override;
  bool PressCancel() override { return CancelKey(); }
  bool PressDefault() override { return DefaultKey(); }
  void CloseWindow() override { Close(); }

  void PlaceOnShow();
  void ApplyWindowFlags();
  void ApplyPopupParent();

  std::string caption_;
  TPosition position_ = poDesigned;
  TBorderStyle border_style_ = bsSizeable;
  bool border_icons_ = true;
  TFormStyle form_style_ = fsNormal;
  bool alpha_blend_ = false;
  int alpha_value_ = 255;
  bool key_preview_ = false;
  bool transparent_color_ = false;
  TWindowState window_state_ = wsNormal;
  bool modal_ = false;
  bool releasing_ = false;
  bool placed_ = false;
  bool destroying_ = false;
  bool forced_ = false;
  TModalResult modal_result_ = mrNone;
  TControl* active_control_ = nullptr;
  TControl* focus_target_ = nullptr;
  bool exiting_ = false;
  bool exit_moved_focus_ = false;
  TForm** global_ = nullptr;
  QEventLoop* loop_ = nullptr;
  TForm* previous_active_ = nullptr;
};

}  // namespace quinvo::ui
