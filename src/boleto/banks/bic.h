#pragma once
// Bic slips in Bradesco's layout (237-2): nosso-número digit ("P" for a
// remainder of 1), barcode and printed fields; the CNAB 400 remittance is
// addressed to Bic (320). Returns go through the generic CNAB 400 reader
// with these code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBic : public TFiscBancoClass {
 public:
  explicit TFiscBancoBic(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  // The digit written after the nosso número in the remittance.
  std::string CalcularDigitoVerificadorArquivo(const TFiscTitulo& titulo);
  QUINVO_BANCO_CODIGOS;
  QUINVO_BANCO_CAMPOS;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;
};

// Field table of a CNAB 400 record: '0', '1', '2', '9'.
std::span<const TFiscCampoCNAB> BicRegistro400(char registro);

}  // namespace quinvo::boleto
