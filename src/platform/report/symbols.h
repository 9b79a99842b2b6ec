#pragma once
// Barcodes and QR codes as filled modules in millimetres: Code 128,
// Interleaved 2 of 5, EAN-13 and EAN-8 through libzint, QR through
// libqrencode.
#include <string>

#include "platform/report/document.h"

namespace quinvo::report {

// Code 128 filling `rect` (no quiet zone, no human-readable text). Zint picks
// the code sets, so a 44-digit key is set C throughout. Throws
// std::invalid_argument when the data cannot be encoded.
SymbolOp Code128(const RectMm& rect, const std::string& data);

// Interleaved 2 of 5 of an even count of digits filling `rect` (no check
// digit of its own, no quiet zone, no text; wide bars `ratio` times the
// narrow ones, three unless given), as bank slips print their 44 digits.
// Throws std::invalid_argument when the data are not an even count of digits.
SymbolOp Interleaved2of5(const RectMm& rect, const std::string& data, double ratio = 3);

// True for 8 or 13 digits whose last digit is the GS1 check digit of the
// others (the codes EAN-8 and EAN-13 can hold).
bool IsValidGtin(const std::string& code);

// EAN-13 of 13 digits (check digit included) and EAN-8 of 8 digits filling
// `rect`: no quiet zone (the layout leaves 11 modules on the left and 7 on
// the right of an EAN-13, 7 on each side of an EAN-8), no text, the guard
// bars as tall as the others. Throws std::invalid_argument for anything but
// a valid code of that length.
SymbolOp Ean13(const RectMm& rect, const std::string& data);
SymbolOp Ean8(const RectMm& rect, const std::string& data);

// QR code in byte mode (UTF-8 as given, no byte-order mark), level L, with a
// quiet zone of one module, as the largest square centred in `rect`.
SymbolOp QrCode(const RectMm& rect, const std::string& data);

}  // namespace quinvo::report
