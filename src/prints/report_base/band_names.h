#pragma once
// The names of the band reports that the printed documents write without
// their namespace. Only for the .cpp files of the printed documents, never
// from a header.
#include "platform/report/band_painter.h"
#include "platform/report/band_report.h"
#include "platform/report/document.h"
#include "platform/report/text_engine.h"

namespace quinvo::prints {

using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::TextEngine;

}  // namespace quinvo::prints
