#pragma once
// What the SEFAZ services of the document families (NF-e, CT-e, MDF-e)
// share. Each shape is a template over the family's own service base, which
// brings the owner, the status and the endpoint lookup; the family's class
// keeps its own name and adds only what is its own.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/soap/dfe_web_service.h"

namespace quinvo::dfe {

// The trimmed content of the first non-empty element, of the names in that
// order, in a SOAP answer (names compared without case, any prefix); "" when
// none. One pass over the answer per name. An answer holding a DOCTYPE
// raises EFiscNFeException.
std::string ExtrairElementoSoap(std::string_view soap, const std::vector<std::string>& nomes);

// URL when it is one of the service addresses of the owner's endpoint table
// for its model, trimmed; "" otherwise.
std::string EnderecoDaTabela(TFiscDFe& AOwner, const std::string& URL);

// ---- generic sender ----
// Sends XMLEnvio with SoapActionEnvio; the answer (RetWS) is the content of
// the SOAP body. The address is URLEnvio only when the endpoint table holds
// it: any other leaves the URL empty and the call stops with "URL não
// definida para: ..." before anything is sent (no other host gets the client
// certificate and the request).
template <class TBase>
class TEnvioWebServiceDFe : public TBase {
 public:
  using TBase::TBase;
  std::string XMLEnvio, URLEnvio, SoapActionEnvio;

 protected:
  // The version written in the SOAP header.
  virtual const std::string& VersaoEnvio() const = 0;

  void DefinirURL() override { this->URL = EnderecoDaTabela(this->FPDFeOwner, URLEnvio); }
  void DefinirServicoEAction() override {
    this->Servico = SoapActionEnvio;
    this->SoapAction = SoapActionEnvio;
  }
  void DefinirDadosMsg() override { this->DadosMsg = XMLEnvio; }
  bool TratarResposta() override {
    this->RetWS = ExtrairElementoSoap(this->RetornoWS, {"Body"});
    return true;
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoEnvio() + "</versaoDados>"; }
  std::string GerarMsgErro(const std::exception&) override {
    return "WebService: " + this->Servico + "\r\n- Inativo ou Inoperante tente novamente.";
  }
};

}  // namespace quinvo::dfe
