#include "core/schema/table_def.h"

namespace quinvo::schema {

void CompanyTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
