// The CT-e reader: a CT-e, CT-e OS, GTV-e or simplified CT-e, bare or in its
// processed wrapper, as a carrier or the distribution hands it in; whatever
// reads is written again.
// fuzz-link: quinvo_cte_xml
// fuzz-seeds: cte/*.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "cte/model/cte_classes.h"
#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::cte;
  TCTe cte;
  try {
    TCTeXmlReader reader(&cte);
    reader.SetArquivo(std::string(reinterpret_cast<const char*>(data), size));
    if (!reader.LerXml()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  try {
    TCTeXmlWriter writer(cte);
    writer.GerarXml();
  } catch (const std::exception&) {
  }
  return 0;
}
