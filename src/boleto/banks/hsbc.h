#pragma once
// HSBC (399-9): the CSB ("1") and CNR ("2") collections, their nosso-número
// digits, displays and barcodes, CNAB 400 both ways, CNAB 240 return and
// the code tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoHSBC : public TFiscBancoClass {
 public:
  explicit TFiscBancoHSBC(TFiscBanco* owner);

  // The check group (digit, "4", digit) of a CNR nosso número.
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                   const std::string& convenio) override;
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override;
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  void LerRetorno240(const std::vector<std::string>& retorno) override;

  // Day of the year in three digits and the year's last digit ("0000"
  // without a date).
  static std::string MontarDataJuliana(TFiscData data);
  std::string DigitoModulo11(const std::string& digitos);
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> HSBCRegistro400(char registro);

}  // namespace quinvo::boleto
