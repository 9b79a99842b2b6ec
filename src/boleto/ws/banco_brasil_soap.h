#pragma once
// Banco do Brasil's older SOAP registration service: registration only,
// one title per request, with an OAuth bearer token.
#include <string>

#include "boleto/ws/soap.h"

namespace quinvo::boleto {

class TBoletoW_BancoBrasil : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_BancoBrasil(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_BancoBrasil"; }

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirRootElement() override { FPRootElement.clear(), FPCloseRootElement.clear(); }
  void DefinirAuthorization() override;
  void GerarHeader() override {}
  void GerarDados() override;

 private:
  // The token of the client-credentials grant.
  std::string ObterToken();
  // One element of the request, its tag trimmed and prefixed "sch:".
  void PrefixarTag(dfe::TFiscTipoCampo tipo, const std::string& tag, int min, int max, const dfe::TFiscVariant& valor);
  void GerarTitulo();
};

class TRetornoEnvio_BancoBrasil : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string ClassName() const override { return "TRetornoEnvio_BancoBrasil"; }
  bool RetornoEnvio(int indice) override;
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
};

void RegistrarBancoBrasilSOAP();

}  // namespace quinvo::boleto
