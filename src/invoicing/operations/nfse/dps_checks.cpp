// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/dps_checks.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <regex>

#include <nlohmann/json.hpp>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/model/nfse_types.h"

namespace quinvo::invoicing::operations {

namespace {

const char* const kNamespaceXmlns = "http://www.w3.org/2000/xmlns/";

// Matches the whole text and compiles each pattern once per thread. The cache compares the
// pattern's address, not its characters, so callers must pass string literals: a buffer refilled
// with another pattern would find the old one.
bool Casa(const std::string& s, const char* padrao) {
  // The patterns are anchored at both ends: regex_match takes the whole text.
  static thread_local std::vector<std::pair<const char*, std::regex>> cache;
  for (auto& [p, r] : cache)
    if (p == padrao) return std::regex_match(s, r);
  cache.emplace_back(padrao, std::regex(padrao, std::regex::ECMAScript));
  return std::regex_match(s, cache.back().second);
}

// A missing namespace reads as an empty string, so callers can use strcmp without a null test.
const char* Ns(const xmlNode* n) { return n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : ""; }
const char* Ns(const xmlAttr* a) { return a->ns && a->ns->href ? reinterpret_cast<const char*>(a->ns->href) : ""; }
const char* Nome(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

bool NoNacional(const xmlNode* n, const char* nome) {
  return n && n->type == XML_ELEMENT_NODE && std::strcmp(Nome(n), nome) == 0 &&
         std::strcmp(Ns(n), kNamespaceNFSeNacional) == 0;
}

// libxml2 allocates the returned text, so it is copied and then released with xmlFree. An
// attribute with no value gives a null pointer, read here as empty.
std::string Valor(xmlAttr* a) {
  xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
  std::string r = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return r;
}

std::string Trim(std::string s) {
  const auto ini = s.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return {};
  return s.substr(ini, s.find_last_not_of(" \t\r\n") - ini + 1);
}

// Starts at the given node itself, so a caller moving on passes n->next. Indentation text and
// comments between elements are stepped over.
xmlNode* ProximoElemento(xmlNode* n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

// A number of up to 18 digits; -1 otherwise.
long long Numero(const std::string& s) {
  // Eighteen digits fit in a long long, whose maximum has nineteen, so stoll cannot overflow after
  // this test.
  if (s.empty() || s.size() > 18 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return -1;
  return std::stoll(s);
}

}  // namespace

std::string SomenteNumeros(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string ValidarCodigoServicoNacional(const std::string& codigo) {
  // Punctuation is dropped before counting: "01.01.01" becomes "010101" and passes, while
  // "1.01.01" leaves five digits and is refused, since no zero is added.
  const std::string d = SomenteNumeros(codigo);
  if (d.size() != 6)
    throw Exception(
        "Código Nacional do Serviço inválido para NFS-e Nacional.\r\rInforme o código com 6 dígitos. Exemplo: "
        "010101.\r\rCódigo informado: " +
        codigo);
  return d;
}

std::string ValidarCodigoTributacaoMunicipal(const std::string& codigo) {
  // "010" and "0.10" both give "010"; "10" is refused because a missing leading zero is not filled
  // in.
  const std::string d = SomenteNumeros(codigo);
  if (d.size() != 3)
    throw Exception(
        "Código de Tributação Municipal inválido para NFS-e Nacional.\r\rInforme o código com exatamente 3 dígitos. "
        "Exemplo: 010.\r\rCódigo informado: " +
        codigo);
  return d;
}

void DefinirProvedorMunicipal(nfse::TFiscNFSeX& comp, const std::string& nome) {
  const std::string n = Trim(nome);
  if (n.empty()) throw Exception("Provedor municipal não informado.");
  // Walks the provider values from 0 until one has no name. This relies on the values being
  // contiguous and on an empty name after the last one; a gap would hide the providers behind it.
  for (int i = 0;; ++i) {
    const std::string_view p = nfse::NomeProvedor(static_cast<nfse::TnfseProvedor>(i));
    if (p.empty()) break;
    // The lengths are compared first because this form of std::equal does not know where n ends.
    if (p.size() == n.size() && std::equal(p.begin(), p.end(), n.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      comp.Configuracoes().Geral().Provedor = static_cast<nfse::TnfseProvedor>(i);
      return;
    }
  }
  throw Exception("Provedor municipal inválido para o FiscNFSeX: " + n);
}

bool EhIdDPS(const std::string& s) { return Casa(s, "DPS[0-9]{42}"); }
// The digit after the first seven selects the form of the next fourteen characters: after 1 only
// digits, after 2 digits or capital letters. The length is 45 either way (3 + 7 + 1 + 14 + 20), as
// in EhIdDPS.
bool EhIdDPSComLetras(const std::string& s) { return Casa(s, "DPS[0-9]{7}(1[0-9]{14}|2[0-9A-Z]{14})[0-9]{20}"); }
bool EhIdNFSe(const std::string& s) { return Casa(s, "NFS[0-9]{50}"); }
// Same 53 characters as EhIdNFSe, with letters allowed only in the fourteen positions after the
// first nine digits.
bool EhIdNFSeComLetras(const std::string& s) { return Casa(s, "NFS[0-9]{9}[0-9A-Z]{14}[0-9]{27}"); }
bool EhChaveAcessoNFSe(const std::string& s) { return Casa(s, "[0-9]{9}[0-9A-Z]{14}[0-9]{27}"); }
// One to fifteen digits without a leading zero, so "0" and "007" both fail and a match can be
// converted to long long.
bool EhNumeroDPS(const std::string& s) { return Casa(s, "[1-9][0-9]{0,14}"); }
bool EhNumeroNFSe(const std::string& s) { return Casa(s, "[1-9][0-9]{0,12}"); }

TDocumentoNFSe::~TDocumentoNFSe() {
  if (doc_) xmlFreeDoc(doc_);
}

TDocumentoNFSe& TDocumentoNFSe::operator=(TDocumentoNFSe&& o) noexcept {
  if (this != &o) {
    // The document held so far is freed before the other one is taken over; the source is then
    // emptied so that its destructor does not free the same document again.
    if (doc_) xmlFreeDoc(doc_);
    doc_ = o.doc_;
    o.doc_ = nullptr;
  }
  return *this;
}

xmlNode* TDocumentoNFSe::Raiz() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }

TDocumentoNFSe CarregarXMLNFSe(const std::string& xml) {
  // Blank and oversized texts are turned away before any search or parsing.
  if (Trim(xml).empty() || xml.size() > kTamanhoMaximoXMLNFSe) throw Exception("XML da NFS-e inválido.");
  static const std::string kDoctype = "<!DOCTYPE";
  // Only the document's side is raised to capitals, as kDoctype is already in capitals. The search
  // covers the whole text, so the word is refused even inside a comment or CDATA section.
  const auto achado = std::search(xml.begin(), xml.end(), kDoctype.begin(), kDoctype.end(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
  if (achado != xml.end()) throw Exception("XML da NFS-e inválido.");
  std::string erro;
  xmlDoc* d = dfe::FiscXmlParseSeguro(xml, erro);
  // Malformed text has its own exception type because ConferirNFSeAutorizada turns that one into
  // false and lets the other failures through.
  if (!d) throw EXMLNFSeMalFormado(erro.empty() ? "XML da NFS-e mal formado." : erro);
  // The wrapper takes ownership before the root is tested, so the throw below still frees the
  // document.
  TDocumentoNFSe doc(d);
  if (!doc.Raiz()) throw Exception("XML da NFS-e sem elemento principal.");
  return doc;
}

xmlNode* ElementoNacional(xmlNode* no, const char* nome_local) {
  // Looks at direct children only and returns the first match. A null parent takes the same path
  // as a missing element and raises.
  for (xmlNode* c = no ? no->children : nullptr; c; c = c->next)
    if (NoNacional(c, nome_local)) return c;
  throw Exception(std::string("Elemento ausente no XML da NFS-e: ") + nome_local);
}

xmlNode* InfDPSNacional(const TDocumentoNFSe& doc) {
  if (!NoNacional(doc.Raiz(), "DPS")) throw Exception("O arquivo registrado não contém uma DPS nacional.");
  return ElementoNacional(doc.Raiz(), "infDPS");
}

std::string IdentificadorXML(xmlNode* no) {
  // The name is case-sensitive, and an attribute "Id" bound to a namespace does not count.
  for (xmlAttr* a = no ? no->properties : nullptr; a; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), "Id") == 0 && !a->ns) return Valor(a);
  throw Exception("Identificador ausente no XML da NFS-e.");
}

bool EhDeclaracaoNamespace(xmlAttr* a) {
  // libxml2 keeps declarations apart from the attributes; an attribute that
  // still names them is one all the same.
  const char* nome = reinterpret_cast<const char*>(a->name);
  if (std::strcmp(nome, "xmlns") == 0) return true;
  if (a->ns && a->ns->prefix && std::strcmp(reinterpret_cast<const char*>(a->ns->prefix), "xmlns") == 0) return true;
  return std::strcmp(Ns(a), kNamespaceXmlns) == 0;
}

// Checks one direction only: each attribute of a must exist in b with the same value, and extras
// in b go unnoticed. CompararElementos calls it both ways to get equality. Attribute order and
// prefixes have no influence, as namespaces are compared by URI.
bool AtributosContidos(xmlNode* a, xmlNode* b) {
  for (xmlAttr* x = a->properties; x; x = x->next) {
    if (EhDeclaracaoNamespace(x)) continue;
    xmlAttr* y = b->properties;
    for (; y; y = y->next)
      if (std::strcmp(reinterpret_cast<const char*>(x->name), reinterpret_cast<const char*>(y->name)) == 0 &&
          std::strcmp(Ns(x), Ns(y)) == 0)
        break;
    if (!y || Valor(x) != Valor(y)) return false;
  }
  return true;
}

// Joins the element's own text and CDATA pieces, leaving out the text of its children. Trimming at
// the end makes the indentation around child elements vanish, so a pretty-printed document equals
// a compact one.
std::string TextoDireto(xmlNode* no) {
  std::string r;
  for (xmlNode* c = no->children; c; c = c->next)
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      r += reinterpret_cast<const char*>(c->content);
  return Trim(r);
}

// Compares two trees recursively: name and namespace, attributes, own text, then the child
// elements pairwise in document order. The same children in another order are therefore a
// difference, while comments and whitespace between elements are not.
bool CompararElementos(xmlNode* a, xmlNode* b, bool tolerar_emissao) {
  if (std::strcmp(Nome(a), Nome(b)) != 0 || std::strcmp(Ns(a), Ns(b)) != 0) return false;
  if (!AtributosContidos(a, b) || !AtributosContidos(b, a)) return false;
  const std::string ta = TextoDireto(a), tb = TextoDireto(b);
  if (tolerar_emissao && NoNacional(a, "dhEmi")) {
    // Only the first ten characters, the date, must agree: "2030-05-10T08:00:00-03:00" matches
    // "2030-05-10T17:30:00-03:00" but not a time on the next day. Shorter texts never match.
    if (ta.size() < 10 || tb.size() < 10 || ta.compare(0, 10, tb, 0, 10) != 0) return false;
  } else if (ta != tb) {
    return false;
  }
  xmlNode* x = ProximoElemento(a->children);
  xmlNode* y = ProximoElemento(b->children);
  for (; x && y; x = ProximoElemento(x->next), y = ProximoElemento(y->next))
    if (!CompararElementos(x, y, tolerar_emissao)) return false;
  // Both lists must run out together; a child left over on either side is a difference.
  return !x && !y;
}

std::string TextoFilho(xmlNode* no, const char* nome_local) {
  for (xmlNode* c = no ? no->children : nullptr; c; c = c->next)
    if (NoNacional(c, nome_local)) return TextoDireto(c);
  return {};
}

bool MesmaDPS(const std::string& x, const std::string& y, bool tolerar_emissao) {
  // An empty text means there is nothing to compare and gives false, where CarregarXMLNFSe would
  // raise.
  if (x.empty() || y.empty()) return false;
  const TDocumentoNFSe a = CarregarXMLNFSe(x);
  const TDocumentoNFSe b = CarregarXMLNFSe(y);
  return CompararElementos(InfDPSNacional(a), InfDPSNacional(b), tolerar_emissao);
}

// Accepts an NFS-e only if it embeds the very DPS given, then fills r from it. A mismatch or
// malformed XML returns false; a missing element or identifier raises. The cheap field checks run
// first, and their identifier patterns guarantee the lengths that the later substr calls count on.
bool ConferirNFSeAutorizada(const std::string& dps, const std::string& nfse, TNFSeNacionalConfirmada& r) {
  r = {};
  try {
    const TDocumentoNFSe d = CarregarXMLNFSe(dps);
    const TDocumentoNFSe n = CarregarXMLNFSe(nfse);
    if (!NoNacional(n.Raiz(), "NFSe")) return false;
    xmlNode* inf_dps = InfDPSNacional(d);
    xmlNode* inf_nfse = ElementoNacional(n.Raiz(), "infNFSe");
    xmlNode* inf_dps_nfse = ElementoNacional(ElementoNacional(inf_nfse, "DPS"), "infDPS");

    const std::string amb = TextoFilho(inf_dps, "tpAmb");
    if ((amb != "1" && amb != "2") || amb != TextoFilho(inf_dps_nfse, "tpAmb")) return false;

    const std::string id_dps = IdentificadorXML(inf_dps);
    const std::string id_nfse = IdentificadorXML(inf_nfse);
    std::string versao;
    for (xmlAttr* a = d.Raiz()->properties; a; a = a->next)
      if (std::strcmp(reinterpret_cast<const char*>(a->name), "versao") == 0 && !a->ns) versao = Valor(a);
    // Identifiers with letters are accepted only in environment "2" with version "1.01"; any other
    // combination needs digits throughout.
    const bool letras = amb == "2" && versao == "1.01";
    if (letras ? !(EhIdDPSComLetras(id_dps) && EhIdNFSeComLetras(id_nfse)) : !(EhIdDPS(id_dps) && EhIdNFSe(id_nfse)))
      return false;
    if (IdentificadorXML(inf_dps_nfse) != id_dps) return false;

    const std::string n_dps = TextoFilho(inf_dps, "nDPS");
    if (!EhNumeroDPS(n_dps) || n_dps != TextoFilho(inf_dps_nfse, "nDPS")) return false;
    // The last fifteen of the identifier's 45 characters repeat the DPS number padded with zeros:
    // "000000000000042" reads as 42 and agrees with nDPS "42".
    if (Numero(id_dps.substr(30, 15)) != std::stoll(n_dps)) return false;

    if (TextoFilho(inf_nfse, "cStat") != "100") return false;
    r.NumeroNFSe = TextoFilho(inf_nfse, "nNFSe");
    // The note number sits after "NFS", nine digits and fourteen characters (3 + 9 + 14 = 26),
    // zero-padded to thirteen digits.
    if (!EhNumeroNFSe(r.NumeroNFSe) || Numero(id_nfse.substr(26, 13)) != std::stoll(r.NumeroNFSe)) return false;

    // The tolerance is off here, so even the emission time must be identical.
    if (!CompararElementos(inf_dps, inf_dps_nfse, false)) return false;

    // Tested only after everything agreed, so this error means that the note does belong to the
    // DPS and merely cannot be stored as an int. It leaves through the catch-all below, which
    // clears r and rethrows.
    if (std::stoll(n_dps) > INT_MAX || std::stoll(r.NumeroNFSe) > INT_MAX)
      throw ENumeracaoNFSe("A NFS-e foi localizada, mas a numeração excede o limite atual do QUINV.");
    r.NumeroDPS = static_cast<int>(std::stoll(n_dps));
    // Dropping "NFS" from the 53-character identifier leaves the 50-character access key.
    r.Chave = id_nfse.substr(3, 50);
    r.XML = nfse;
    return true;
  } catch (const EXMLNFSeMalFormado&) {
    r = {};
    return false;
  } catch (...) {
    r = {};
    throw;
  }
}

bool ConferirNFSePendencia(const std::string& xml_dps, const std::string& xml_dps_retentativa,
                           const std::string& nfse, TNFSeNacionalConfirmada& r) {
  if (ConferirNFSeAutorizada(xml_dps, nfse, r)) return true;
  // The second check starts by resetting r, so nothing from the failed first attempt remains in
  // it.
  return !xml_dps_retentativa.empty() && ConferirNFSeAutorizada(xml_dps_retentativa, nfse, r);
}

bool RejeicaoDefinitivaDPS(const nfse::TNFSeWebserviceResponse& r, const std::string& id, const std::string& ambiente,
                           int status) {
  // The length is fixed here because substr(3) further down compares the identifier without its
  // "DPS" prefix.
  if (status != 400 || (ambiente != "1" && ambiente != "2") || id.rfind("DPS", 0) != 0 || id.size() != 45)
    return false;
  std::string metodo = r.ReqMethod;
  for (char& c : metodo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (r.Sucesso || r.Erros().Count() == 0 || metodo != "POST") return false;
  // A rejection is a short JSON text: anything larger is no rejection of ours.
  if (r.ArquivoRetorno.size() > kTamanhoMaximoRejeicao) return false;
  if (Trim(r.ArquivoRetorno).empty() || !Trim(r.Link).empty()) return false;
  // With exceptions turned off, a text that is no JSON comes back as a discarded value and counts
  // as no rejection.
  const nlohmann::json j = nlohmann::json::parse(r.ArquivoRetorno, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Missing and null keys read as empty, and other types as their JSON text, so tipoAmbiente may
  // arrive as "2" or as the number 2.
  auto texto = [&](const char* k) {
    const auto it = j.find(k);
    if (it == j.end() || it->is_null()) return std::string();
    return it->is_string() ? Trim(it->get<std::string>()) : Trim(it->dump());
  };
  if (texto("tipoAmbiente") != ambiente || texto("versaoAplicativo").empty()) return false;
  if (r.Data == dfe::TDateTime{}) return false;
  if (!j.contains("erros") || !j["erros"].is_array()) return false;
  // A key or a packed NFS-e in the answer means a note may exist, so the DPS cannot be given up as
  // rejected.
  if (!texto("chaveAcesso").empty() || !texto("nfseXmlGZipB64").empty()) return false;
  const std::string nota = Trim(r.idNota);
  // The note may be named with or without the "DPS" prefix; an answer that names none is accepted,
  // one that names another is not.
  if (!nota.empty() && nota != id && nota != id.substr(3)) return false;
  // One incomplete error is enough to make the whole answer inconclusive.
  for (int i = 0; i < r.Erros().Count(); ++i)
    if (Trim(r.Erros()[i].Codigo).empty() || Trim(r.Erros()[i].Descricao).empty()) return false;
  return true;
}

}  // namespace quinvo::invoicing::operations
