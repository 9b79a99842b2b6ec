#include "dfe/xml/fisc_xml_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/dict.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document_internal.h"

namespace quinvo::dfe {

using namespace xml_internal;

namespace {

// Outside input: no DTD loading, no entity substitution, no network. The
// options are set explicitly on the context, so process-wide defaults changed
// by other users of libxml2 do not reach these parses.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

// Fiscal XML never carries a document type declaration: the parse stops at
// the declaration itself, before any entity of its subset is read.
void RecusarDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

xmlExternalEntityLoader gLoaderAnterior = nullptr;

xmlParserInputPtr LoaderFisc(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (tParseFiscAtivo) return nullptr;
  return gLoaderAnterior ? gLoaderAnterior(url, id, ctxt) : nullptr;
}

// A string of the subtree owned by the dictionary it is leaving: the new
// document's dictionary copy, or a plain copy when it has none.
const xmlChar* CopiaPara(const xmlChar* s, xmlDictPtr de, xmlDictPtr para) {
  if (!s || !xmlDictOwns(de, s)) return s;
  return para ? xmlDictLookup(para, s, -1) : xmlStrdup(s);
}

void LevarNomesDe(xmlNodePtr n, xmlDictPtr de, xmlDictPtr para) {
  for (; n; n = n->next) {
    n->name = CopiaPara(n->name, de, para);
    if (n->content && n->content != reinterpret_cast<xmlChar*>(&n->properties) && xmlDictOwns(de, n->content))
      n->content = xmlStrdup(n->content);
    if (n->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr a = n->properties; a; a = a->next) {
        a->name = CopiaPara(a->name, de, para);
        LevarNomesDe(a->children, de, para);
      }
    }
    if (n->type != XML_ENTITY_REF_NODE) LevarNomesDe(n->children, de, para);
  }
}

}  // namespace

namespace xml_internal {

std::string LastErrorMessage(xmlParserCtxtPtr ctxt) {
  const xmlError* e = nullptr;
  if (ctxt && ctxt->lastError.code != XML_ERR_OK) e = &ctxt->lastError;
  if (!e) e = xmlGetLastError();
  if (!e || !e->message) return {};
  return texto::TrimFisc(e->message);
}

xmlParserInputPtr SemEntidadeExterna(void*, const xmlChar*, const xmlChar*) { return nullptr; }

constinit thread_local bool tParseFiscAtivo = false;

void OpcoesSeguras(xmlParserCtxtPtr ctxt, int extra) {
  xmlCtxtUseOptions(ctxt, kParseOptions | extra);
  // The context starts from the process-wide defaults, which other users of
  // libxml2 may have switched on: turn entity substitution, DTD loading and
  // validation off here, and refuse every external resource.
  ctxt->options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  ctxt->keepBlanks = 1;
}

// Parses the input the context was opened on and frees the context.
xmlDocPtr ParseContext(xmlParserCtxtPtr ctxt, std::string& erro, bool compacto, bool* nomes) {
  OpcoesSeguras(ctxt, compacto ? XML_PARSE_COMPACT : 0);
  bool doctype = false;
  ctxt->_private = &doctype;
  if (ctxt->sax) {
    ctxt->sax->resolveEntity = SemEntidadeExterna;
    ctxt->sax->internalSubset = RecusarDoctype;
    ctxt->sax->externalSubset = RecusarDoctype;
  }
  {
    TParseFiscGuard guard;
    xmlParseDocument(ctxt);
  }
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  if (nomes) *nomes = ctxt->nsWellFormed != 0;
  if (doctype) {
    erro = kDoctypeRefused;
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
  } else if (!doc || !ctxt->wellFormed) {
    erro = LastErrorMessage(ctxt);
    if (erro.empty()) erro = "Documento XML inválido";
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

xmlDocPtr ParseMemory(std::string_view data, std::string& erro, bool compacto, bool* nomes) {
  FiscXmlInit();
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size()));
  if (!ctxt) {
    // libxml2 reports nothing for an empty text.
    erro = data.empty() ? "Documento XML vazio" : "Não foi possível carregar a biblioteca LibXml2.";
    return nullptr;
  }
  return ParseContext(ctxt, erro, compacto, nomes);
}

// The named file opened by libxml2 itself (a file it cannot open fails with
// its own message), then parsed as a text is.
xmlDocPtr ParseFile(const std::string& filename, std::string& erro) {
  FiscXmlInit();
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    erro = "Não foi possível carregar a biblioteca LibXml2.";
    return nullptr;
  }
  xmlCtxtUseOptions(ctxt, kParseOptions);
  xmlParserInputPtr input = xmlLoadExternalEntity(filename.c_str(), nullptr, ctxt);
  if (!input) {
    erro = LastErrorMessage(ctxt);
    xmlFreeParserCtxt(ctxt);
    return nullptr;
  }
  inputPush(ctxt, input);
  if (!ctxt->directory) ctxt->directory = xmlParserGetDirectory(filename.c_str());
  return ParseContext(ctxt, erro, false, nullptr);
}

void ClearNsRefsTree(xmlNodePtr node, xmlNsPtr ns) {
  if (!node) return;
  if (node->type == XML_ELEMENT_NODE) {
    if (node->ns == ns) node->ns = nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
      if (a->ns == ns) a->ns = nullptr;
    for (xmlNodePtr c = node->children; c; c = c->next) ClearNsRefsTree(c, ns);
  }
}

void LevarNomes(xmlNodePtr tree, xmlDocPtr destino) {
  if (!tree || tree->doc == destino || !tree->doc || !tree->doc->dict) return;
  xmlDictPtr de = tree->doc->dict;
  xmlDictPtr para = destino ? destino->dict : nullptr;
  // The subtree itself, not its siblings.
  xmlNodePtr proximo = tree->next;
  tree->next = nullptr;
  LevarNomesDe(tree, de, para);
  tree->next = proximo;
}

}  // namespace xml_internal

void FiscXmlInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    gLoaderAnterior = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(LoaderFisc);
  });
}

bool DeclaresDoctype(std::string_view x) {
  size_t i = 0;
  if (x.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < x.size()) {
    char c = x[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (x.compare(i, 2, "<?") == 0) {
      size_t e = x.find("?>", i + 2);
      if (e == std::string_view::npos) return false;
      i = e + 2;
    } else if (x.compare(i, 4, "<!--") == 0) {
      size_t e = x.find("-->", i + 4);
      if (e == std::string_view::npos) return false;
      i = e + 3;
    } else {
      return x.compare(i, 9, "<!DOCTYPE") == 0;
    }
  }
  return false;
}

_xmlDoc* FiscXmlParseSeguro(std::string_view xml, std::string& erro) { return ParseMemory(xml, erro); }

bool IsXmlDocument(std::string_view xml) {
  std::string erro;
  bool nomes = false;
  xmlDocPtr doc = ParseMemory(xml, erro, true, &nomes);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return nomes;
}

// ---------------------------------------------------------------- document

TFiscXmlDocument::TFiscXmlDocument(std::string_view name, std::string_view ns, std::string_view prefix) {
  FiscXmlInit();
  xmlDocInternal = xmlNewDoc(BAD_CAST "1.0");
  // Element and attribute names come from the document's own dictionary
  // (one copy per name, not one per node); nodes leaving for another
  // document take copies of theirs along (LevarNomes).
  if (xmlDocInternal) xmlDocInternal->dict = xmlDictCreate();
  if (!name.empty()) {
    std::string n(name);
    xmlNodePtr node = xmlNewDocNode(xmlDocInternal, nullptr, X(n), nullptr);
    SetRoot(std::make_unique<TFiscXmlNode>(this, node));
    if (!ns.empty()) Root()->SetNamespace(ns, prefix);
  }
}

TFiscXmlDocument::~TFiscXmlDocument() {
  SoltarRaiz();
  // Elements handed out and never appended: free their nodes while the
  // libxml2 document still exists; the wrappers stay empty.
  TFiscXmlNode* proximo = FDetached;
  FDetached = nullptr;
  while (TFiscXmlNode* w = proximo) {
    proximo = w->FDetachedNext;
    w->FDetachedPrev = w->FDetachedNext = nullptr;
    w->FDetachedRegistered = false;
    if (w->FXmlNode) {
      xmlUnlinkNode(w->FXmlNode);
      LiberarNo(w->FXmlNode);
    }
    w->DropXmlNodes();
    w->FXmlDoc = nullptr;
  }
  LiberarFilhosDoDocumento();
  if (xmlDocInternal) xmlFreeDoc(xmlDocInternal);
}

template <TFiscXmlNode* TFiscXmlNode::*Prev, TFiscXmlNode* TFiscXmlNode::*Next>
void TFiscXmlDocument::Ligar(TFiscXmlNode*& cabeca, TFiscXmlNode* node) {
  node->*Prev = nullptr;
  node->*Next = cabeca;
  if (cabeca) cabeca->*Prev = node;
  cabeca = node;
}

template <TFiscXmlNode* TFiscXmlNode::*Prev, TFiscXmlNode* TFiscXmlNode::*Next>
void TFiscXmlDocument::Desligar(TFiscXmlNode*& cabeca, TFiscXmlNode* node) {
  if (node->*Prev)
    (node->*Prev)->*Next = node->*Next;
  else if (cabeca == node)
    cabeca = node->*Next;
  if (node->*Next) (node->*Next)->*Prev = node->*Prev;
  node->*Prev = node->*Next = nullptr;
}

void TFiscXmlDocument::LembrarFolhas(TFiscXmlNode* node) {
  Ligar<&TFiscXmlNode::FFolhasPrev, &TFiscXmlNode::FFolhasNext>(FComFolhas, node);
}

void TFiscXmlDocument::EsquecerFolhas(TFiscXmlNode* node) {
  Desligar<&TFiscXmlNode::FFolhasPrev, &TFiscXmlNode::FFolhasNext>(FComFolhas, node);
  const std::size_t escrito = std::exchange(node->FEscritoFolhas, 0);
  FPrevisto = FComFolhas ? FPrevisto - std::min(FPrevisto, escrito) : 0;
}

void TFiscXmlDocument::AssentarTodas() const {
  // Each element's leaves go among its own children: the order elements
  // are taken in does not matter.
  while (FComFolhas) FComFolhas->AssentarFolhas();
}

_xmlDoc* TFiscXmlDocument::XmlDoc() const {
  if (FTextoPendente) Materializar();
  AssentarTodas();
  // The caller may free and change nodes as libxml2's own.
  const_cast<TFiscXmlDocument*>(this)->Expor();
  return xmlDocInternal;
}

void TFiscXmlDocument::Expor() {
  FExposta = true;
  if (xmlRootElement) TirarDaArena(xmlRootElement->FXmlNode, xmlRootElement.get());
}

void TFiscXmlDocument::RememberDetached(TFiscXmlNode* node) {
  if (node->FDetachedRegistered) return;
  Ligar<&TFiscXmlNode::FDetachedPrev, &TFiscXmlNode::FDetachedNext>(FDetached, node);
  node->FDetachedRegistered = true;
}

void TFiscXmlDocument::ForgetDetached(TFiscXmlNode* node) {
  if (!node->FDetachedRegistered) return;
  Desligar<&TFiscXmlNode::FDetachedPrev, &TFiscXmlNode::FDetachedNext>(FDetached, node);
  node->FDetachedRegistered = false;
}

const unsigned char* TFiscXmlDocument::NomeDoDicionario(std::string_view name) {
  xmlDictPtr dict = xmlDocInternal ? xmlDocInternal->dict : nullptr;
  if (!dict) return nullptr;
  const auto p = reinterpret_cast<std::uintptr_t>(name.data()) ^ name.size();
  static_assert(std::tuple_size_v<decltype(FNomes)> == 128, "seven bits of the hash place a name");
  TNomeGuardado& g = FNomes[(p * 0x9E3779B97F4A7C15ULL) >> 57];
  // A name kept holds no NUL, so an equal text holds none either.
  if (g.fonte == name.data() && g.tamanho == name.size() && std::memcmp(g.nome, name.data(), name.size()) == 0)
    return g.nome;
  if (std::memchr(name.data(), 0, name.size())) return nullptr;
  const xmlChar* nome = xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(name.data()), static_cast<int>(name.size()));
  if (nome) g = {name.data(), nome, name.size()};
  return nome;
}

TFiscXmlNodePtr TFiscXmlDocument::CreateElement(std::string_view name, std::string_view ns,
                                                std::string_view prefix) {
  if (name.empty()) throw EFiscXmlException("O nome do nó não pode ser vazio.");
  xmlNodePtr node = nullptr;
  if (const xmlChar* nome = NomeDoDicionario(name)) {
    // The dictionary's name is the node's, as a parser's would be. A writer
    // holding its leaves back has no caller changing its tree: its
    // elements lie in the document's blocks.
    if (!FFolhasComoNos && !SomenteLeitura() && !FExposta)
      node = NovoElemento(nome);
    else
      node = xmlNewDocNodeEatName(xmlDocInternal, nullptr, const_cast<xmlChar*>(nome), nullptr);
  } else {
    const std::string n(name);
    node = xmlNewDocNode(xmlDocInternal, nullptr, X(n), nullptr);
  }
  auto w = std::make_unique<TFiscXmlNode>(this, node);
  RememberDetached(w.get());
  if (!ns.empty()) w->SetNamespace(ns, prefix);
  return w;
}

TFiscXmlNodePtr TFiscXmlDocument::CreateCDATA(std::string_view content) {
  std::string c(content);
  xmlNodePtr node = xmlNewCDataBlock(xmlDocInternal, X(c), static_cast<int>(c.size()));
  auto w = std::make_unique<TFiscXmlNode>(this, node);
  RememberDetached(w.get());
  return w;
}

void TFiscXmlDocument::Clear() { SoltarRaiz(); }

void TFiscXmlDocument::SoltarInvolucros() {
  AssentarTodas();
  Expor();
  if (!xmlRootElement) return;
  xmlNodePtr root = xmlRootElement->FXmlNode;
  xmlRootElement->FFreeOnDestroy = false;
  xmlRootElement.reset();
  if (root) xmlRootElement = std::make_unique<TFiscXmlNode>(this, root);
}

void TFiscXmlDocument::SetRoot(TFiscXmlNodePtr root) {
  SoltarRaiz();
  if (!root || !root->FXmlNode) return;
  // Wrappers that leave their document leave its list of leaves held back.
  if (root->FXmlDoc && root->FXmlDoc != this) root->FXmlDoc->AssentarTodas();
  // Its elements outlive the other document's blocks, or go to code that
  // frees nodes as libxml2's own.
  if (root->FXmlDoc && (root->FXmlDoc != this || FExposta)) root->FXmlDoc->TirarDaArena(root->FXmlNode, root.get());
  if (root->FXmlDoc && root->FDetachedRegistered) root->FXmlDoc->ForgetDetached(root.get());
  LevarNomes(root->FXmlNode, xmlDocInternal);
  xmlDocSetRootElement(xmlDocInternal, root->FXmlNode);
  root->SetDocRecursive(this);
  root->FFreeOnDestroy = true;
  xmlRootElement = std::move(root);
}

std::string TFiscXmlDocument::Name() const {
  if (FTextoPendente) Materializar();
  return xmlDocInternal && xmlDocInternal->name ? std::string(xmlDocInternal->name) : std::string();
}

void TFiscXmlDocument::ReplaceDoc(_xmlDoc* doc) {
  SoltarRaiz();
  // Elements handed out keep their leaves as nodes in the new document.
  AssentarTodas();
  // Elements handed out and not yet appended move to the new libxml2
  // document: they must not point at the one about to be freed.
  for (TFiscXmlNode* w = FDetached; w; w = w->FDetachedNext)
    if (w->FXmlNode) {
      LevarNomes(w->FXmlNode, doc);
      xmlSetTreeDoc(w->FXmlNode, doc);
    }
  // The names kept are the old dictionary's.
  FNomes.fill({});
  LiberarFilhosDoDocumento();
  if (xmlDocInternal) xmlFreeDoc(xmlDocInternal);
  xmlDocInternal = doc;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) throw EFiscXmlException(LastErrorMessage(nullptr));
  xmlRootElement = std::make_unique<TFiscXmlNode>(this, root);
}

void TFiscXmlDocument::LoadFromXml(std::string_view xml) {
  std::string erro;
  xmlDocPtr doc = ParseMemory(xml, erro);
  if (!doc) throw EFiscXmlException(erro);
  ReplaceDoc(doc);
}

void TFiscXmlDocument::LoadFromFile(const std::string& filename) {
  std::string erro;
  xmlDocPtr doc = ParseFile(filename, erro);
  if (!doc) throw EFiscXmlException(erro);
  ReplaceDoc(doc);
}

void TFiscXmlDocument::LoadFromStream(std::istream& stream) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}


}  // namespace quinvo::dfe
