// The answers of the framework's small fiscal services: the first byte picks
// one, the rest is the answer. 0: SUFRAMA's registration query (SOAP, by
// registration and with the CNPJ); 1: a file of the Integrador's output
// folder taken as the answer of a session, then its Integrador part; 2: the
// VFP-e answers (payment, payment status, validator status, fiscal answer)
// as the Integrador hands them. They fill their fields or raise the
// program's error, never crash.
// fuzz-link: quinvo_dfe_services
// fuzz-seeds:
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "dfe/services/integrador.h"
#include "dfe/services/suframa.h"
#include "dfe/services/vfpe.h"

using namespace quinvo::dfe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string resposta(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      TFiscSuframa suframa;
      for (bool por_cnpj : {false, true}) {
        const std::string req = suframa.MontarRequisicao("200106023", por_cnpj ? "11222333000181" : "");
        try {
          suframa.LerResposta(resposta, (data[0] & 4) != 0 ? "text/xml; charset=utf-8" : "text/xml", por_cnpj, req);
          (void)suframa.Situacao().Descricao();
        } catch (const quinvo::Exception&) {
        }
      }
      break;
    }
    case 1: {
      TLeitor leitor;
      for (int sessao : {1, 123456}) {
        try {
          if (auto r = LerArquivoRespostaIntegrador(leitor, resposta, sessao)) {
            TIntegradorResposta integrador;
            integrador.LerResposta(*r);
          }
        } catch (const quinvo::Exception&) {
        }
      }
      break;
    }
    default: {
      TRespostaPagamento pagamento;
      pagamento.SetXML(resposta);
      TRespostaStatusPagamento status;
      status.SetXML(resposta);
      TRespostaVerificarStatusValidador validador;
      validador.SetXML(resposta);
      TRetornoRespostaFiscal fiscal;
      fiscal.SetXML(resposta);
      break;
    }
  }
  return 0;
}
