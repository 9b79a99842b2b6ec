#pragma once
// Ailos (085-0, the former CECRED): the 17-digit nosso número composed of
// account and number, its check digit, the barcode, printed fields, CNAB 400
// and CNAB 240 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoAilos : public TFiscBancoClass {
 public:
  explicit TFiscBancoAilos(TFiscBanco* owner);

  std::string GetLocalPagamento() override;
  // "1" protest, "2" negativation, "3" neither.
  std::string DefineCodigoProtesto(const TFiscTitulo& titulo) override;
  void EhObrigatorioContaDV() override {}
  // Account with its digit (8) and the title's number (9).
  std::string MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  QUINVO_BANCO_CODIGOS;
  QUINVO_BANCO_CAMPOS;

  QUINVO_BANCO_CNAB;

 private:
  // The protest or negativation date and days of the title being written.
  void DefineDataProtestoNegativacao(const TFiscTitulo& titulo);
  TFiscMoeda fValorTotalDocs = 0;
  TFiscData fDataProtestoNegativacao = 0;
  std::string fDiasProtestoNegativacao;
  int fCountRegR = 0;
  int fCountRegS = 0;
};

// Field table of a record: CNAB 400 '0', '7', '5', '9'; CNAB 240 'A', 'L',
// 'P', 'Q', 'R', 'S', '5' (batch trailer), '9' (file trailer).
std::span<const TFiscCampoCNAB> AilosRegistro400(char registro);
std::span<const TFiscCampoCNAB> AilosRegistro240(char registro);

}  // namespace quinvo::boleto
