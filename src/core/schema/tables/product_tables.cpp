#include "core/schema/table_def.h"

namespace quinvo::schema {

void ProductTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
