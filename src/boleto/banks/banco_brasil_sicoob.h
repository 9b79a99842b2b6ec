#pragma once
// Banco do Brasil (001-9) slips of accounts kept at Sicoob (756): the
// 17-digit nosso número and its digit, the barcode, printed fields, the CNAB
// 240 remittance and return and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBrasilSICOOB : public TFiscBancoClass {
 public:
  explicit TFiscBancoBrasilSICOOB(TFiscBanco* owner);

  std::string MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_CODIGOS;

  QUINVO_BANCO_CNAB240;
};

// Field table of a CNAB 240 record: 'A' (header), 'P', 'Q', '9' (trailer).
std::span<const TFiscCampoCNAB> BrasilSICOOBRegistro240(char registro);

}  // namespace quinvo::boleto
