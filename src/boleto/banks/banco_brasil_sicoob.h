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
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(const std::vector<std::string>& remessa) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;
};

// Field table of a CNAB 240 record: 'A' (header), 'P', 'Q', '9' (trailer).
std::span<const TFiscCampoCNAB> BrasilSICOOBRegistro240(char registro);

}  // namespace quinvo::boleto
