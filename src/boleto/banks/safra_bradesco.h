#pragma once
// The Bradesco layout (237-2) for a company whose collection account is at
// Banco Safra (422): nosso-número digit ("P" for a remainder of 1),
// barcode, printed fields, CNAB 400 both ways and the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSafraBradesco : public TFiscBancoClass {
 public:
  explicit TFiscBancoSafraBradesco(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  // No CNAB 240 detail in this layout.
  std::string GerarRegistroHeader240(int numeroRemessa) override;

 private:
  int FNumeroRemessa = 0;
  // Titles and total of the file being written, from its header.
  int fQuantidadeTitulos = 0;
  TFiscMoeda fValorTotalTitulos = 0;
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> SafraBradescoRegistro400(char registro);

}  // namespace quinvo::boleto
