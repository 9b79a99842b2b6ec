#pragma once
// The Bradesco layout (237-2) for a company whose collection account is at
// Cresol (133): nosso-número digit ("P" for a remainder of 1), barcode,
// printed fields, CNAB 400 both ways and the code tables (a CNAB 240
// remittance is refused). Also the base of the Cresol bank layout.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoCresolSCRS : public TFiscBancoClass {
 public:
  explicit TFiscBancoCresolSCRS(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_OCORRENCIAS;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
};

// Field table of a CNAB 400 record: '0', '1', '2', '9'.
std::span<const TFiscCampoCNAB> CresolSCRSRegistro400(char registro);

}  // namespace quinvo::boleto
