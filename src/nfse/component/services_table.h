#pragma once
// The built-in services table of the NFS-e component (with the provider
// choice, provider_manager.cpp), registered as the
// settings' resource "FiscNFSeXServicos" (once).
namespace quinvo::nfse {

void RegistrarTabelaServicosNFSe();

}  // namespace quinvo::nfse
