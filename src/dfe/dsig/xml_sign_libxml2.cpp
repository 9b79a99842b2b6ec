#include "dfe/dsig/xml_sign_libxml2.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::dfe {

void RegisterLibXml2Signer() {
  RegisterXmlSignDriver(xsLibXml2, [](TDFeSSL* ADFeSSL) -> std::unique_ptr<TDFeSSLXmlSignClass> {
    return std::make_unique<TDFeSSLXmlSignLibXml2>(ADFeSSL);
  });
}

namespace {

constexpr const char* kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";

struct DocDel {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDel>;

// Collects libxml2's errors of the current thread instead of printing them.
class ErrorScope {
 public:
  ErrorScope() {
    xmlResetLastError();
    xmlSetStructuredErrorFunc(this, &ErrorScope::Handler);
  }
  ~ErrorScope() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
  static void Handler(void*, xmlErrorPtr) {}
};

// "text --> code - message" of libxml2's last error.
std::string TextoErroLibXml2(const std::string& texto) {
  xmlErrorPtr e = xmlGetLastError();
  if (!e || e->code == 0) return texto;
  std::string out = texto + " --> " + std::to_string(e->code);
  if (e->message) {
    std::string m = e->message;
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
    out += " - " + m;
  }
  return out;
}

bool DeclaraUTF8(const std::string& xml) {
  std::string head = xml.substr(0, 50);
  head = text::LowerAscii(head);
  size_t p = head.find("encoding");
  return p != std::string::npos && head.find("utf-8", p) != std::string::npos;
}

std::string SemDeclaracao(const std::string& xml) {
  size_t b = xml.find("<?xml");
  if (b == std::string::npos) return xml;
  size_t e = xml.find("?>", b);
  if (e == std::string::npos) return xml;
  return xml.substr(0, b) + xml.substr(e + 2);
}

// Line breaks (with their blanks) that stand alone between two tags are
// dropped before signing, so the signed document comes out on one line and
// no signed byte changes afterwards. Text content keeps its line breaks.
std::string SemQuebrasEntreTags(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  const size_t n = xml.size();
  size_t i = 0;
  while (i < n) {
    size_t gt = xml.find('>', i);
    if (gt == std::string::npos) {
      out.append(xml, i, std::string::npos);
      break;
    }
    out.append(xml, i, gt + 1 - i);
    size_t j = gt + 1;
    bool quebra = false;
    while (j < n && (xml[j] == ' ' || xml[j] == '\t' || xml[j] == '\r' || xml[j] == '\n')) {
      if (xml[j] == '\r' || xml[j] == '\n') quebra = true;
      ++j;
    }
    if (!(quebra && (j == n || xml[j] == '<'))) out.append(xml, gt + 1, j - gt - 1);
    i = j;
  }
  return out;
}

// No DOCTYPE, no DTD loading, no entity substitution, no network.
Doc Parse(const std::string& text, bool& doctype) {
  return Doc(ReadXmlWithoutDoctype(text, XML_PARSE_NONET | XML_PARSE_NOCDATA, doctype));
}

std::string LocalName(const std::string& name) {
  size_t p = name.find(':');
  return p == std::string::npos ? name : name.substr(p + 1);
}

bool NoCorresponde(xmlNodePtr node, const std::string& name, const std::string& ns) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  if (name != reinterpret_cast<const char*>(node->name)) return false;
  if (!ns.empty()) {
    if (!node->ns || !node->ns->href) return false;
    if (ns != reinterpret_cast<const char*>(node->ns->href)) return false;
  }
  return true;
}

xmlNodePtr LocalizarNo(xmlNodePtr start, const std::string& name, const std::string& ns) {
  std::string trimmed = name;
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  if (!start || trimmed.empty() || NoCorresponde(start, name, ns)) return start;
  for (xmlNodePtr c = start->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (xmlNodePtr r = LocalizarNo(c, name, ns)) return r;
  }
  return nullptr;
}

xmlNodePtr LocalizarNoAssinatura(xmlDocPtr doc, const std::string& infElement) {
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) return nullptr;
  std::string sig = "Signature", ns = kDSigNamespace;
  std::string inf = LocalName(infElement);
  if (!inf.empty()) {
    xmlNodePtr el = LocalizarNo(root, inf, "");
    if (el) {
      xmlNodePtr parent = el->parent;
      if (parent && parent->type == XML_ELEMENT_NODE && parent->name && *parent->name) {
        for (xmlNodePtr c = parent->last; c && c != el; c = c->prev)
          if (NoCorresponde(c, sig, ns)) return c;
      }
      for (xmlNodePtr c = el->next; c; c = c->next)
        if (NoCorresponde(c, sig, ns)) return c;
      // A signature inside the signed element itself.
      for (xmlNodePtr c = el->children; c; c = c->next)
        if (NoCorresponde(c, sig, ns)) return c;
    }
  }
  if (NoCorresponde(root->last, sig, ns)) return root->last;
  for (xmlNodePtr c = root->next; c; c = c->next)
    if (NoCorresponde(c, sig, ns)) return c;
  return nullptr;
}

// Elements whose attribute attr equals value.
void AcharPorId(xmlNodePtr node, const std::string& attr, const std::string& value, std::vector<xmlNodePtr>& out) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
      if (attr != reinterpret_cast<const char*>(a->name)) continue;
      xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
      if (v && value == reinterpret_cast<const char*>(v)) out.push_back(node);
      xmlFree(v);
    }
    AcharPorId(node->children, attr, value, out);
  }
}

struct C14NNodes {
  xmlNodePtr apex;     // null: the whole document
  xmlNodePtr exclude;  // the signature (enveloped-signature transform)
  // Answers already given, by element: the canonicaliser asks for every
  // node, attribute and namespace in scope, in document order, so an
  // element's own answer or its parent's is nearly always known.
  struct Answer {
    xmlNodePtr node = nullptr;
    int visible = 0;
  };
  static constexpr size_t kSlots = 256;
  Answer answers[kSlots];
  static size_t Slot(xmlNodePtr n) { return (reinterpret_cast<uintptr_t>(n) >> 4) % kSlots; }
  const Answer* Known(xmlNodePtr n) const {
    const Answer& a = answers[Slot(n)];
    return a.node == n ? &a : nullptr;
  }
  int Remember(xmlNodePtr n, int visible) {
    answers[Slot(n)] = {n, visible};
    return visible;
  }
};

// Visible: the node lies under the apex and not under the excluded node.
int Visivel(void* user, xmlNodePtr node, xmlNodePtr parent) {
  auto* c = static_cast<C14NNodes*>(user);
  xmlNodePtr owner = node;
  if (node->type == XML_NAMESPACE_DECL) owner = parent;
  else if (node->type == XML_ATTRIBUTE_NODE) owner = node->parent;
  if (!owner) return c->apex == nullptr ? 1 : 0;
  if (const C14NNodes::Answer* a = c->Known(owner)) return a->visible;
  if (owner == c->exclude) return c->Remember(owner, 0);
  // Below the parent, the answer only changes at the apex or the excluded node.
  if (owner != c->apex && owner->parent)
    if (const C14NNodes::Answer* a = c->Known(owner->parent)) return c->Remember(owner, a->visible);
  bool dentro = c->apex == nullptr;
  for (xmlNodePtr p = owner; p; p = p->parent) {
    if (c->exclude && p == c->exclude) return c->Remember(owner, 0);
    if (p == c->apex) dentro = true;
    if (p->type == XML_DOCUMENT_NODE) break;
  }
  return c->Remember(owner, dentro ? 1 : 0);
}

int WriteToString(void* ctx, const char* buf, int len) {
  static_cast<std::string*>(ctx)->append(buf, static_cast<size_t>(len));
  return len;
}

// While a subset is canonicalised, every ancestor of its apex keeps only the
// child on the path to it, so the canonicaliser walks the subset and its
// ancestors instead of the whole document (the Signature's SignedInfo would
// otherwise cost a walk over every node of the NF-e). Namespaces and xml:
// attributes come from the ancestors themselves, which stay; the lists are
// put back exactly as they were.
class SoCaminhoDoApice {
 public:
  explicit SoCaminhoDoApice(xmlNodePtr apex) {
    for (xmlNodePtr n = apex; n && n->type != XML_DOCUMENT_NODE && n->parent; n = n->parent) {
      xmlNodePtr parent = n->parent;
      saved_.push_back({parent, parent->children, parent->last, n, n->prev, n->next});
      parent->children = parent->last = n;
      n->prev = n->next = nullptr;
    }
  }
  ~SoCaminhoDoApice() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      it->parent->children = it->children;
      it->parent->last = it->last;
      it->node->prev = it->prev;
      it->node->next = it->next;
    }
  }
  SoCaminhoDoApice(const SoCaminhoDoApice&) = delete;
  SoCaminhoDoApice& operator=(const SoCaminhoDoApice&) = delete;

 private:
  struct Ligacoes {
    xmlNodePtr parent, children, last, node, prev, next;
  };
  std::vector<Ligacoes> saved_;
};

std::string Canonicalizar(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr exclude, bool exclusivo) {
  SoCaminhoDoApice caminho(apex);
  std::string out;
  xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(&WriteToString, nullptr, &out, nullptr);
  if (!buf) throw EFiscDFeException("Erro ao aplicar transformação C14N");
  C14NNodes nodes{apex, exclude};
  int rc = xmlC14NExecute(doc, &Visivel, &nodes, exclusivo ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0, nullptr, 0, buf);
  xmlOutputBufferClose(buf);
  if (rc < 0 || out.empty()) throw EFiscDFeException("Erro ao aplicar transformação C14N");
  return out;
}

xmlNodePtr InserirTemplateAssinatura(xmlDocPtr doc, const std::string& templ, const std::string& elemento) {
  std::string wrapped = "<a>" + templ + "</a>";
  Doc tdoc(xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, nullptr, XML_PARSE_NONET));
  if (!tdoc) throw EFiscDFeException("Erro ao selecionar os elementos do XML.");
  xmlNodePtr target = xmlDocGetRootElement(doc);
  std::string local = LocalName(elemento);
  if (!local.empty()) target = LocalizarNo(target, local, "");
  if (!target) throw EFiscDFeException("Nenhum elemento encontrado");
  xmlNodePtr last = nullptr;
  for (xmlNodePtr c = xmlDocGetRootElement(tdoc.get())->children; c; c = c->next) {
    xmlNodePtr copy = xmlDocCopyNode(c, doc, 1);
    if (!copy) throw EFiscDFeException("Erro ao selecionar os elementos do XML.");
    last = xmlAddChild(target, copy);
  }
  return last;
}

std::string SerializarLibXml2(xmlDocPtr doc, bool com_declaracao);

// The signed text: written directly when the tree allows it (see
// SerializarDireto), with the declaration libxml2 would write.
std::string Serializar(xmlDocPtr doc, bool com_declaracao) {
  const bool declaracaoSimples =
      !com_declaracao || ((!doc->version || xmlStrEqual(doc->version, BAD_CAST "1.0")) && doc->standalone < 0);
  std::string out;
  if (declaracaoSimples) {
    if (com_declaracao) out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (SerializarDireto(doc, true, out)) return out;
    out.clear();
  }
  return SerializarLibXml2(doc, com_declaracao);
}

std::string SerializarLibXml2(xmlDocPtr doc, bool com_declaracao) {
  std::string out;
  int opts = XML_SAVE_NO_EMPTY | (com_declaracao ? 0 : XML_SAVE_NO_DECL);
  xmlSaveCtxtPtr ctx = xmlSaveToIO(&WriteToString, nullptr, &out, "UTF-8", opts);
  if (!ctx) throw EFiscDFeException("Erro ao gravar o XML");
  xmlSaveDoc(ctx, doc);
  xmlSaveClose(ctx);
  // Only the line breaks libxml2 puts outside the root element go; nothing
  // signed is touched.
  if (com_declaracao) {
    size_t e = out.find("?>");
    if (e != std::string::npos && e + 2 < out.size() && out[e + 2] == '\n') out.erase(e + 2, 1);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string Conteudo(xmlNodePtr n) {
  if (!n) return {};
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

std::string Atributo(xmlNodePtr n, const char* name) {
  if (!n) return {};
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

std::string NodeText(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr b = xmlBufferCreate();
  xmlNodeDump(b, doc, node, 0, 0);
  std::string s(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
  xmlBufferFree(b);
  return s;
}

TSSLDgst DigestDoMetodo(const std::string& alg, TSSLDgst padrao) {
  if (alg == "http://www.w3.org/2000/09/xmldsig#sha1") return dgstSHA1;
  if (alg == "http://www.w3.org/2001/04/xmlenc#sha256") return dgstSHA256;
  if (alg == "http://www.w3.org/2001/04/xmlenc#sha512") return dgstSHA512;
  return padrao;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  if (FLibXml2Inicializada) return;
  xmlInitParser();
  FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::PadronizarNoAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces) {
  SignatureNode = "Signature";
  SelectionNamespaces = kDSigNamespace;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string&, const std::string&,
                                           const std::string& IdSignature, const std::string& IdAttr,
                                           const std::string& IdSignatureValue) {
  InicializarLibXml2();
  ErrorScope errors;
  const bool utf8 = DeclaraUTF8(ConteudoXML);
  std::string texto = utf8 ? ConteudoXML : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SemDeclaracao(ConteudoXML);
  texto = SemQuebrasEntreTags(texto);
  const std::string attr = IdAttr.empty() ? "Id" : IdAttr;
  const std::string uri = ExtrairURI(texto, docElement, attr);

  bool doctype = false;
  Doc doc = Parse(texto, doctype);
  if (doctype) throw EFiscDFeException(kDoctypeRefused);
  if (!doc) throw EFiscDFeException(TextoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (!root) throw EFiscDFeException("Erro: Falha ao localizar o nó Raiz");

  if (xmlNodePtr old = LocalizarNoAssinatura(doc.get(), infElement)) {
    xmlUnlinkNode(old);
    xmlFreeNode(old);
  }

  // The referenced element: the one whose Id is the URI.
  xmlNodePtr apex = nullptr;
  if (!uri.empty()) {
    std::vector<xmlNodePtr> found;
    AcharPorId(root, attr, uri, found);
    if (found.empty()) {
      std::string local = LocalName(infElement);
      apex = local.empty() ? root : LocalizarNo(root, local, "");
      if (!apex) throw EFiscDFeException("Erro: Falha ao localizar o nó de Assinatura");
    } else {
      apex = found.front();
    }
  }

  const bool exclusivo = FpDFeSSL->SSLC14NMode == cmC14N_EXCLUSIVE;
  std::string templ = GerarTemplateAssinatura(uri, true, IdSignature, FpDFeSSL->SSLDgst, IdSignatureValue, exclusivo);
  xmlNodePtr sig = InserirTemplateAssinatura(doc.get(), templ, docElement);

  std::string referencia = Canonicalizar(doc.get(), apex, sig, exclusivo);
  xmlNodePtr digest = LocalizarNo(sig, "DigestValue", "");
  if (!digest) throw EFiscDFeException("Node DigestValue não encontrado");
  std::string digest_b64 = FpDFeSSL->CalcHash(referencia, FpDFeSSL->SSLDgst, outBase64, false);
  xmlNodeSetContent(digest, reinterpret_cast<const xmlChar*>(digest_b64.c_str()));

  xmlNodePtr signed_info = LocalizarNo(sig, "SignedInfo", "");
  if (!signed_info) throw EFiscDFeException("Node SignedInfo não encontrado");
  std::string si = Canonicalizar(doc.get(), signed_info, nullptr, exclusivo);
  xmlNodePtr sigval = LocalizarNo(sig, "SignatureValue", "");
  if (!sigval) throw EFiscDFeException("Node SignatureValue não encontrado");
  std::string sig_b64 = FpDFeSSL->CalcHash(si, FpDFeSSL->SSLDgst, outBase64, true);
  xmlNodeSetContent(sigval, reinterpret_cast<const xmlChar*>(sig_b64.c_str()));

  xmlNodePtr x509 = LocalizarNo(sig, "X509Certificate", "");
  if (!x509) throw EFiscDFeException("Node X509Certificate não encontrado");
  std::string der = FpDFeSSL->DadosCertificado().DERBase64;
  xmlNodeSetContent(x509, reinterpret_cast<const xmlChar*>(der.c_str()));

  return Serializar(doc.get(), utf8);
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  InicializarLibXml2();
  MsgErro.clear();
  std::string path = ArqSchema;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.rfind("//", 0) == 0) path = "file:///" + path;
  return ValidarXmlComSchema(ConteudoXML, path, MsgErro);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                const std::string& infElement, const std::string&,
                                                const std::string&, const std::string&, const std::string& IdAttr) {
  InicializarLibXml2();
  ErrorScope errors;
  MsgErro.clear();
  struct Descarrega {
    TDFeSSL* ssl;
    ~Descarrega() { ssl->DescarregarCertificado(); }
  } descarrega{FpDFeSSL};

  bool doctype = false;
  Doc doc = Parse(ConteudoXML, doctype);
  if (doctype) {
    MsgErro = kDoctypeRefused;
    return false;
  }
  if (!doc) {
    MsgErro = TextoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (!root) {
    MsgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  xmlNodePtr sig = LocalizarNoAssinatura(doc.get(), infElement);
  if (!sig) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  const std::string sig_text = NodeText(doc.get(), sig);
  xmlNodePtr signed_info = LocalizarNo(sig, "SignedInfo", kDSigNamespace);
  xmlNodePtr reference = LocalizarNo(sig, "Reference", kDSigNamespace);
  xmlNodePtr digest_node = LocalizarNo(sig, "DigestValue", kDSigNamespace);
  xmlNodePtr sigval_node = LocalizarNo(sig, "SignatureValue", kDSigNamespace);
  xmlNodePtr x509_node = LocalizarNo(sig, "X509Certificate", kDSigNamespace);
  if (!signed_info || !reference || !digest_node || !sigval_node || !x509_node) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  TSSLDgst dgst = ObterDigestAssinatura(sig_text);
  TSSLDgst ref_dgst = DigestDoMetodo(Atributo(LocalizarNo(reference, "DigestMethod", kDSigNamespace), "Algorithm"), dgst);
  bool ref_exclusivo = false;
  if (xmlNodePtr tr = LocalizarNo(reference, "Transforms", kDSigNamespace)) {
    for (xmlNodePtr t = tr->children; t; t = t->next)
      if (NoCorresponde(t, "Transform", kDSigNamespace) && Atributo(t, "Algorithm") == kExcC14N) ref_exclusivo = true;
  }
  const bool si_exclusivo =
      Atributo(LocalizarNo(signed_info, "CanonicalizationMethod", kDSigNamespace), "Algorithm") == kExcC14N;

  // The reference must point at the signed element, by its Id, and the Id
  // must be unique in the document.
  std::string uri = Atributo(reference, "URI");
  xmlNodePtr apex = nullptr;
  if (!uri.empty()) {
    if (uri[0] != '#') {
      MsgErro = "Erro: Referência da assinatura inválida: \"" + uri + "\"";
      return false;
    }
    std::vector<xmlNodePtr> found;
    AcharPorId(root, IdAttr.empty() ? "Id" : IdAttr, uri.substr(1), found);
    std::string local = LocalName(infElement);
    if (found.size() != 1 || (!local.empty() && local != reinterpret_cast<const char*>(found[0]->name))) {
      MsgErro = "Erro: Referência da assinatura \"" + uri + "\" não corresponde ao elemento " +
                (local.empty() ? std::string("assinado") : local);
      return false;
    }
    apex = found[0];
  }

  auto digest = crypto::Base64Decode(Conteudo(digest_node));
  auto sigval = crypto::Base64Decode(Conteudo(sigval_node));
  if (!digest || digest->empty() || !sigval || sigval->empty()) {
    MsgErro = "Erro: Assinatura com conteúdo inválido";
    return false;
  }
  std::string referencia = Canonicalizar(doc.get(), apex, sig, ref_exclusivo);
  if (!FpDFeSSL->ValidarHash(referencia, ref_dgst, *digest, false)) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }
  if (!FpDFeSSL->CarregarCertificadoPublico(Conteudo(x509_node))) {
    MsgErro = "Erro: Certificado da assinatura inválido";
    return false;
  }
  std::string si = Canonicalizar(doc.get(), signed_info, nullptr, si_exclusivo);
  return FpDFeSSL->ValidarHash(si, dgst, *sigval, true);
}

}  // namespace quinvo::dfe
