// ISSDSF and ISSCampinas 2.03 (hooks.h): the ABRASF 2 Rps without its
// namespace declaration, Discriminacao and CodigoMunicipio at their second
// place in Servico, Campinas's rates with two places; read by the ABRASF 2
// reader.
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

class TNFSeW_ISSDSF203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ISSDSF203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { TNFSeW_ISSDSF203::Configuracao(); }
  // The ABRASF 2 settings, then the layout's own.
  void Configuracao() override {
    TNFSeW_ABRASFv2::Configuracao();
    GerarNSRps = false;
    NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
    NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  }
};

class TNFSeW_ISSCampinas203 : public TNFSeW_ISSDSF203 {
 public:
  TNFSeW_ISSCampinas203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ISSDSF203(n, p) {
    TNFSeW_ISSCampinas203::Configuracao();
  }
  // ISSDSF's settings and the rates always with two places.
  void Configuracao() override {
    TNFSeW_ISSDSF203::Configuracao();
    FormatoAliq = dfe::tcDe2;
  }
};

// Both 2.03 layouts' documents read as the ABRASF 2 ones.
class TNFSeR_ISSDSF203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSCampinas203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

template <class W>
std::unique_ptr<TNFSeWClass> Gerador(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<W>(n, p);
}
template <class R>
std::unique_ptr<TNFSeRClass> Leitor(TNFSe& n, IFiscNFSeXProvider& p) {
  auto r = std::make_unique<R>(n, p);
  if (const auto* v2 = dynamic_cast<const TFiscNFSeProviderABRASFv2*>(&p)) v2->ConfigurarLeitor(*r);
  return r;
}

}  // namespace

const TGanchos kGanchosISSDSF203{.gerador = &Gerador<TNFSeW_ISSDSF203>, .leitor = &Leitor<TNFSeR_ISSDSF203>};
const TGanchos kGanchosISSCampinas203{.gerador = &Gerador<TNFSeW_ISSCampinas203>,
                                      .leitor = &Leitor<TNFSeR_ISSCampinas203>};

}  // namespace quinvo::nfse::provedores
