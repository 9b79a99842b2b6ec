/*
 * Either company setting, or the sale's own flag, is enough for tax-reform rows.
 */
#include "sales/common/sale_state.h"

#include "core/company/company_settings.h"

namespace quinvo::vendas {

bool GravarTributosReforma() {
  return EmpresaEmitirNFReformaTrib == "SIM" || ReformaTributariaVigente == "SIM" || VendaAtual.IBSCBSRegularSN;
}

}  // namespace quinvo::vendas
