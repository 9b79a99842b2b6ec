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

void TNFeEnvioWebService::DefinirURL() { URL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction() {
  Servico = SoapActionEnvio;
  SoapAction = Servico;
}

void TNFeEnvioWebService::DefinirDadosMsg() { DadosMsg = XMLEnvio; }

bool TNFeEnvioWebService::TratarResposta() {
  RetWS = ExtrairResposta({"Body"});
  VerificarSemResposta();
  return true;
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + Versao + "</versaoDados>"; }

std::string TNFeEnvioWebService::GerarMsgErro(const std::exception&) {
  return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace quinvo::nfe
