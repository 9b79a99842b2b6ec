/*
 * Replays a page's drawing operations as QPainter calls. Each operation is dispatched by its type,
 * and its millimetres become device pixels through separate horizontal and vertical factors plus
 * an origin. Operations are painted in list order, so later ones cover earlier ones. Text saves
 * and restores the painter around itself, while the shapes set the pen and brush they need before
 * drawing.
 */
#include "platform/report/canvas.h"

#include <QImage>

#include "platform/report/fonts.h"

namespace quinvo::report {

namespace {
QColor Color(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
}  // namespace

// The factors are pixels per millimetre: 300 dpi gives about 11.81, so 10 mm cover 118 pixels.
Canvas::Canvas(QPainter& painter, double dpiX, double dpiY, double originX, double originY)
    : p_(painter), dx_(dpiX / 25.4), dy_(dpiY / 25.4), ox_(originX), oy_(originY) {}

void Canvas::Draw(const Page& page) {
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, false);
  for (const DrawOp& op : page.ops) Draw(op);
  p_.restore();
}

void Canvas::Draw(const DrawOp& op) {
  std::visit(
      [this](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, TextOp>) {
          DrawText(o);
        } else if constexpr (std::is_same_v<T, LineOp>) {
          QPen pen(Color(o.color));
          // A pen is at least one device pixel wide: 0.2 mm at 96 dpi would be 0.76 pixels and is
          // raised to 1.
          pen.setWidthF(std::max(1.0, o.width * dx_));
          pen.setStyle(o.dash == Dash::Dashed ? Qt::DashLine : o.dash == Dash::Dotted ? Qt::DotLine : Qt::SolidLine);
          if (o.dashOn > 0) {
            // Qt counts a dash pattern in pen widths.
            const double w = pen.widthF();
            // Dividing by the pen width undoes Qt's scaling, so the dash keeps its length in mm
            // whatever the line's thickness. The 0.01 floor keeps a zero gap from entering the
            // pattern as 0.
            pen.setDashPattern({std::max(0.01, o.dashOn * dx_ / w), std::max(0.01, o.dashOff * dx_ / w)});
          }
          // Flat caps stop at the end points; square ones would lengthen each line and dash by
          // half a pen width at either end.
          pen.setCapStyle(Qt::FlatCap);
          p_.setPen(pen);
          p_.drawLine(QPointF(X(o.x1), Y(o.y1)), QPointF(X(o.x2), Y(o.y2)));
        } else if constexpr (std::is_same_v<T, RectOp>) {
          if (o.penWidth > 0) {
            QPen pen(Color(o.pen));
            pen.setWidthF(std::max(1.0, o.penWidth * dx_));
            pen.setJoinStyle(Qt::MiterJoin);
            p_.setPen(pen);
          } else {
            p_.setPen(Qt::NoPen);
          }
          p_.setBrush(o.filled ? QBrush(Color(o.fill)) : QBrush(Qt::NoBrush));
          if (o.radius > 0) {
            p_.setRenderHint(QPainter::Antialiasing, true);
            p_.drawRoundedRect(R(o.rect), o.radius * dx_, o.radius * dy_);
            p_.setRenderHint(QPainter::Antialiasing, false);
          } else {
            p_.drawRect(R(o.rect));
          }
          p_.setBrush(Qt::NoBrush);
        } else if constexpr (std::is_same_v<T, ImageOp>) {
          // A missing picture leaves its place blank, and the page goes on with the next
          // operation.
          if (!o.image || o.image->isNull()) return;
          QRectF target = R(o.rect);
          if (o.natural) {
            const RectMm& r = o.rect;
            // A picture 192 pixels wide measures 50.8 mm. Centred in a 30 mm rectangle it starts
            // 10.4 mm left of it, and the clip cuts both sides.
            const double w = o.image->width() * 25.4 / 96, h = o.image->height() * 25.4 / 96;
            const RectMm at{o.center ? r.x + (r.w - w) / 2 : r.x, o.center ? r.y + (r.h - h) / 2 : r.y, w, h};
            p_.save();
            p_.setClipRect(target, Qt::IntersectClip);
            p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p_.drawImage(R(at), *o.image);
            p_.restore();
            return;
          }
          if (o.keepAspect) {
            // A 200x100 picture in a 100x100 target becomes 100x50, placed 25 down when centred
            // and at the top otherwise.
            QSizeF s = QSizeF(o.image->size()).scaled(target.size(), Qt::KeepAspectRatio);
            QPointF at = o.center ? target.center() - QPointF(s.width() / 2, s.height() / 2) : target.topLeft();
            target = QRectF(at, s);
          }
          p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
          p_.drawImage(target, *o.image);
        } else if constexpr (std::is_same_v<T, SymbolOp>) {
          // An outline would widen the modules and narrow the gaps between them, so they are
          // filled only.
          p_.setPen(Qt::NoPen);
          p_.setBrush(Qt::black);
          for (const RectMm& m : o.modules) p_.drawRect(R(m));
          p_.setBrush(Qt::NoBrush);
        }
      },
      op);
}

void Canvas::DrawText(const TextOp& t) {
  if (t.lines.empty()) return;
  p_.save();
  QFont f = ToQFont(t.font);
  p_.setFont(f);
  p_.setPen(Color(t.color));
  QRectF box = R(t.rect);
  if (t.rotation != 0) {
    p_.translate(box.center());
    // Qt turns clockwise for positive angles, hence the minus sign. With the origin at the box's
    // centre, a quarter turn also swaps width and height so that the turned text fills the
    // original rectangle.
    p_.rotate(-t.rotation);
    QSizeF s = std::abs(t.rotation) == 90 || std::abs(t.rotation) == 270 ? box.size().transposed() : box.size();
    box = QRectF(QPointF(-s.width() / 2, -s.height() / 2), s);
  }
  const double lh = t.lineHeight * dy_;
  const double total = lh * t.lines.size();
  double top = box.top();
  // Three lines of 4 in a box 20 high start 4 below its top. A block taller than the box gives a
  // negative offset and sticks out evenly at both ends.
  if (t.valign == VAlign::Middle) top += (box.height() - total) / 2;
  else if (t.valign == VAlign::Bottom) top += box.height() - total;
  int flags = Qt::TextDontClip | Qt::AlignVCenter |
              (t.align == Align::Center ? Qt::AlignHCenter : t.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft);
  for (size_t i = 0; i < t.lines.size(); ++i) {
    // An empty line still takes up its height, because positions come from the index.
    if (t.lines[i].empty()) continue;
    QRectF line(box.left(), top + lh * i, box.width(), lh);
    p_.drawText(line, flags, QString::fromStdString(t.lines[i]));
  }
  p_.restore();
}

}  // namespace quinvo::report
