#pragma once
// Barcodes and QR codes as filled modules in millimetres: Code 128 and
// Interleaved 2 of 5 through libzint, QR through libqrencode.
#include <string>

#include "platform/report/document.h"

namespace quinvo::report {

// Code 128 filling `rect` (no quiet zone, no human-readable text). Zint picks
// the code sets, so a 44-digit key is set C throughout. Throws
// std::invalid_argument when the data cannot be encoded.
SymbolOp Code128(const RectMm& rect, const std::string& data);

// Interleaved 2 of 5 of an even count of digits filling `rect` (no check
// digit of its own, no quiet zone, no text; wide bars three times the narrow
// ones), as bank slips print their 44 digits. Throws std::invalid_argument
// when the data are not an even count of digits.
SymbolOp Interleaved2of5(const RectMm& rect, const std::string& data);

// QR code in byte mode (UTF-8 as given, no byte-order mark), level L, with a
// quiet zone of one module, as the largest square centred in `rect`.
SymbolOp QrCode(const RectMm& rect, const std::string& data);

}  // namespace quinvo::report
