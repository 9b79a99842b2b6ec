#pragma once
// The Cresol cooperative system's slip API: registration, change of due
// date, write-off, paged list and single query, with a password-grant token.
#include <string>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_Cresol : public TBoletoWSRESTTLS {
 public:
  explicit TBoletoW_Cresol(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Cresol"; }

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string MontarQueryConsulta() const;
  void DefinirKeyUser();
  // A date as an ISO 8601 calendar date.
  static std::string FormatarData(TFiscData d);
  std::string GerarInclusao();
  std::string GerarAlteracao() const;
  // Fills an empty CodigoMora of the title first.
  void GerarJuros(nlohmann::ordered_json& j);
  void GerarMulta(nlohmann::ordered_json& j) const;
};

class TRetornoEnvio_Cresol : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Cresol"; }
  // The first ten characters of a non-empty text as year, month and day.
  static TFiscData LerData(const std::string& texto);
};

void RegistrarCresol();

}  // namespace quinvo::boleto
