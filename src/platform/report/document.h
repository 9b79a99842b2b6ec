#pragma once
// A printed document as data: pages of drawing operations in millimetres,
// plus the document information. Layouts build it; the sinks (PDF, printer,
// preview, image) replay it, so every output shows the same pages.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QImage;

namespace quinvo::report {

// Design units of the layouts, converted to millimetres.
constexpr double mm(double v) { return v; }
constexpr double px96(double v) { return v * 25.4 / 96.0; }
constexpr double px120(double v) { return v * 25.4 / 120.0; }
constexpr double cm(double v) { return v * 10.0; }
constexpr double pt(double v) { return v * 25.4 / 72.0; }

struct RectMm {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
};
inline RectMm Px96Rect(double x, double y, double w, double h) { return {px96(x), px96(y), px96(w), px96(h)}; }

using Rgb = uint32_t;  // 0xRRGGBB
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;

struct Font {
  std::string family = "Arial";
  double points = 8;
  bool bold = false;
  bool italic = false;
  int stretch = 100;  // percent of the normal letter width
};

enum class Align : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };
enum class Dash : uint8_t { Solid, Dashed, Dotted };

// Text already broken into lines (TextEngine), drawn from the top of the
// rectangle one line height apart.
struct TextOp {
  RectMm rect;
  Font font;
  Align align = Align::Left;
  VAlign valign = VAlign::Top;
  std::vector<std::string> lines;
  double lineHeight = 0;  // mm
  Rgb color = kBlack;
  double rotation = 0;    // degrees, counter-clockwise, about the rectangle's centre
};

struct LineOp {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.2;  // mm
  Rgb color = kBlack;
  Dash dash = Dash::Solid;
  // An explicit pattern in mm (drawn, blank); when drawn > 0 it replaces `dash`.
  double dashOn = 0, dashOff = 0;
};

struct RectOp {
  RectMm rect;
  double penWidth = 0.2;  // mm; 0 draws no outline
  Rgb pen = kBlack;
  bool filled = false;
  Rgb fill = kWhite;
  double radius = 0;      // mm
};

struct ImageOp {
  RectMm rect;
  std::shared_ptr<const QImage> image;
  bool keepAspect = true;
  bool center = true;
  // Neither scaled nor stretched: the picture at its own size (its pixels at
  // 96 per inch), cut at the rectangle.
  bool natural = false;
};

// Barcodes and QR codes become filled modules, so every device draws the
// same bars; the data is kept for tests and for the record.
struct SymbolOp {
  RectMm rect;
  std::string kind;  // "CODE128", "ITF", "EAN13", "EAN8", "QR"
  std::string data;
  std::vector<RectMm> modules;  // absolute, mm
};

using DrawOp = std::variant<TextOp, LineOp, RectOp, ImageOp, SymbolOp>;

struct Page {
  double width = 210, height = 297;  // mm
  std::vector<DrawOp> ops;
  bool Landscape() const { return width > height; }
};

struct DocInfo {
  std::string title, keywords, author, subject, creator;
};

struct Document {
  std::vector<Page> pages;
  DocInfo info;
  void Append(Document&& other);  // pages only; the information stays
};

// The paper sizes the layouts use.
constexpr double kA4Width = 210, kA4Height = 297;

}  // namespace quinvo::report
