// SiapSistemas's hooks (hooks.h).
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

// The company's document as its batch carries it: Cnpj for 14 letters and
// digits (upper case), else Cpf, nothing without one; its municipal
// registration as it stands.
std::string DocumentoLote(const std::string& doc) {
  const std::string d = texto::LetrasENumerosMaiusculas(doc);
  if (d.empty()) return {};
  return d.size() == 14 ? "<Cnpj>" + d + "</Cnpj>" : "<Cpf>" + d + "</Cpf>";
}

// The message as the vendor reads it. A unitary send (and a test send) is
// the RPS list alone inside the message's root; a batch has LoteRps
// without attributes, the issuer's document inside Cnpj and, after
// ListaRps, Id ("Lote_" + the number) and Versao as elements.
void LoteSiapSistemas203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return;
  std::string& x = r.ArquivoEnvio;
  const size_t lote = x.find("<LoteRps");
  if (lote == std::string::npos) return;  // a unitary message stays as built
  const size_t fimTag = x.find('>', lote);
  const size_t numero = x.find("</NumeroLote>", fimTag), qtd = x.find("<QuantidadeRps>", fimTag);
  const size_t lista = x.find("</ListaRps>", fimTag);
  if (fimTag == std::string::npos || numero == std::string::npos || qtd == std::string::npos ||
      lista == std::string::npos || !(numero < qtd && qtd < lista))
    return;
  if (p.Owner().WebService().Emite.ModoEnvio == meTeste) {
    const size_t ini = x.find("<ListaRps>", qtd), raiz = x.find('>'), fimRaiz = x.rfind("</");
    if (ini == std::string::npos || raiz == std::string::npos || fimRaiz == std::string::npos || raiz >= lote)
      return;
    x = x.substr(0, raiz + 1) + x.substr(ini + 10, lista - ini - 10) + x.substr(fimRaiz);
    return;
  }
  // The start tag keeps only its namespace declarations.
  std::string ns;
  const std::string tag = x.substr(lote, fimTag - lote);
  for (size_t a = 0; (a = tag.find(" xmlns", a)) != std::string::npos;) {
    const size_t q1 = tag.find('"', a), q2 = q1 == std::string::npos ? q1 : tag.find('"', q1 + 1);
    if (q2 == std::string::npos) break;
    ns += tag.substr(a, q2 + 1 - a);
    a = q2 + 1;
  }
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  const std::string ident = "<Cnpj>" + DocumentoLote(e.CNPJ) + "</Cnpj>" +
                            (e.InscMun.empty() ? std::string()
                                               : "<InscricaoMunicipal>" + texto::EscaparXml(e.InscMun) +
                                                     "</InscricaoMunicipal>");
  IFiscNFSeXProvider* prov = p.Owner().Provider();
  const std::string versao = prov ? prov->ConfigWebServices().VersaoDados : std::string();
  const std::string fim = "<Id>Lote_" + texto::EscaparXml(r.NumeroLote) + "</Id><Versao>" + versao + "</Versao>";
  x = x.substr(0, lote) + "<LoteRps" + ns + ">" + x.substr(fimTag + 1, numero + 13 - fimTag - 1) + ident +
      x.substr(qtd, lista + 11 - qtd) + fim + x.substr(lista + 11);
}

}  // namespace

const TGanchos kGanchosSiapSistemas203{.preparo = &LoteSiapSistemas203};

}  // namespace quinvo::nfse::provedores
