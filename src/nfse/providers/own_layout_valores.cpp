#include "nfse/providers/own_layout_valores.h"

namespace quinvo::nfse {

double ValorLiquidoDescontado(const TValores& v) {
  return v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                            v.DescontoIncondicionado + v.ValorIssRetido);
}

}  // namespace quinvo::nfse
