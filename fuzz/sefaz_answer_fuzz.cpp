// The readers of the SEFAZ answers (status and receipt queries, document
// query, registry query, events, number voiding). The first byte picks the
// reader, the rest is the answer.
// fuzz-link: quinvo_nfe_services quinvo_nfe_events quinvo_nfe_component
// fuzz-seeds: nfe_sefaz/*/*/ws/*.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "nfe/documents/inut_dfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/services/web_services.h"

namespace {

template <class Reader>
void Read(Reader&& r, const std::string& answer, bool (Reader::*ler)()) {
  r.XmlRetorno = answer;
  (r.*ler)();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace quinvo::nfe;
  try {
    switch (data[0] % 5) {
      case 0: Read(TRetConsSitNFe("4.00"), answer, &TRetConsSitNFe::LerXml); break;
      case 1: Read(TRetConsReciDFe(), answer, &TRetConsReciDFe::LerXML); break;
      case 2: Read(TRetConsCad(), answer, &TRetConsCad::LerXML); break;
      case 3: Read(TRetEventoNFe(), answer, &TRetEventoNFe::LerXml); break;
      case 4: Read(TRetInutDFe("NFe"), answer, &TRetInutDFe::LerXml); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
