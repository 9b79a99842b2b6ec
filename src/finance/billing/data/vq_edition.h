#pragma once
// What billing asks of the VQ edition's CRM database while that edition is
// on (the first field of the customization string is "Velquor"): whether
// its slips and NF-e come from the external issuer. The program sets the
// reader when it links that edition's data module; tests put a fake here.
#include <functional>
#include <optional>
#include <string>

namespace quinvo::billing {

// The EmissorNFe of the first row of the CRM's Servicos; nullopt when the
// CRM database is not reached.
using EmissorVQ = std::function<std::optional<std::string>()>;
void DefinirEmissorVQ(EmissorVQ leitor);

// True when the VQ edition is the one on.
bool EdicaoVelquor();

// The refusal of an issue in the VQ edition when the external issuer ("R")
// serves it: `documento` is "NFe" for the batch form, "Boleto" for the
// single slip. Empty otherwise (another edition, no CRM, another issuer).
std::string RecusaEmissorVQ(const std::string& documento);

}  // namespace quinvo::billing
