// The gateway's listing answer: any bytes are either refused with the
// answer's own error or read into listings, never more than the answer's
// bound allows.
// fuzz-link: quinvo_products_marketplace
// fuzz-seeds: marketplace/*.json
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "products/marketplace/marketplace_ml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    if (quinvo::products::LeAnunciosML(body).size() > quinvo::products::kMaxAnunciosML) std::abort();
  } catch (const quinvo::products::RetornoMarketPlaceInvalido&) {
  }
  return 0;
}
