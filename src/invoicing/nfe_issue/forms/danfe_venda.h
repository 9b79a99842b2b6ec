#pragma once
// The DANFE of the NF-e a sale just had authorised, for the sale posting
// (sale slot ImprimirDANFE).
#include <string>

namespace quinvo::invoicing {

// With the NF-e loaded in the fiscal data module's component: the DANFE
// printers configured from the company settings, the DANFE printed (with its
// preview when the settings ask for one), the PDF engine of company field 113
// bound and the PDF written (key + "-nfe.pdf" in the company folder).
// Returns the PDF's full name; empty when no NF-e is loaded.
std::string ImprimirDANFEVenda();

// The status-query files of the loaded NF-e (key + "-ped-sit.xml" and key +
// "-sit.xml", the key the last 44 characters of its Id) removed from the
// component's folder of generated files (sale slot ApagarConsultasSituacaoNFe).
void ApagarConsultasSituacaoNFeVenda();

}  // namespace quinvo::invoicing
