/*
 * Wraps Qt's timer, label, progress bar, spin box and date edit as components that keep their own
 * settings and push them to the widget. Image and progress setters store a value and call Update,
 * while timer setters go through Restart. The spin edit and date picker read their value from the
 * Qt widget itself. For those two, changes made in code raise in_code_ during the Qt call and then
 * report through Change(), while the widgets' change signals lead to UserChanged().
 */
#include "platform/ui/extctrls.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

namespace {
// Shared by all timers and consulted only in Restart, so switching it does not stop a timer that
// is already running.
bool g_manual = false;
}

void TTimer::SetManualMode(bool manual) { g_manual = manual; }
bool TTimer::ManualMode() { return g_manual; }

TTimer::TTimer(TComponent* owner, std::string_view name) : TComponent(owner, name) {
  // The QTimer has no Qt parent, so the destructor deletes it, which also ends the connection.
  // With the default settings it starts ticking right away, unless manual mode is on.
  timer_ = new QTimer();
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Fire(); });
  Restart();
}

TTimer::~TTimer() { delete timer_; }

void TTimer::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  Restart();
}

// Stopping first means any change of setting begins a full new interval. An interval of zero or
// less leaves the timer stopped.
void TTimer::Restart() {
  timer_->stop();
  if (enabled_ && interval_ > 0 && !g_manual) timer_->start(interval_);
}

// Both the QTimer and direct callers come through here. Neither interval nor manual mode is
// checked, so a tick can be forced on a timer that is not running.
bool TTimer::Fire() {
  if (!enabled_ || !OnTimer) return false;
  return Dispatch([this] { OnTimer(this); });
}

// ---------------------------------------------------------------- image

TImage::TImage(TComponent* owner, std::string_view name, TWinControl* parent)
    : TControl(owner, name, parent, new QLabel()) {
  widget_->setFocusPolicy(Qt::NoFocus);
}

void TImage::LoadFromFile(const std::string& path) {
  // Loading into a local image keeps the current picture when the file cannot be read.
  QImage img;
  if (!img.load(Q(path))) throw Exception("Não foi possível carregar a imagem " + path);
  SetPicture(img);
}

void TImage::SetPicture(const QImage& image) {
  image_ = image;
  Update();
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Update();
}
void TImage::SetProportional(bool v) {
  proportional_ = v;
  Update();
}
void TImage::SetCenter(bool v) {
  center_ = v;
  Update();
}

void TImage::Update() {
  auto* l = static_cast<QLabel*>(widget_.data());
  if (!l) return;
  l->setAlignment(center_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  if (image_.isNull()) {
    l->clear();
    return;
  }
  // Scaling starts from the stored original each time, so repeated changes do not degrade the
  // picture. Proportional has an effect only together with stretch.
  QPixmap pm = QPixmap::fromImage(image_);
  if (stretch_ && l->width() > 0 && l->height() > 0)
    pm = pm.scaled(l->size(), proportional_ ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  l->setPixmap(pm);
}

// ---------------------------------------------------------------- progress

TProgressBar::TProgressBar(TComponent* owner, std::string_view name, TWinControl* parent)
    : TControl(owner, name, parent, new QProgressBar()) {
  widget_->setFocusPolicy(Qt::NoFocus);
  static_cast<QProgressBar*>(widget_.data())->setTextVisible(false);
  Update();
}

void TProgressBar::SetMin(int v) {
  min_ = v;
  Update();
}
void TProgressBar::SetMax(int v) {
  max_ = v;
  Update();
}
void TProgressBar::SetPosition(int v) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With range 0 to 100, StepIt from 95 by 10 stops at 100.
  position_ = std::clamp(v, min_, std::max(min_, max_));
  Update();
}
void TProgressBar::Update() {
  auto* p = static_cast<QProgressBar*>(widget_.data());
  if (!p) return;
  p->setRange(min_, std::max(min_, max_));
  p->setValue(position_);
}

// ---------------------------------------------------------------- spin edit

TSpinEdit::TSpinEdit(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QSpinBox()) {
  QSpinBox* s = SpinBox();
  // A QSpinBox starts out limited to 0 to 99; the wide range matches min_ and max_ both being 0,
  // which means no limits.
  s->setRange(-2147483647, 2147483647);
  QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), widget_.data(), [this](int) { UserChanged(); });
  ApplyColor();
  ApplyFont();
}

QSpinBox* TSpinEdit::SpinBox() const { return static_cast<QSpinBox*>(widget_.data()); }
int TSpinEdit::Value() const { return SpinBox()->value(); }
void TSpinEdit::SetValue(int v) {
  // Clamping comes before the comparison, so with limits 1 to 10 a request for 15 while the box
  // shows 10 fires nothing.
  if (max_ > min_ || min_ != 0 || max_ != 0) v = std::clamp(v, min_, std::max(min_, max_));
  if (v == Value()) return;
  // setValue emits valueChanged before it returns, so the flag must be up around the call.
  in_code_ = true;
  SpinBox()->setValue(v);
  in_code_ = false;
  Change();
}
void TSpinEdit::SetMinValue(int v) {
  min_ = v;
  // The limits reach Qt only once they form a real range: setting 1 as minimum while max_ is 0
  // waits for SetMaxValue(10), which then applies both.
  if (max_ > min_) SpinBox()->setRange(min_, max_);
}
void TSpinEdit::SetMaxValue(int v) {
  max_ = v;
  if (max_ > min_) SpinBox()->setRange(min_, max_);
}
int TSpinEdit::Increment() const { return SpinBox()->singleStep(); }
void TSpinEdit::SetIncrement(int v) { SpinBox()->setSingleStep(v); }

// ---------------------------------------------------------------- date picker

TDateTimePicker::TDateTimePicker(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QDateEdit()) {
  QDateEdit* d = DateEdit();
  d->setDisplayFormat("dd/MM/yyyy");
  d->setCalendarPopup(true);
  // Set before the signal is connected, so the initial date is not reported as a change.
  d->setDate(QDate::currentDate());
  QObject::connect(d, &QDateEdit::dateChanged, widget_.data(), [this](QDate) { UserChanged(); });
  ApplyColor();
  ApplyFont();
}

QDateEdit* TDateTimePicker::DateEdit() const { return static_cast<QDateEdit*>(widget_.data()); }

std::chrono::year_month_day TDateTimePicker::Date() const {
  QDate d = DateEdit()->date();
  return std::chrono::year_month_day{std::chrono::year{d.year()}, std::chrono::month{static_cast<unsigned>(d.month())},
                                     std::chrono::day{static_cast<unsigned>(d.day())}};
}

void TDateTimePicker::SetDate(std::chrono::year_month_day ymd) {
  QDate d(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())));
  // An impossible date such as 31 February is ignored and the old one stays; an equal date fires
  // no OnChange.
  if (!d.isValid() || d == DateEdit()->date()) return;
  in_code_ = true;
  DateEdit()->setDate(d);
  in_code_ = false;
  Change();
}

// The format is fixed, so 5 March 2024 reads "05/03/2024" under any locale.
std::string TDateTimePicker::Text() const { return S(DateEdit()->date().toString("dd/MM/yyyy")); }

}  // namespace quinvo::ui
