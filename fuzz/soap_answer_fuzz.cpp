// The extraction of the result element from a SOAP answer, with each of the
// element names the services look for.
// fuzz-link: quinvo_nfe_services quinvo_nfe_component
// fuzz-seeds: nfe_sefaz/*/*/ws/*-soap.xml sefaz/*.xml
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

namespace {

struct Probe : quinvo::nfe::TNFeStatusServico {
  using TNFeStatusServico::TNFeStatusServico;
  std::string Extract(const std::string& answer, const std::vector<std::string>& names) {
    RetornoWS = answer;
    return ExtrairResposta(names);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quinvo::nfe::TFiscNFe* owner = new quinvo::nfe::TFiscNFe();
  static Probe* probe = new Probe(*owner);
  static const std::vector<std::string> kNames[] = {
      {"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"},
      {"nfeRecepcaoEventoResult", "nfeResultMsg"},
      {"nfeDistDFeInteresseResult"},
  };
  if (size == 0) return 0;
  std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    (void)probe->Extract(answer, kNames[data[0] % 3]);
  } catch (const std::exception&) {
  }
  return 0;
}
