// The gateway's listing answer: any bytes are either refused with the
// answer's own error or read into listings whose SKU and description fit
// their columns.
// fuzz-link: quinvo_products_marketplace
// fuzz-seeds: marketplace/*.json
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "products/marketplace/marketplace_ml.h"

namespace {

std::size_t Chars(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& a : quinvo::products::LeAnunciosML(body)) {
      if (a.SKU.empty() || Chars(a.SKU) > 60 || Chars(a.Descricao) > 120) std::abort();
    }
  } catch (const quinvo::products::RetornoMarketPlaceInvalido&) {
  }
  return 0;
}
