#pragma once
// BRB (070-1): the ASBACE key of the barcode and the nosso número, printed
// fields, the DCB remittance (a 39-character header, 400-character details)
// and the return reader.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBRB : public TFiscBancoClass {
 public:
  explicit TFiscBancoBRB(TFiscBanco* owner);

  std::string MontarChaveASBACE(const TFiscTitulo& titulo);
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  QUINVO_BANCO_CAMPOS;
  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
};

// Field table of a record: 'H' (the 39-character header), '1' (detail).
std::span<const TFiscCampoCNAB> BRBRegistro(char registro);

}  // namespace quinvo::boleto
