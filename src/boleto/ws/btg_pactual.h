#pragma once
// Banco BTG Pactual's slip API: registration, change and write-off of a
// slip by the bank's id, with an authorization-code token.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_BTGPactual : public TBoletoWSREST {
 public:
  explicit TBoletoW_BTGPactual(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_BTGPactual"; }

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string IdBoleto() const;
  std::string Registro() const;
  std::string Alteracao() const;
  std::string ConsultaLista() const;
};

class TRetornoEnvio_BTGPactual : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_BTGPactual"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  // The bank's list answers are not read: the base's not-implemented error.
};

void RegistrarBTGPactual();

}  // namespace quinvo::boleto
