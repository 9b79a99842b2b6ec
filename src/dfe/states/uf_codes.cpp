#include "dfe/states/uf_codes.h"

namespace quinvo::dfe {

namespace {

struct UFCodigo {
  const char* uf;
  int codigo;
};

// Order of the program's lists; 90 and 91 come last and give DF.
constexpr UFCodigo kUFs[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}, {"DF", 90},
    {"DF", 91},
};

}  // namespace

std::string CodigoUFToUF(int ACodigo) {
  for (const auto& e : kUFs)
    if (e.codigo == ACodigo) return e.uf;
  return {};
}

int UFToCodigoUF(std::string_view AUF) {
  for (const auto& e : kUFs)
    if (AUF == e.uf) return e.codigo;  // the first DF entry is 53
  return 0;
}

}  // namespace quinvo::dfe
