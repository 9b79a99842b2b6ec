#pragma once
// The machine's regional settings: the decimal and thousands separators
// and the short date format of the process's system locale, read where a
// value is written or read the way the machine's own programs show it.
#include <string>

namespace quinvo::boleto {

using TFiscData = double;

std::string SeparadorDecimalLocal();
std::string SeparadorMilharLocal();
// The date in the machine's short date format.
std::string DataCurtaLocal(TFiscData d);
// A date in the machine's short date format; numeric formats also take one
// or two digit days and months and a two-digit year (below 50 in the 2000s).
bool LerDataCurtaLocal(const std::string& texto, TFiscData& d);

}  // namespace quinvo::boleto
