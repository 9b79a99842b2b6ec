#pragma once
// Number texts of the printed documents: Brazilian separators ("," decimal,
// "." thousands) whatever the machine's locale.
#include <string>

namespace quinvo::prints {

// The picture for N decimals: "0" below 1, else ",0." and N zeros.
std::string MascaraDecimais(int N);

// Formats with a picture: "," anywhere switches on grouping by three, "0" is
// a mandatory digit, "#" an optional one, the digits after "." give the
// decimals (rounded half away from zero, optional ones dropped when zero).
// Text outside the digits (plain or quoted) is kept; a ";" ends the picture.
std::string FormatarComMascara(double Valor, const std::string& Mascara);

// The shortest decimal text of a value (15 significant digits) with ","
// as decimal separator and no grouping: 3 -> "3", -1.5 -> "-1,5".
std::string NumeroSimples(double Valor);

}  // namespace quinvo::prints
