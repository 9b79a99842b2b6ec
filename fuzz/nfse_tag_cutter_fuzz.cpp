// The element cutter the providers run over raw answers: any bytes, split
// at the first NUL into a tag name and the text, are cut with and without
// the element kept and the prefix search; the result is always a piece of
// the text.
// fuzz-link: quinvo_nfse_model
// fuzz-seeds: nfse/abrasf2/*/*/ws/*.xml
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nfse/model/code_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nul = all.find('\0');
  const std::string_view tag = nul == std::string_view::npos ? std::string_view("Numero") : all.substr(0, nul);
  const std::string_view xml = nul == std::string_view::npos ? all : all.substr(nul + 1);
  for (bool manter : {false, true})
    for (bool prefixo : {false, true}) {
      const std::string r = quinvo::nfse::ExtrairTagXml(xml, tag, manter, prefixo);
      if (r.size() > xml.size()) __builtin_trap();
    }
  return 0;
}
