// The NF-e reader: a supplier's NF-e or nfeProc file.
// fuzz-link: quinvo_nfe_xml
// fuzz-seeds: nfe/*.xml nfe_xmlsec/*.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    quinvo::nfe::TNFe nfe;
    quinvo::nfe::TNFeXmlReader reader(&nfe);
    reader.SetArquivo(std::string_view(reinterpret_cast<const char*>(data), size));
    reader.LerXml();
  } catch (const std::exception&) {
  }
  return 0;
}
