#pragma once
// Drawing inside one band: coordinates are millimetres from the band's
// top-left corner; the painter adds the ops to the page at the band's place.
// A report drawn at another scale gives the painter that factor: the band
// keeps its design coordinates and the ops go on the page scaled (places,
// sizes and fonts; the lines break as at the design scale).
#include <memory>
#include <string>

#include "platform/report/document.h"

class QImage;

namespace quinvo::report {

class BandPainter {
 public:
  BandPainter(Page& page, double left, double top, double width, double height, double scale = 1)
      : page_(page), left_(left), top_(top), width_(width), height_(height), scale_(scale) {}

  double Width() const { return width_; }
  double Height() const { return height_; }

  // One line of text; longer text is cut to the rectangle's width.
  void Text(const RectMm& r, const Font& f, const std::string& text, Align a = Align::Left,
            VAlign v = VAlign::Top, Rgb color = kBlack);
  // Text broken into lines to the rectangle's width; returns the height the
  // lines take (they may run past the rectangle: memos grow).
  double Memo(const RectMm& r, const Font& f, const std::string& text, Align a = Align::Left, Rgb color = kBlack);
  // Rotated text (90: reads bottom to top).
  void Rotated(const RectMm& r, const Font& f, const std::string& text, double degrees, Align a = Align::Center);
  void Box(const RectMm& r, double pen = 0.2, double radius = 0);
  void Fill(const RectMm& r, Rgb color);
  void Line(double x1, double y1, double x2, double y2, double width = 0.2, Dash dash = Dash::Solid);
  void HLine(double x, double y, double w, double width = 0.2) { Line(x, y, x + w, y, width); }
  void VLine(double x, double y, double h, double width = 0.2) { Line(x, y, x, y + h, width); }
  void Image(const RectMm& r, std::shared_ptr<const QImage> image, bool keepAspect = true, bool center = true,
             bool natural = false);
  // Throws std::invalid_argument for data the symbology cannot hold.
  void Code128(const RectMm& r, const std::string& data);
  void Interleaved2of5(const RectMm& r, const std::string& data, double ratio = 3);
  void Ean13(const RectMm& r, const std::string& data);
  void Ean8(const RectMm& r, const std::string& data);
  void Qr(const RectMm& r, const std::string& data);

 private:
  RectMm Abs(const RectMm& r) const { return {left_ + r.x * scale_, top_ + r.y * scale_, r.w * scale_, r.h * scale_}; }
  // The text's font and line height at the report's scale.
  void Scaled(TextOp& t) const;
  Page& page_;
  double left_, top_, width_, height_, scale_;
};

}  // namespace quinvo::report
