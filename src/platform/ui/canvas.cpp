/*
 * Draws fills, text and boxes through a QPainter with the canvas's current Brush, Pen and Font.
 * Without a painter the drawing calls do nothing, but text can still be measured.
 */
#include "platform/ui/canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/ui/qt_util.h"

namespace quinvo::ui {

namespace {
QRect ToQ(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
}  // namespace

void TCanvas::FillRect(const TRect& r) {
  if (painter_) painter_->fillRect(ToQ(r), ToQColor(Brush.Color));
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  if (!painter_) return;
  painter_->save();
  // Save and restore enclose the clip, which would otherwise cut later drawing too.
  painter_->setClipRect(ToQ(r));
  painter_->fillRect(ToQ(r), ToQColor(Brush.Color));
  painter_->setFont(Font.ToQFont());
  painter_->setPen(ToQColor(Font.Color()));
  QFontMetrics fm(Font.ToQFont());
  // drawText takes the baseline: y 10 with an ascent of 12 draws at 22.
  painter_->drawText(x, y + fm.ascent(), Q(text));
  painter_->restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!painter_) return;
  painter_->setFont(Font.ToQFont());
  painter_->setPen(ToQColor(Font.Color()));
  painter_->drawText(x, y + QFontMetrics(Font.ToQFont()).ascent(), Q(text));
}

int TCanvas::TextWidth(const std::string& text) const { return QFontMetrics(Font.ToQFont()).horizontalAdvance(Q(text)); }
int TCanvas::TextHeight(const std::string&) const { return QFontMetrics(Font.ToQFont()).height(); }

void TCanvas::Rectangle(const TRect& r) {
  if (!painter_) return;
  painter_->setPen(QPen(ToQColor(Pen.Color), Pen.Width));
  painter_->setBrush(ToQColor(Brush.Color));
  // A 1-pixel outline covers one pixel more than the size given, so a width of 10 is passed as 9.
  painter_->drawRect(ToQ(r).adjusted(0, 0, -1, -1));
}

}  // namespace quinvo::ui
