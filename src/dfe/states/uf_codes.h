#pragma once
// States by abbreviation (UF) and IBGE number (cUF); 90 and 91 also name DF.
#include <string>
#include <string_view>

namespace quinvo::dfe {

// "" for a code outside the table.
std::string CodigoUFToUF(int ACodigo);
// 0 when the text is not a UF (exact upper-case match).
int UFToCodigoUF(std::string_view AUF);

}  // namespace quinvo::dfe
