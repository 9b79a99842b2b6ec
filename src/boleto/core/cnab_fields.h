#pragma once
// Field reading of CNAB return lines, shared by the generic readers and the
// bank layouts. Positions are 1-based; a line shorter than a field gives
// what it has.
#include <cstdint>
#include <string>
#include <string_view>

#include "boleto/core/titulo.h"

namespace quinvo::boleto::cnab {

std::string_view Campo(std::string_view linha, size_t inicio, size_t tamanho);
// The trimmed field as an integer, 0 when it is not a number.
int64_t InteiroOuZero(std::string_view s);
// Day, month and year (two or four digits) as a date; no date (0) when
// they do not form one.
TFiscData LerData(std::string_view dia, std::string_view mes, std::string_view ano);
// "ddmmyy" and "ddmmyyyy" fields.
TFiscData Data6(std::string_view linha, size_t inicio);
TFiscData Data8(std::string_view linha, size_t inicio);
// An amount in cents. Blanks read 0; any other text that is not a number
// stops the reading naming the line, instead of a wrong amount entering the
// titles.
TFiscMoeda Valor(std::string_view linha, size_t inicio, size_t tamanho, size_t numeroLinha);
// An amount in cents as the generic return readers take it: blanks or any
// text that is not a number read 0.
TFiscMoeda ValorOuZero(std::string_view linha, size_t inicio, size_t tamanho);
// The carteira as the title stores it: a positive integer zero-filled to
// the layout's width (a longer one keeps its leftmost characters), any
// other text unchanged.
std::string NormalizarCarteira(std::string_view carteira, int tamanho);
// Temporarily sets an integer and gives its value back on leaving the scope,
// also when the scope raises.
class TFiscRestaurar {
 public:
  TFiscRestaurar(int& campo, int valor) : fCampo(campo), fAnterior(campo) { campo = valor; }
  ~TFiscRestaurar() { fCampo = fAnterior; }
  TFiscRestaurar(const TFiscRestaurar&) = delete;
  TFiscRestaurar& operator=(const TFiscRestaurar&) = delete;

 private:
  int& fCampo;
  int fAnterior;
};

}  // namespace quinvo::boleto::cnab
