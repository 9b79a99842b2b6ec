// ISSSJP: the batch query carries the batch number as Id, the NFS-e query
// the issuer's CNPJ, between the root's name and its declarations.
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

std::string ComIdNaRaiz(const std::string& x, const std::string& id) {
  size_t a = x.find('<');
  while (a != std::string::npos && a + 1 < x.size() && (x[a + 1] == '?' || x[a + 1] == '!')) a = x.find('<', a + 1);
  if (a == std::string::npos) return x;
  const size_t fim = x.find_first_of(" />", a + 1);
  if (fim == std::string::npos) return x;
  return x.substr(0, fim) + " Id=\"" + dfe::texto::EscaparXml(id) + "\"" + x.substr(fim);
}

void PreparoISSSJP(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::ConsultaLoteRps)
    r.ArquivoEnvio = ComIdNaRaiz(r.ArquivoEnvio, r.NumeroLote);
  else if (s == TServicoNFSe::ConsultaNFSe)
    r.ArquivoEnvio = ComIdNaRaiz(
        r.ArquivoEnvio, dfe::texto::LetrasENumerosMaiusculas(p.Owner().ConfiguracoesNFSe().Geral().Emitente.CNPJ));
}

// Signing rewrote the root with its declarations first: the Id goes back
// right after the name (attribute order does not touch the signature).
void EnvioISSSJP(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmConsultarLote && m != tmConsultarNFSe) return;
  std::string& x = r.ArquivoEnvio;
  size_t a = x.find('<');
  while (a != std::string::npos && a + 1 < x.size() && (x[a + 1] == '?' || x[a + 1] == '!')) a = x.find('<', a + 1);
  if (a == std::string::npos) return;
  const size_t fimTag = x.find('>', a), fimNome = x.find_first_of(" />", a + 1);
  const size_t id = x.find(" Id=\"", a);
  if (fimTag == std::string::npos || id == std::string::npos || id > fimTag || id == fimNome) return;
  const size_t fimId = x.find('"', id + 5);
  if (fimId == std::string::npos || fimId > fimTag) return;
  const std::string attr = x.substr(id, fimId + 1 - id);
  x.erase(id, attr.size());
  x.insert(fimNome, attr);
}

}  // namespace

const TGanchos kGanchosISSSJP{.preparo = &PreparoISSSJP, .envio = &EnvioISSSJP};

}  // namespace quinvo::nfse::provedores
