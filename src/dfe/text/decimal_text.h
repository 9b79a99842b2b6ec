#pragma once
// Numbers of the fiscal texts, independent of the process locale.
#include <string>
#include <string_view>

namespace quinvo::dfe::texto {

// Fixed decimals, half away from zero on the value's shortest decimal form,
// no thousands separator, "-" for negatives ("0.50", "-1234.57").
std::string FormatarDecimal(double valor, int casas, char separador = '.');
// The same, with the decimals of the value's shortest fixed form in
// casasOrigem (more than casas: the text dropped some).
std::string FormatarDecimalContando(double valor, int casas, char separador, int& casasOrigem);
// Shortest text that reads back as the same value ("1234.5").
std::string NumeroCurto(double valor);
// Decimals of the value as the general number format writes it: fifteen
// significant digits, trailing zeros dropped (1.234 has 3; 0.1 + 0.2, whose
// shortest form is 0.30000000000000004, has 1).
int CasasDoValor(double valor);
// Plain reading with the decimal point; false when the text is no number.
bool LerNumero(std::string_view texto, double& valor);
// "." and "," both separate decimals; when several are left the earlier ones
// count as thousands separators ("1.234,56" and "1,234.56" are 1234.56).
bool LerNumeroFlexivel(std::string_view texto, double& valor);
bool LerInteiro(std::string_view texto, long long& valor);

}  // namespace quinvo::dfe::texto
