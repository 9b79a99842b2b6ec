// The SEFAZ answers of the MDF-e services: situation of a manifest (also the
// synchronous reception's answer), manifests not closed, event answers. The
// length of the input picks the reader (the seeds stay whole).
// fuzz-link: quinvo_mdfe_answers quinvo_mdfe_events
// fuzz-seeds: mdfe-answers/*.xml mdfe/*-procMDFe.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "mdfe/answers/ret_cons_sit.h"
#include "mdfe/events/event_mdfe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::mdfe;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  try {
    switch (size % 3) {
      case 0: {
        TRetConsSitMDFe r;
        r.XmlRetorno = answer;
        (void)r.LerXml();
        break;
      }
      case 1: {
        TRetConsMDFeNaoEnc r;
        r.XmlRetorno = answer;
        (void)r.LerXml();
        break;
      }
      default: {
        TRetEventoMDFe r;
        r.XmlRetorno = answer;
        (void)r.LerXml();
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
