#pragma once
// Test support: the test company of venda_fixture.h written into its
// CadEmpresas row and loaded as the start-up loads it.
#include "core/company/testing/company_row.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::test {

// Stores `e` as the default company, its code field 1, with the regime of
// `crt`, loads it into TextoEmpresa and takes it as the company in use.
inline void GravaECarregaEmpresa(db::Connection& c, const Empresa& e, int crt = 3) {
  company_testing::GravaECarregaCampos(c, e.campos, crt);
}

}  // namespace quinvo::invoicing::test
