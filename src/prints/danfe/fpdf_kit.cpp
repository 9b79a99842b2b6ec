/*
 * Lays out reports made of bands and turns them into PDF bytes. IFPDF is a drawing surface in
 * millimetres that records each call as an operation on a report page, TFPDFReport holds the bands
 * and margins, and TFPDFEngine places the bands page by page and hands the result to the PDF
 * writer. Each band draws on its own IFPDF, whose origin is the band's corner. With
 * EngineDoublePass on, the layout runs twice, first without a page just to count, so a band must
 * take the same space in both passes.
 */
#include "prints/danfe/fpdf_kit.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

#include "platform/base/strings.h"
#include "platform/os/atomic_file.h"
#include "platform/report/sinks.h"
#include "platform/report/symbols.h"
#include "platform/report/text_engine.h"

namespace quinvo::prints::fpdf {

using report::TextEngine;

namespace {

constexpr double kRaioCanto = 0.8;
constexpr double kMargemTexto = 0.5;  // text starts (ends) this far inside a box
// Absorbs rounding when sums of millimetres are compared, so a band or text that fits exactly is
// not rejected.
constexpr double kEps = 1e-6;
// Where the baseline sits inside a line slot of the report layer's text op
// (the glyphs are centred in the slot): about 0.84 of the font size.
constexpr double kBaseNaFaixa = 0.84;

report::Rgb Cor(int r, int g, int b) {
  // Each channel is limited to 0..255 so that it cannot spill into its neighbour: (300, 128, -5)
  // gives 0xFF8000.
  auto c = [](int v) { return static_cast<report::Rgb>(std::clamp(v, 0, 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

std::string Aparar(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Linhas(const std::string& text) {
  TStrings l;
  l.SetText(text);
  return l.Lines();
}

// A point is 1/72 inch, so 10 points give about 3.53 mm.
double Mm(double points) { return points * 25.4 / 72.0; }

}  // namespace

// ---- Surface -------------------------------------------------------------------------------------------------------

IFPDF::IFPDF(report::Page* page, double originX, double originY, std::string family, int pageNo,
             TFPDFOrientation orientation)
    : FPage(page), FOx(originX), FOy(originY), FPageNo(pageNo), FOrientation(orientation) {
  // The engine makes a new surface for each band drawn, so every band starts at 10 points and must
  // choose its own font. Nothing carries over from the band before.
  FFont.family = std::move(family);
  FFont.points = 10;
}

void IFPDF::SetFont(double size, const std::string& style) { SetFont(FFont.family, style, size); }

void IFPDF::SetFont(const std::string& family, const std::string& style, double size) {
  // An empty family keeps the current one. The style is replaced as a whole, so a call without 'B'
  // turns bold off.
  if (!family.empty()) FFont.family = family;
  FFont.points = size;
  FFont.bold = style.find('B') != std::string::npos;
  FFont.italic = style.find('I') != std::string::npos;
}

double IFPDF::FontSizeMM() const { return Mm(FFont.points); }
void IFPDF::SetFillColor(int r, int g, int b) { FFill = Cor(r, g, b); }
void IFPDF::SetTextColor(int r, int g, int b) { FText = Cor(r, g, b); }

// Turns the point around (FCx, FCy) and then adds the band's origin. Because y grows downwards, a
// positive angle turns counter-clockwise: at 90 degrees a point 10 mm to the right of the centre
// lands 10 mm above it.
IFPDF::Pt IFPDF::Map(double x, double y) const {
  if (FAngle == 0) return {FOx + x, FOy + y};
  const double a = FAngle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double dx = x - FCx, dy = y - FCy;
  return {FOx + FCx + dx * c + dy * s, FOy + FCy - dx * s + dy * c};
}

// Gives the upright box around the four turned corners. It is exact at multiples of 90 degrees,
// where 20 x 5 becomes 5 x 20, and larger than the shape at other angles.
report::RectMm IFPDF::MapRect(double x, double y, double w, double h) const {
  Pt p[4] = {Map(x, y), Map(x + w, y), Map(x, y + h), Map(x + w, y + h)};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Pt& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Stays in force for all later drawing on this surface until it is called again; angle 0 ends it.
void IFPDF::Rotate(double angle, double x, double y) {
  FAngle = angle;
  FCx = x;
  FCy = y;
}

void IFPDF::TextBox(double x, double y, double w, double h) {
  if (!FPage) return;
  report::RectOp r;
  r.rect = MapRect(x, y, w, h);
  r.radius = FAngle == 0 ? kRaioCanto : 0;
  FPage->ops.push_back(r);
}

void IFPDF::AddText(double x, double y, double w, double lineHeight, const std::string& line, const report::Font& f,
                    char hAlign) {
  if (!FPage || line.empty()) return;
  report::TextOp t;
  t.font = f;
  t.align = hAlign == 'R' ? report::Align::Right : hAlign == 'C' ? report::Align::Center : report::Align::Left;
  t.lines = {line};
  t.lineHeight = lineHeight;
  t.color = FText;
  t.rect = MapRect(x, y, w, lineHeight);
  t.rotation = FAngle;
  FPage->ops.push_back(std::move(t));
}

double IFPDF::TextBox(double x, double y, double w, double h, const std::string& text, char vAlign, char hAlign,
                      bool border, TAjuste ajuste) {
  if (border) TextBox(x, y, w, h);
  const std::string t = Aparar(text);
  if (t.empty()) return 0;
  const double inner = std::max(0.0, w - 2 * kMargemTexto);
  const double L = FontSizeMM();
  // Without wrapping, the line count follows from the line breaks alone, so no text needs
  // measuring. Wrapped text takes the full path below even when counting, and AddText then drops
  // the output.
  if (!FPage && ajuste != TAjuste::Quebra) {
    // Measuring only (a counting pass): the height of the lines that would be drawn.
    const double n = static_cast<double>(std::count(t.begin(), t.end(), '\n') + 1);
    // Repeats the baseline and stop rules of the drawing path; change both together, or the
    // counting pass will report other heights than the final one.
    double base = vAlign == 'B' ? y + h - 1 - (n - 1) * L : vAlign == 'C' ? y + (h - n * L) / 2 + L - 1 : y + L;
    double usado = 0;
    for (int k = 0; k < n && (usado == 0 || base <= y + h + kEps); ++k, base += L) usado += L;
    return usado;
  }
  struct Linha {
    std::string texto;
    report::Font fonte;
  };
  std::vector<Linha> linhas;
  if (ajuste == TAjuste::Quebra) {
    for (auto& l : TextEngine::Wrap(t, FFont, inner)) linhas.push_back({std::move(l), FFont});
  } else {
    for (auto& l : Linhas(t)) {
      report::Font f = FFont;
      if (ajuste == TAjuste::Reduz) {
        // Widths grow with the size, so the size that fits follows from one
        // measure; the steps are then taken down to it.
        const double largura = TextEngine::Width(l, f);
        if (largura > inner + kEps) {
          const double alvo = f.points * (inner + kEps) / largura;
          while (f.points > 1 && f.points > alvo + 1e-9) f.points -= f.points > 8 ? 0.5 : 0.1;
        }
        linhas.push_back({std::move(l), f});
      } else {
        linhas.push_back({TextEngine::Truncate(l, f, inner + kEps), f});
      }
    }
  }
  const double n = static_cast<double>(linhas.size());
  // For a box at y = 0 with h = 10 and two lines of 10 points (L = 3.53), the first baseline is
  // 5.47 for 'B', 4.0 for 'C' and 3.53 otherwise.
  double base;  // baseline of the first line
  if (vAlign == 'B') base = y + h - 1 - (n - 1) * L;
  else if (vAlign == 'C') base = y + (h - n * L) / 2 + L - 1;
  else base = y + L;
  double usado = 0;
  for (const Linha& l : linhas) {
    // The test on usado lets the first line through even when the box is too low for it.
    if (usado > 0 && base > y + h + kEps) break;  // drawing stops at the box bottom
    // AddText takes the top of the line slot, so the baseline is moved up by 0.84 of L, about 2.96
    // mm at 10 points.
    AddText(x + kMargemTexto, base - kBaseNaFaixa * L, inner, L, l.texto, l.fonte, hAlign);
    base += L;
    usado += L;
  }
  return usado;
}

void IFPDF::AddLine(double x1, double y1, double x2, double y2, report::Dash dash, double on, double off) {
  if (!FPage) return;
  Pt a = Map(x1, y1), b = Map(x2, y2);
  report::LineOp l;
  l.x1 = a.x, l.y1 = a.y, l.x2 = b.x, l.y2 = b.y;
  l.dash = dash;
  // A positive length overrides the dash style passed in, and a missing gap takes the length of
  // the stroke: SetDash(2, 0) gives 2 mm on and 2 mm off.
  if (on > 0) {
    l.dash = report::Dash::Dashed;
    l.dashOn = on;
    l.dashOff = off > 0 ? off : on;
  }
  FPage->ops.push_back(l);
}

void IFPDF::SetDash(double black, double white) {
  // A black length of zero or less brings Line back to solid.
  FDashOn = black > 0 ? black : 0;
  FDashOff = FDashOn > 0 ? white : 0;
}

void IFPDF::Line(double x1, double y1, double x2, double y2) {
  AddLine(x1, y1, x2, y2, report::Dash::Solid, FDashOn, FDashOff);
}
void IFPDF::DashedLine(double x1, double y1, double x2, double y2, double dash) {
  AddLine(x1, y1, x2, y2, report::Dash::Dashed, dash > 0 ? dash : 1, dash > 0 ? dash : 1);
}
void IFPDF::DottedLine(double x1, double y1, double x2, double y2) { AddLine(x1, y1, x2, y2, report::Dash::Dotted); }

void IFPDF::Rect(double x, double y, double w, double h, const std::string& style) {
  if (!FPage) return;
  report::RectOp r;
  r.rect = MapRect(x, y, w, h);
  r.filled = style.find('F') != std::string::npos;
  r.fill = FFill;
  // An empty style keeps the outline, "F" alone fills without one, and "DF" does both.
  if (!style.empty() && style.find('D') == std::string::npos) r.penWidth = 0;
  FPage->ops.push_back(r);
}

void IFPDF::Image(double x, double y, double w, double h, const std::string& bytes) {
  if (!FPage) return;
  auto img = std::make_shared<QImage>();
  // Bytes that Qt cannot decode leave the area blank without an error.
  if (!img->loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return;
  report::ImageOp op;
  op.rect = MapRect(x, y, w, h);
  op.image = img;
  // The picture is stretched to the given box, so the caller must work out w and h to keep its
  // proportions; GetImageSize supplies the pixel size for that.
  op.keepAspect = false;
  op.center = false;
  FPage->ops.push_back(op);
}

void IFPDF::Code128(const std::string& code, double x, double y, double barHeight, double width) {
  if (!FPage || code.empty()) return;
  report::SymbolOp s = report::Code128({0, 0, width, barHeight}, code);
  // The symbol is built at the origin and each bar is then mapped on its own, so the code follows
  // both the band's position and any rotation.
  for (auto& m : s.modules) m = MapRect(x + m.x, y + m.y, m.w, m.h);
  s.rect = MapRect(x, y, width, barHeight);
  FPage->ops.push_back(std::move(s));
}

void IFPDF::QRCode(double x, double y, double side, const std::string& text) {
  if (!FPage || text.empty()) return;
  report::SymbolOp s = report::QrCode({0, 0, side, side}, text);
  for (auto& m : s.modules) m = MapRect(x + m.x, y + m.y, m.w, m.h);
  s.rect = MapRect(x, y, side, side);
  FPage->ops.push_back(std::move(s));
}

double IFPDF::GetStringWidth(const std::string& text) const { return TextEngine::Width(text, FFont); }

std::vector<std::string> IFPDF::Lines(const std::string& text, double width) const {
  // Takes off the same margins as TextBox, so a count made here matches the lines drawn there: a
  // 40 mm box wraps at 39 mm.
  return TextEngine::Wrap(text, FFont, std::max(0.0, width - 2 * kMargemTexto));
}

std::string IFPDF::WordWrap(const std::string& text, double width) const {
  std::string out;
  for (const auto& l : Lines(text, width)) out += (out.empty() ? "" : "\n") + l;
  return out;
}

int IFPDF::GetNumLines(const std::string& text, double width) const {
  return static_cast<int>(Lines(text, width).size());
}

double IFPDF::GetStringHeight(const std::string& text, double width) const {
  // The text is trimmed as in TextBox, so blank lines at its ends take no height. Three lines of
  // 10 points give about 10.6 mm.
  return GetNumLines(Aparar(text), width) * FontSizeMM();
}

bool TImageUtils::GetImageSize(const std::string& bytes, int& width, int& height) {
  width = height = 0;
  // The array only borrows the caller's bytes, which is enough because the reader ends with this
  // function.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()));
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf);
  const QByteArray fmt = r.format().toLower();
  // The format is detected from the content, and anything but PNG or JPEG is refused with both
  // sizes left at 0.
  if (fmt != "png" && fmt != "jpeg" && fmt != "jpg") return false;
  QSize s = r.size();
  width = s.width();
  height = s.height();
  return width > 0 && height > 0;
}

// ---- Bands and report ----------------------------------------------------------------------------------------------

void TFPDFBand::InitBand(const TFPDFBandInitArgs& Args) {
  if (BandType == btWatermark || BandType == btOverlay) {
    Width = Args.PrintableWidth();
    Height = Args.PrintableHeight();
  }
}

void TFPDFAnonymousBand::InitBand(const TFPDFBandInitArgs& Args) {
  TFPDFBand::InitBand(Args);
  // Set before FInit runs, so that the callback can still change the height.
  if (BandType != btWatermark && BandType != btOverlay) Height = FAltura;
  if (FInit) FInit(*this, Args);
}

void TFPDFReport::SetMargins(double left, double top, double right, double bottom) {
  // A negative right or bottom margin copies its opposite side: (5, 7, -1, -1) gives 5, 7, 5, 7.
  FMl = left;
  FMt = top;
  FMr = right < 0 ? left : right;
  FMb = bottom < 0 ? top : bottom;
}

void TFPDFReport::AddPage(TFPDFOrientation orientation, TFPDFUnit, TFPDFPageFormat) {
  FHasPage = true;
  FOrientation = orientation;
}

TFPDFBand& TFPDFReport::AddBand(std::unique_ptr<TFPDFBand> band) {
  // The report owns the band. The returned reference stays good as more bands are added, because
  // the list moves the pointers and not the bands.
  FBands.push_back(std::move(band));
  return *FBands.back();
}

// ---- Engine --------------------------------------------------------------------------------------------------------

namespace {
bool Margem(TFPDFBandType t) {
  return t == btLeftMargin || t == btTopMargin || t == btRightMargin || t == btBottomMargin;
}
// Ends a report whose band asks to be drawn again on every page, which would otherwise never
// finish.
constexpr int kMaxPaginas = 5000;
}  // namespace

report::Document TFPDFEngine::Passada(bool final, int totalPages) {
  FReport.StartReport();
  if (!FReport.HasPage()) throw std::runtime_error("Relatório sem página");
  TFPDFBandInitArgs init;
  init.Orientation = FReport.Orientation();
  // The sizes start as portrait, so a 210 x 297 page becomes 297 x 210.
  if (init.Orientation == poLandscape) std::swap(init.PageWidth, init.PageHeight);
  init.MarginLeft = FReport.MarginLeft();
  init.MarginTop = FReport.MarginTop();
  init.MarginRight = FReport.MarginRight();
  init.MarginBottom = FReport.MarginBottom();

  std::deque<TFPDFBand*> pendentes;
  for (const auto& b : FReport.Bands()) {
    // Runs for hidden bands too, and before the tests below, because InitBand may set the
    // visibility and the height they read.
    b->InitBand(init);
    if (!b->Visible || Margem(b->BandType)) continue;
    if (b->Height <= 0)
      throw std::runtime_error("Banda visível sem altura (" + std::to_string(static_cast<int>(b->BandType)) + ")");
    // Only data bands wait in the queue and flow across pages; the other visible kinds are drawn
    // again on each page.
    if (b->BandType == btData) pendentes.push_back(b.get());
  }

  report::Document doc;
  doc.info = FReport.Info;
  const std::string& familia = FReport.Family();
  int pagina = 0;
  // The test comes at the end, so a report without data bands still gets one page.
  do {
    if (++pagina > kMaxPaginas) throw std::runtime_error("O relatório não cabe nas páginas");
    doc.pages.emplace_back();
    report::Page& page = doc.pages.back();
    page.width = init.PageWidth;
    page.height = init.PageHeight;
    double espaco = 0;
    if (final) page.ops.reserve(1024);
    auto desenhar = [&](TFPDFBand& b, double x, double y, double livre, double reservado) {
      // The counting pass lays the pages out without drawing them.
      IFPDF pdf(final ? &page : nullptr, x, y, familia, pagina, init.Orientation);
      TFPDFBandDrawArgs a{pdf, livre, reservado, false, espaco, final, totalPages};
      b.DrawBand(a);
      return a.DrawAgain;
    };
    double x0 = init.MarginLeft, y0 = init.MarginTop, w = init.PrintableWidth(), h = init.PrintableHeight();
    const auto& bandas = FReport.Bands();
    for (const auto& b : bandas)
      if (b->Visible && (b->BandType == btWatermark)) desenhar(*b, 0, 0, h, 0);
    // Margin bands are taken in the order they were added, and each one shrinks the area left for
    // the next. A top band added before a left one therefore spans the full width, and the left
    // one starts below it.
    for (const auto& b : bandas) {
      if (!b->Visible || !Margem(b->BandType)) continue;
      switch (b->BandType) {
        case btTopMargin:
          b->Width = w;
          desenhar(*b, x0, y0, b->Height, 0);
          y0 += b->Height, h -= b->Height;
          break;
        case btBottomMargin:
          b->Width = w;
          desenhar(*b, x0, y0 + h - b->Height, b->Height, 0);
          h -= b->Height;
          break;
        case btLeftMargin:
          b->Height = h;
          desenhar(*b, x0, y0, h, 0);
          x0 += b->Width, w -= b->Width;
          break;
        default:  // right
          b->Height = h;
          desenhar(*b, x0 + w - b->Width, y0, h, 0);
          w -= b->Width;
          break;
      }
    }
    // Footers are summed before any header is drawn, because the free height told to the headers
    // and the bottom of the body both depend on them.
    double rodapes = 0;
    for (const auto& b : bandas)
      if (b->Visible && b->BandType == btPageFooter) rodapes += b->Height;
    double y = y0;
    for (const auto& b : bandas) {
      if (!b->Visible || b->BandType != btPageHeader) continue;
      b->Width = w;
      desenhar(*b, x0, y, h - (y - y0) - rodapes, 0);
      y += b->Height;
    }
    const double fundo = y0 + h - rodapes;
    // Full body height of this page. Watermark, margin and header bands are drawn before this
    // point and see 0.
    espaco = fundo - y;
    bool algum = false;
    while (!pendentes.empty()) {
      TFPDFBand& b = *pendentes.front();
      const double livre = fundo - y;
      // The first band of a page is drawn even when it is too tall, since a new page would offer
      // no more room. With 200 mm free and bands of 120, 60 and 40, the third finds 20 left and
      // goes to the next page.
      if (algum && b.Height > livre + kEps) break;
      // Height of the following bands that would still fit on this page after the current one.
      // With 200 free, a band of 100 and then 30, 40 and 50, it is 70, because adding 50 would
      // pass the 100 left.
      double reservado = 0;
      for (size_t j = 1; j < pendentes.size(); ++j) {
        if (reservado + pendentes[j]->Height > livre - b.Height + kEps) break;
        reservado += pendentes[j]->Height;
      }
      b.Width = w;
      const bool outra = desenhar(b, x0, y, livre, reservado);
      // Height is read after drawing, so a band may change it while it draws and the next one
      // starts at the right place.
      y += b.Height;
      algum = true;
      // The band stays at the front of the queue and continues on the next page, so it must
      // remember how far it got.
      if (outra) break;
      pendentes.pop_front();
    }
    double yr = fundo;
    for (const auto& b : bandas) {
      if (!b->Visible || b->BandType != btPageFooter) continue;
      b->Width = w;
      desenhar(*b, x0, yr, b->Height, 0);
      yr += b->Height;
    }
    for (const auto& b : bandas)
      if (b->Visible && b->BandType == btOverlay) desenhar(*b, 0, 0, h, 0);
  } while (!pendentes.empty());
  FReport.EndReport();
  return doc;
}

report::Document TFPDFEngine::Gerar() {
  int total = 0;
  // Both passes use the same report object, so anything a band changes while drawing must be set
  // again by StartReport or InitBand. Without the counting pass, bands get 0 as the total.
  if (FReport.EngineDoublePass) total = static_cast<int>(Passada(false, 0).pages.size());
  report::Document doc = Passada(true, total);
  return doc;
}

void TFPDFEngine::SaveToFile(const std::string& path) {
  // The whole PDF is built in memory first, so a layout error leaves an existing file untouched.
  const std::string pdf = report::PdfBytes(Gerar());
  if (!os::WriteFileAtomic(path, pdf)) throw std::runtime_error("Erro ao gerar PDF. Arquivo: " + path + " não pode ser gravado");
}

// Appends only once the PDF is complete; if the layout throws, the stream keeps its earlier
// content.
void TFPDFEngine::SaveToStream(std::string& stream) { stream += report::PdfBytes(Gerar()); }

}  // namespace quinvo::prints::fpdf
