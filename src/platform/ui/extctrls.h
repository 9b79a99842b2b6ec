#pragma once
// Timers, images, progress bars, spin edits and date pickers.
#include <QImage>
#include <chrono>
#include <string>

#include "platform/ui/stdctrls.h"

class QTimer;
class QLabel;
class QProgressBar;
class QSpinBox;
class QDateEdit;

namespace quinvo::ui {

// A timer component. In manual mode (tests) it never runs by itself: only
// Fire(timer) runs one tick.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner, std::string_view name = {});
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int Interval() const { return interval_; }
  void SetInterval(int ms);

  TNotifyEvent OnTimer;

  // One tick now (through Dispatch), when enabled and with a handler.
  bool Fire();

  static void SetManualMode(bool manual);
  static bool ManualMode();

 private:
  void Restart();
  QTimer* timer_ = nullptr;
  bool enabled_ = true;
  int interval_ = 1000;
};

class TImage : public TControl {
 public:
  TImage(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  // Throws when the file cannot be read as a picture.
  void LoadFromFile(const std::string& path);
  void SetPicture(const QImage& image);
  const QImage& Picture() const { return image_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);

 protected:
  bool ClicksOnMouseUp() const override { return true; }

 private:
  void Update();
  QImage image_;
  bool stretch_ = false, proportional_ = false, center_ = false;
};

class TProgressBar : public TControl {
 public:
  TProgressBar(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  int Step() const { return step_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);
  void SetStep(int v) { step_ = v; }
  void StepIt() { SetPosition(position_ + step_); }
  void StepBy(int delta) { SetPosition(position_ + delta); }

 private:
  void Update();
  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
};

class TSpinEdit : public TCustomEdit {
 public:
  TSpinEdit(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  int Value() const;
  // Fires OnChange when the value changes.
  void SetValue(int v);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int v);
  void SetMaxValue(int v);
  int Increment() const;
  void SetIncrement(int v);
  std::string Text() const { return std::to_string(Value()); }
  std::string GetText() const override { return Text(); }
  QSpinBox* SpinBox() const;

 private:
  int min_ = 0, max_ = 0;
};

class TDateTimePicker : public TCustomEdit {
 public:
  TDateTimePicker(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  std::chrono::year_month_day Date() const;
  // Fires OnChange when the date changes.
  void SetDate(std::chrono::year_month_day d);
  // "dd/mm/yyyy".
  std::string Text() const;
  std::string GetText() const override { return Text(); }
  QDateEdit* DateEdit() const;
};

}  // namespace quinvo::ui
