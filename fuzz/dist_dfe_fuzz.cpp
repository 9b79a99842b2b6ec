// The distribution answer with its packed documents: the answer read as each
// family, and the unpacking of one docZip text on its own.
// fuzz-link: quinvo_nfe_distribution
// fuzz-seeds: nfe_sefaz/*/*/ws/*dist*.xml nfe_sefaz/*/answers/dist*.xml ret_dist_*/*.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "nfe/distribution/ret_dist_dfe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char* const kFamilies[] = {"NFe", "CTe", "MDFe"};
  try {
    if (data[0] == 0xff) {
      (void)quinvo::nfe::DescompactarDocZip(text);
    } else {
      quinvo::nfe::TRetDistDFeInt r(nullptr, kFamilies[data[0] % 3]);  // no folders: nothing is written
      r.XmlRetorno = text;
      r.LerXml();
    }
  } catch (const std::exception&) {
  }
  return 0;
}
