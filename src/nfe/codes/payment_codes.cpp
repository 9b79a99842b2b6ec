// Payment routines that are more than a table lookup.
#include "nfe/codes/conversions.h"

namespace quinvo::nfe {

std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view xPag) {
  if (v == TTipoPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return kTipoPagamentoCodes.ToText(v);
}

}  // namespace quinvo::nfe
