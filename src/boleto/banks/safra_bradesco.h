#pragma once
// The Bradesco layout (237-2) for a company whose collection account is at
// Banco Safra (422): nosso-número digit ("P" for a remainder of 1),
// barcode, printed fields, CNAB 400 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSafraBradesco : public TFiscBancoClass {
 public:
  explicit TFiscBancoSafraBradesco(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_CODIGOS;

  QUINVO_BANCO_CNAB400;

 private:
  int FNumeroRemessa = 0;
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> SafraBradescoRegistro400(char registro);

}  // namespace quinvo::boleto
