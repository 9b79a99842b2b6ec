#pragma once
// Texts the classic DANFE layouts print alike: one item row (codes, units
// by the printer's choice, tax values and the item's own additional
// information with real line ends), times and weights.
#include <string>

#include "nfe/model/nfe_classes.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"

namespace quinvo::prints {

struct TTextosItem {
  std::string ncm, cst, cfop, un, qtd, vun, vprod, bc, vicms, vbcst, vicmsst, vipi, aicms, aipi, infAd;
};

TTextosItem TextosItem(TFiscNFeDANFeRL& d, const nfe::TNFe& n, int i);

// Hours, minutes and seconds of a time; empty for no time or midnight.
std::string Hora(dfe::TDateTime d);
// A weight with three decimals; empty for none.
std::string Peso(double v);

}  // namespace quinvo::prints
