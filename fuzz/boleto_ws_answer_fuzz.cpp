// The bank web-service readers: any bytes, as the answer of every operation
// and of a list query with any status, become web returns, rejections or a
// false result, never an error; XML character references decode to text.
// fuzz-link: quinvo_boleto_ws
// fuzz-seeds: boleto-ws/*/answers/*.txt
#include <cstddef>
#include <cstdint>
#include <string>

#include "boleto/core/boleto.h"
#include "boleto/ws/banco_brasil_api.h"
#include "boleto/ws/soap.h"

using namespace quinvo::boleto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxRespostaBoletoWS) return 0;
  const std::string corpo(reinterpret_cast<const char*>(data), size);
  (void)DecodificarEntidadesXML(corpo);
  TFiscBoleto boleto;
  boleto.CriarTituloNaLista();
  for (int status : {200, 201, 400, 503}) {
    for (int op = 0; op <= 9; ++op) {
      boleto.Operacao = static_cast<TOperacao>(op);
      TRetornoEnvio_BancoBrasil_API r(boleto);
      r.FRetWS = corpo;
      r.FHTTPResultCode = status;
      r.FFiscTitulo = boleto.ListadeBoletos()[0].get();
      (void)r.LerRetorno(boleto.ListadeBoletos()[0]->RetornoWeb);
      (void)r.LerListaRetorno();
    }
  }
  return 0;
}
