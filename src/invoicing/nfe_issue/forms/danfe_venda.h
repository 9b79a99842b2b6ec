#pragma once
// The DANFE of the NF-e a sale just had authorised, for the sale posting
// (sale slot ImprimirDANFE).
#include <string>

namespace quinvo::invoicing {

// With the NF-e loaded in the fiscal data module's component: the DANFE
// printers configured from the company settings, the DANFE printed (with its
// preview when the settings ask for one), the PDF engine of company field 113
// bound and the PDF written (key + "-nfe.pdf" in the company folder). The
// status-query files of the NF-e are removed from the component's folder.
// Returns the PDF's full name; empty when no NF-e is loaded.
std::string ImprimirDANFEVenda();

}  // namespace quinvo::invoicing
