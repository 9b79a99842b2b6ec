/*
 * Derives a note's net amount in two ways: ValorLiquidoDescontado takes RetencoesFederais as it
 * stands and changes nothing, while SomarTotalELiquido has it summed first, then stores the result
 * in the note.
 */
#include "nfse/providers/own_layout_valores.h"

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

double ValorLiquidoDescontado(const TValores& v) {
  return v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                            v.DescontoIncondicionado + v.ValorIssRetido);
}

void SomarTotalELiquido(TValores& v) {
  SomarRetencoesETotal(v);
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido +
                                          v.DescontoCondicionado + v.DescontoIncondicionado);
}

}  // namespace quinvo::nfse
