#pragma once
// Banco do Brasil's charging API v2: registration, change, write-off,
// single and list queries and the PIX charge of a slip.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

class TBoletoW_BancoBrasil_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_BancoBrasil_API(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_BancoBrasil_API"; }

 protected:
  QUINVO_WS_REST_JSON;

 private:
  std::string ParametrosLista() const;
  std::string Inclusao();
  std::string Alteracao();
};

class TRetornoEnvio_BancoBrasil_API : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_BancoBrasil_API"; }
  // Characters 11 to 20 of a 20-character number without leading zeros;
  // "" for any other length.
  static std::string TrataNossoNumero(const std::string& nossoNumero);
};

// The bank's free field of the beneficiary: upper-cased, only blanks, "-",
// ".", digits and the letters the bank takes (accented capitals included),
// 30 characters, trimmed.
std::string CampoBeneficiario(const std::string& utf8);

void RegistrarBancoBrasilAPI();

}  // namespace quinvo::boleto
