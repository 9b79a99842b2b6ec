#pragma once
// HSBC (399-9): the CSB ("1") and CNR ("2") collections, their nosso-número
// digits, displays and barcodes, CNAB 400 both ways, CNAB 240 return and
// the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoHSBC : public TFiscBancoClass {
 public:
  explicit TFiscBancoHSBC(TFiscBanco* owner);

  // The check group (digit, "4", digit) of a CNR nosso número.
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  QUINVO_BANCO_CODIGOS;
  QUINVO_BANCO_CAMPOS;

  QUINVO_BANCO_CNAB400;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

  // Day of the year in three digits and the year's last digit ("0000"
  // without a date).
  static std::string MontarDataJuliana(TFiscData data);
  std::string DigitoModulo11(const std::string& digitos);
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> HSBCRegistro400(char registro);

}  // namespace quinvo::boleto
