#pragma once
// Measuring and line breaking of document text, independent of the output
// device: fonts are measured at a fixed size without hinting and scaled, so
// the lines a layout breaks are the lines every sink draws.
#include <string>
#include <vector>

#include "platform/report/document.h"

namespace quinvo::report {

class TextEngine {
 public:
  // Width of one line of text, mm.
  static double Width(const std::string& text, const Font& font);
  // Distance between two lines, mm.
  static double LineHeight(const Font& font);
  // Breaks the text at line ends ("\r\n", "\n", "\r") and then at blanks so
  // that each line fits `width`; a word longer than the width is cut.
  static std::vector<std::string> Wrap(const std::string& text, const Font& font, double width);
  // The text cut (with no mark) to fit `width` on one line.
  static std::string Truncate(const std::string& text, const Font& font, double width);
};

}  // namespace quinvo::report
