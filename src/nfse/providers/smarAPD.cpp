// SmarAPD 2.03's and 2.04's hooks (hooks.h): their writers and readers on
// the ABRASF 2 ones; 2.04's RPS signed, with its URI, only for SubVersao 0
// (absent or not a number), the municipality's own value, per provider.
#include <memory>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

int SubVersaoSmarAPD(IFiscNFSeXProvider& p) {
  return InteiroDeTexto(dfe::texto::TrimFisc(p.ConfigGeral().Params.ValorParametro("SubVersao")));
}

namespace {

void AssinaturasSmarAPD204(TFiscNFSeProviderDados& d, TServicoNFSe, TNFSeWebserviceResponse&) {
  IFiscNFSeXProvider* p = d.Owner().Provider();
  if (!p) return;
  TConfigAssinar& a = p->ConfigAssinar();
  const bool zero = SubVersaoSmarAPD(*p) == 0;
  a.IncluirURI = zero;
  if (a.Assinaturas == taConfigProvedor) a.Rps = zero;
}

// The writers: the ABRASF 2 writer's settings (its defaults), then SmarAPD's.
class TNFSeW_SmarAPD203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_SmarAPD203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { Configuracao(); }
  void Configuracao() override {
    FormatoAliq = dfe::tcDe2;
    NrOcorrValTotTrib = 0;
    NrOcorrAliquota = 1;
    NrOcorrCodigoPaisServico = -1;
  }
};
class TNFSeW_SmarAPD204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_SmarAPD204(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { Configuracao(); }
  void Configuracao() override {
    FormatoAliq = dfe::tcDe2;
    NrOcorrValTotTrib = 0;
    NrOcorrCodigoPaisServico = -1;
    NrOcorrCodigoPaisTomador = -1;
    NrOcorrInformacoesComplemetares = 0;
    TagTomador = "TomadorServico";
  }
};
// The readers: the ABRASF 2 reader as it is.
class TNFSeR_SmarAPD203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SmarAPD204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

template <class W>
std::unique_ptr<TNFSeWClass> GeradorSmarAPD(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<W>(n, p);
}
template <class R>
std::unique_ptr<TNFSeRClass> LeitorSmarAPD(TNFSe& n, IFiscNFSeXProvider& p) {
  auto r = std::make_unique<R>(n, p);
  if (const auto* v2 = dynamic_cast<const TFiscNFSeProviderABRASFv2*>(&p)) v2->ConfigurarLeitor(*r);
  return r;
}

}  // namespace

const TGanchos kGanchosSmarAPD203{.gerador = &GeradorSmarAPD<TNFSeW_SmarAPD203>,
                                  .leitor = &LeitorSmarAPD<TNFSeR_SmarAPD203>};
const TGanchos kGanchosSmarAPD204{.antesPreparo = &AssinaturasSmarAPD204,
                                  .gerador = &GeradorSmarAPD<TNFSeW_SmarAPD204>,
                                  .leitor = &LeitorSmarAPD<TNFSeR_SmarAPD204>};

}  // namespace quinvo::nfse::provedores
