// DSF's hooks (hooks.h) and its own-API provider.
#include "nlohmann/json.hpp"

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The first default declaration of the ABRASF namespace goes; the others stay.
void EnvioDSF200(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo) {
  const std::string decl = std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\"";
  if (const size_t p = r.ArquivoEnvio.find(decl); p != std::string::npos) r.ArquivoEnvio.erase(p, decl.size());
}

// The national standard at the vendor's addresses: a DPS is queried under
// "/api/adn/dps/", and an entry of the answer's lists written in small
// letters takes its text from "mensagem" (from "descricao" when that is
// empty, as in the error made of a page that is no JSON: its text is not
// lost).
class TFiscNFSeProviderDSFAPIPropria final : public TFiscNFSeProviderPadraoNacional {
 public:
  explicit TFiscNFSeProviderDSFAPIPropria(IFiscNFSeX& owner) : TFiscNFSeProviderPadraoNacional(owner) {
    FPathDps = "/api/adn/dps/";
  }
  std::string NomeClasse() const override { return "TFiscNFSeProviderDSFAPIPropria"; }

 protected:
  void LerMensagemJson(const nlohmann::json& o, std::string& codigo, std::string& descricao,
                       std::string& complemento) override {
    const bool maiusculas = o.contains("Codigo");
    codigo = TextoJson(o, maiusculas ? "Codigo" : "codigo");
    descricao = TextoJson(o, maiusculas ? "Descricao" : "mensagem");
    if (!maiusculas && descricao.empty()) descricao = TextoJson(o, "descricao");
    complemento = TextoJson(o, maiusculas ? "Complemento" : "complemento");
  }
};

}  // namespace

const TGanchos kGanchosDSF200{.envio = &EnvioDSF200};

IFiscNFSeXProviderPtr CriarDSFAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderDSFAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
