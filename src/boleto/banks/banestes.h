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
  QUINVO_BANCO_CAMPOS;
  // The 25-character key of a title; no side effect.
  std::string CalcularCampoASBACE(const TFiscTitulo& titulo);

  QUINVO_BANCO_OCORRENCIAS;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  QUINVO_BANCO_CNAB;

 private:
  std::string fASBACE;
};

// Field table of a record: CNAB 240 'A', 'L', 'P', 'Q', 'R', 'S', '5', '9';
// CNAB 400 '0', '1', 'T' (trailer).
std::span<const TFiscCampoCNAB> BanestesRegistro240(char registro);
std::span<const TFiscCampoCNAB> BanestesRegistro400(char registro);

}  // namespace quinvo::boleto
