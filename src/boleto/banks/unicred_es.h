#pragma once
// Unicred do Brasil (136-8): the Unicred RS free field and codes with its
// own identity, nosso-número digit, code tables, CNAB 400 and CNAB 240
// headers, details and return readers.
#include "boleto/banks/unicred_rs.h"

namespace quinvo::boleto {

class TFiscBancoUnicredES : public TFiscBancoUnicredRS {
 public:
  explicit TFiscBancoUnicredES(TFiscBanco* owner);

  std::string DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  // "0" to "6" from the title's protest or negativation choice.
  std::string DefineCodigoProtesto(const TFiscTitulo& titulo) override;

  QUINVO_BANCO_OCORRENCIAS;
  // The origin instruction of a return, whatever the occurrence.
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;

  std::string CodComplementoMovimento(const std::string& codigo) const;
  std::string CodigoLiquidacaoDescricao(int codigo) const;
  std::string DefineCaucionada(const TFiscTitulo& titulo) const;
  static std::string CodigoDescontoToCod(TFiscCodigoDesconto codigo);
  static std::string CodigoMoraJurosToCod(TFiscCodigoJuros codigo, double valor);
  static std::string CodigoMultaToCod(TFiscCodigoMulta codigo);

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

  // The bank name of the headers ("UNICRED" for the 944 batch version).
  std::string NomeCabecalho() const;
};

// Field table of a record: CNAB 400 '1'; CNAB 240 'A', 'L', 'P' (Q and R
// are those of Unicred RS).
std::span<const TFiscCampoCNAB> UnicredESRegistro400(char registro);
std::span<const TFiscCampoCNAB> UnicredESRegistro240(char registro);

}  // namespace quinvo::boleto
