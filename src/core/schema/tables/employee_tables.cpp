#include "core/schema/table_def.h"

namespace quinvo::schema {

void EmployeeTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
