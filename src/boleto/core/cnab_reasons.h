#pragma once
// The rejection reasons of CNAB 240 returns as the FEBRABAN layout numbers
// them (with the later additions the cooperative banks use): 0 to 89,
// 91 to 99, 101 to 109 and 201 to 205; 90 and 100 have no text of their own.
#include <map>

namespace quinvo::boleto {

const std::map<int, const char*>& MotivosRejeicaoCNAB240();

}  // namespace quinvo::boleto
