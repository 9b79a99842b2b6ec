#pragma once
// The client of the sale in the wizard, as the NFS-e pages read it: the
// current row of the main data module's client query, where the wizard's
// client page left it.

namespace quinvo::invoicing::operations {

// Its CodCliente; 0 when the query is closed or empty.
int WizardClientCode();

}  // namespace quinvo::invoicing::operations
