#pragma once
// Banco Santander's REST slip API (bill management): registration,
// changes, write-off, the detail of a slip with its PIX and settlement
// data, and the list of settled slips.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Santander_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Santander_API(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Santander_API"; }
  // A detail query may take up to three requests; their answers reach the
  // reader as one JSON array.
  bool Enviar() override;

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string NossoNumero() const;
  std::string Registro() const;
  std::string Alteracao() const;
  std::string ConsultaLista() const;
  std::string ConsultaDetalhe() const;
};

class TRetornoEnvio_Santander_API : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Santander_API"; }
  // "ATIVO" 02, "LIQUIDADO" 06, "BAIXADO" 09 (any case), anything else 99.
  static std::string SituacaoParaCodigo(const std::string& situacao);
};

// The REST API for versions "V1" and 1; to be registered before the SOAP
// service, which takes every other version.
void RegistrarSantanderAPI();

}  // namespace quinvo::boleto
