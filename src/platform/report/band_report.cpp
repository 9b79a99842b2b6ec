/*
 * Lays out a report's bands on pages, in two passes so that bands can print the total page count.
 * A pass draws titles, column headers, the detail bands of each row and then summaries, moving one
 * cursor `y` down towards `limit`. When a band does not fit, the page is closed with its footers
 * and a new one is started. Positions and limits are in page millimetres, while the bands'
 * callbacks work in design millimetres.
 */
#include "platform/report/band_report.h"

#include <algorithm>
#include <stdexcept>

namespace quinvo::report {

namespace {
// Slack for rounding in summed heights, so a band that exactly fills the page is not pushed to the
// next.
constexpr double kEpsilon = 1e-6;

// Drops what ops[from..] put below `bottom`: text lines, the parts of lines
// and boxes, and whole pictures and symbols (a cut symbol does not read).
void CutAt(Page& page, size_t from, double bottom) {
  auto below = [bottom](double y) { return y >= bottom - kEpsilon; };
  // Returns true for an op to remove; one that crosses the bottom is shortened in place and kept.
  auto drop = [&](DrawOp& op) {
    if (auto* t = std::get_if<TextOp>(&op)) {
      if (below(t->rect.y)) return true;
      if (t->rotation == 0 && t->valign == VAlign::Top && t->lineHeight > 0) {
        // Whole lines only: with 10 mm left and lines of 4 mm, 2.5 becomes 2. The epsilon keeps a
        // quotient such as 2.9999999 from losing a line that fits.
        size_t keep = static_cast<size_t>((bottom - t->rect.y) / t->lineHeight + kEpsilon);
        if (keep < t->lines.size()) t->lines.resize(keep);
        if (t->lines.empty()) return true;
      }
      t->rect.h = std::min(t->rect.h, bottom - t->rect.y);
      return false;
    }
    if (auto* l = std::get_if<LineOp>(&op)) {
      if (below(l->y1) && below(l->y2)) return true;
      l->y1 = std::min(l->y1, bottom);
      l->y2 = std::min(l->y2, bottom);
      return false;
    }
    if (auto* r = std::get_if<RectOp>(&op)) {
      if (below(r->rect.y)) return true;
      r->rect.h = std::min(r->rect.h, bottom - r->rect.y);
      return false;
    }
    if (auto* i = std::get_if<ImageOp>(&op)) return i->rect.Bottom() > bottom + kEpsilon;
    if (auto* s = std::get_if<SymbolOp>(&op)) return s->rect.Bottom() > bottom + kEpsilon;
    return false;
  };
  auto first = page.ops.begin() + static_cast<std::ptrdiff_t>(from);
  page.ops.erase(std::remove_if(first, page.ops.end(), drop), page.ops.end());
}
}  // namespace

Band& BandReport::Add(BandKind kind, std::string name, double heightMm,
                      std::function<void(BandPainter&, BandCtx&)> draw) {
  Band b;
  b.kind = kind;
  b.name = std::move(name);
  // The height is a design value; Pass multiplies it by the scale.
  b.height = [heightMm](BandCtx&) { return heightMm; };
  b.draw = std::move(draw);
  bands.push_back(std::move(b));
  return bands.back();
}

// The first pass serves only to count pages: for a report of three, callbacks see ctx.pages as 0
// and then as 3. Callbacks run in both passes, so whatever they add up has to be reset in onPass,
// and a layout that depends on ctx.pages can make the count differ.
Document BandReport::Build() {
  Document first = Pass(1, 0);
  Document doc = Pass(2, static_cast<int>(first.pages.size()));
  doc.info = info;
  return doc;
}

Document BandReport::Pass(int pass, int pages) {
  if (onPass) onPass(pass);
  Document doc;
  BandCtx ctx;
  ctx.pass = pass;
  ctx.pages = pages;
  ctx.page = 0;
  constexpr double kRoll = 1e6;  // mm: a roll page never breaks
  const double top = margins.top, left = margins.left;
  const double bottom = unlimitedHeight ? kRoll : pageHeight - margins.bottom;
  const double width = ContentWidth();
  const double s = scale > 0 ? scale : 1;  // page mm per design mm
  double y = top, limit = bottom, contentTop = top;
  std::vector<const Band*> footers;
  std::vector<std::pair<const Band*, double>> bottoms;  // summaries drawn at the foot of this page

  auto prints = [&](const Band& b) { return !b.beforePrint || b.beforePrint(ctx); };
  auto heightOf = [&](const Band& b) { return b.height ? b.height(ctx) * s : 0.0; };
  // Dividing by `s` gives the painter the design height back, as it applies the scale itself.
  auto drawAt = [&](const Band& b, double h) {
    BandPainter painter(doc.pages.back(), left, y, width, h / s, s);
    if (b.draw) b.draw(painter, ctx);
    y += h;
  };
  // Stacks the footers and, below them, the summaries held for the foot, ending at `bottom`. With
  // bottom 280, a footer of 10 and a summary of 20, drawing starts at 250 and the summary at 260.
  // On a roll they follow the content directly and the page takes its height from them.
  auto endPage = [&] {
    double fy = bottom;
    std::vector<std::pair<const Band*, double>> list;
    // Footer heights are asked again here, after being reserved in startPage; a callback that now
    // gives a larger value would make the footer overlap the content.
    for (const Band* b : footers) list.emplace_back(b, heightOf(*b));
    list.insert(list.end(), bottoms.begin(), bottoms.end());
    for (auto& [b, h] : list) fy -= h;
    if (unlimitedHeight) fy = y;
    for (auto& [b, h] : list) {
      BandPainter painter(doc.pages.back(), left, fy, width, h / s, s);
      if (b->draw) b->draw(painter, ctx);
      fy += h;
    }
    if (unlimitedHeight) doc.pages.back().height = std::max(pageHeight, fy + margins.bottom);
    if (overlay) overlay(doc.pages.back(), ctx);
  };
  // Keeps column headers off a report without rows.
  bool detailsLeft = rows > 0;
  auto columnHeaders = [&] {
    if (!detailsLeft) return;
    for (const Band& b : bands) {
      if (b.kind != BandKind::ColumnHeader) continue;
      if (!prints(b)) continue;
      drawAt(b, heightOf(b));
    }
  };
  auto startPage = [&](bool withColumnHeaders) {
    doc.pages.push_back(Page{pageWidth, pageHeight, {}});
    ++ctx.page;
    y = top;
    // Footers of this page are decided first: their space is kept free.
    footers.clear();
    bottoms.clear();
    double reserve = 0;
    for (const Band& b : bands) {
      if (b.kind != BandKind::Footer) continue;
      if (!prints(b)) continue;
      footers.push_back(&b);
      reserve += heightOf(b);
    }
    limit = bottom - reserve;
    for (const Band& b : bands) {
      if (b.kind != BandKind::Header) continue;
      if (!prints(b)) continue;
      drawAt(b, heightOf(b));
    }
    // Marks where the page has only its headers, which fits() takes as an empty page.
    contentTop = y;
    if (withColumnHeaders) columnHeaders();
  };
  // At the top of the content a band of any height is accepted, since another page would offer no
  // more room.
  auto fits = [&](double h) { return y + h <= limit + kEpsilon || y <= contentTop + kEpsilon; };
  auto breakPage = [&](bool withColumnHeaders) {
    endPage();
    startPage(withColumnHeaders);
  };

  startPage(false);
  for (const Band& b : bands) {
    if (b.kind != BandKind::Title) continue;
    ctx.available = (limit - y) / s;
    if (!prints(b)) continue;
    double h = heightOf(b);
    if (!fits(h)) breakPage(false);
    drawAt(b, h);
  }
  columnHeaders();
  for (int r = 0; r < rows; ++r) {
    ctx.row = r;
    detailsLeft = true;
    for (const Band& b : bands) {
      if (b.kind != BandKind::Detail) continue;
      ctx.available = (limit - y) / s;
      // Cleared for each band, because beforePrint may set it to ask for a new page. The request
      // counts only if the band prints.
      ctx.newPage = false;
      if (!prints(b)) continue;
      if (ctx.newPage) {
        ctx.newPage = false;
        breakPage(true);
      }
      double h = heightOf(b);
      if (!fits(h)) breakPage(true);
      // For example, with y at 30, limit 250 and a height of 300 the band would end at 330, so its
      // ops are cut at 250.
      if (y + h > limit + kEpsilon) {
        // Taller than an empty page: cut at the frame bottom rather than
        // drawing past it.
        const size_t from = doc.pages.back().ops.size();
        drawAt(b, h);
        CutAt(doc.pages.back(), from, limit);
        // drawAt moved the cursor past the frame; putting it at the limit makes the next band with
        // a height start a new page.
        y = limit;
        continue;
      }
      drawAt(b, h);
    }
  }
  detailsLeft = false;
  for (const Band& b : bands) {
    if (b.kind != BandKind::Summary) continue;
    ctx.newPage = false;
    ctx.available = (limit - y) / s;
    if (!prints(b)) continue;
    if (ctx.newPage) {
      ctx.newPage = false;
      breakPage(false);
    }
    if (b.split) {
      for (int guard = 0;; ++guard) {
        // Ends a split callback that never stops asking for more, which would otherwise add pages
        // without end.
        if (guard > 10000) throw std::runtime_error("Relatório sem fim na banda " + b.name);
        ctx.available = (limit - y) / s;
        bool more = false;
        BandPainter painter(doc.pages.back(), left, y, width, ctx.available, s);
        // The callback draws what fits in the height offered, returns the design height it used
        // and sets `more` while content remains.
        y += b.split(painter, ctx, ctx.available, more) * s;
        if (!more) break;
        breakPage(false);
      }
      continue;
    }
    double h = heightOf(b);
    if (!fits(h)) {
      breakPage(false);
      // The band falls on the next page: its condition is asked there.
      if (b.atBottom && !prints(b)) continue;
    }
    // Not drawn yet: endPage places it. Lowering the limit keeps later summaries above its space.
    if (b.atBottom) {
      bottoms.emplace_back(&b, h);
      limit -= h;
      continue;
    }
    drawAt(b, h);
  }
  endPage();
  return doc;
}

// Each report is built by itself, so page numbers and totals start anew in each one. The document
// info comes from the first, and the pointers must not be null.
Document Chain(std::vector<BandReport*> reports) {
  Document doc;
  for (size_t i = 0; i < reports.size(); ++i) {
    Document part = reports[i]->Build();
    if (i == 0) doc.info = part.info;
    doc.Append(std::move(part));
  }
  return doc;
}

}  // namespace quinvo::report
