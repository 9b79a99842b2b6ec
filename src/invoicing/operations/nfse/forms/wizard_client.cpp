/*
 * Reads CodCliente from the client query's current row and gives 0 when the module, an open query,
 * a row or a parseable number is missing.
 */
#include "invoicing/operations/nfse/forms/wizard_client.h"

#include "core/data/md.h"
#include "platform/base/convert.h"

namespace quinvo::invoicing::operations {

int WizardClientCode() {
  db::Query* q = MD ? MD->ZQyCadClientes : nullptr;
  if (!q || !q->Active() || q->IsEmpty()) return 0;
  return static_cast<int>(convert::TryParseInteger(q->FieldByName("CodCliente")->AsString()).value_or(0));
}

}  // namespace quinvo::invoicing::operations
