#pragma once
// Bradesco's slip APIs: the standard and the hybrid (PIX) slip, in
// certificate mode (mutual TLS, client-credentials token) or JWT mode (a
// token by signed assertion and every request with a body signed with the
// company's RSA key in the X-Brad-* headers).
#include <cstdint>
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Bradesco : public TBoletoWSREST {
 public:
  // The component the dispatcher passes beside itself; the builder reads it
  // through the dispatcher.
  TBoletoW_Bradesco(TBoletoWSDispatcher& ws, TFiscBoleto& AFiscBoleto);
  std::string ClassName() const override { return "TBoletoW_Bradesco"; }
  std::string GerarRemessa() override;
  bool Enviar() override {
    CarregarCertificados();
    return TBoletoWSREST::Enviar();
  }
  // The text the last signature covered, and the signature (tests and the
  // log's investigations).
  const std::string& TextoAssinado() const { return fTextoAssinado; }
  int64_t UnixTime() const { return FUnixTime; }

 protected:
  QUINVO_WS_REST_PASSOS;
  void DefinirContentType() override;
  QUINVO_WS_REST_OAUTH;

 private:
  bool ModoCertificado() const;
  void CarregarCertificados() override;
  std::string BaseAPI() const;
  std::string GerarInclusao();
  std::string GerarAlteracao();
  int64_t FUnixTime = 0;
  std::string fTextoAssinado;
};

class TRetornoEnvio_Bradesco : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Bradesco"; }
};

void RegistrarBradesco();

}  // namespace quinvo::boleto
