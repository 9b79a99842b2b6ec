#pragma once
// A printed document as one HTML file: each page a box of its paper size,
// its lines, frames, bars and QR modules as SVG shapes, its texts as
// positioned (and searchable) text, its pictures inline.
#include <string>

#include "platform/report/document.h"

namespace quinvo::prints::boleto {

std::string DocumentoHtml(const report::Document& doc);

}  // namespace quinvo::prints::boleto
