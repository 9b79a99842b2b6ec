/*
 * Signs XML with an enveloped signature, validates it against a schema and verifies signatures,
 * working on libxml2 trees. Signing has two entries that meet in AssinarArvore: Assinar tidies a
 * text, takes the reference URI from it and parses it, while AssinarDocumento signs a ready tree
 * if two checks show that its text would give the same result, and otherwise goes through Assinar.
 * The shared part removes an old signature, inserts the template, fills in the digest, signs
 * SignedInfo and then serialises. Verification parses a text and checks the digest before the
 * signature value. Hashing, keys and certificates are left to the facade, FpDFeSSL.
 */
#include "dfe/dsig/xml_sign_libxml2.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/dsig/canonical_text.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/ssl/dfe_ssl.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::dfe {

// Registers a factory, not an instance: each call of the lambda builds a new driver bound to the
// facade it is given, and the caller owns it.
void RegisterLibXml2Signer() {
  RegisterXmlSignDriver(xsLibXml2, [](TDFeSSL* ADFeSSL) -> std::unique_ptr<TDFeSSLXmlSignClass> {
    return std::make_unique<TDFeSSLXmlSignLibXml2>(ADFeSSL);
  });
}

namespace {

constexpr const char* kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";

// Frees the whole tree, so a node pointer taken from a Doc is dead once the Doc goes out of scope.
// Text has to be copied out before that.
struct DocDel {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDel>;

// Collects libxml2's errors of the current thread instead of printing them.
class ErrorScope {
 public:
  // The reset makes TextoErroLibXml2 report an error raised inside this scope and not an older
  // one. The handler itself does nothing but keep libxml2 quiet; the error is read later from
  // libxml2's own last-error record.
  ErrorScope() {
    xmlResetLastError();
    xmlSetStructuredErrorFunc(this, &ErrorScope::Handler);
  }
  // This puts back libxml2's default handler, not the one that was set before, so scopes are not
  // to be nested: the end of an inner one would end the outer one too.
  ~ErrorScope() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
  static void Handler(void*, xmlErrorPtr) {}
};

// "text --> code - message" of libxml2's last error.
std::string TextoErroLibXml2(const std::string& texto) {
  xmlErrorPtr e = xmlGetLastError();
  if (!e || e->code == 0) return texto;
  std::string out = texto + " --> " + std::to_string(e->code);
  if (e->message) out += std::string(" - ") + e->message;
  return out;
}

// Looks at the first 50 bytes, in lower case, and wants "utf-8" somewhere after "encoding". The
// usual declaration with version 1.0 and encoding UTF-8 is 38 characters long and fits. For
// signing, the answer also decides whether the signed text starts with a declaration.
bool DeclaraUTF8(const std::string& xml) {
  std::string head = xml.substr(0, 50);
  head = text::LowerAscii(head);
  size_t p = head.find("encoding");
  return p != std::string::npos && head.find("utf-8", p) != std::string::npos;
}

// A text with no declaration, or with one that is never closed, comes back unchanged. Assinar
// calls this before putting its own declaration in front, because a parser refuses a second one.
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
    // The scan goes from one '>' to the next and does not know real tags, so a '>' inside a CDATA
    // section counts as well. TArvoreDoTexto::Elemento has to allow for that.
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
    // The run of blanks is dropped if it holds a line break and is followed by '<' or the end of
    // the text. So "<a>\n  <b>" becomes "<a><b>", while "<a>  <b>" and "<a>\nx" stay as they are.
    if (!(quebra && (j == n || xml[j] == '<'))) out.append(xml, gt + 1, j - gt - 1);
    i = j;
  }
  return out;
}

// No DOCTYPE, no DTD loading, no entity substitution, no network.
Doc Parse(const std::string& text, bool& doctype) {
  // XML_PARSE_NOCDATA turns CDATA sections into plain text nodes, which is also how canonical XML
  // writes them. Callers test doctype before they test for a null tree, so that a refused DOCTYPE
  // gets its own message.
  return Doc(ReadXmlWithoutDoctype(text, XML_PARSE_NONET | XML_PARSE_NOCDATA, doctype));
}

// Turns "ds:Signature" into "Signature". Parsed nodes keep the prefix apart from node->name, so a
// qualified name would not match there.
std::string LocalName(const std::string& name) {
  size_t p = name.find(':');
  return p == std::string::npos ? name : name.substr(p + 1);
}

// An empty ns accepts any namespace, or none. Null pointers and nodes that are not elements give
// false, which lets callers pass root->last without testing it.
bool NoCorresponde(xmlNodePtr node, const std::string& name, const std::string& ns) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  if (name != reinterpret_cast<const char*>(node->name)) return false;
  if (!ns.empty()) {
    if (!node->ns || !node->ns->href) return false;
    if (ns != reinterpret_cast<const char*>(node->ns->href)) return false;
  }
  return true;
}

// Searches depth first in document order, with start itself as the first candidate, and returns
// the first match. A blank name returns start unchanged, so callers that mean "find or nothing"
// must pass a name.
xmlNodePtr LocalizarNo(xmlNodePtr start, const std::string& name, const std::string& ns) {
  const std::string nome = text::Trim(name);
  if (!start || nome.empty() || NoCorresponde(start, nome, ns)) return start;
  for (xmlNodePtr c = start->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (xmlNodePtr r = LocalizarNo(c, nome, ns)) return r;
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
        // Walks back from the parent's last child to el, so if several signatures follow the
        // element, the last one is taken.
        for (xmlNodePtr c = parent->last; c && c != el; c = c->prev)
          if (NoCorresponde(c, sig, ns)) return c;
      }
      // When el is the document element its parent is the document node and the loop above is
      // skipped, so its following siblings are tried here.
      for (xmlNodePtr c = el->next; c; c = c->next)
        if (NoCorresponde(c, sig, ns)) return c;
      // A signature inside the signed element itself.
      for (xmlNodePtr c = el->children; c; c = c->next)
        if (NoCorresponde(c, sig, ns)) return c;
    }
  }
  // Reached when infElement is empty, is not found, or has no signature near it. The root's last
  // child then has to be the signature itself.
  if (NoCorresponde(root->last, sig, ns)) return root->last;
  for (xmlNodePtr c = root->next; c; c = c->next)
    if (NoCorresponde(c, sig, ns)) return c;
  return nullptr;
}

// Elements whose attribute attr equals value.
void AcharPorId(xmlNodePtr node, const std::string& attr, const std::string& value, std::vector<xmlNodePtr>& out) {
  // Walks the siblings of node as well as their descendants. Attributes are compared by local
  // name, whatever their namespace. All matches are gathered because VerificarAssinatura has to
  // know whether an Id occurs more than once.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
      if (attr != reinterpret_cast<const char*>(a->name)) continue;
      // The value arrives with entities expanded, in a buffer of its own that must go back through
      // xmlFree.
      xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
      if (v && value == reinterpret_cast<const char*>(v)) out.push_back(node);
      xmlFree(v);
    }
    AcharPorId(node->children, attr, value, out);
  }
}

// The first of them in document order, without walking the rest.
xmlNodePtr PrimeiroPorId(xmlNodePtr node, const std::string& attr, const std::string& value) {
  // Signing can stop at the first match. The test for a repeated Id belongs to
  // VerificarAssinatura, which uses AcharPorId instead.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
      if (attr != reinterpret_cast<const char*>(a->name)) continue;
      xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
      const bool igual = v && value == reinterpret_cast<const char*>(v);
      xmlFree(v);
      if (igual) return node;
    }
    if (xmlNodePtr r = PrimeiroPorId(node->children, attr, value)) return r;
  }
  return nullptr;
}

// Output callback for xmlSaveToIO. Returning len reports the whole block as written; a negative
// result would signal a write error.
int WriteToString(void* ctx, const char* buf, int len) {
  static_cast<std::string*>(ctx)->append(buf, static_cast<size_t>(len));
  return len;
}

xmlNodePtr InserirTemplateAssinatura(xmlDocPtr doc, const std::string& templ, const std::string& elemento) {
  // The wrapper element gives the template a single root, so it parses even if it has several
  // nodes at its top level.
  std::string wrapped = "<a>" + templ + "</a>";
  Doc tdoc(xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, nullptr, XML_PARSE_NONET));
  if (!tdoc) throw EFiscDFeException("Erro ao selecionar os elementos do XML.");
  xmlNodePtr target = xmlDocGetRootElement(doc);
  std::string local = LocalName(elemento);
  if (!local.empty()) target = LocalizarNo(target, local, "");
  if (!target) throw EFiscDFeException("Nenhum elemento encontrado");
  xmlNodePtr last = nullptr;
  for (xmlNodePtr c = xmlDocGetRootElement(tdoc.get())->children; c; c = c->next) {
    // The template's nodes belong to tdoc, which is freed on return, so deep copies made for doc
    // are attached instead. The last one added is returned and AssinarArvore treats it as the
    // signature, so the template must end with that element.
    xmlNodePtr copy = xmlDocCopyNode(c, doc, 1);
    if (!copy) throw EFiscDFeException("Erro ao selecionar os elementos do XML.");
    last = xmlAddChild(target, copy);
  }
  return last;
}

std::string SerializarLibXml2(xmlDocPtr doc, bool com_declaracao);

// The signed text: written directly when the tree allows it (see
// SerializarDireto), with the declaration libxml2 would write. The signed
// element's content, when given, is the canonical text already made for its
// digest, the same bytes (see CanonicalizarDireto).
std::string Serializar(xmlDocPtr doc, bool com_declaracao, xmlNodePtr assinado = nullptr,
                       std::string_view conteudo = {}) {
  // The fixed declaration below carries no standalone value and says version 1.0. It can stand in
  // for libxml2's own only if the document has no other version and its standalone field is
  // negative, meaning none was given.
  const bool declaracaoSimples =
      !com_declaracao || ((!doc->version || xmlStrEqual(doc->version, BAD_CAST "1.0")) && doc->standalone < 0);
  std::string out;
  if (declaracaoSimples) {
    if (com_declaracao) out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out.reserve(out.size() + conteudo.size() + 4096);
    if (SerializarDireto(doc, true, out, assinado, conteudo)) return out;
    out.clear();
  }
  return SerializarLibXml2(doc, com_declaracao);
}

std::string SerializarLibXml2(xmlDocPtr doc, bool com_declaracao) {
  std::string out;
  // XML_SAVE_NO_EMPTY writes "<a></a>" and not "<a/>", the same form canonical XML uses for empty
  // elements.
  int opts = XML_SAVE_NO_EMPTY | (com_declaracao ? 0 : XML_SAVE_NO_DECL);
  xmlSaveCtxtPtr ctx = xmlSaveToIO(&WriteToString, nullptr, &out, "UTF-8", opts);
  if (!ctx) throw EFiscDFeException("Erro ao gravar o XML");
  xmlSaveDoc(ctx, doc);
  // Closing flushes what libxml2 still buffers; out is complete only after this call.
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

// A null node, a missing attribute and an empty one all give an empty string. That lets callers
// pass the result of LocalizarNo straight in and compare it.
std::string Atributo(xmlNodePtr n, const char* name) {
  if (!n) return {};
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Dumps the node without indentation. The text is used to find the digest algorithm and is never
// hashed; what gets hashed comes from Canonicalizar.
std::string NodeText(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr b = xmlBufferCreate();
  xmlNodeDump(b, doc, node, 0, 0);
  std::string s(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
  xmlBufferFree(b);
  return s;
}

// An unknown or empty algorithm gives padrao, which in verification is the digest read from the
// signature's own text.
TSSLDgst DigestDoMetodo(const std::string& alg, TSSLDgst padrao) {
  if (alg == "http://www.w3.org/2000/09/xmldsig#sha1") return dgstSHA1;
  if (alg == "http://www.w3.org/2001/04/xmlenc#sha256") return dgstSHA256;
  if (alg == "http://www.w3.org/2001/04/xmlenc#sha512") return dgstSHA512;
  return padrao;
}

// The writer's tree against the tree the signer parses from the writer's
// text (with CDATA as text, line breaks between tags dropped): Examinar
// says whether they agree once Aplicar has made the few changes the parse
// makes (CDATA sections become texts; every element gets the namespace of
// its prefix, or the default one in scope, and its local name). Anything the
// text would not give back as it stands (other node kinds, names or texts a
// parse refuses, blank texts holding line breaks, CDATA sections the text
// rules could cut) makes Examinar give false, and the text is signed.
class TArvoreDoTexto {
 public:
  // Fills cdata_ and nomes_ but leaves the tree alone, so after a false the document can still be
  // written out and signed as text. Anything at the top besides a single element, such as a
  // comment, gives false. Use one object per document, and call Aplicar only after a true: a
  // failed run leaves half-filled lists behind.
  bool Examinar(xmlDocPtr doc) {
    if (doc->intSubset || doc->extSubset) return false;
    xmlNodePtr raiz = nullptr;
    for (xmlNodePtr c = doc->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || raiz) return false;
      raiz = c;
    }
    return raiz && Elemento(doc, raiz);
  }

  void Aplicar(xmlDocPtr doc) {
    for (xmlNodePtr c : cdata_) {
      // libxml2 tells an ordinary text node from an unescaped one by the address of its shared
      // name string, so the name is set together with the type.
      c->type = XML_TEXT_NODE;
      c->name = xmlStringText;
    }
    for (const auto& [e, ns, local] : nomes_) {
      // libxml2 frees the old name before copying the new one: copy it first.
      if (local) xmlNodeSetName(e, BAD_CAST std::string(reinterpret_cast<const char*>(local)).c_str());
      e->ns = ns;
    }
    // The document owns this string and frees it later, so it needs an allocated copy and not the
    // literal.
    if (!doc->encoding) doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  }

 private:
  static bool Letra(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool Digito(unsigned char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

  // A plain ASCII name, with at most one ':' inside; its position or 0.
  static bool Nome(const xmlChar* n, std::size_t& doisPontos) {
    // Zero can mean "no colon" because the first character must be a letter or underscore.
    // "ds:Signature" gives 2; ":a", "a:", "a:1" and "a:b:c" are refused. Accented names are
    // refused too, although XML allows them, and such a document is signed through its text.
    doisPontos = 0;
    if (!n || !Letra(n[0])) return false;
    std::size_t i = 1;
    for (; n[i]; ++i) {
      if (n[i] == ':') {
        if (doisPontos || !Letra(n[i + 1])) return false;
        doisPontos = i;
      } else if (!Letra(n[i]) && !Digito(n[i])) {
        return false;
      }
    }
    return true;
  }

  // Characters a parse takes back: no control characters but tab, line feed
  // and carriage return; valid UTF-8 without U+FFFE and U+FFFF.
  static bool TextoValido(const xmlChar* s) {
    if (!s) return true;
    bool alto = false;
    const xmlChar* p = s;
    for (; *p; ++p) {
      if (*p < 0x20 && *p != '\t' && *p != '\n' && *p != '\r') return false;
      if (*p >= 0x80) alto = true;
    }
    // Plain ASCII has passed by now, so the UTF-8 check is spared for the common case.
    if (!alto) return true;
    std::string_view v(reinterpret_cast<const char*>(s), static_cast<std::size_t>(p - s));
    return texto::Utf8Valido(v) && v.find("\xEF\xBF\xBE") == std::string_view::npos &&
           v.find("\xEF\xBF\xBF") == std::string_view::npos;
  }

  // Blanks only, holding a line feed: the text rules drop it between tags.
  static bool BrancoComQuebra(const xmlChar* s) {
    // "\n  " gives true; "  ", "\n x", an empty text and null give false.
    bool quebra = false;
    for (; s && *s; ++s) {
      if (*s == '\n') quebra = true;
      else if (*s != ' ' && *s != '\t' && *s != '\r') return false;
    }
    return quebra;
  }

  // Checks an element and its subtree in document order, recording the changes for Aplicar.
  // escopo_ holds the declarations now open, outermost first, and is cut back to its former length
  // on success. A false ends the whole examination, so the list is not restored then.
  bool Elemento(xmlDocPtr doc, xmlNodePtr e) {
    (void)doc;
    std::size_t dp = 0;
    if (!Nome(e->name, dp)) return false;
    for (xmlNsPtr d = e->nsDef; d; d = d->next) {
      // An empty href cancels the default namespace for the subtree. NoEscopo would return it as a
      // real binding, where a parse gives no namespace at all, so it is refused.
      if (d->type != XML_NAMESPACE_DECL || !d->href || !*d->href || !TextoValido(d->href)) return false;
      std::size_t x = 0;
      if (d->prefix && (!Nome(d->prefix, x) || x || xmlStrEqual(d->prefix, BAD_CAST "xml") ||
                        xmlStrEqual(d->prefix, BAD_CAST "xmlns")))
        return false;
      // The same prefix declared twice on one element is not well-formed and could not be parsed
      // back.
      for (xmlNsPtr o = d->next; o; o = o->next)
        if (xmlStrEqual(o->prefix, d->prefix)) return false;
    }
    // The element's declarations join the scope until its end tag.
    const std::size_t escopoAntes = escopo_.size();
    // The declarations are pushed before the element's own name is looked up, because a
    // declaration also applies to the element that carries it.
    for (xmlNsPtr d = e->nsDef; d; d = d->next) escopo_.push_back(d);
    if (e->ns) {
      // Already bound: the binding must be the one in scope for its prefix.
      if (dp || NoEscopo(e->ns->prefix, std::strlen(C(e->ns->prefix))) != e->ns) return false;
    } else if (dp) {
      xmlNsPtr ns = NoEscopo(e->name, dp);
      if (!ns) return false;
      // For "ds:Signature" dp is 2, so "ds" was looked up and local points at "Signature", three
      // characters into the existing name. It is not a copy and stays usable only until the node
      // is renamed.
      nomes_.push_back({e, ns, e->name + dp + 1});
    } else if (xmlNsPtr ns = NoEscopo(nullptr, 0)) {
      // A name without a prefix takes the default namespace if one is open and keeps its text,
      // hence the null.
      nomes_.push_back({e, ns, nullptr});
    }
    for (xmlAttrPtr a = e->properties; a; a = a->next) {
      std::size_t adp = 0;
      // An attribute name that begins with "xmlns" would come back from a parse as a declaration,
      // and one with a colon as a prefix plus a local name.
      if (!Nome(a->name, adp) || adp || xmlStrncmp(a->name, BAD_CAST "xmlns", 5) == 0) return false;
      // A default namespace does not apply to attributes, so an attribute with a namespace must
      // have a prefix, bound to the declaration in scope.
      if (a->ns && (!a->ns->prefix || NoEscopo(a->ns->prefix, std::strlen(C(a->ns->prefix))) != a->ns)) return false;
      for (xmlNodePtr t = a->children; t; t = t->next)
        if (t->type != XML_TEXT_NODE || !TextoValido(t->content)) return false;
    }
    for (xmlNodePtr c = e->children; c; c = c->next) {
      switch (c->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(doc, c)) return false;
          break;
        case XML_TEXT_NODE:
          // A text node named xmlStringTextNoenc is written without escaping, so its content could
          // come back as markup.
          if (c->name == xmlStringTextNoenc || !TextoValido(c->content) || BrancoComQuebra(c->content)) return false;
          break;
        case XML_CDATA_SECTION_NODE:
          if (!TextoValido(c->content) || BrancoComQuebra(c->content)) return false;
          // "]]>" cannot stand inside one section. A '>' together with a line feed is refused
          // because SemQuebrasEntreTags works on the raw text: in a section holding "a>\n<b" it
          // would drop the line feed.
          if (c->content && (xmlStrstr(c->content, BAD_CAST "]]>") ||
                             (xmlStrchr(c->content, '>') && xmlStrchr(c->content, '\n'))))
            return false;
          cdata_.push_back(c);
          break;
        default:
          return false;
      }
    }
    escopo_.resize(escopoAntes);
    return true;
  }

  static const char* C(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

  // The nearest declaration of the prefix (the first n characters of
  // prefixo; none for the default namespace), as a parse binds it; "xml"
  // is never declared here, so it is not found.
  xmlNsPtr NoEscopo(const xmlChar* prefixo, std::size_t n) const {
    for (auto it = escopo_.rbegin(); it != escopo_.rend(); ++it) {
      const xmlChar* p = (*it)->prefix;
      // The equal length is tested with p[n] == 0: for "ds" with n = 2, a declared "dsig" matches
      // two characters but has 's' at position 2 and is passed over. The walk runs from the back
      // so that the innermost declaration wins.
      if (n == 0 ? (!p || !*p) : (p && std::strncmp(C(p), C(prefixo), n) == 0 && p[n] == 0)) return *it;
    }
    return nullptr;
  }

  std::vector<xmlNsPtr> escopo_;

  struct Nomeacao {
    xmlNodePtr elemento;
    xmlNsPtr ns;
    const xmlChar* local;  // the name after the prefix, or null to keep it
  };
  std::vector<xmlNodePtr> cdata_;
  std::vector<Nomeacao> nomes_;
};

// The URI the text rule (ExtrairURI over the writer's text) would find: the
// first attribute written as '<attr>="' after the start tag of the document
// element. False when the tree holds something the text rule could read
// differently (the name or the attribute text inside a text, a value with
// characters written escaped), and the text is signed instead.
class TUriDaArvore {
 public:
  // With no element name to look for, the search counts as already inside it and starts at the
  // first element visited.
  TUriDaArvore(const std::string& elemento, const std::string& attr)
      : elemento_(elemento), chave_(attr + "="), attr_(attr), achado_(elemento.empty()) {}

  // 1 found, 0 not in this subtree, -1 give up.
  int Buscar(xmlNodePtr e) {
    std::string qnome = QNome(e->ns, e->name);
    // Only the beginning of the name is compared, so a search for "inf" also accepts "infDoc".
    // Once set, achado_ stays set, so elements that come later in the document are searched too,
    // not just descendants.
    if (!achado_ && qnome.compare(0, elemento_.size(), elemento_) == 0) achado_ = true;
    if (achado_) {
      for (xmlNsPtr d = e->nsDef; d; d = d->next) {
        std::string decl = d->prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(d->prefix)) : "xmlns";
        // With attr "Id", a declaration written xmlns:Id="..." or an href containing "Id=" could
        // be taken for the attribute in the text, so the search gives up.
        if (Termina(decl) || Contem(d->href)) return -1;
      }
      for (xmlAttrPtr a = e->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(e->doc, a->children, 1);
        std::string valor = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        // The match is on the end of the name: for "Id", an attribute "docId" counts too, since
        // its written form also contains Id=".
        if (Termina(QNome(a->ns, a->name))) {
          if (valor.find_first_of("&<>\"\r\n\t") != std::string::npos ||
              std::any_of(valor.begin(), valor.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            return -1;
          uri_ = valor;
          return 1;
        }
        if (valor.find(chave_) != std::string::npos) return -1;
      }
    }
    bool textoAntes = false;
    for (xmlNodePtr c = e->children; c; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        textoAntes = false;
        // Both 1 and -1 stop the walk at once; 0 moves on to the next sibling.
        if (int r = Buscar(c)) return r;
        continue;
      }
      // Texts side by side could hold the name across their border; the
      // raw text of a CDATA section could hold a start tag.
      if (textoAntes) return -1;
      textoAntes = true;
      if (c->content && (Contem(c->content) || (c->type == XML_CDATA_SECTION_NODE && !achado_ &&
                                                xmlStrchr(c->content, '<'))))
        return -1;
    }
    return 0;
  }
  const std::string& Uri() const { return uri_; }

 private:
  static std::string QNome(xmlNsPtr ns, const xmlChar* nome) {
    std::string r;
    if (ns && ns->prefix) r = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
    return r + reinterpret_cast<const char*>(nome);
  }
  bool Termina(const std::string& nome) const {
    return nome.size() >= attr_.size() && nome.compare(nome.size() - attr_.size(), attr_.size(), attr_) == 0;
  }
  bool Contem(const xmlChar* s) const {
    return achado_ && s && std::strstr(reinterpret_cast<const char*>(s), chave_.c_str());
  }

  std::string elemento_, chave_, attr_, uri_;
  bool achado_;
};

// An empty string passes. UriDaArvore relies on this for docElement, which may be empty, and tests
// attr for emptiness separately.
bool NomeSimples(const std::string& s) {
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ':') return false;
  return true;
}

bool UriDaArvore(xmlDocPtr doc, const std::string& docElement, const std::string& attr, std::string& uri) {
  if (!NomeSimples(docElement) || attr.empty() || !NomeSimples(attr)) return false;
  TUriDaArvore busca(docElement, attr);
  // Buscar expects a non-null element. AssinarDocumento meets this by calling Examinar first,
  // which gives false without a root. A result of 0 is no failure: the URI stays empty and the
  // signature then refers to the whole document.
  int r = busca.Buscar(xmlDocGetRootElement(doc));
  if (r < 0) return false;
  uri = busca.Uri();
  return true;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  // The flag belongs to the driver object, so a second driver calls xmlInitParser again, which
  // libxml2 allows.
  if (FLibXml2Inicializada) return;
  xmlInitParser();
  FLibXml2Inicializada = true;
}

// Overwrites whatever the caller passed, with the same name and namespace that
// LocalizarNoAssinatura searches for.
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
  // Replaces the declaration but converts nothing, so the bytes must already be UTF-8. The added
  // declaration serves the parse; with utf8 false the signed text is written without one.
  std::string texto = utf8 ? ConteudoXML : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SemDeclaracao(ConteudoXML);
  // This has to come before the URI search and the parse, so that both see the text that gets
  // signed.
  texto = SemQuebrasEntreTags(texto);
  const std::string attr = IdAttr.empty() ? "Id" : IdAttr;
  const std::string uri = ExtrairURI(texto, docElement, attr);

  bool doctype = false;
  Doc doc = Parse(texto, doctype);
  if (doctype) throw EFiscDFeException(kDoctypeRefused);
  if (!doc) throw EFiscDFeException(TextoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
  return AssinarArvore(doc.get(), uri, utf8, infElement, docElement, IdSignature, attr, IdSignatureValue);
}

std::string TDFeSSLXmlSignLibXml2::AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao,
                                                    const std::string& docElement, const std::string& infElement,
                                                    const std::string& SignatureNode,
                                                    const std::string& SelectionNamespaces,
                                                    const std::string& IdSignature, const std::string& IdAttr,
                                                    const std::string& IdSignatureValue, bool* NaArvore) {
  InicializarLibXml2();
  // Cleared at the start and set only after signing, so an exception leaves it false even if the
  // tree has already been changed.
  if (NaArvore) *NaArvore = false;
  const std::string attr = IdAttr.empty() ? "Id" : IdAttr;
  xmlDocPtr doc = Documento.XmlDoc();
  TArvoreDoTexto ajuste;
  std::string uri;
  // The checks run from left to right and alter nothing, so the fallback still writes out the
  // untouched document. It also comes before the ErrorScope below, because Assinar opens its own.
  if (!doc || !ajuste.Examinar(doc) || !UriDaArvore(doc, docElement, attr, uri))
    return Assinar(Declaracao + Documento.Xml(), docElement, infElement, SignatureNode, SelectionNamespaces,
                   IdSignature, IdAttr, IdSignatureValue);
  ErrorScope errors;
  // From here on the tree is the signer's: no wrapper may stand for a node
  // it frees or changes.
  Documento.SoltarInvolucros();
  ajuste.Aplicar(doc);
  std::string assinado =
      AssinarArvore(doc, uri, DeclaraUTF8(Declaracao), infElement, docElement, IdSignature, attr, IdSignatureValue);
  if (NaArvore) *NaArvore = true;
  return assinado;
}

// Expects a tree with its namespaces bound, from a parse or from Aplicar, and changes it in place.
// utf8 affects nothing but the declaration in the output. An exception leaves the tree as far as
// the work had got.
std::string TDFeSSLXmlSignLibXml2::AssinarArvore(xmlDocPtr doc, const std::string& uri, bool utf8,
                                                 const std::string& infElement, const std::string& docElement,
                                                 const std::string& IdSignature, const std::string& attr,
                                                 const std::string& IdSignatureValue) {
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) throw EFiscDFeException("Erro: Falha ao localizar o nó Raiz");

  if (xmlNodePtr old = LocalizarNoAssinatura(doc, infElement)) {
    // The old signature goes first, so that it neither enters the new digest nor gets found in
    // place of the new one. xmlFreeNode does not detach a node, so without the unlink its
    // neighbours would point at freed memory.
    xmlUnlinkNode(old);
    xmlFreeNode(old);
  }

  // The referenced element: the one whose Id is the URI.
  xmlNodePtr apex = nullptr;
  // With an empty URI apex stays null, which stands for the whole document. If no element has the
  // Id, the first one named infElement is used, or the root when infElement is empty.
  if (!uri.empty()) {
    apex = PrimeiroPorId(root, attr, uri);
    if (!apex) {
      std::string local = LocalName(infElement);
      apex = local.empty() ? root : LocalizarNo(root, local, "");
      if (!apex) throw EFiscDFeException("Erro: Falha ao localizar o nó de Assinatura");
    }
  }

  const bool exclusivo = FpDFeSSL->SSLC14NMode == cmC14N_EXCLUSIVE;
  std::string templ = GerarTemplateAssinatura(uri, true, IdSignature, FpDFeSSL->SSLDgst, IdSignatureValue, exclusivo);
  // docElement decides where the signature goes, as that element's last child, or the root's if it
  // is empty. This need not be the referenced element.
  xmlNodePtr sig = InserirTemplateAssinatura(doc, templ, docElement);

  std::size_t conteudo = std::string::npos;
  // sig is passed along because an enveloped signature is not part of its own digest. conteudo
  // receives an offset into referencia, or keeps npos if none is given.
  std::string referencia = Canonicalizar(doc, apex, sig, exclusivo, &conteudo);
  xmlNodePtr digest = LocalizarNo(sig, "DigestValue", "");
  if (!digest) throw EFiscDFeException("Node DigestValue não encontrado");
  std::string digest_b64 = FpDFeSSL->CalcHash(referencia, FpDFeSSL->SSLDgst, outBase64, false);
  // DigestValue lies inside SignedInfo, so it must be filled in before SignedInfo is canonicalised
  // below. Changing SignedInfo after that would make the signature value wrong.
  xmlNodeSetContent(digest, reinterpret_cast<const xmlChar*>(digest_b64.c_str()));

  xmlNodePtr signed_info = LocalizarNo(sig, "SignedInfo", "");
  if (!signed_info) throw EFiscDFeException("Node SignedInfo não encontrado");
  std::string si = Canonicalizar(doc, signed_info, nullptr, exclusivo);
  xmlNodePtr sigval = LocalizarNo(sig, "SignatureValue", "");
  if (!sigval) throw EFiscDFeException("Node SignatureValue não encontrado");
  // The last argument separates the two uses of CalcHash: false gave a plain hash for the digest,
  // true gives a signature over SignedInfo.
  std::string sig_b64 = FpDFeSSL->CalcHash(si, FpDFeSSL->SSLDgst, outBase64, true);
  xmlNodeSetContent(sigval, reinterpret_cast<const xmlChar*>(sig_b64.c_str()));

  xmlNodePtr x509 = LocalizarNo(sig, "X509Certificate", "");
  if (!x509) throw EFiscDFeException("Node X509Certificate não encontrado");
  // The certificate stands outside SignedInfo, so it can be filled in after signing.
  std::string der = FpDFeSSL->DadosCertificado().DERBase64;
  xmlNodeSetContent(x509, reinterpret_cast<const xmlChar*>(der.c_str()));

  if (!apex || conteudo == std::string::npos) return Serializar(doc, utf8);
  // The view points into referencia and copies nothing; referencia must stay alive and unchanged
  // until Serializar returns.
  return Serializar(doc, utf8, apex, std::string_view(referencia).substr(conteudo));
}

namespace {
// The schema's path as libxml2 opens it (a Windows share as a file URL).
std::string CaminhoLibXml2(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.rfind("//", 0) == 0) path = "file:///" + path;
  return path;
}
}  // namespace

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  InicializarLibXml2();
  MsgErro.clear();
  return ValidarXmlComSchema(ConteudoXML, CaminhoLibXml2(ArqSchema), MsgErro);
}

bool TDFeSSLXmlSignLibXml2::ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema,
                                             std::string& MsgErro) {
  InicializarLibXml2();
  MsgErro.clear();
  return ValidarArvoreComSchema(Documento.XmlDoc(), CaminhoLibXml2(ArqSchema), MsgErro);
}

// Failures found before the last step return false with a message. If the final check of the
// signature value fails, MsgErro stays empty, so callers must go by the return value.
bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                const std::string& infElement, const std::string&,
                                                const std::string&, const std::string&, const std::string& IdAttr) {
  InicializarLibXml2();
  ErrorScope errors;
  MsgErro.clear();
  // Its destructor unloads the certificate on every way out, including exceptions and returns that
  // come before CarregarCertificadoPublico.
  struct Descarrega {
    TDFeSSL* ssl;
    ~Descarrega() { ssl->DescarregarCertificado(); }
  } descarrega{FpDFeSSL};

  bool doctype = false;
  // The text is parsed as it came. Dropping line breaks here, as Assinar does, would change the
  // content the digest was made from.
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
  // The reference may name a digest other than the one used for SignedInfo, so the two are kept
  // apart; dgst steps in when DigestMethod is missing or unknown.
  TSSLDgst ref_dgst = DigestDoMetodo(Atributo(LocalizarNo(reference, "DigestMethod", kDSigNamespace), "Algorithm"), dgst);
  bool ref_exclusivo = false;
  if (xmlNodePtr tr = LocalizarNo(reference, "Transforms", kDSigNamespace)) {
    for (xmlNodePtr t = tr->children; t; t = t->next)
      if (NoCorresponde(t, "Transform", kDSigNamespace) && Atributo(t, "Algorithm") == kExcC14N) ref_exclusivo = true;
  }
  // SignedInfo follows its own CanonicalizationMethod, independent of the reference's transforms.
  // Anything but the exclusive algorithm is treated as inclusive.
  const bool si_exclusivo =
      Atributo(LocalizarNo(signed_info, "CanonicalizationMethod", kDSigNamespace), "Algorithm") == kExcC14N;

  // The reference must point at the signed element, by its Id, and the Id
  // must be unique in the document.
  std::string uri = Atributo(reference, "URI");
  xmlNodePtr apex = nullptr;
  if (!uri.empty()) {
    // A missing URI attribute reads as empty and means the whole document, "#x" means the element
    // with Id x, and any other form is refused.
    if (uri[0] != '#') {
      MsgErro = "Erro: Referência da assinatura inválida: \"" + uri + "\"";
      return false;
    }
    std::vector<xmlNodePtr> found;
    AcharPorId(root, IdAttr.empty() ? "Id" : IdAttr, uri.substr(1), found);
    std::string local = LocalName(infElement);
    // With two elements sharing the Id, or an Id on some other element, the digest could match
    // content other than what the caller goes on to use. An empty infElement skips the name test.
    if (found.size() != 1 || (!local.empty() && local != reinterpret_cast<const char*>(found[0]->name))) {
      MsgErro = "Erro: Referência da assinatura \"" + uri + "\" não corresponde ao elemento " +
                (local.empty() ? std::string("assinado") : local);
      return false;
    }
    apex = found[0];
  }

  auto digest = crypto::Base64Decode(Conteudo(digest_node));
  auto sigval = crypto::Base64Decode(Conteudo(sigval_node));
  // Text that does not decode and text that decodes to nothing are refused alike, before any hash
  // is compared.
  if (!digest || digest->empty() || !sigval || sigval->empty()) {
    MsgErro = "Erro: Assinatura com conteúdo inválido";
    return false;
  }
  // Must use the algorithm the signature names for this reference, or unchanged content would give
  // another digest.
  std::string referencia = Canonicalizar(doc.get(), apex, sig, ref_exclusivo);
  if (!FpDFeSSL->ValidarHash(referencia, ref_dgst, *digest, false)) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }
  // The digest check above needs no key, but the signature check below does, so the certificate is
  // loaded between the two.
  if (!FpDFeSSL->CarregarCertificadoPublico(Conteudo(x509_node))) {
    MsgErro = "Erro: Certificado da assinatura inválido";
    return false;
  }
  std::string si = Canonicalizar(doc.get(), signed_info, nullptr, si_exclusivo);
  return FpDFeSSL->ValidarHash(si, dgst, *sigval, true);
}

}  // namespace quinvo::dfe
