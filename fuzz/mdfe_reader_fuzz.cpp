// The MDF-e reader: a bare MDFe or its mdfeProc wrapper; whatever reads is
// written again.
// fuzz-link: quinvo_mdfe_xml
// fuzz-seeds: mdfe/*.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "mdfe/model/mdfe_classes.h"
#include "mdfe/xml/mdfe_reader.h"
#include "mdfe/xml/mdfe_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::mdfe;
  TMDFe mdfe;
  try {
    TMDFeXmlReader reader(&mdfe);
    reader.SetArquivo(std::string(reinterpret_cast<const char*>(data), size));
    if (!reader.LerXml()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  try {
    TMDFeXmlWriter writer(mdfe);
    writer.GerarXml();
  } catch (const std::exception&) {
  }
  return 0;
}
