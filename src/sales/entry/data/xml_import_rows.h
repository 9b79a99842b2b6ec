#pragma once
// The items read from an NF-e XML file written into the sale's work tables.
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/xml/xml_import.h"

namespace quinvo::sales::entry {

// Appends the items after the work lines already there (VendasItensTMP, one
// more than their count each) with their IBS/CBS rows, the IDs of the CST
// and class looked up through `consulta` (the shared general query of the
// main database); one transaction on the work database. Returns the lines
// written.
int GravarItensImportados(db::Query& consulta, db::Connection& local, std::vector<ItemImportado> itens);

// The IBS/CBS rows of one imported item: each table with its columns, the
// item's key columns `chave` first; the IDs of the CST and class looked up
// in the main database (null when the code has no row).
std::vector<std::pair<std::string, registries::sql::Columns>> LinhasIBSCBSImportadas(
    db::Connection& principal, const IBSCBSImportado& b, const registries::sql::Columns& chave);
// The same with the look-ups run on `consulta` (each a select of all the
// reference table's columns).
std::vector<std::pair<std::string, registries::sql::Columns>> LinhasIBSCBSImportadas(
    db::Query& consulta, const IBSCBSImportado& b, const registries::sql::Columns& chave);

}  // namespace quinvo::sales::entry
