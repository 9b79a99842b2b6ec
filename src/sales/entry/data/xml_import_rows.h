#pragma once
// The items read from an NF-e XML file written into the sale's work tables.
#include <vector>

#include "platform/db/connection.h"
#include "sales/entry/xml/xml_import.h"

namespace quinvo::sales::entry {

// Appends the items after the work lines already there (VendasItensTMP, one
// more than their count each) with their IBS/CBS rows, the IDs of the CST
// and class looked up in the main database; one transaction on the work
// database. Returns the lines written.
int GravarItensImportados(db::Connection& principal, db::Connection& local, std::vector<ItemImportado> itens);

}  // namespace quinvo::sales::entry
