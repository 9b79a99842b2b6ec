/*
 * Joins the tables of every area into one list, built on the first call and shared afterwards, and
 * splits an index's column text into names.
 */
#include "core/schema/table_def.h"

namespace quinvo::schema {

const TableList& AllTables() {
  static const TableList all = [] {
    TableList t;
    // Each call appends to t, so this order is the model order.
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

namespace quinvo::schema {

std::vector<std::string> IndexColumns(const IndexDef& i) {
  std::vector<std::string> colunas;
  std::string_view resto = i.column;
  while (!resto.empty()) {
    const size_t virgula = resto.find(',');
    std::string_view c = resto.substr(0, virgula);
    // Without a comma the rest becomes empty, which ends the loop after this last name.
    resto = virgula == std::string_view::npos ? std::string_view() : resto.substr(virgula + 1);
    while (!c.empty() && c.front() == ' ') c.remove_prefix(1);
    while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
    // Blank pieces are dropped: "A, ,B" gives "A" and "B".
    if (!c.empty()) colunas.emplace_back(c);
  }
  return colunas;
}

}  // namespace quinvo::schema
