#pragma once
// Caixa Econômica Federal (104-0), registered collection with a 17-digit
// nosso número: modality, check digits, barcode, printed fields, CNAB 240
// and CNAB 400 both ways and the code tables.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

namespace cnab {
struct TFiscContextoRemessa;
}

class TFiscCaixaEconomica : public TFiscBancoClass {
 public:
  explicit TFiscCaixaEconomica(TFiscBanco* owner);

  // Sum and count of the CNAB 240 batch being written.
  double ValorTotalDocs = 0;
  int QtRegLote = 0;

  // The bank's web address closing the guidance text (a setting).
  void DefinirEnderecoWeb(const std::string& endereco);

  std::string GetLocalPagamento() override;
  void EhObrigatorioAgenciaDV() override {}
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  std::string CalcularDVCedente(const TFiscTitulo& titulo);
  // "A" or "N" on the slip.
  std::string DefineAceiteImpressao(const TFiscTitulo& titulo) override;

  QUINVO_BANCO_CODIGOS;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;
  static std::string CodigoLiquidacao_Descricao(int codigo);

  QUINVO_BANCO_CNAB;

  // "11", "14", "21" or "24"; raises for a carteira other than "RG" / "SR".
  std::string RetornaModalidade(const TFiscTitulo& titulo) const;
  static std::string ModalidadeToCarteira(int modalidade);
  // The beneficiary code at its width (7 or 6 characters).
  std::string RetornaCodigoCedente() const;
  std::string MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const;
  // The beneficiary code has 7 digits (else 6).
  bool Codigo7() const;

 private:
  std::string DigitoModulo11(const std::string& docto);
  // The modality as the number 11, 14, 21 or 24; raises for a carteira
  // other than "RG" / "SR".
  int RetornaCodigoModalidade(const std::string& carteira, const TFiscTitulo& titulo) const;
  // The message areas of the CNAB 240 segments R (80 characters) and S
  // (200 characters).
  std::string MontarMensagensSegmentoR(const TFiscTitulo& titulo) const;
  std::string MontarMensagensSegmentoS(const TFiscTitulo& titulo) const;
  // The CNAB 400 message record of the detail being written, or an empty
  // text when the title has no message.
  std::string MontarRegistroMensagem400(const cnab::TFiscContextoRemessa& detalhe) const;
};

// Field table of a CNAB 240 record: 'A', 'L', 'P', 'Q', 'R', 'S', '5', '9'.
std::span<const TFiscCampoCNAB> CaixaRegistro240(char registro);
// Field table of a CNAB 400 record: '0', '1', '2' messages, '3' e-mail, '9'.
std::span<const TFiscCampoCNAB> CaixaRegistro400(char registro);

}  // namespace quinvo::boleto
