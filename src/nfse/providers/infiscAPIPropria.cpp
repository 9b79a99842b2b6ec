// Infisc's own API: the national DPS and flow, the DANFSe under the vendor's
// path, the schemas without an environment folder, and the municipal
// rate written always for a Simples Nacional issuer whose ISS is not retained.
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

IFiscNFSeXProviderPtr CriarInfiscAPIPropria(IFiscNFSeX& owner);

namespace {

class TNFSeW_InfiscAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // The national group as it is, its rate written (zero included) for a
  // Simples Nacional issuer whose ISS is not retained; each layout keeps
  // the rate where its own order puts it.
  dfe::TFiscXmlNodePtr GerarTributacaoMunicipal() override {
    const auto& m = NFSe.Servico.Valores.tribMun;
    NrOcorrpAliq = m.tpRetISSQN == trNaoRetido && NFSe.OptanteSN != osnNaoOptante ? 1 : 0;
    return TNFSeW_PadraoNacional::GerarTributacaoMunicipal();
  }
};

// The national reader and REST client as they are.
class TNFSeR_InfiscAPIPropria : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TFiscNFSeXWebserviceInfiscAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;
};

class TFiscNFSeProviderInfiscAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderInfiscAPIPropria"; }

  // The schema folder, "PadraoNacional" (or the provider's name) and the
  // layout version: no environment folder below it.
  std::string GetSchemaPath() override { return TFiscNFSeXProvider::GetSchemaPath(); }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_InfiscAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeR_InfiscAPIPropria>(nfse, *this);
  }
  // The method's address followed by the path the request chose, with the
  // request's HTTP method.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = GetWebServiceURL(m);
    ExigirUrl(url, FConfigGeral.Ambiente);
    return std::make_unique<TFiscNFSeXWebserviceInfiscAPIPropria>(FAOwner, m, url + FPath, FMethod,
                                                                  "application/json");
  }
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::ObterDANFSE) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    PrepararObterDANFSE(FAOwner.WebService().ObterDANFSE);
  }
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& c) {
    if (c.ChaveNFSe.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
    // The key is one path segment: what would end or leave it goes encoded.
    FPath = "/nfse/pdf/" + CodificarUrl(c.ChaveNFSe);
    c.Metodo = tmObterDANFSE;
    c.ArquivoEnvio = FPath;
    FMethod = "GET";
  }
  // The national reading as it is: what it raises reaches the caller.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarInfiscAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderInfiscAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
