#include "core/schema/table_def.h"

namespace quinvo::schema {

void SalesTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
