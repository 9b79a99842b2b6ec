// What the pieces of the Bradesco API share. Not for other modules.
#pragma once

#include <string>

#include "platform/base/text.h"

namespace quinvo::boleto::bradesco_internal {

inline std::string Documento(const std::string& s) { return text::UpperAscii(text::LettersAndDigits(s)); }

}  // namespace quinvo::boleto::bradesco_internal
