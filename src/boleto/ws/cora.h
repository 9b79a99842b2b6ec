#pragma once
// Cora's invoice API: registration (with an idempotency key per invoice),
// write-off and cancellation, paged list and detailed query, over mutual
// TLS with a client-credentials token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cora : public TBoletoWSRESTTLS {
 public:
  explicit TBoletoW_Cora(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cora"; }

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string GerarInclusao();
  std::string GerarConsultaLista() const;
};

class TRetornoEnvio_Cora : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Cora"; }
};

void RegistrarCora();

}  // namespace quinvo::boleto
