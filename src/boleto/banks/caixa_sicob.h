#pragma once
// Caixa Econômica Federal (104-0) in its older SICOB collection layout: the
// composed nosso número and its digit, the company-code digits, the barcode,
// printed fields, CNAB 400 and CNAB 240 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscCaixaEconomicaSICOB : public TFiscBancoClass {
 public:
  explicit TFiscCaixaEconomicaSICOB(TFiscBanco* owner);

  // The bank's web address on the last guidance line (a setting).
  void DefinirEnderecoWeb(const std::string& endereco);

  std::string GetLocalPagamento() override;
  void EhObrigatorioAgenciaDV() override {}
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  // The company code's digit, with or without the agency; the title only
  // leads to the company's data.
  std::string CalcularDVCedente(const TFiscTitulo& titulo, bool usaAgencia);

  QUINVO_BANCO_CODIGOS;

  QUINVO_BANCO_CNAB;

 private:
  // The composed nosso número without its digit: 10 characters, 15 for the
  // electronic 870 agreement.
  std::string FormatarNossoNumero(const TFiscTitulo& titulo) const;
  std::string DigitoCedente(bool usaAgencia);
  std::string CalcularDVAgenciaConta(bool oito);
  static int CarteiraToCod(const std::string& carteira);
};

// Field table of a record: CNAB 400 '0', '1' (detail, also "7"), '9'; CNAB
// 240 'A', 'L', 'P', 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> CaixaSICOBRegistro400(char registro);
std::span<const TFiscCampoCNAB> CaixaSICOBRegistro240(char registro);

}  // namespace quinvo::boleto
