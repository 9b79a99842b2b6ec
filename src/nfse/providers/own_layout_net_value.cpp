#include "nfse/providers/own_layout_net_value.h"

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

void SomarRetencoesTotalELiquido(TValores& v) {
  SomarRetencoesETotal(v);
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
}

}  // namespace quinvo::nfse
