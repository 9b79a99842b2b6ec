// The sale rebuild's reading of a stored NF-e: the XML the maintenance form
// loads back into a sale through the NF-e component, bounded in size and
// refused with a DOCTYPE.
// fuzz-link: quinvo_sped_books quinvo_nfe_component
// fuzz-seeds: books/nfe/*.xml nfe/*.xml
#include "nfe/component/fisc_nfe.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "sped/books/sale_rebuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quinvo::nfe::TFiscNFe componente;
  const std::filesystem::path pasta = std::filesystem::temp_directory_path();
  try {
    quinvo::sped::books::CarregaNFeRecomposta(componente, std::string_view(reinterpret_cast<const char*>(data), size),
                                              pasta / "recomposta-nfe.xml", pasta);
  } catch (const std::exception&) {
  }
  return 0;
}
