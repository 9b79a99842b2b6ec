#pragma once
// Pieces shared by the files of the NF-e reader: the fallback of a code
// table and the reading of runs of amounts given as {tag, field}.
#include <initializer_list>
#include <string>
#include <string_view>

#include "nfe/xml/rtc_reader.h"

namespace quinvo::nfe::reader_parts {

// s converted by its table; the table's fallback when s is no code.
template <class E>
E Pair(E (*conv)(bool&, std::string_view), const std::string& s) {
  bool ok = false;
  return conv(ok, s);
}

// One amount of a group: its tag and the field it goes to (the NF-e model
// keeps Currency, the tax-reform groups double).
template <class T>
struct TDecimal {
  std::string_view tag;
  T* campo;
};

template <class T>
void LerDecimaisDe(const XNode* n, std::initializer_list<TDecimal<T>> campos) {
  for (const TDecimal<T>& c : campos) *c.campo = TDFeRTCXmlReader::Dec(n, c.tag);
}

// Each amount from its child of n.
inline void LerDecimais(const XNode* n, std::initializer_list<TDecimal<Currency>> campos) { LerDecimaisDe(n, campos); }
inline void LerDecimais(const XNode* n, std::initializer_list<TDecimal<double>> campos) { LerDecimaisDe(n, campos); }

// The names of the recipient, the pick-up and delivery places and the
// carrier may hold character references written over the XML escaping (a
// name typed as "A &amp; B" stored as "A &amp;amp; B"): numeric references
// (decimal, or hexadecimal after "x") and the named ones of the markup, the
// currency and mark signs and the accented letters of Portuguese and French
// become their characters ("&nbsp;" a plain space); anything else, and a
// reference that gives no character, stays as written.
std::string DecodeNameReferences(std::string_view text);

}  // namespace quinvo::nfe::reader_parts
