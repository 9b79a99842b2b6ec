#pragma once
// Banco Safra's collection API: registration and the query of titles, with
// a password-grant token and the bank's correlation header.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Safra : public TBoletoWSREST {
 public:
  explicit TBoletoW_Safra(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Safra"; }

 protected:
  void DefinirAuthorization() override;
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override { DefinirContentType(); }
  void GerarDados() override;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string GerarInclusao() const;
};

class TRetornoEnvio_Safra : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Safra"; }
};

void RegistrarSafra();

}  // namespace quinvo::boleto
