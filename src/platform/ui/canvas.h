#pragma once
// A small drawing surface for owner-drawn cells: brush, pen, font, fill and
// text, over a QPainter.
#include <string>

#include "platform/ui/control.h"

class QPainter;

namespace quinvo::ui {

struct TBrush {
  TColor Color = clWindow;
};
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

class TCanvas {
 public:
  explicit TCanvas(QPainter* painter) : painter_(painter) {}
  TBrush Brush;
  TPen Pen;
  TFont Font;

  void FillRect(const TRect& r);
  void TextRect(const TRect& r, int x, int y, const std::string& text);
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  void Rectangle(const TRect& r);
  QPainter* Painter() const { return painter_; }

 private:
  QPainter* painter_;
};

}  // namespace quinvo::ui
