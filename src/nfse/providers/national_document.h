#pragma once
// Base of the own APIs that carry the national NFS-e document (not a DPS)
// over a vendor's SOAP service: the document unsigned and without line
// breaks, nothing packed; events as an "evento" document around the
// request; XML answers with an ABRASF message list and, inside them, the
// national environment's JSON receipt.
#include <memory>
#include <string>

#include "nfse/national/provider_nacional.h"

namespace quinvo::nfse {
class TNFSeW_PadraoNacional;
}

namespace quinvo::nfse::provedores {

class TFiscNFSeProviderDocumentoNacional : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  void Configuracao() override;
  // The vendor's own writer settings, applied after the writer's settings
  // at the start of every document.
  virtual void AjustarGerador(TNFSeW_PadraoNacional&) {}
  // The answer reader of a service on r.ArquivoRetorno (the workflow's last
  // step; the fuzz target drives it directly).
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) { TratarRetorno(s, r); }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}
  // The service's URL followed by the current path; raises without one.
  std::string Url(TMetodo m);
  // The event document of the response's request into ArquivoEnvio, its
  // file in the event folder of the event's date with `pastaDaData`.
  void PrepararEvento(TNFSeEnviarEventoResponse& r, bool pastaDaData = false);
  // The message list (an alert for a code with "L000"), then the alerts'
  // list or the root's own MensagemErro; with `erroWebService`, a root
  // without the list reads its ErroWebServiceResposta instead.
  void LerMensagensErro(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, bool erroWebService);
  // outputXML's `resposta` (messages, date, protocol, status) and, with
  // `nota`, its NFSe into the first note; the receipt of respostaADN.
  void LerResposta(TNFSeWebserviceResponse& r, const char* resposta, bool nota, bool erroWebService);
};

}  // namespace quinvo::nfse::provedores
