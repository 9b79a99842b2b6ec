#pragma once
// Text helpers of the access-key and code-check routines.
#include <charconv>
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace quinvo::dfe::keytext {

// Characters from 1-based position pos, at most len; "" past the end.
inline std::string Copy(std::string_view s, size_t pos, size_t len) {
  if (pos < 1 || pos > s.size()) return {};
  return std::string(s.substr(pos - 1, len));
}

inline bool AllDigits(std::string_view s) { return text::AllDigits(s); }

// The integer of a text of digits; fallback otherwise.
inline long long ToIntDef(std::string_view s, long long fallback) {
  if (!AllDigits(s)) return fallback;
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc()) return fallback;
  return v;
}

inline std::string ZeroFill(std::string_view s, size_t n) { return text::FitLeft(s, n); }

inline std::string ZeroFillInt(long long v, size_t n) { return ZeroFill(std::to_string(v), n); }

inline std::string Trim(std::string_view s) { return text::Trim(s); }

}  // namespace quinvo::dfe::keytext
