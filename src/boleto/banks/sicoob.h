#pragma once
// Sicoob (756-0): nosso-número digit and display, barcode free field and
// beneficiary code display.
#include "boleto/core/banco_class.h"

namespace quinvo::boleto {

class TFiscBancoSicoob : public TFiscBancoClass {
 public:
  explicit TFiscBancoSicoob(TFiscBanco* owner);

  int CalcularTamMaximoNossoNumero(const std::string& carteira);
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo);
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo);
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
};

}  // namespace quinvo::boleto
