#pragma once
// ICMS rates between the states: the rate column of a state in the ICMS
// table, the published interstate rate of a sale and the rate difference
// owed to the destination state.
#include <string>
#include <string_view>

namespace quinvo::vendas {

// 1 (AC) to 27 (TO) in the table's order; 0 for anything else ("EX").
int IndiceUF(std::string_view uf);
// The rate column of a state index ("ACR" .. "TOC"); empty for 0.
std::string_view ColunaUF(int indice);

// The interstate rate of goods of origin `origem` (first digit of the ICMS
// situation) from the issuer's state to the client's: 4 for imported goods
// (origins 1, 2, 3 and 8); otherwise 7 from the South and South-east (ES
// excepted) to the North, North-east, Centre-west and ES, and 12 between any
// other two states.
double AliquotaInterestadual(int origem, std::string_view uf_origem, std::string_view uf_destino);

// The destination's rate less the interstate rate; never below 0.
double DiferencaAliquota(double destino, double interestadual);

}  // namespace quinvo::vendas
