#pragma once
// Cora's invoice API: registration (with an idempotency key per invoice),
// write-off and cancellation, paged list and detailed query, over mutual
// TLS with a client-credentials token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cora : public TBoletoWSREST {
 public:
  explicit TBoletoW_Cora(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cora"; }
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
  std::string GerarInclusao();
  std::string GerarConsultaLista() const;
};

class TRetornoEnvio_Cora : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Cora"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

void RegistrarCora();

}  // namespace quinvo::boleto
