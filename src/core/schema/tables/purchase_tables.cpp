#include "core/schema/table_def.h"

namespace quinvo::schema {

void PurchaseTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
