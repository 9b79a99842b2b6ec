#pragma once
// Sicredi (748-X): the nosso número AA/GNNNNN-D and its digit, barcode,
// printed fields, the interest, fine and discount codes both CNAB layouts
// write, the remittance file name, CNAB 400 and CNAB 240 both ways and the
// code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSicredi : public TFiscBancoClass {
 public:
  explicit TFiscBancoSicredi(TFiscBanco* owner);

  std::string GetLocalPagamento() override;
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  std::string CalcularNomeArquivoRemessa() override;

  std::string DefineDataDesconto(const TFiscTitulo& titulo, std::string_view formato) override;
  std::string TipoDescontoToString(TFiscTipoDesconto tipo) override;
  std::string DefineTipoMulta(const TFiscTitulo& titulo);
  std::string DefinePosto(const TFiscCedente& cedente);
  std::string DefineCodigoJuros400(const TFiscTitulo& titulo);
  std::string DefineCodigoJuros240(const TFiscTitulo& titulo);
  double DefineValorJurosDia(const TFiscTitulo& titulo);
  double DefineValorMulta(const TFiscTitulo& titulo);
  double DefinePercentualMulta(const TFiscTitulo& titulo);

  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados c) override;
  std::string CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados c) override;

  QUINVO_BANCO_CNAB;

 private:
  // AA G NNNNN of the nosso número (without its digit).
  std::string Composicao(const TFiscTitulo& titulo) const;
  size_t fIndice = 0;  // the list index of the last title written in CNAB 240
};

// Field table of a record: CNAB 400 '0' header, 'A' and 'C' details of the
// two kinds of collection, '2' messages, 'E' informative ("5E"), '6'
// guarantor, '7' second discount, '8' PIX, '9' trailer; CNAB 240 'A', 'L',
// 'P', 'Q', 'R', 'Y', '5', '9'.
std::span<const TFiscCampoCNAB> SicrediRegistro400(char registro);
std::span<const TFiscCampoCNAB> SicrediRegistro240(char registro);

}  // namespace quinvo::boleto
