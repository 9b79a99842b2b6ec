#include "nfse/providers/webFisco_followers.h"

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {

namespace {

// A follower: its leader's version, the fixed base of its SOAPActions (the
// vendor's address up to "/issqn/wservice/") and whether the environment's
// SoapAction of the services table, when given, is the base instead.
struct TSeguidorWebFisco {
  std::string_view classe;
  bool v101;
  const char* base;
  bool baseDoAmbiente;
};
constexpr TSeguidorWebFisco kSeguidores[] = {
    {"TFiscNFSeProviderSam", false, "https://www.samweb.com.br/issqn/wservice/", false},
    {"TFiscNFSeProviderSam101", true, "https://www.samweb.com.br/issqn/wservice/", false},
    {"TFiscNFSeProviderPriMax", false, "https://www.primaxonline.com.br/issqn/wservice/", true},
    {"TFiscNFSeProviderPriMax101", true, "https://www.primaxonline.com.br/issqn/wservice/", true},
};

const TSeguidorWebFisco* Seguidor(std::string_view classe) {
  for (const auto& s : kSeguidores)
    if (s.classe == classe) return &s;
  return nullptr;
}

// The leader's calls with the follower's base.
class TFiscNFSeXWebserviceWebFiscoSeguidor : public TFiscNFSeXWebserviceWebFisco {
 public:
  using TFiscNFSeXWebserviceWebFisco::TFiscNFSeXWebserviceWebFisco;
  std::string ObterUrlSoapAction() override {
    IFiscNFSeXProvider* p = FOwner.Provider();
    const TSeguidorWebFisco* s = p ? Seguidor(p->NomeClasse()) : nullptr;
    if (!s) return TFiscNFSeXWebserviceWebFisco::ObterUrlSoapAction();
    if (s->baseDoAmbiente) {
      const bool teste = FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2;
      const std::string& a = teste ? p->ConfigWebServices().Homologacao.SoapAction : p->ConfigWebServices().Producao.SoapAction;
      if (!a.empty()) return a;
    }
    return s->base;
  }
};

template <class B>
IFiscNFSeXProviderPtr Criar(IFiscNFSeX& o, const TSeguidorWebFisco& s) {
  auto p = std::make_shared<TFiscNFSeProviderWebFiscoSeguidor<B, TFiscNFSeXWebserviceWebFiscoSeguidor>>(
      o, s.classe.data());
  p->Configuracao();
  return p;
}

}  // namespace

IFiscNFSeXProviderPtr CriarSeguidorWebFisco(IFiscNFSeX& o, std::string_view classe) {
  const TSeguidorWebFisco* s = Seguidor(classe);
  if (!s) return nullptr;
  return s->v101 ? Criar<TFiscNFSeProviderWebFisco101>(o, *s) : Criar<TFiscNFSeProviderWebFisco>(o, *s);
}

}  // namespace quinvo::nfse
