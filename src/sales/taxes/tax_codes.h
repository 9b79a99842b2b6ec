#pragma once
// Situation-code families the calculations select items by.
#include <string_view>

namespace quinvo::sales {

// ICMS tax substitution: CST 10, 30, 70, 90 after an origin digit 0 to 7,
// CSOSN 201, 202, 203, 900 bare or after an origin digit. The row building
// also takes CSOSN 500 (`with_500`), the calculation does not.
bool CarregaST(std::string_view cod_sit_trib, bool with_500);

// CST 00, bare ("00") or after an origin digit 0 to 8.
bool TributadaIntegralmente(std::string_view cod_sit_trib);

}  // namespace quinvo::sales
