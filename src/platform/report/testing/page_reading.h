#pragma once
// Test helpers over a drawn document: the texts its pages draw, the symbols
// of one kind it holds and what zbarimg reads on a page rendered at 300 dpi.
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::report::testing {

// The lines of text the page draws, each with its line break.
inline std::string PageTexts(const Page& p) {
  std::string r;
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<TextOp>(&op))
      for (const auto& l : t->lines) r += l + "\n";
  return r;
}

// The lines of text of every page, page after page.
inline std::string DocumentTexts(const Document& d) {
  std::string r;
  for (const auto& p : d.pages) r += PageTexts(p);
  return r;
}

// The data of the document's symbols of one kind ("CODE128", "QR"), in order.
inline std::vector<std::string> Symbols(const Document& d, const std::string& kind) {
  std::vector<std::string> r;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (auto* s = std::get_if<SymbolOp>(&op))
        if (s->kind == kind) r.push_back(s->data);
  return r;
}

// What zbarimg reads of one symbology ("code128", "qrcode") on the page
// rendered at 300 dpi into `png`, without the closing line breaks.
inline std::string ReadSymbols(const Page& page, const std::filesystem::path& png, const std::string& symbology) {
  if (!RenderPage(page, 300).save(QString::fromStdString(png.string()))) return "";
  std::string r = Run({"zbarimg", "-q", "--raw", "-Sdisable", "-S" + symbology + ".enable", png.string()});
  while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
  return r;
}

}  // namespace quinvo::report::testing
