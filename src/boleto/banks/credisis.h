#pragma once
// CrediSIS (097-3): nosso-número digit, the 20-character nosso-número field
// of the barcode, printed fields, CNAB 400 (two convênio variants) and CNAB
// 240 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoCredisis : public TFiscBancoClass {
 public:
  explicit TFiscBancoCredisis(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  std::string MontarCampoCarteira(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_OCORRENCIAS;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  std::string MontarNossoNumeroRemessa(const TFiscTitulo& titulo);
  QUINVO_BANCO_CNAB;
  // The two CNAB 400 return variants: 6-character and 7-character convênio.
  void LerRetorno400Convenio6(const std::vector<std::string>& retorno);
  void LerRetorno400Convenio7(const std::vector<std::string>& retorno);

 private:
  bool ConvenioLongo() const;
  void LerRetorno400Convenio(const std::vector<std::string>& retorno, bool longo);
};

// Field table of a record: CNAB 400 '0' (header, short convênio), 'H'
// (header, long), '1' (detail, short), '7' (detail, long), '5', '9'; CNAB 240
// 'A', 'L', 'P', 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> CredisisRegistro400(char registro);
std::span<const TFiscCampoCNAB> CredisisRegistro240(char registro);

}  // namespace quinvo::boleto
