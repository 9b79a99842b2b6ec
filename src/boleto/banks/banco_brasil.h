#pragma once
// Banco do Brasil (001-9): the agreement-size rule of the nosso número, its
// digit, the barcode, the printed fields, the CNAB 240 and CNAB 400 files
// both ways and the code tables; PenseBank rides on it.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBrasil : public TFiscBancoClass {
 public:
  explicit TFiscBancoBrasil(TFiscBanco* owner);

  // Segment "S" records of the CNAB 240 batch being written.
  int QtMsg = 0;

  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  std::string MontarCampoCarteira(const TFiscTitulo& titulo) override;

  QUINVO_BANCO_CODIGOS;

  QUINVO_BANCO_CNAB;

  // The nosso número joined with the agreement (PenseBank puts "000" first).
  virtual std::string FormataNossoNumero(const TFiscTitulo& titulo);

 protected:
  // The printed nosso número and barcode of Banco do Brasil itself.
  std::string CampoNossoNumeroBrasil(const TFiscTitulo& titulo);
  std::string CodigoBarrasBrasil(const TFiscTitulo& titulo, const std::string& formatado);
  std::string FormataNossoNumeroBrasil(const TFiscTitulo& titulo);
  // The title's nosso número as its getter gives it (a zeroed one swapped
  // for the bank's answer), and the maximum length the rule gives for it.
  std::string NossoNumeroDoTitulo(const TFiscTitulo& titulo);
  int TamanhoDoTitulo(const TFiscTitulo& titulo);
  // Whether the printed number and the remittance go without a check digit.
  // No check digit after the nosso número: by the agreement's size (the
  // remittance's rule), or also with the API layout (the printed field's).
  bool SemDigitoPeloConvenio(const TFiscTitulo& titulo);
  bool SemDigito(const TFiscTitulo& titulo);

 private:
  friend struct TFiscLeitorBrasil240;
  // The nosso número of a CNAB 240 segment T, where the agreement's size
  // puts it.
  static std::string_view LerNossoNumeroRetorno240(const std::string& Convenio, std::string_view linha);
  bool C240() const;
  bool API() const;
  void LerRetorno400Convenio6(const std::vector<std::string>& retorno);
  void LerRetorno400Convenio7(const std::vector<std::string>& retorno);
  void LerRetorno400Comum(const std::vector<std::string>& retorno, bool convenio7);
  // Sequence of the next CNAB 240 segment in the batch.
  int64_t fSequencia240 = 0;
};

class TFiscBancoPenseBank : public TFiscBancoBrasil {
 public:
  explicit TFiscBancoPenseBank(TFiscBanco* owner);

  QUINVO_BANCO_CAMPOS;
  std::string MontarCampoCarteira(const TFiscTitulo& titulo) override;
  std::string FormataNossoNumero(const TFiscTitulo& titulo) override;
};

// Field table of a CNAB 240 record: 'A' file header, 'L' batch header,
// 'P', 'Q', 'R', 'S' the segments, '5' batch trailer, '9' file trailer.
std::span<const TFiscCampoCNAB> BancoBrasilRegistro240(char registro);

// Field table of a CNAB 400 record: '0' header, '1' detail of agreements up
// to 6 digits, '7' detail of 7-digit ones, 'M' fine "599", 'N'
// negativation "508", 'E' e-mail "501", '9' trailer.
std::span<const TFiscCampoCNAB> BancoBrasilRegistro400(char registro);

}  // namespace quinvo::boleto
