// Tiplan's own API: the national DPS and event request, each packed in
// GZip and Base64 inside the national JSON member, posted to the service's
// own address; the query by RPS by its number; a bare {"Message":...} is
// the API's error.
#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "nfse/national/packing.h"
#include "nfse/providers/national_api.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

class TFiscNFSeProviderTiplanAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderTiplanAPIPropria"; }
  std::string GetSchemaPath() override { return PastaSchemasApiPropria(FAOwner); }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    return std::make_unique<TFiscNFSeXWebserviceNacionalMessage>(FAOwner, m, url + FPath, FMethod, "application/json");
  }

  // The packed document (UTF-8, as it declares itself) to the address itself.
  std::string AjustarArquivoEnvio(const std::string& x, TMetodo m) override {
    if (m != tmGerar && m != tmEnviarEvento) return x;
    const std::string pacote = CompactarGZipBase64(TrocarQuebrasDeLinha(x, ""));
    FPath.clear();
    FMethod = "POST";
    return nlohmann::ordered_json{{m == tmGerar ? "dpsXmlGZipB64" : "pedidoRegistroEventoXmlGZipB64", pacote}}.dump();
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::ConsultaNFSeporRps) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    auto& c = FAOwner.WebService().ConsultaNFSeporRps;
    if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
    FPath = "/" + CodificarUrl(c.NumeroRps);
    c.ArquivoEnvio = FPath;
    FMethod = "GET";
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorTiplanAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderTiplanAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
