#pragma once
// Checks against the component's endpoint table (the built-in resource or
// the file the settings name).
#include <string>

#include "dfe/component/fisc_dfe.h"

namespace quinvo::dfe {

// True when URL is one of the service addresses of the endpoint table in
// the sections of the model ("MDFe_SP_H", "CTe_AN_P" ...): the only places a
// request built by a caller may be sent to. Consultation pages ("URL-..."
// keys) and a section's own keys are no service addresses.
bool EnderecoDaTabelaDeServicos(TFiscDFe& AOwner, const std::string& ModeloDFe, const std::string& URL);

}  // namespace quinvo::dfe
