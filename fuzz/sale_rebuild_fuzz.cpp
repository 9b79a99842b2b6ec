// The sale rebuild's reading of a stored NF-e: the XML the maintenance form
// loads back into a sale, bounded in size and refused with a DOCTYPE.
// fuzz-link: quinvo_sped_books
// fuzz-seeds: books/nfe/*.xml nfe/*.xml
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sped/books/sale_rebuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    quinvo::sped::books::LeNFeRecomposta(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
  }
  return 0;
}
