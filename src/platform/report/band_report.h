#pragma once
// The band engine. A report is a page with margins and a list of bands; it
// lays them out in two passes (the second knows the page count) and gives a
// Document. Print rules follow the banded report packs:
//  - Header bands open every page (their beforePrint may skip pages).
//  - Title bands print once, at the start.
//  - ColumnHeader bands follow the headers (and the titles on page 1) on
//    every page while detail rows remain to print.
//  - Detail bands print once per row, in order; a row that does not fit
//    moves to a new page.
//  - Summary bands print once after the rows; a band with `split` grows and
//    goes on over as many pages as it needs. A summary `atBottom` takes its
//    place where it falls but is drawn at the foot of that page, under the
//    page's footers (the last of them ends on the bottom margin).
//  - Footer bands print at the bottom of every page their beforePrint
//    accepts, stacked so that the last one ends on the bottom margin; the
//    space they take is kept free on that page.
//  - With unlimitedHeight the report is one page as long as its content.
#include <functional>
#include <string>
#include <vector>

#include "platform/report/band_painter.h"
#include "platform/report/document.h"

namespace quinvo::report {

enum class BandKind : uint8_t { Header, Title, ColumnHeader, Detail, Summary, Footer };

struct BandCtx {
  int page = 1;           // 1-based, within this report
  int pages = 0;          // page count of the report; 0 during the first pass
  int pass = 1;           // 1 or 2
  int row = 0;            // detail row being printed (0-based)
  double available = 0;   // mm left for content on this page
  bool newPage = false;   // set by a beforePrint: start a new page before the band
  bool FirstPage() const { return page == 1; }
};

struct Band {
  BandKind kind = BandKind::Header;
  std::string name;
  // Whether the band prints here; may also set ctx.newPage.
  std::function<bool(BandCtx&)> beforePrint;
  // Height in mm where the band prints (it may depend on the row or page).
  std::function<double(BandCtx&)> height;
  std::function<void(BandPainter&, BandCtx&)> draw;
  // A band that grows past a page: draws at most `available` mm, returns
  // the height used and sets `more` while content is left for the next page.
  std::function<double(BandPainter&, BandCtx&, double available, bool& more)> split;
  // Summary only: drawn at the foot of the page it falls on (see above).
  bool atBottom = false;
};

struct Margins {
  double top = 7, bottom = 7, left = 7, right = 7;  // mm
};

class BandReport {
 public:
  double pageWidth = kA4Width, pageHeight = kA4Height;
  Margins margins;
  DocInfo info;
  int rows = 0;  // detail rows
  // Roll paper: one page that grows with its bands (footers follow the last
  // band); pageHeight is then only the least height of the page.
  bool unlimitedHeight = false;
  std::vector<Band> bands;
  // Called at the start of each pass, so the layout can reset its state.
  std::function<void(int pass)> onPass;
  // Drawn over each finished page (watermarks), in page coordinates.
  std::function<void(Page&, BandCtx&)> overlay;
  // The whole report form drawn at this factor of its design size: bands
  // and what they draw (places, widths, heights and fonts) shrink or grow
  // from the top-left margin corner, so more or fewer bands fit on a page;
  // the sheet, its margins and the overlay stay. Bands, their heights,
  // ctx.available and ContentWidth() are in design mm.
  double scale = 1;

  Band& Add(BandKind kind, std::string name, double heightMm, std::function<void(BandPainter&, BandCtx&)> draw);
  double ContentWidth() const { return pageWidth - margins.left - margins.right; }

  Document Build();

 private:
  Document Pass(int pass, int pages);
};

// Several reports in one document (one preview or one print job); each
// report keeps its own page numbers. The information is the first report's.
Document Chain(std::vector<BandReport*> reports);

}  // namespace quinvo::report
