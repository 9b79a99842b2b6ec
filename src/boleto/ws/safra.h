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
  std::string ObterTokenAutenticacao() override;
  void MontarParamsOAuth() override;

 private:
  std::string GerarInclusao() const;
};

class TRetornoEnvio_Safra : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Safra"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

void RegistrarSafra();

}  // namespace quinvo::boleto
