#pragma once
// Sicoob's collection API, versions 3 (the default only when asked for) and
// 2: registration, changes, write-off, detailed query and, in version 3, the
// three-step movement list. A client-credentials token over mutual TLS in
// production; one fixed token (a setting) elsewhere.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

// What separates the two versions on the wire; one row per version.
struct TVersaoSicoob;

class TBoletoW_Sicoob_Base : public TBoletoWSREST {
 public:
  TBoletoW_Sicoob_Base(TBoletoWSDispatcher& ws, const TVersaoSicoob& versao);
  std::string GerarRemessa() override {
    CarregarCertificados();
    return TBoletoWSREST::GerarRemessa();
  }
  bool Enviar() override;

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  const TVersaoSicoob& fV;
};

class TBoletoW_Sicoob_V3 : public TBoletoW_Sicoob_Base {
 public:
  explicit TBoletoW_Sicoob_V3(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Sicoob_V3"; }
};

class TBoletoW_Sicoob : public TBoletoW_Sicoob_Base {
 public:
  explicit TBoletoW_Sicoob(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Sicoob"; }
};

class TRetornoEnvio_Sicoob_V3 : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Sicoob_V3"; }
};

class TRetornoEnvio_Sicoob : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_Sicoob"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
};

void RegistrarSicoob();

}  // namespace quinvo::boleto
