// PublicSoft's hooks (hooks.h).
#include <algorithm>
#include <cctype>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/model/nfse_responses.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The token request carries no message.
bool PrepararPublicSoft203(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::GerarToken) return false;
  r.ArquivoEnvio.clear();
  return true;
}

// The batch's LoteRps without an Id attribute; the unitary message without
// a namespace declaration on its root.
void PreparoPublicSoft203(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return;
  std::string& x = r.ArquivoEnvio;
  // The attribute text starts with its leading space and ends with its opening quote, so the erase
  // takes the space, the name and the value: <LoteRps Id="5" versao="1"> becomes <LoteRps
  // versao="1">.
  auto semAtributo = [&x](size_t tag, const std::string& attr) {
    const size_t fim = x.find('>', tag);
    const size_t a = x.find(attr, tag);
    // An attribute found beyond this tag's ">" belongs to another element and has to stay.
    if (fim == std::string::npos || a == std::string::npos || a > fim) return;
    const size_t q = x.find('"', a + attr.size());
    if (q != std::string::npos && q < fim) x.erase(a, q + 1 - a);
  };
  // The batch is tested first and returns, so its root keeps the namespace declaration.
  if (const size_t lote = x.find("<LoteRps"); lote != std::string::npos) return semAtributo(lote, " Id=\"");
  if (x.rfind("<GerarNfseEnvio", 0) == 0) semAtributo(0, " xmlns=\"");
}

// The batch goes with an XML declaration in front.
void EnvioPublicSoft203(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m == tmRecepcionar) r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.ArquivoEnvio;
}

// The token request's answer: the text of its first Mensagem is the token,
// unless it speaks of an error ("erro"): then its message list.
bool RetornoPublicSoft203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::GerarToken) return false;
  auto* t = dynamic_cast<TNFSeGerarTokenResponse*>(&r);
  const std::string& x = r.ArquivoRetorno;
  // The lower-case copy serves the search only. tolower works byte by byte and keeps the length,
  // so a position in baixo is valid in x, and the token is cut from x with its case intact.
  std::string baixo = x;
  std::transform(baixo.begin(), baixo.end(), baixo.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string mensagem;
  for (size_t a = 0; (a = baixo.find("mensagem", a)) != std::string::npos; a += 8) {
    // Accepts "<mensagem>" and "<ns2:mensagem x=...", but not "<listamensagemretorno>", where the
    // word has other letters around it.
    const bool abre = a > 0 && (baixo[a - 1] == '<' || baixo[a - 1] == ':') && a + 8 < baixo.size() &&
                      (baixo[a + 8] == '>' || baixo[a + 8] == ' ');
    // A prefixed closing tag, "</ns2:mensagem>", also has ":" before the word; the "/" after its
    // "<" rules it out.
    const size_t lt = baixo.rfind('<', a);
    if (!abre || lt == std::string::npos || baixo[lt + 1] == '/') continue;
    // The value runs from the tag's ">" to the next "</"; without either of them the search ends
    // with an empty mensagem.
    const size_t ini = baixo.find('>', a), fim = baixo.find("</", ini);
    if (ini == std::string::npos || fim == std::string::npos) break;
    mensagem = x.substr(ini + 1, fim - ini - 1);
    break;
  }
  std::string m = mensagem;
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!mensagem.empty() && m.find("erro") == std::string::npos) {
    // The cast gives null for another response type; the answer then still counts as handled, with
    // no token stored.
    if (t) t->Token = mensagem;
    return true;
  }
  if (x.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(x);
    p.LerMensagensRetornoABRASF(d.Root(), r);
    r.Sucesso = r.Erros().Count() == 0;
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosPublicSoft203{.preparo = &PreparoPublicSoft203,
                                     .envio = &EnvioPublicSoft203,
                                     .retorno = &RetornoPublicSoft203,
                                     .preparar = &PrepararPublicSoft203};

}  // namespace quinvo::nfse::provedores
