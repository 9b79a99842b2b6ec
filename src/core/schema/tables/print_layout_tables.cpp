#include "core/schema/table_def.h"

namespace quinvo::schema {

void PrintLayoutTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
