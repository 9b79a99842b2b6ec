#pragma once
// Banco da Amazônia (003-5): nosso-número size rule and digit, barcode,
// printed fields, remittance file name, CNAB 240 both ways, CNAB 400
// returns and the code tables.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoAmazonia : public TFiscBancoClass {
 public:
  explicit TFiscBancoAmazonia(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  QUINVO_BANCO_CAMPOS;
  std::string CalcularNomeArquivoRemessa() override;

  QUINVO_BANCO_OCORRENCIAS;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  QUINVO_BANCO_CNAB;

 private:
  std::string FormatarNossoNumero(const TFiscTitulo& titulo);
  // A convênio of up to six characters: nosso número of 11 digits.
  void LerRetorno400Convenio6(const std::vector<std::string>& retorno);
  // Seven or more: nosso número of 10 digits, details of type "7" too.
  void LerRetorno400Convenio7(const std::vector<std::string>& retorno);
  void LerRetorno400PorConvenio(const std::vector<std::string>& retorno, bool convenio7);
  size_t fIndice = 0;  // the list index of the last title written in CNAB 240
};

// Field table of a CNAB 240 record: 'A', 'L', 'P', 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> AmazoniaRegistro240(char registro);

}  // namespace quinvo::boleto
