#pragma once
// Banco do Nordeste (004-3): nosso-número digit, operation type of the
// carteira, barcode, printed fields, CNAB 400 both ways, code tables and
// the reason flags of the return's columns.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoNordeste : public TFiscBancoClass {
 public:
  explicit TFiscBancoNordeste(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CODIGOS;
  QUINVO_BANCO_CAMPOS;
  std::string MontarCampoCarteira(const TFiscTitulo& titulo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;

  static std::string CarteiraToTipoOperacao(const std::string& carteira);
  // The reason a "1" flags in a column of a return detail (280 to 356).
  static std::string MotivoRejeicaoColuna(int coluna);

 private:
  // Set by the constructor; the layout reads it nowhere.
  [[maybe_unused]] int fSequencia = 1;
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> NordesteRegistro400(char registro);

}  // namespace quinvo::boleto
