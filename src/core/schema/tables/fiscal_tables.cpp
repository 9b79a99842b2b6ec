#include "core/schema/table_def.h"

namespace quinvo::schema {

void FiscalTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
