#pragma once
// Itaú (341-7): modulo-10 nosso-número digit, free field, printed fields,
// protest and negativation data, CNAB 400 records "1"/"2"/"3"/"5" and
// "61"/"62" with their reader, CNAB 240 segments P, Q, R and the code
// tables; the CNAB 240 return is read by the generic reader.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoItau : public TFiscBancoClass {
 public:
  explicit TFiscBancoItau(TFiscBanco* owner);

  std::string TipoOcorrenciaRemessa = "01";
  TFiscData DataProtestoNegativacao = 0;
  std::string DiasProtestoNegativacao;

  std::string DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) override;
  std::string ConverterDigitoModuloFinal() override;
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  std::string DefineEspecieDoc(const TFiscTitulo& titulo) override;
  std::string DefineTipoSacado(const TFiscTitulo& titulo) override;
  // The protest / negativation instruction; sets an empty Instrucao1.
  std::string DefineInstrucoesProtestoBaixa(TFiscTitulo& titulo) override;
  void DefineDataProtestoNegativacao(const TFiscTitulo& titulo);
  std::string DefineNossoNumeroRetorno(std::string_view linha) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  int DefinePosicaoCarteiraRetorno() override;
  std::string DefineCodigoConvenio(int tamanho) override;
  std::string DefineDigitoAgencia() override;
  std::string DefineDigitoConta() override;
  std::string DefineDigitoAgenciaConta() override;
  std::string DefineUsoReservadoHeader240() override;
  void EhObrigatorioAgenciaDV() override {}
  // A list query without a situation is accepted.
  void NaoPermiteFiltroWSNenhum() override {}

  QUINVO_BANCO_CODIGOS;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;
  static std::string CodigoLiquidacao_Descricao(const std::string& codigo);
  static std::string CodigoEspecieToEspecieDoc(int codigo);

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  std::string MontaInstrucoesCNAB400(TFiscTitulo& titulo, int registros) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(std::vector<std::string>& remessa) override;

 private:
  bool C240() const;
  std::string DefineCodigoInscricao(const TFiscTitulo& titulo);
  std::string DiasProtesto(const TFiscTitulo& titulo) const;
};

// Field table of a record: CNAB 400 '0' header, '1' detail, '2' fine,
// '3' PIX, '5' e-mail and guarantor, 'S' detail "61", 'M' messages "62";
// CNAB 240 'P', 'Q', 'R'.
std::span<const TFiscCampoCNAB> ItauRegistro(char registro);

}  // namespace quinvo::boleto
