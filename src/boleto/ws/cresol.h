#pragma once
// The Cresol cooperative system's slip API: registration, change of due
// date, write-off, paged list and single query, with a password-grant token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cresol : public TBoletoWSRESTTLS {
 public:
  explicit TBoletoW_Cresol(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cresol"; }

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string MontarQueryConsulta() const;
  void ChecarId() const;
  std::string GerarInclusao();
};

class TRetornoEnvio_Cresol : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Cresol"; }
};

void RegistrarCresol();

}  // namespace quinvo::boleto
