#include "core/schema/table_def.h"

namespace quinvo::schema {

void TaxTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
