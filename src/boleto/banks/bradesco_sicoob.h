#pragma once
// The Bradesco layout (237-2) for a company whose collection account is at
// Sicoob (756): nosso-número digit ("P" for a remainder of 1), barcode,
// printed fields, CNAB 400 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBradescoSICOOB : public TFiscBancoClass {
 public:
  explicit TFiscBancoBradescoSICOOB(TFiscBanco* owner);

  std::string MontarNossoNumeroSemDigito(const TFiscTitulo& titulo) const;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_CODIGOS;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
};

// Field table of a CNAB 400 record: '0', '1', '2', '9'.
std::span<const TFiscCampoCNAB> BradescoSICOOBRegistro400(char registro);

}  // namespace quinvo::boleto
