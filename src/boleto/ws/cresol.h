#pragma once
// The Cresol cooperative system's slip API: registration, change of due
// date, write-off, paged list and single query, with a password-grant token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cresol : public TBoletoWSREST {
 public:
  explicit TBoletoW_Cresol(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cresol"; }
  std::string GerarRemessa() override {
    CarregarCertificados();
    return TBoletoWSREST::GerarRemessa();
  }
  bool Enviar() override {
    CarregarCertificados();
    return TBoletoWSREST::Enviar();
  }

 protected:
  void DefinirAuthorization() override;
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenAutenticacao() override;
  void MontarParamsOAuth() override;

 private:
  std::string MontarQueryConsulta() const;
  void ChecarId() const;
  std::string GerarInclusao();
};

class TRetornoEnvio_Cresol : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Cresol"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

void RegistrarCresol();

}  // namespace quinvo::boleto
