#pragma once
// The band-based PDF kit the direct-PDF prints draw with: a report made of
// bands (TFPDFReport, TFPDFBand), the engine that lays the bands out on
// pages in one or two passes (TFPDFEngine) and the drawing surface handed to
// each band (IFPDF). Pages are report-layer documents, so the PDF comes out
// of the same writer as every other print.
//
// Engine rules: per page the watermark bands (page coordinates, printable
// area), the margin bands (a top or bottom band takes the printable width
// and pushes the area down or up by its height, a left or right one takes
// the printable height and pushes it aside by its width), the page headers,
// then the pending data bands one below the other while each one's Height
// fits the free space (the first data band of a page always draws). A data
// band leaves the pending list after drawing unless it set DrawAgain, which
// also ends the page. Page footers are stacked at the bottom of every page
// and their height is kept free there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"

namespace quinvo::prints::fpdf {

enum TFPDFOrientation : uint8_t { poPortrait, poLandscape };
enum TFPDFUnit : uint8_t { puMM };
enum TFPDFPageFormat : uint8_t { pfA4 };
enum TFPDFBandType : uint8_t {
  btLeftMargin, btTopMargin, btRightMargin, btBottomMargin, btData, btReportHeader, btPageHeader, btReportFooter,
  btPageFooter, btWatermark, btOverlay
};

// How a text box fits its text: word wrap at the box width, shrink each
// line's font until it fits (0.5 pt steps above 8 pt, 0.1 pt at or below),
// or cut characters from the end of each line.
enum class TAjuste : uint8_t { Quebra, Reduz, Corta };

// The drawing surface: millimetres from an origin (a band's top-left
// corner, or the page's for watermarks). Texts are UTF-8; fonts are the
// report's family ("Times" is Liberation Serif) at a size in points.
class IFPDF {
 public:
  // page may be null: a scratch surface for measuring only.
  IFPDF(report::Page* page, double originX, double originY, std::string family, int pageNo = 1,
        TFPDFOrientation orientation = poPortrait);

  void SetFont(double size, const std::string& style = "");
  void SetFont(const std::string& family, const std::string& style, double size);
  double FontSize() const { return FFont.points; }  // points
  double FontSizeMM() const;
  void SetFillColor(int r, int g, int b);
  void SetTextColor(int r, int g, int b);
  int PageNo() const { return FPageNo; }
  TFPDFOrientation Orientation() const { return FOrientation; }

  // An empty box with rounded corners (radius 0.8).
  void TextBox(double x, double y, double w, double h);
  // The text trimmed of outer blanks in the box; vertical alignment 'T',
  // 'C' or 'B', horizontal 'L', 'C' or 'R'. Returns the height of the lines
  // drawn (lines past the box bottom are not drawn).
  double TextBox(double x, double y, double w, double h, const std::string& text, char vAlign, char hAlign,
                 bool border, TAjuste ajuste);

  // A solid line, or dashed after SetDash.
  void Line(double x1, double y1, double x2, double y2);
  // Dashes of `dash` mm with gaps of `dash` mm.
  void DashedLine(double x1, double y1, double x2, double y2, double dash = 1);
  void DottedLine(double x1, double y1, double x2, double y2);
  // The lines drawn next dashed: `black` mm drawn, `white` mm blank; no
  // arguments (or 0) draws them solid again.
  void SetDash(double black = 0, double white = 0);
  // style "" outline, "F" fill, "DF" outline and fill (fill colour).
  void Rect(double x, double y, double w, double h, const std::string& style = "");
  // Counter-clockwise rotation (as seen on the page) about (x, y) of what
  // is drawn next; 0 resets it.
  void Rotate(double angle, double x, double y);
  // A PNG or JPEG drawn into the box as given (the caller keeps proportions).
  void Image(double x, double y, double w, double h, const std::string& bytes);
  void Code128(const std::string& code, double x, double y, double barHeight, double width);
  void QRCode(double x, double y, double side, const std::string& text);

  // Measuring in the current font.
  double GetStringWidth(const std::string& text) const;
  std::vector<std::string> Lines(const std::string& text, double width) const;  // wrapped lines
  std::string WordWrap(const std::string& text, double width) const;            // joined by "\n"
  int GetNumLines(const std::string& text, double width) const;
  double GetStringHeight(const std::string& text, double width) const;

 private:
  struct Pt {
    double x, y;
  };
  Pt Map(double x, double y) const;
  report::RectMm MapRect(double x, double y, double w, double h) const;
  void AddLine(double x1, double y1, double x2, double y2, report::Dash dash, double on = 0, double off = 0);
  void AddText(double x, double y, double w, double lineHeight, const std::string& line, const report::Font& f,
               char hAlign);

  report::Page* FPage;
  double FOx, FOy;
  report::Font FFont;
  report::Rgb FFill = report::kBlack, FText = report::kBlack;
  int FPageNo;
  TFPDFOrientation FOrientation;
  double FAngle = 0, FCx = 0, FCy = 0;
  double FDashOn = 0, FDashOff = 0;  // SetDash
};

// Pixel size of a PNG or JPEG (false for anything else).
struct TImageUtils {
  static bool GetImageSize(const std::string& bytes, int& width, int& height);
};

struct TFPDFBandInitArgs {
  TFPDFOrientation Orientation = poPortrait;
  double PageWidth = report::kA4Width, PageHeight = report::kA4Height;
  double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
  double PrintableWidth() const { return PageWidth - MarginLeft - MarginRight; }
  double PrintableHeight() const { return PageHeight - MarginTop - MarginBottom; }
};

struct TFPDFBandDrawArgs {
  IFPDF& PDF;
  double FreeSpace = 0;      // height still free on the page (page footers excluded)
  double ReservedSpace = 0;  // the following pending data bands that would fit after this one
  bool DrawAgain = false;    // draw this band again on the next page
  double PageSpace = 0;      // data height of this page below its headers (page footers excluded)
  bool FinalPass = true;
  int TotalPages = 0;
};

class TFPDFBand {
 public:
  explicit TFPDFBand(TFPDFBandType ABandType) : BandType(ABandType) {}
  virtual ~TFPDFBand() = default;
  TFPDFBandType BandType;
  double Height = 0, Width = 0;
  bool Visible = true;
  bool AutoHeight = false;
  // The base gives watermark and overlay bands the printable area.
  virtual void InitBand(const TFPDFBandInitArgs& Args);
  virtual void DrawBand(TFPDFBandDrawArgs& Args) = 0;
};

// A band whose handlers belong to someone else (the document's own methods).
class TFPDFAnonymousBand : public TFPDFBand {
 public:
  using TInit = std::function<void(TFPDFBand&, const TFPDFBandInitArgs&)>;
  using TDraw = std::function<void(TFPDFBand&, TFPDFBandDrawArgs&)>;
  TFPDFAnonymousBand(TFPDFBandType ABandType, double AHeight, TDraw ADraw, TInit AInit = {})
      : TFPDFBand(ABandType), FAltura(AHeight), FDraw(std::move(ADraw)), FInit(std::move(AInit)) {}
  void InitBand(const TFPDFBandInitArgs& Args) override;
  void DrawBand(TFPDFBandDrawArgs& Args) override { FDraw(*this, Args); }

 private:
  double FAltura;
  TDraw FDraw;
  TInit FInit;
};

class TFPDFReport {
 public:
  virtual ~TFPDFReport() = default;
  // Called by the engine at the start of each pass.
  virtual void StartReport() {}
  virtual void EndReport() {}

  // Negative right or bottom margins take the left and the top one.
  void SetMargins(double left, double top, double right = -1, double bottom = -1);
  void SetFont(const std::string& family) { FFamily = family; }
  void SetUTF8(bool v) { FUTF8 = v; }
  void AddPage(TFPDFOrientation orientation = poPortrait, TFPDFUnit unit = puMM, TFPDFPageFormat format = pfA4);
  TFPDFBand& AddBand(std::unique_ptr<TFPDFBand> band);
  template <class B, class... A>
  B& Add(A&&... args) {
    return static_cast<B&>(AddBand(std::make_unique<B>(std::forward<A>(args)...)));
  }

  bool EngineDoublePass = false;
  report::DocInfo Info;

  const std::string& Family() const { return FFamily; }
  bool UTF8() const { return FUTF8; }
  bool HasPage() const { return FHasPage; }
  TFPDFOrientation Orientation() const { return FOrientation; }
  double MarginLeft() const { return FMl; }
  double MarginTop() const { return FMt; }
  double MarginRight() const { return FMr; }
  double MarginBottom() const { return FMb; }
  const std::vector<std::unique_ptr<TFPDFBand>>& Bands() const { return FBands; }

 private:
  std::string FFamily = "Times";
  bool FUTF8 = true;
  bool FHasPage = false;
  TFPDFOrientation FOrientation = poPortrait;
  double FMl = 10, FMt = 10, FMr = 10, FMb = 10;
  std::vector<std::unique_ptr<TFPDFBand>> FBands;
};

class TFPDFEngine {
 public:
  // The engine does not own the report.
  explicit TFPDFEngine(TFPDFReport& AReport) : FReport(AReport) {}
  // The writer always compresses its streams; the switch is kept for the callers.
  bool Compressed = false;
  // Lays the report out (two passes with EngineDoublePass).
  report::Document Gerar();
  void SaveToFile(const std::string& path);
  // Appends the PDF at the end of the stream.
  void SaveToStream(std::string& stream);

 private:
  report::Document Passada(bool final, int totalPages);
  TFPDFReport& FReport;
};

}  // namespace quinvo::prints::fpdf
