// The fiscal Integrador's answer files: any bytes as the Integrador status
// part and as each VFP-e answer (and the flat payment request) fill their
// fields or leave them empty.
// fuzz-link: quinvo_dfe_services
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "dfe/services/integrador.h"
#include "dfe/services/vfpe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::dfe;
  const std::string xml(reinterpret_cast<const char*>(data), size);
  try {
    TIntegradorResposta status;
    status.LerResposta(xml);
    TRespostaPagamento pagamento;
    pagamento.SetXML(xml);
    TRespostaStatusPagamento statusPagamento;
    statusPagamento.SetXML(xml);
    TRespostaVerificarStatusValidador verificar;
    verificar.SetXML(xml);
    TRetornoRespostaFiscal fiscal;
    fiscal.SetXML(xml);
    TEnviarPagamento pedido;
    pedido.SetAsXMLString(xml);
  } catch (const std::exception&) {
  }
  return 0;
}
