#pragma once
// Banestes (021-3): two-digit nosso-número check digit, the ASBACE key that
// forms the barcode's free field, printed fields, CNAB 240 and CNAB 400 both
// ways and the code tables.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBanestes : public TFiscBancoClass {
 public:
  explicit TFiscBancoBanestes(TFiscBanco* owner);

  // The CNAB 240 batch being written: its detail sequence and, per kind of
  // collection, titles and totals (in reais).
  int SequencialRegistro = 0;
  int QuantidadeDesconto = 0;
  int QuantidadeSimples = 0;
  int QuantidadeCaucionada = 0;
  double TotalCobrancaDesconto = 0;
  double TotalCobrancaSimples = 0;
  double TotalCobrancaCaucionada = 0;

  // The key of the last barcode built, in seven groups (six blanks before any).
  std::string ASBACE() const;

  void EhObrigatorioAgenciaDV() override {}
  void EhObrigatorioContaDV() override {}
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  // The 25-character key of a title; no side effect.
  std::string CalcularCampoASBACE(const TFiscTitulo& titulo);

  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo);
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(const std::vector<std::string>& remessa) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;

 private:
  std::string fASBACE;
};

// Field table of a record: CNAB 240 'A', 'L', 'P', 'Q', 'R', 'S', '5', '9';
// CNAB 400 '0', '1', 'T' (trailer).
std::span<const TFiscCampoCNAB> BanestesRegistro240(char registro);
std::span<const TFiscCampoCNAB> BanestesRegistro400(char registro);

}  // namespace quinvo::boleto
