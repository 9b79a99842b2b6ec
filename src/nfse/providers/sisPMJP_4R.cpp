// SisPMJP's and Sistemas4R's hooks (hooks.h).
#include <cctype>

#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// ValorIss only for the regimes the vendor taxes itself: a Simples Nacional
// issuer's municipal microenterprise; otherwise also the ME/EPP.
void AntesGerarSisPMJP202(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  auto* v2 = dynamic_cast<TNFSeW_ABRASFv2*>(&w);
  if (!v2) return;
  const TNFSe& n = w.NFSe;
  const bool municipal = n.RegimeEspecialTributacao == retMicroempresaMunicipal;
  const bool escreve = n.OptanteSimplesNacional == snSim
                           ? municipal
                           : municipal || n.RegimeEspecialTributacao == retMicroempresarioEmpresaPP;
  v2->NrOcorrValorIss = escreve ? 1 : -1;
}

}  // namespace

// Every "&" that starts no entity, escaped: the answer's clean-up already
// wrote its texts' "&" as "&amp;", which must not become "&amp;amp;".
std::string EscaparEComercialSolto(const std::string& xml) {
  std::string r;
  r.reserve(xml.size() + 16);
  for (size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] != '&') {
      r += xml[i];
      continue;
    }
    size_t j = i + 1;
    if (j < xml.size() && xml[j] == '#') ++j;
    const size_t nome = j;
    while (j < xml.size() && j - nome < 10 && std::isalnum(static_cast<unsigned char>(xml[j]))) ++j;
    r += j > nome && j < xml.size() && xml[j] == ';' ? "&" : "&amp;";
  }
  return r;
}

const TGanchos kGanchosSisPMJP202{.antesGerar = &AntesGerarSisPMJP202};
const TGanchos kGanchos4R200{.normalizar = &EscaparEComercialSolto};

}  // namespace quinvo::nfse::provedores
