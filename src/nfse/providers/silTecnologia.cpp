// SilTecnologia's hooks (hooks.h).
#include <algorithm>
#include <cctype>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// A refused send whose "return" holds a text of its own: that text as one
// more error, without a code.
void AposRetornoSilTecnologia203(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir || r.Erros().Count() == 0) return;
  // The answer holds "<return>" as written; its first return element is
  // found without regard to case.
  if (r.ArquivoRetorno.find("<return>") == std::string::npos) return;
  std::string baixo = r.ArquivoRetorno;
  std::transform(baixo.begin(), baixo.end(), baixo.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t a = baixo.find("<return>");
  const size_t ini = a + 8, fim = baixo.find("</return>", ini);
  r.AdicionarErro("", dfe::texto::TrimFisc(r.ArquivoRetorno.substr(ini, fim == std::string::npos ? std::string::npos
                                                                                                   : fim - ini)));
}

}  // namespace

const TGanchos kGanchosSilTecnologia203{.aposRetorno = &AposRetornoSilTecnologia203};

}  // namespace quinvo::nfse::provedores
