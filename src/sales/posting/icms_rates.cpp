/*
 * Answers rate questions between states from one fixed table. IndiceUF turns a state code into a
 * position counted from 1, and the other lookups subtract 1 to reach the row, which leaves 0 free
 * to mean an unknown state.
 */
#include "sales/posting/icms_rates.h"

#include <algorithm>

namespace quinvo::vendas {

namespace {

struct Estado {
  std::string_view uf, coluna;
  bool sul_sudeste;  // South or South-east, ES excepted
};
// The row order is the index that callers receive, so moving a row changes the meaning of every
// index after it.
constexpr Estado kEstados[] = {
    {"AC", "ACR", false}, {"AL", "ALA", false}, {"AM", "AMA", false}, {"AP", "APA", false}, {"BA", "BAH", false},
    {"CE", "CEA", false}, {"DF", "DFE", false}, {"ES", "EPS", false}, {"GO", "GOI", false}, {"MA", "MAT", false},
    {"MG", "MGE", true},  {"MS", "MSU", false}, {"MT", "MTO", false}, {"PA", "PAR", false}, {"PB", "PBI", false},
    {"PE", "PER", false}, {"PI", "PIA", false}, {"PR", "PRA", true},  {"RJ", "RJA", true},  {"RN", "RNO", false},
    {"RO", "ROR", false}, {"RR", "RRA", false}, {"RS", "RSU", true},  {"SC", "SCA", true},  {"SE", "SER", false},
    {"SP", "SPA", true},  {"TO", "TOC", false},
};

}  // namespace

int IndiceUF(std::string_view uf) {
  for (int i = 0; i < 27; ++i)
    if (kEstados[i].uf == uf) return i + 1;
  return 0;
}

std::string_view ColunaUF(int indice) { return indice >= 1 && indice <= 27 ? kEstados[indice - 1].coluna : ""; }

double AliquotaInterestadual(int origem, std::string_view uf_origem, std::string_view uf_destino) {
  if (origem == 1 || origem == 2 || origem == 3 || origem == 8) return 4;
  const int o = IndiceUF(uf_origem), d = IndiceUF(uf_destino);
  // The tests on o and d come first so that an unknown state never indexes the table; it falls
  // through to 12. SP to BA gives 7, BA to SP gives 12.
  if (o && d && kEstados[o - 1].sul_sudeste && !kEstados[d - 1].sul_sudeste) return 7;
  return 12;
}

double DiferencaAliquota(double destino, double interestadual) { return std::max(0.0, destino - interestadual); }

}  // namespace quinvo::vendas
