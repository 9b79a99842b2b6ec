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
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  std::string CalcularNomeArquivoRemessa() override;
  void EhObrigatorioAgenciaDV() override {}

  std::string DefineDataDesconto(const TFiscTitulo& titulo, std::string_view formato);
  std::string TipoDescontoToString(TFiscTipoDesconto tipo);
  std::string DefineTipoMulta(const TFiscTitulo& titulo);
  std::string DefinePosto(const TFiscCedente& cedente);
  std::string DefineCodigoJuros400(const TFiscTitulo& titulo);
  std::string DefineCodigoJuros240(const TFiscTitulo& titulo);
  double DefineValorJurosDia(const TFiscTitulo& titulo);
  double DefineValorMulta(const TFiscTitulo& titulo);
  double DefinePercentualMulta(const TFiscTitulo& titulo);

  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  static std::string CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados c);
  static std::string CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados c);

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(const std::vector<std::string>& remessa) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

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
