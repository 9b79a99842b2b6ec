#include "core/schema/table_def.h"

namespace quinvo::schema {

void LedgerTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
