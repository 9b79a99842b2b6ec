// The XML document layer: any bytes given to the parser, then the tree walked
// and written back.
// fuzz-link: quinvo_dfe_xml
// fuzz-seeds: nfe/*.xml sefaz/*.xml
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dfe/xml/fisc_xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    quinvo::dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(text);
    (void)doc.Xml();
  } catch (const std::exception&) {
    // refused input is the expected outcome; crashes, leaks and hangs are not
  }
  return 0;
}
