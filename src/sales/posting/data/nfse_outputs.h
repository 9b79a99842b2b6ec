#pragma once
// The NFS-e steps after a conclusion as the program runs them: the NFS-e
// component and the DANFSe printer of the fiscal data module, the program's
// send-mail form and message boxes.
#include "sales/posting/nfse_finishing.h"

namespace quinvo::vendas {

// Whether the fiscal data module's NFS-e component works with the national
// standard provider.
bool NFSePadraoNacional();

SaidasNFSe SaidasNFSeDoPrograma();

// Raised by the PDF and the print while no DANFSe layout is linked to the
// NFS-e component.
inline constexpr const char* kSemDANFSe = "Nenhum componente DANFSe associado ao componente NFS-e.";

}  // namespace quinvo::vendas
