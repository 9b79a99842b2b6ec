#pragma once
// Banrisul's collection API: registration, change of due date or rebate,
// write-off, list and detailed query, with a client-credentials token and
// the bank's beneficiary and environment headers.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Banrisul : public TBoletoWSREST {
 public:
  explicit TBoletoW_Banrisul(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Banrisul"; }

 protected:
  QUINVO_WS_REST_JSON;
  std::string ObterTokenAutenticacao() override;
  void MontarParamsOAuth() override { FParamsOAuth = "grant_type=client_credentials&scope=boletos"; }

 private:
  std::string NossoNumeroCaminho() const;
  std::string MontarFiltroLista() const;
  void DefinirHeaders();
  std::string GerarInclusao();
  std::string GerarAlteracao() const;
};

class TRetornoEnvio_Banrisul : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Banrisul"; }
};

void RegistrarBanrisul();

}  // namespace quinvo::boleto
