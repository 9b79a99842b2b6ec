#pragma once
// The services table of the NFS-e component (with the provider choice,
// provider_manager.cpp), registered as the settings' resource
// "FiscNFSeXServicos" (once): the program's provider rows with a section for
// every municipality of the IBGE reference table, composed when read.
namespace quinvo::nfse {

void RegistrarTabelaServicosNFSe();

}  // namespace quinvo::nfse
