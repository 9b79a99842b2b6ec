/*
 * Turns drawing calls in a band's own millimetres into ops appended to the page. Text is measured
 * and broken at the design size first and scaled afterwards, so lines break at the same words at
 * any scale. Calls with empty text, data or image add no op.
 */
#include "platform/report/band_painter.h"

#include <QImage>

#include "platform/report/symbols.h"
#include "platform/report/text_engine.h"

namespace quinvo::report {

// Call it once per op and after measuring: a 10 point font at scale 0.5 becomes 5, and a second
// call would make it 2.5. The rectangle is left alone because Abs has already scaled it.
void BandPainter::Scaled(TextOp& t) const {
  t.font.points *= scale_;
  t.lineHeight *= scale_;
}

void BandPainter::Text(const RectMm& r, const Font& f, const std::string& text, Align a, VAlign v, Rgb color) {
  if (text.empty()) return;
  TextOp t;
  t.rect = Abs(r);
  t.font = f;
  t.align = a;
  t.valign = v;
  std::string line = text;
  // Each line-end character becomes a space of its own, so "a\r\nb" is drawn with two spaces
  // between the letters.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  // Measures with the unscaled font and r.w, not t.rect.w; mixing the two would cut the text at
  // the wrong place.
  t.lines = {TextEngine::Truncate(line, f, r.w)};
  t.lineHeight = TextEngine::LineHeight(f);
  t.color = color;
  Scaled(t);
  page_.ops.emplace_back(std::move(t));
}

double BandPainter::Memo(const RectMm& r, const Font& f, const std::string& text, Align a, Rgb color) {
  if (text.empty()) return 0;
  TextOp t;
  t.rect = Abs(r);
  t.font = f;
  t.align = a;
  t.lines = TextEngine::Wrap(text, f, r.w);
  t.lineHeight = TextEngine::LineHeight(f);
  t.color = color;
  // Taken before Scaled changes lineHeight, because callers get design millimetres. Three lines of
  // 4 mm at scale 0.5 return 12, while the rectangle on the page grows to at least 6.
  double h = t.lineHeight * t.lines.size();
  Scaled(t);
  t.rect.h = std::max(t.rect.h, h * scale_);
  page_.ops.emplace_back(std::move(t));
  return h;
}

void BandPainter::Rotated(const RectMm& r, const Font& f, const std::string& text, double degrees, Align a) {
  if (text.empty()) return;
  TextOp t;
  t.rect = Abs(r);
  t.font = f;
  t.align = a;
  t.valign = VAlign::Middle;
  // Neither cut nor wrapped: at 90 degrees the text runs along the height, so r.w is not its room.
  t.lines = {text};
  t.lineHeight = TextEngine::LineHeight(f);
  t.rotation = degrees;
  Scaled(t);
  page_.ops.emplace_back(std::move(t));
}

void BandPainter::Box(const RectMm& r, double pen, double radius) {
  RectOp o;
  o.rect = Abs(r);
  o.penWidth = pen;
  o.radius = radius;
  page_.ops.emplace_back(o);
}

void BandPainter::Fill(const RectMm& r, Rgb color) {
  RectOp o;
  o.rect = Abs(r);
  o.penWidth = 0;
  o.filled = true;
  o.fill = color;
  page_.ops.emplace_back(o);
}

void BandPainter::Line(double x1, double y1, double x2, double y2, double width, Dash dash) {
  // The end points are scaled, the pen width goes on the page as given.
  page_.ops.emplace_back(
      LineOp{left_ + x1 * scale_, top_ + y1 * scale_, left_ + x2 * scale_, top_ + y2 * scale_, width, kBlack, dash});
}

void BandPainter::Image(const RectMm& r, std::shared_ptr<const QImage> image, bool keepAspect, bool center,
                        bool natural) {
  if (!image || image->isNull()) return;
  page_.ops.emplace_back(ImageOp{Abs(r), std::move(image), keepAspect, center, natural});
}

void BandPainter::Code128(const RectMm& r, const std::string& data) {
  if (data.empty()) return;
  // The prefix is needed, since the plain name would find this method instead of the function that
  // builds the symbol. That function runs before the op is added, so when it throws the page is
  // unchanged.
  page_.ops.emplace_back(report::Code128(Abs(r), data));
}

void BandPainter::Interleaved2of5(const RectMm& r, const std::string& data, double ratio) {
  if (data.empty()) return;
  page_.ops.emplace_back(report::Interleaved2of5(Abs(r), data, ratio));
}

void BandPainter::Ean13(const RectMm& r, const std::string& data) {
  if (data.empty()) return;
  page_.ops.emplace_back(report::Ean13(Abs(r), data));
}

void BandPainter::Ean8(const RectMm& r, const std::string& data) {
  if (data.empty()) return;
  page_.ops.emplace_back(report::Ean8(Abs(r), data));
}

void BandPainter::Qr(const RectMm& r, const std::string& data) {
  if (data.empty()) return;
  page_.ops.emplace_back(QrCode(Abs(r), data));
}

}  // namespace quinvo::report
