#pragma once
// Banco Safra (422-7): nosso-número digit, barcode, printed fields, CNAB 400
// and CNAB 240 both ways (totals per collection characteristic) and the code
// tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSafra : public TFiscBancoClass {
 public:
  explicit TFiscBancoSafra(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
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
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(const std::vector<std::string>& remessa) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

 private:
  int FNumeroRemessa = 0;
  int FSequencia = 0;
  // Titles and totals of the file being written: CNAB 400 overall, CNAB 240
  // per characteristic (simple, linked, pledged, discounted).
  int fQuantidade400 = 0;
  TFiscMoeda fValor400 = 0;
  int fQuantidade240[4] = {};
  TFiscMoeda fValor240[4] = {};
};

// Field table of a record: CNAB 400 '0', '1', '9'; CNAB 240 'A', 'L', 'P',
// 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> SafraRegistro400(char registro);
std::span<const TFiscCampoCNAB> SafraRegistro240(char registro);

}  // namespace quinvo::boleto
