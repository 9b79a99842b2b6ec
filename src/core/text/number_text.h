#pragma once
// The number conversions the shared routines need, on the program's pt-BR
// converter (decimal comma, no thousands separators).
#include <string>
#include <string_view>

namespace quinvo::text {

// False when the text is not a number.
bool ParseNumero(std::string_view texto, double& out);
// Throws the converter's error for a text that is not a number.
double NumeroDeTexto(std::string_view texto);
// Shortest form with a decimal comma: 10.5 -> "10,5", 3.0 -> "3".
std::string NumeroCurto(double valor);

}  // namespace quinvo::text
