#pragma once
// Banese (047-7): nosso-número digit, the ASBACE key of the barcode, printed
// fields, CNAB 400 and CNAB 240 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBanese : public TFiscBancoClass {
 public:
  explicit TFiscBancoBanese(TFiscBanco* owner);

  // The key of the last barcode built, in groups of four.
  std::string ASBACE() const;
  void SetASBACE(const std::string& valor) { fASBACE = valor; }

  void EhObrigatorioAgenciaDV() override {}
  void EhObrigatorioContaDV() override {}
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  std::string CalcularCampoASBACE(const TFiscTitulo& titulo);
  static std::string CodigoLiquidacao_Descricao(int codigo);

  QUINVO_BANCO_OCORRENCIAS;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  QUINVO_BANCO_CNAB;

 private:
  TFiscMoeda fValorTotalDocs = 0;
  int fQtRegLote = 0;
  int fRegLote = 0;
  std::string fASBACE;
};

// Field table of a record: CNAB 400 '0', '1', '9'; CNAB 240 'A', 'L', 'P',
// 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> BaneseRegistro400(char registro);
std::span<const TFiscCampoCNAB> BaneseRegistro240(char registro);

}  // namespace quinvo::boleto
