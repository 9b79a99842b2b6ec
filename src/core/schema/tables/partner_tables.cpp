#include "core/schema/table_def.h"

namespace quinvo::schema {

void PartnerTables(TableList& out) { (void)out; }

}  // namespace quinvo::schema
