#pragma once
// Sicredi's collection API (partner API, password grant and API key):
// registration, changes, write-off, the day's settlements or credit
// movements and the query of one slip, in the API's two generations.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

// The generation the settings' version names: "V2" or 2 (any case) the
// second, every other version the first.
bool SicrediSegundaGeracao(const std::string& versao);

class TBoletoW_Sicredi_APIV2 : public TBoletoWSREST {
 public:
  explicit TBoletoW_Sicredi_APIV2(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Sicredi_APIV2"; }

 protected:
  QUINVO_WS_REST_PASSOS;
  void DefinirContentType() override;
  QUINVO_WS_REST_OAUTH;

 private:
  bool V2() const;
  std::string NossoNumero() const;
  std::string GerarInclusao() const;
  std::string GerarAlteracao();
  std::string FiltroLista() const;
  std::string FiltroDetalhe() const;
  std::string FComando;  // the command path of a change
};

class TRetornoEnvio_Sicredi_APIV2 : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Sicredi_APIV2"; }
};

// The rows of both Sicredi APIs: this one for versions 1 and 2, the
// e-commerce API for every other version.
void RegistrarSicredi();

}  // namespace quinvo::boleto
