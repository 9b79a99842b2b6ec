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
  void DefinirAuthorization() override;
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenAutenticacao() override;
  void MontarParamsOAuth() override { FParamsOAuth = "grant_type=client_credentials&scope=boletos"; }

 private:
  std::string NossoNumeroCaminho() const;
  std::string MontarFiltroLista() const;
  std::string GerarInclusao();
  std::string GerarAlteracao() const;
};

class TRetornoEnvio_Banrisul : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Banrisul"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

void RegistrarBanrisul();

}  // namespace quinvo::boleto
