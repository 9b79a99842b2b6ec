/*
 * Walks the text from its last character to its first, multiplying each value by a cycling
 * multiplier, and turns the sum into one check digit. Settings stay on the object between runs,
 * while Calcular resets the three results first, so one instance can serve many documents.
 */
#include "dfe/validators/check_digit.h"

#include <string>

namespace quinvo::dfe {

void TFiscCalcDigito::CalculoPadrao() {
  fsMultIni = 2;
  fsMultFim = 9;
  fsMultAtu = 0;
  fsFormulaDigito = TFiscCalcDigFormula::frModulo11;
}

void TFiscCalcDigito::Calcular() {
  fsSomaDigitos = 0;
  fsDigitoFinal = 0;
  fsModuloFinal = 0;

  // A starting multiplier outside the range is ignored: with 2..9, the 0 set by CalculoPadrao
  // starts the cycle at 2. A descending range starts at fsMultIni whatever fsMultAtu holds.
  int32_t mult = (fsMultAtu >= fsMultIni && fsMultAtu <= fsMultFim) ? fsMultAtu : fsMultIni;
  const bool down = fsMultFim < fsMultIni;
  for (auto it = fsDocto.rbegin(); it != fsDocto.rend(); ++it) {
    int32_t value = static_cast<unsigned char>(*it) - 48;
    int32_t product = value * mult;
    if (fsFormulaDigito == TFiscCalcDigFormula::frModulo10 && product > 9) {
      std::string text = std::to_string(product);
      product = (text[0] - '0') + (text[1] - '0');
    }
    fsSomaDigitos += product;
    if (down) {
      --mult;
      if (mult < fsMultFim) mult = fsMultIni;
    } else {
      ++mult;
      if (mult > fsMultFim) mult = fsMultIni;
    }
  }

  switch (fsFormulaDigito) {
    case TFiscCalcDigFormula::frModulo11:
      fsModuloFinal = fsSomaDigitos % 11;
      fsDigitoFinal = fsModuloFinal < 2 ? 0 : 11 - fsModuloFinal;
      break;
    case TFiscCalcDigFormula::frModulo10PIS:
      fsModuloFinal = fsSomaDigitos % 11;
      fsDigitoFinal = 11 - fsModuloFinal;
      if (fsDigitoFinal >= 10) fsDigitoFinal = 0;
      break;
    case TFiscCalcDigFormula::frModulo10:
      fsModuloFinal = fsSomaDigitos % 10;
      fsDigitoFinal = 10 - fsModuloFinal;
      if (fsDigitoFinal >= 10) fsDigitoFinal = 0;
      break;
  }
}

}  // namespace quinvo::dfe
