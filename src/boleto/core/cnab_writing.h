#pragma once
// Values and record pieces the CNAB writers of every layout share.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "boleto/core/cnab_record.h"
#include "boleto/core/titulo.h"

namespace quinvo::boleto::cnab {

inline std::string Num(int64_t v) { return std::to_string(v); }
// Cents of a currency amount, half to even.
inline std::string Centavos(TFiscMoeda v) { return Num(CentavosPar(v)); }
// A floating value times 100, half to even (the default rounding mode).
inline std::string Vezes100(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 100))); }
inline std::string Data8(TFiscData d) { return FormatarDataBoleto(d, "ddmmyyyy"); }

// A CNAB 240 segment: the 17 positions every segment starts with (bank,
// batch, record kind, sequence, letter, blank, movement) and the rest.
inline std::vector<TFiscCampoCNAB> Segmento240(const char* letra, std::initializer_list<TFiscCampoCNAB> resto) {
  using P = TFiscPictureCNAB;
  std::vector<TFiscCampoCNAB> c{{1, 3, P::Numerico, nullptr, "Banco"},     {4, 4, P::Numerico, "0001"},
                                {8, 1, P::Numerico, "3"},                  {9, 5, P::Numerico, nullptr, "Sequencia"},
                                {14, 1, P::Texto, letra},                  {15, 1, P::Texto, ""},
                                {16, 2, P::Numerico, nullptr, "Movimento"}};
  c.insert(c.end(), resto);
  return c;
}

// Sets the batch counters of a layout back to 0 on leaving the scope, also
// when the trailer being built raises.
template <class Layout>
struct TFiscZerarContadores {
  Layout& layout;
  ~TFiscZerarContadores() {
    layout.QtdRegsLote = 0;
    layout.QtdRegsCobranca = 0;
    layout.VlrRegsCobranca = 0;
  }
};

}  // namespace quinvo::boleto::cnab
