#pragma once
// Uniprime (099-X): Bradesco-style nosso-número digit ("P" for a
// remainder of 1), barcode, printed fields, CNAB 400 both ways, CNAB 240
// return and the code tables (the occurrences those of the Cresol layout).
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoUniprime : public TFiscBancoClass {
 public:
  explicit TFiscBancoUniprime(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CODIGOS;
  QUINVO_BANCO_CAMPOS;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;
};

// Field table of a CNAB 400 record: '0', '1', '2', '9'.
std::span<const TFiscCampoCNAB> UniprimeRegistro400(char registro);

}  // namespace quinvo::boleto
