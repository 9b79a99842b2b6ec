#pragma once
// Replays document pages on any Qt paint device. The painter stays unscaled:
// millimetres become device pixels from the device's resolution and fonts
// are set in points, so text keeps its size on PDF, printer and screen.
#include <QPainter>

#include "platform/report/document.h"

namespace quinvo::report {

class Canvas {
 public:
  // `dpiX`/`dpiY`: device pixels per inch; `originX`/`originY`: where the
  // page's top-left corner lies on the device, in device pixels.
  Canvas(QPainter& painter, double dpiX, double dpiY, double originX = 0, double originY = 0);
  void Draw(const Page& page);
  void Draw(const DrawOp& op);

 private:
  double X(double mm) const { return ox_ + mm * dx_; }
  double Y(double mm) const { return oy_ + mm * dy_; }
  QRectF R(const RectMm& r) const { return QRectF(X(r.x), Y(r.y), r.w * dx_, r.h * dy_); }
  void DrawText(const TextOp& t);
  QPainter& p_;
  double dx_, dy_, ox_, oy_;
};

}  // namespace quinvo::report
