// The SUFRAMA registration service's answer: any bytes, read as the answer
// of a query with and without a CNPJ, give a situation code or raise.
// fuzz-link: quinvo_dfe_services
// fuzz-seeds: dfe_services-*/lookups/answers/suframa_*
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "dfe/services/suframa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::dfe;
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  TFiscSuframa s;
  for (bool comCnpj : {false, true}) {
    try {
      s.LerResposta(resposta, s.MontarRequisicao("200106023", comCnpj ? "11222333000181" : ""), comCnpj);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
