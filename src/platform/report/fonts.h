#pragma once
// Fonts of the printed documents. The layouts name Arial, Times New Roman
// and Courier New; the shipped alias file (fonts.conf, built into the
// program) maps them to Liberation Sans, Serif and Mono through fontconfig.
#include <string>

#include <QFont>

#include "platform/report/document.h"

namespace quinvo::report {

// Loads the alias file into fontconfig once, before Qt reads the font
// database, and registers the same names as Qt substitutions. Safe to call
// again. Returns false when fontconfig refused the file.
bool InstallFontAliases();

// The family a document font name resolves to ("Arial" -> "Liberation Sans").
std::string ResolvedFamily(const std::string& family);

// A QFont for the document font at `points` on the painter's device.
QFont ToQFont(const Font& f);

}  // namespace quinvo::report
