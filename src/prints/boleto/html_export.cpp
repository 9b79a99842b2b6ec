/*
 * Turns a laid-out document into one HTML string with its styles, shapes, texts and pictures
 * inline. Each page becomes a box sized in millimetres, and its list of drawing operations is
 * walked twice: first for lines, rectangles and symbols, which share one SVG, then for texts and
 * pictures, which become positioned elements after it. The helpers turn numbers, colours, text and
 * pictures into forms that fit inside attributes. Nothing is kept between calls, and writing the
 * result to a file is left to the caller.
 */
#include "prints/boleto/html_export.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::prints::boleto {

namespace {

using namespace quinvo::report;

std::string Escapar(const std::string& s) { return dfe::texto::EscaparXml(s); }

// Three decimals at first, then trailing zeros and a bare point are cut: 12.500 gives "12.5" and
// 210.000 gives "210". The point stops the loop, so the zeros of a whole number such as 100 stay.
std::string N(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The mask keeps the low 24 bits, so the text is "#" and six digits, which with the terminator
// fills the eight bytes exactly.
std::string Cor(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return buf;
}

// The buffer writes straight into `bytes`, so the PNG never touches the disk.
std::string Png(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return crypto::Base64Encode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void Texto(std::string& out, const TextOp& t) {
  const char* alinhamento = t.align == Align::Center ? "center" : t.align == Align::Right ? "right" : "left";
  // A text without a line height of its own gets 1.2 times its font size, turned from points into
  // millimetres: 8 points give 8 * 25.4 / 72 * 1.2, about 3.387 mm. CSS turns clockwise for
  // positive angles, so the sign is reversed and a rotation of 90 becomes rotate(-90deg).
  out += "<div class=\"t\" style=\"left:" + N(t.rect.x) + "mm;top:" + N(t.rect.y) + "mm;width:" + N(t.rect.w) +
         "mm;height:" + N(t.rect.h) + "mm;font-family:'" + Escapar(t.font.family) + "';font-size:" +
         N(t.font.points) + "pt;line-height:" + N(t.lineHeight > 0 ? t.lineHeight : t.font.points * 25.4 / 72 * 1.2) +
         "mm;text-align:" + alinhamento + ";color:" + Cor(t.color) + (t.font.bold ? ";font-weight:bold" : "") +
         (t.font.italic ? ";font-style:italic" : "") +
         (t.rotation != 0 ? ";transform:rotate(" + N(-t.rotation) + "deg)" : "") + "\">";
  for (size_t i = 0; i < t.lines.size(); ++i) out += (i ? "<br>" : "") + Escapar(t.lines[i]);
  out += "</div>\n";
}

}  // namespace

std::string DocumentoHtml(const Document& doc) {
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escapar(doc.info.title) +
      "</title>\n<style>\n"
      "body{margin:0;background:#808080}\n"
      ".p{position:relative;margin:4mm auto;background:#fff;overflow:hidden;page-break-after:always}\n"
      ".p svg{position:absolute;left:0;top:0}\n"
      ".t{position:absolute;white-space:pre;overflow:hidden}\n"
      ".i{position:absolute}\n"
      "</style>\n</head>\n<body>\n";
  for (const Page& page : doc.pages) {
    // The viewBox repeats the page size without units, so one SVG unit is one millimetre and the
    // coordinates of the operations go in unchanged.
    const std::string w = N(page.width), h = N(page.height);
    out += "<div class=\"p\" style=\"width:" + w + "mm;height:" + h + "mm\">\n";
    // Shapes first, under the texts and pictures.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w +
           " " + h + "\">\n";
    for (const DrawOp& op : page.ops) {
      if (const auto* l = std::get_if<LineOp>(&op)) {
        out += "<line x1=\"" + N(l->x1) + "\" y1=\"" + N(l->y1) + "\" x2=\"" + N(l->x2) + "\" y2=\"" + N(l->y2) +
               "\" stroke=\"" + Cor(l->color) + "\" stroke-width=\"" + N(l->width) + "\"" +
               (l->dash == Dash::Dashed ? " stroke-dasharray=\"1.5 1\"" : l->dash == Dash::Dotted ? " stroke-dasharray=\"0.3 0.6\"" : "") +
               "/>\n";
      } else if (const auto* r = std::get_if<RectOp>(&op)) {
        // A pen width of 0 must give the stroke "none", and an unfilled rectangle the fill "none",
        // since SVG would otherwise fill it black.
        out += "<rect x=\"" + N(r->rect.x) + "\" y=\"" + N(r->rect.y) + "\" width=\"" + N(r->rect.w) + "\" height=\"" +
               N(r->rect.h) + "\" rx=\"" + N(r->radius) + "\" fill=\"" + (r->filled ? Cor(r->fill) : "none") +
               "\" stroke=\"" + (r->penWidth > 0 ? Cor(r->pen) : "none") + "\" stroke-width=\"" + N(r->penWidth) +
               "\"/>\n";
      } else if (const auto* s = std::get_if<SymbolOp>(&op)) {
        // The encoded text travels along in data-value, so it can be read from the file without
        // decoding the modules.
        out += "<g fill=\"#000\" data-kind=\"" + Escapar(s->kind) + "\" data-value=\"" + Escapar(s->data) + "\">";
        for (const RectMm& m : s->modules)
          out += "<rect x=\"" + N(m.x) + "\" y=\"" + N(m.y) + "\" width=\"" + N(m.w) + "\" height=\"" + N(m.h) + "\"/>";
        out += "</g>\n";
      }
    }
    out += "</svg>\n";
    // Second pass: elements placed after the SVG lie above it, whatever order the operations had
    // in the page.
    for (const DrawOp& op : page.ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) {
        Texto(out, *t);
      } else if (const auto* i = std::get_if<ImageOp>(&op); i && i->image && !i->image->isNull()) {
        out += "<img class=\"i\" style=\"left:" + N(i->rect.x) + "mm;top:" + N(i->rect.y) + "mm;width:" +
               N(i->rect.w) + "mm;height:" + N(i->rect.h) + "mm;object-fit:" + (i->keepAspect ? "contain" : "fill") +
               "\" src=\"data:image/png;base64," + Png(*i->image) + "\" alt=\"\">\n";
      }
    }
    out += "</div>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace quinvo::prints::boleto
