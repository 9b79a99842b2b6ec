#pragma once
// Bradesco (237-2): nosso-número digit ("P" for remainder 1), free field,
// printed nosso número, CNAB 400 details (NF-e key, messages, guarantor),
// CNAB 240 segments P, Q, R and the code tables; the returns are read by
// the generic readers.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBradesco : public TFiscBancoClass {
 public:
  explicit TFiscBancoBradesco(TFiscBanco* owner);

  std::string ConverterDigitoModuloFinal() override;
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  // The nosso número and digit a remittance record sends.
  void DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nossoNumero, std::string& digito) override;

  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) override;
  // Only the text form is the bank's: a reason the generic readers pass as
  // a number keeps the base's empty text.
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;

  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  std::string MontarRegistroTransacao400(TFiscTitulo& titulo, const std::vector<std::string>& remessa);
  std::string MontaInstrucoesCNAB400(TFiscTitulo& titulo, int registros) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  void LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;

  static double CalcularValorMoraDia(const TFiscTitulo& titulo);
  static double CalcularPercentualMulta(const TFiscTitulo& titulo);

 private:
  bool C240() const;
};

// The occurrence codes of Bradesco's returns, each layout's own first (the
// layouts for correspondents' accounts read them too).
std::span<const cnab::TFiscOcorrenciaCNAB> BradescoOcorrencias();
// Its CNAB 400 remittance commands, and the commands read back.
std::span<const cnab::TFiscMovimentoCNAB> BradescoMovimentos400();
const cnab::TFiscTabelaOcorrencias& BradescoComandosLidos();

// Field table of a record: CNAB 400 '1' detail (400), 'N' detail with an
// NF-e key (444), '2' messages, '7' guarantor; CNAB 240 'P', 'Q', 'R'.
std::span<const TFiscCampoCNAB> BradescoRegistro(char registro);

}  // namespace quinvo::boleto
