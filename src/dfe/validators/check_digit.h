#pragma once
// Weighted check-digit calculator shared by the validators and the bank
// layouts. Characters weigh their code minus 48, so letters count too
// ("A" = 17), which the alphanumeric CNPJ relies on.
#include <cstdint>
#include <string>
#include <string_view>

namespace quinvo::dfe {

enum class TFiscCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TFiscCalcDigito {
 public:
  TFiscCalcDigito() = default;

  // Computes SomaDigitos, ModuloFinal and DigitoFinal from the settings.
  void Calcular();
  // Multipliers 2..9, no starting multiplier, modulo 11; keeps the text.
  void CalculoPadrao();

  const std::string& Documento() const { return fsDocto; }
  void SetDocumento(std::string_view value) { fsDocto = std::string(value); }
  int32_t MultiplicadorInicial() const { return fsMultIni; }
  void SetMultiplicadorInicial(int32_t value) { fsMultIni = value; }
  int32_t MultiplicadorFinal() const { return fsMultFim; }
  void SetMultiplicadorFinal(int32_t value) { fsMultFim = value; }
  int32_t MultiplicadorAtual() const { return fsMultAtu; }
  void SetMultiplicadorAtual(int32_t value) { fsMultAtu = value; }
  TFiscCalcDigFormula FormulaDigito() const { return fsFormulaDigito; }
  void SetFormulaDigito(TFiscCalcDigFormula value) { fsFormulaDigito = value; }

  int32_t DigitoFinal() const { return fsDigitoFinal; }
  int32_t ModuloFinal() const { return fsModuloFinal; }
  int32_t SomaDigitos() const { return fsSomaDigitos; }

 private:
  int32_t fsMultIni = 2;
  int32_t fsMultFim = 9;
  int32_t fsMultAtu = 0;
  TFiscCalcDigFormula fsFormulaDigito = TFiscCalcDigFormula::frModulo11;
  std::string fsDocto;
  int32_t fsDigitoFinal = 0;
  int32_t fsSomaDigitos = 0;
  int32_t fsModuloFinal = 0;
};

}  // namespace quinvo::dfe
