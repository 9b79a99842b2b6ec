#pragma once
// The printed form of an NFS-e that an own layout's service answers with,
// kept beside the component's NFS-e documents.
#include <string>

#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// The PDF text pdf written in the component's NFS-e folder as the letters
// and digits (upper case) of the key chave + "-nfse.pdf", its path in
// r.PathNome; "X999" "Erro ao salvar: " + the path when it cannot be
// written. True when written.
bool GravarPdfNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf);

}  // namespace quinvo::nfse
