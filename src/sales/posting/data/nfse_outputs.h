#pragma once
// The NFS-e steps after a conclusion as the program runs them: the DANFSe
// through the fiscal data module's NFS-e component and printer (reached
// through the sale slots sale_outputs.cpp fills), the program's message boxes.
#include "sales/posting/nfse_finishing.h"

namespace quinvo::vendas {

// Whether the fiscal data module's NFS-e component works with the national
// standard provider.
bool NFSePadraoNacional();

SaidasNFSe SaidasNFSeDoPrograma();

}  // namespace quinvo::vendas
