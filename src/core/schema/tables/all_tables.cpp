#include "core/schema/table_def.h"

namespace quinvo::schema {

const TableList& AllTables() {
  static const TableList all = [] {
    TableList t;
    CompanyTables(t);
    PartnerTables(t);
    ProductTables(t);
    SalesTables(t);
    FiscalTables(t);
    LedgerTables(t);
    PurchaseTables(t);
    TaxTables(t);
    PrintLayoutTables(t);
    EmployeeTables(t);
    EditionTables(t);
    return t;
  }();
  return all;
}

}  // namespace quinvo::schema
