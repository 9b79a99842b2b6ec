// The SEFAZ answers of the CT-e services: situation of a CT-e (with its
// protocol, voiding and events), event answers, receipt queries, service
// status and batch reception. The length of the input picks the reader (the
// seeds stay whole).
// fuzz-link: quinvo_cte_events quinvo_dfe_messages
// fuzz-seeds: cte/sefaz/*/answers/*.xml cte/sefaz/*/*/ws/*.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "cte/events/event_cte.h"
#include "dfe/messages/cons_reci.h"
#include "dfe/messages/dfe_messages.h"

namespace {

template <class Reader, class Ler>
void Read(Reader r, const std::string& answer, Ler ler) {
  r.XmlRetorno = answer;
  (void)(r.*ler)();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  try {
    switch (size % 6) {
      case 0: Read(cte::TRetConsSitCTe("4.00"), answer, &cte::TRetConsSitCTe::LerXml); break;
      case 1: Read(cte::TRetConsSitCTe("3.00"), answer, &cte::TRetConsSitCTe::LerXml); break;
      case 2: Read(cte::TRetEventoCTe(), answer, &cte::TRetEventoCTe::LerXml); break;
      case 3: Read(dfe::TRetConsReciDFe("CTe"), answer, &dfe::TRetConsReciDFe::LerXML); break;
      case 4: Read(dfe::TRetConsStatServ("CTe"), answer, &dfe::TRetConsStatServ::LerXml); break;
      default: Read(dfe::TretEnvDFe(), answer, &dfe::TretEnvDFe::LerXml); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
