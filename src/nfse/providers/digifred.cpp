// Digifred's own API (hooks.h): the national NFS-e document, unsigned, in
// CDATA inside the vendor's SOAP service; its events as an evento document
// around the request; XML answers with an ABRASF message list and the
// national environment's JSON receipt inside.
#include "nfse/national/dps_writer.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_document.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

class TFiscNFSeXWebserviceDigifredAPIPropria final : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Parametro("GerarNfse", m); }
  // A cancellation by substitution goes to its own operation.
  std::string EnviarEvento(const std::string&, const std::string& m) override {
    return Parametro(m.find("e105102") != std::string::npos ? "SubstituirNfse" : "CancelarNfse", m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarNFSePorChave(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarEvento(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarDFe(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarParam(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Documento(m); }

 protected:
  // Without an answer path the answer is read whole: a fault is raised
  // here, so that it never reads as an answer without errors.
  std::string TratarXmlRetornado(const std::string& x) override {
    std::string t = Limpar("Body,Entities,Declaration,Declaration,Spaces,Uncdata,Prefixes", x,
                           [this](const std::string& s) { return ExtrairBody(s); });
    if (t.find('<') != std::string::npos && t.find('>') != std::string::npos) VerificarFalhaSoap(t);
    return t;
  }

 private:
  std::string Parametro(const std::string& op, const std::string& m) {
    FPMsgOrig = m;
    return Executar(op, "<tns:" + op + "><tns:param><![CDATA[" + m + "]]></tns:param></tns:" + op + ">", {},
                    {std::string("xmlns:tns=\"") + kNameSpaceNFSeNacional + "/wsdl\""});
  }
  std::string Documento(const std::string& m) {
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }
};

class TFiscNFSeProviderDigifredAPIPropria final : public TFiscNFSeProviderDocumentoNacional {
 public:
  using TFiscNFSeProviderDocumentoNacional::TFiscNFSeProviderDocumentoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderDigifredAPIPropria"; }

 protected:
  // The vendor's NFS-e: no environment in its DPS, no IBS/CBS group of its own.
  void AjustarGerador(TNFSeW_PadraoNacional& n) override {
    n.NrOcorrtpAmb = -1;
    n.GerarIBSCBSNFSe = false;
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    return std::make_unique<TFiscNFSeXWebserviceDigifredAPIPropria>(FAOwner, m, Url(m), FMethod, "text/xml");
  }
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::EnviarEvento)
      PrepararEvento(FAOwner.WebService().EnviarEvento);
    else
      TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    FPath.clear();
    FMethod = "POST";
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::Emitir) return LerResposta(r, "GerarNfseResposta", true, false);
    if (s == TServicoNFSe::EnviarEvento) return LerResposta(r, "CancelarNfseResposta", false, false);
    TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarDigifredAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderDigifredAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
