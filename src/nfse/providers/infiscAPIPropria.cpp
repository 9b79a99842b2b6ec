// Infisc's own API: the national DPS and flow, the DANFSe under the vendor's
// path, the schemas without an environment folder, and the municipal
// rate written always for a Simples Nacional issuer whose ISS is not retained.
#include "dfe/text/fiscal_text.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

IFiscNFSeXProviderPtr CriarInfiscAPIPropria(IFiscNFSeX& owner);

namespace {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;

class TNFSeW_InfiscAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override {
    if (!TNFSeW_PadraoNacional::GerarXml()) return false;
    const auto& m = NFSe.Servico.Valores.tribMun;
    if (m.tpRetISSQN != trNaoRetido || NFSe.OptanteSN == osnNaoOptante) return true;
    TFiscXmlNode* mun = Achar(Document().Root(), "tribMun");
    if (!mun) return true;
    // The rate closes the group (the layout's order): a zero rate, left
    // out by the national writer, is written all the same.
    TFiscXmlNode* ultimo = nullptr;
    for (auto* c : mun->Childrens())
      if (c->NodeType() == dfe::ntElement) ultimo = c;
    if (ultimo && ultimo->LocalName() != "pAliq") mun->AppendChild(AddNode(dfe::tcDe2, "#1", "pAliq", 1, 3, 1, m.pAliq));
    return true;
  }

 private:
  static TFiscXmlNode* Achar(TFiscXmlNode* n, std::string_view nome) {
    if (!n) return nullptr;
    for (auto* c : n->Childrens()) {
      if (c->NodeType() != dfe::ntElement) continue;
      if (c->LocalName() == nome) return c;
      if (TFiscXmlNode* d = Achar(c, nome)) return d;
    }
    return nullptr;
  }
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
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::ObterDANFSE) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    auto& c = FAOwner.WebService().ObterDANFSE;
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
