// The generic sender: a free XML text to a given URL and SOAP action.
#include "nfe/services/web_services.h"

namespace quinvo::nfe {

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stEnvioWebService;
  Versao.clear();
}

// The call clears the service first; the version the caller set is kept.
void TNFeEnvioWebService::InicializarServico() {
  std::string versao = Versao;
  TNFeWebService::InicializarServico();
  Versao = versao;
}

bool TNFeEnvioWebService::TratarResposta() {
  TGenericSenderBase::TratarResposta();
  VerificarSemResposta();
  return true;
}

}  // namespace quinvo::nfe
