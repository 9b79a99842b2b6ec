#include "dfe/xml/fisc_xml_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/dict.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_arena.h"
#include "dfe/xml/fisc_xml_scan.h"
#include "platform/os/atomic_file.h"

namespace quinvo::dfe {

namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string FromXml(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Texts read back: UTF-8, or the single-byte code page when not valid UTF-8.
std::string Decoded(const xmlChar* s) {
  std::string r = FromXml(s);
  if (!texto::Utf8Valido(r)) r = texto::Win1252ParaUtf8(r);
  return r;
}

std::string Decoded(xmlChar* s, bool free) {
  std::string r = Decoded(s);
  if (free && s) xmlFree(s);
  return r;
}

std::string LastErrorMessage(xmlParserCtxtPtr ctxt) {
  const xmlError* e = nullptr;
  if (ctxt && ctxt->lastError.code != XML_ERR_OK) e = &ctxt->lastError;
  if (!e) e = xmlGetLastError();
  if (!e || !e->message) return {};
  return texto::TrimFisc(e->message);
}

// Outside input: no DTD loading, no entity substitution, no network. The
// options are set explicitly on the context, so process-wide defaults changed
// by other users of libxml2 do not reach these parses.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

// Never hands anything to the parser: external entities and DTDs stay unread.
xmlParserInputPtr SemEntidadeExterna(void*, const xmlChar*, const xmlChar*) { return nullptr; }

// Fiscal XML never carries a document type declaration: the parse stops at
// the declaration itself, before any entity of its subset is read.
void RecusarDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

// While one of our parses runs on this thread, the process-wide loader of
// external resources refuses everything; other users of libxml2 (schema
// validation loading its includes) keep the loader they had.
thread_local bool tParseFiscAtivo = false;
xmlExternalEntityLoader gLoaderAnterior = nullptr;

xmlParserInputPtr LoaderFisc(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (tParseFiscAtivo) return nullptr;
  return gLoaderAnterior ? gLoaderAnterior(url, id, ctxt) : nullptr;
}

struct TParseFiscGuard {
  bool anterior = tParseFiscAtivo;
  TParseFiscGuard() { tParseFiscAtivo = true; }
  ~TParseFiscGuard() { tParseFiscAtivo = anterior; }
};

// The options of every parse of outside XML, plus the extra ones given.
void OpcoesSeguras(xmlParserCtxtPtr ctxt, int extra = 0) {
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

// compacto: short texts kept inside their nodes (no string of their own to
// allocate and free), for trees that are read and let go.
// nomes: where given, whether every prefix was declared (libxml2 keeps a
// tree whose names are not, and says so only here).
xmlDocPtr ParseMemory(std::string_view data, std::string& erro, bool compacto = false, bool* nomes = nullptr) {
  FiscXmlInit();
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(data.data(), static_cast<int>(data.size()));
  if (!ctxt) {
    erro = data.empty() ? "Documento XML vazio" : "Não foi possível carregar a biblioteca LibXml2.";
    return nullptr;
  }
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

TFiscXmlNodeType MapType(xmlElementType t) {
  int v = static_cast<int>(t);
  return (v >= 1 && v <= 21) ? static_cast<TFiscXmlNodeType>(v) : ntUnknown;
}

// Clears every reference to a namespace about to be freed, in the subtree.
void ClearNsRefsTree(xmlNodePtr node, xmlNsPtr ns) {
  if (!node) return;
  if (node->type == XML_ELEMENT_NODE) {
    if (node->ns == ns) node->ns = nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
      if (a->ns == ns) a->ns = nullptr;
    for (xmlNodePtr c = node->children; c; c = c->next) ClearNsRefsTree(c, ns);
  }
}

std::string Trimmed(std::string_view s) { return texto::TrimFisc(s); }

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

// Before a subtree joins another libxml2 document: the strings its old
// document's dictionary owns are replaced by copies the new one owns, so
// no document ever frees, or outlives, a string of another's dictionary.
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

}  // namespace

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

// ---------------------------------------------------------------- TSaveOptions

TSaveOptions::TSaveOptions(std::initializer_list<int> members) {
  for (int m : members) Include(m);
}

bool TSaveOptions::Contains(int m) const {
  if (m < 0 || m > 128) return false;
  return (bits_[m / 64] >> (m % 64)) & 1u;
}

void TSaveOptions::Include(int m) {
  if (m >= 0 && m <= 128) bits_[m / 64] |= uint64_t{1} << (m % 64);
}

void TSaveOptions::Exclude(int m) {
  if (m >= 0 && m <= 128) bits_[m / 64] &= ~(uint64_t{1} << (m % 64));
}

int TSaveOptions::Number() const {
  int n = 0;
  for (int m = 0; m <= 128; ++m)
    if (Contains(m)) n += m;
  return n;
}

bool TSaveOptions::operator==(const TSaveOptions& o) const {
  return std::equal(std::begin(bits_), std::end(bits_), std::begin(o.bits_));
}

// ---------------------------------------------------------------- lists

TFiscXMLNodeList::~TFiscXMLNodeList() = default;
TFiscXMLAttributeList::~TFiscXMLAttributeList() = default;
TFiscXMLNamespaceList::~TFiscXMLNamespaceList() = default;

namespace {

std::string_view View(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Same as View(s) == name, without measuring s first.
bool SameName(const xmlChar* s, std::string_view name) {
  if (!s) return name.empty();
  const char* c = reinterpret_cast<const char*>(s);
  for (std::size_t i = 0; i < name.size(); ++i)
    if (c[i] == '\0' || c[i] != name[i]) return false;
  return c[name.size()] == '\0';
}

std::string_view LocalPart(std::string_view n) {
  auto p = n.find(':');
  return p == std::string_view::npos ? n : n.substr(p + 1);
}

// Wrappers made for a list; should making one fail, those already made let go
// of their libxml2 parts untouched, so the list stays as it was.
template <class W, class Make, class LetGo>
void FillList(std::vector<std::unique_ptr<W>>& out, size_t count, Make&& make, LetGo&& letGo) {
  std::vector<std::unique_ptr<W>> novo;
  try {
    novo.reserve(count);
    make(novo);
  } catch (...) {
    for (auto& w : novo) letGo(*w);
    throw;
  }
  out = std::move(novo);
}

}  // namespace

void TFiscXMLNodeList::Load() const {
  if (FParent) FParent->AssentarFolhas();
  Esquecer();
  FNos.clear();
  xmlNodePtr node = FParent ? FParent->FXmlNode : nullptr;
  // Children of an entity reference belong to the entity declaration.
  if (node && node->type != XML_ENTITY_REF_NODE && node->children) {
    size_t n = 0;
    for (xmlNodePtr c = node->children; c; c = c->next) ++n;
    if (FItems.empty() && FParent->FXmlDoc && FParent->FXmlDoc->SomenteLeitura()) {
      FNos.reserve(n);
      for (xmlNodePtr c = node->children; c; c = c->next) FNos.push_back(c);
      FItems.resize(n);
    } else if (FItems.empty()) {
      FillList(FItems, n, [&](Items_t& v) {
        for (xmlNodePtr c = node->children; c; c = c->next)
          v.push_back(std::make_unique<TFiscXmlNode>(FParent->FXmlDoc, c));
      }, [](TFiscXmlNode& w) { w.FFreeOnDestroy = false; });
    } else {
      // Some children were appended with their wrappers (kept, in document
      // order), others without (wrapped now). A wrapper whose node is no
      // longer a child is let go, as SyncChildren does.
      Items_t novo;
      novo.reserve(n);
      std::size_t j = 0;
      for (xmlNodePtr c = node->children; c; c = c->next) {
        std::size_t k = j;
        while (k < FItems.size() && !(FItems[k] && FItems[k]->FXmlNode == c)) ++k;
        if (k < FItems.size()) {
          for (; j < k; ++j) LetGoStale(FItems[j]);
          novo.push_back(std::move(FItems[k]));
          j = k + 1;
        } else {
          novo.push_back(std::make_unique<TFiscXmlNode>(FParent->FXmlDoc, c));
        }
      }
      for (; j < FItems.size(); ++j) LetGoStale(FItems[j]);
      FItems = std::move(novo);
    }
  } else {
    for (auto& w : FItems) LetGoStale(w);
    FItems.clear();
  }
  FLoaded = true;
}

void TFiscXMLNodeList::LetGoStale(std::unique_ptr<TFiscXmlNode>& w) {
  if (!w) return;
  w->FFreeOnDestroy = false;  // no longer a child: never free what libxml2 may still hold
  w->DropXmlNodes();
  w.reset();
}

void TFiscXMLAttributeList::Load() const {
  xmlNodePtr node = FParent ? FParent->XmlNode() : nullptr;
  if (node && node->type == XML_ELEMENT_NODE && node->properties) {
    size_t n = 0;
    for (xmlAttrPtr a = node->properties; a; a = a->next) ++n;
    FillList(FItems, n, [&](Items_t& v) {
      for (xmlAttrPtr a = node->properties; a; a = a->next)
        v.push_back(std::make_unique<TFiscXmlAttribute>(FParent, a));
    }, [](TFiscXmlAttribute& w) { w.FFreeOnDestroy = false; });
  }
  FLoaded = true;
}

void TFiscXMLNamespaceList::Load() const {
  xmlNodePtr node = FParent ? FParent->XmlNode() : nullptr;
  if (node && node->type == XML_ELEMENT_NODE && node->nsDef) {
    size_t n = 0;
    for (xmlNsPtr d = node->nsDef; d; d = d->next) ++n;
    FillList(FItems, n, [&](Items_t& v) {
      for (xmlNsPtr d = node->nsDef; d; d = d->next) v.push_back(std::make_unique<TFiscXmlNamespace>(FParent, d));
    }, [](TFiscXmlNamespace& w) { w.FFreeOnDestroy = false; });
  }
  FLoaded = true;
}

namespace {

// One of 64 bits per name, from its length and its first and last characters.
std::uint64_t BitDoNome(std::string_view n) {
  if (n.empty()) return 1;
  const unsigned h = static_cast<unsigned>(n.size()) * 7u + static_cast<unsigned char>(n.front()) * 3u +
                     static_cast<unsigned char>(n.back());
  return std::uint64_t{1} << (h & 63u);
}

}  // namespace

TFiscXmlNode* TFiscXMLNodeList::Item(std::size_t i) const {
  std::unique_ptr<TFiscXmlNode>& w = FItems[i];
  if (!w && i < FNos.size()) w = std::make_unique<TFiscXmlNode>(FParent->FXmlDoc, FNos[i]);
  return w.get();
}

const unsigned char* TFiscXMLNodeList::NomeDe(std::size_t i) const {
  if (i < FNos.size()) return FNos[i]->name;
  const TFiscXmlNode* w = FItems[i].get();
  return w && w->FXmlNode ? w->FXmlNode->name : nullptr;
}

TFiscXmlNode* TFiscXMLNodeList::Find(std::string_view name) const {
  const Items_t& items = Loaded();
  const std::size_t n = items.size();
  std::size_t inicio = FProcura;
  if (inicio > n || FFiltroAte > n) {
    Esquecer();
    inicio = 0;
  }
  if (inicio > 0) {
    // The first child of that name lies after the start unless the filter
    // of the children before it says it may not.
    for (; FFiltroAte < inicio; ++FFiltroAte) FFiltro |= BitDoNome(View(NomeDe(FFiltroAte)));
    if (FFiltro & BitDoNome(name)) inicio = 0;
  }
  for (std::size_t i = inicio; i < n; ++i) {
    if (SameName(NomeDe(i), name)) {
      FProcura = static_cast<std::uint32_t>(i + 1);
      return Item(i);
    }
  }
  return nullptr;
}

void TFiscXMLNodeList::FindEach(std::span<const char* const> names, std::span<TFiscXmlNode*> found) const {
  std::fill(found.begin(), found.end(), nullptr);
  const std::size_t n = Loaded().size();
  std::size_t faltam = std::min(names.size(), found.size());
  for (std::size_t i = 0; i < n && faltam; ++i) {
    const auto* nome = reinterpret_cast<const char*>(NomeDe(i));
    if (!nome) continue;
    for (std::size_t k = 0; k < names.size() && k < found.size(); ++k)
      if (!found[k] && nome[0] == names[k][0] && std::strcmp(nome, names[k]) == 0) {
        found[k] = Item(i);
        --faltam;
        break;
      }
  }
}

void TFiscXMLNodeList::FindAllEach(std::span<const char* const> names, std::span<TFiscXmlNodeArray> found) const {
  for (auto& f : found) f.clear();
  const std::size_t n = Loaded().size();
  const std::size_t total = std::min(names.size(), found.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto* nome = reinterpret_cast<const char*>(NomeDe(i));
    if (!nome) continue;
    for (std::size_t k = 0; k < total; ++k)
      if (nome[0] == names[k][0] && std::strcmp(nome, names[k]) == 0) {
        found[k].push_back(Item(i));
        break;
      }
  }
}

TFiscXmlNodeArray TFiscXMLNodeList::FindAll(std::string_view name) const {
  TFiscXmlNodeArray r;
  const std::size_t n = Loaded().size();
  for (std::size_t i = 0; i < n; ++i)
    if (SameName(NomeDe(i), name)) r.push_back(Item(i));
  return r;
}

TFiscXmlNode* TFiscXMLNodeList::FindAnyNs(std::string_view name) const {
  const std::size_t n = Loaded().size();
  for (std::size_t i = 0; i < n; ++i)
    if (LocalPart(View(NomeDe(i))) == name) return Item(i);
  return nullptr;
}

TFiscXmlNodeArray TFiscXMLNodeList::FindAllAnyNs(std::string_view name) const {
  TFiscXmlNodeArray r;
  const std::size_t n = Loaded().size();
  for (std::size_t i = 0; i < n; ++i)
    if (LocalPart(View(NomeDe(i))) == name) r.push_back(Item(i));
  return r;
}

template <class List, class T>
void TFiscXMLWrapperList<List, T>::Remove(T* item) {
  Items_t& items = Loaded();
  auto it = std::find_if(items.begin(), items.end(), [&](const auto& p) { return p.get() == item; });
  if (it == items.end() || !item) throw EFiscXmlException("Item não se encontra na lista.");
  std::unique_ptr<T> dead = std::move(*it);
  if constexpr (std::is_same_v<List, TFiscXMLNodeList>) {
    auto& nos = static_cast<const List*>(this)->FNos;
    if (!nos.empty()) nos.erase(nos.begin() + (it - items.begin()));
  }
  items.erase(it);
  if constexpr (std::is_same_v<List, TFiscXMLNodeList>) static_cast<const List*>(this)->Esquecer();
  dead.reset();
}

template void TFiscXMLWrapperList<TFiscXMLNodeList, TFiscXmlNode>::Remove(TFiscXmlNode*);
template void TFiscXMLWrapperList<TFiscXMLAttributeList, TFiscXmlAttribute>::Remove(TFiscXmlAttribute*);
template void TFiscXMLWrapperList<TFiscXMLNamespaceList, TFiscXmlNamespace>::Remove(TFiscXmlNamespace*);

TFiscXmlAttribute* TFiscXMLAttributeList::Items(std::string_view name) const {
  for (const auto& a : Loaded())
    if (SameName(a->xmlAttInternal ? a->xmlAttInternal->name : nullptr, name)) return a.get();
  return nullptr;
}

TFiscXmlNamespace* TFiscXMLNamespaceList::Add(std::string_view href, std::string_view prefix) {
  std::string h = Trimmed(href), p = Trimmed(prefix);
  if (h.empty()) throw EFiscXmlException("Erro Namespace não pode ser vazio ou nulo");
  Loaded();  // before the declaration exists, so it is wrapped once
  xmlNodePtr node = FParent->XmlNode();
  xmlNsPtr ns = xmlNewNs(node, X(h), p.empty() ? nullptr : X(p));
  if (!ns) throw EFiscXmlException("Erro ao adicionar namespace");
  xmlSetNs(node, ns);
  FItems.push_back(std::make_unique<TFiscXmlNamespace>(FParent, ns));
  return FItems.back().get();
}


// ---------------------------------------------------------------- attribute

TFiscXmlAttribute::~TFiscXmlAttribute() {
  if (FFreeOnDestroy && xmlAttInternal) xmlRemoveProp(xmlAttInternal);
}

std::string TFiscXmlAttribute::Name() const {
  return xmlAttInternal ? FromXml(xmlAttInternal->name) : std::string();
}

void TFiscXmlAttribute::SetName(std::string_view name) {
  if (name.empty()) throw EFiscXmlException("O nome do atributo não pode ser vazio.");
  std::string value = Content();
  xmlNodePtr node = FParentNode->XmlNode();
  xmlRemoveProp(xmlAttInternal);
  xmlAttInternal = xmlSetProp(node, X(std::string(name)), X(value));
  if (!xmlAttInternal) throw EFiscXmlException("Erro ao adicionar atributo");
}

std::string TFiscXmlAttribute::Content() const {
  if (!xmlAttInternal) return {};
  return Decoded(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(xmlAttInternal)), true);
}

void TFiscXmlAttribute::SetContent(std::string_view value) {
  if (!xmlAttInternal) return;
  std::string v(value);
  xmlNodePtr node = FParentNode->XmlNode();
  xmlAttrPtr a = xmlAttInternal->ns ? xmlSetNsProp(node, xmlAttInternal->ns, xmlAttInternal->name, X(v))
                                    : xmlSetProp(node, xmlAttInternal->name, X(v));
  if (!a) throw EFiscXmlException("Erro ao adicionar atributo");
  xmlAttInternal = a;
}

// ---------------------------------------------------------------- namespace

TFiscXmlNamespace::~TFiscXmlNamespace() {
  if (!FFreeOnDestroy || !xmlNsInternal) return;
  xmlNodePtr node = FParentNode ? FParentNode->XmlNode() : nullptr;
  if (node) {
    xmlNsPtr* link = &node->nsDef;
    while (*link && *link != xmlNsInternal) link = &(*link)->next;
    if (*link) *link = xmlNsInternal->next;
    ClearNsRefsTree(node, xmlNsInternal);
  }
  xmlNsInternal->next = nullptr;
  xmlFreeNs(xmlNsInternal);
}

std::string TFiscXmlNamespace::Prefixo() const {
  return xmlNsInternal ? FromXml(xmlNsInternal->prefix) : std::string();
}

// The declaration is changed in place: it keeps its place and every node
// that uses it stays valid.
void TFiscXmlNamespace::SetPrefixo(std::string_view prefix) {
  std::string p = Trimmed(prefix);
  xmlNodePtr node = FParentNode->XmlNode();
  for (xmlNsPtr n = node ? node->nsDef : nullptr; n; n = n->next) {
    if (n == xmlNsInternal) continue;
    if ((p.empty() && !n->prefix) || (!p.empty() && n->prefix && FromXml(n->prefix) == p))
      throw EFiscXmlException("Erro ao adicionar namespace");
  }
  if (xmlNsInternal->prefix) xmlFree(const_cast<xmlChar*>(xmlNsInternal->prefix));
  xmlNsInternal->prefix = p.empty() ? nullptr : xmlStrdup(X(p));
}

std::string TFiscXmlNamespace::Content() const {
  return xmlNsInternal ? Decoded(xmlNsInternal->href) : std::string();
}

void TFiscXmlNamespace::SetContent(std::string_view href) {
  std::string h = Trimmed(href);
  if (h.empty()) throw EFiscXmlException("Erro Namespace não pode ser vazio ou nulo");
  if (xmlNsInternal->href) xmlFree(const_cast<xmlChar*>(xmlNsInternal->href));
  xmlNsInternal->href = xmlStrdup(X(h));
}

// ---------------------------------------------------------------- leaves held back

// The text elements an element holds back: names and texts one after the
// other in one buffer, a record for each leaf.
struct TFolhasPendentes {
  // tfFilho stands for the next child appended as a node among the leaves.
  enum TTipo : std::uint8_t { tfVazia, tfTexto, tfCData, tfFilho };
  struct TFolha {
    std::uint32_t nome, tamNome, texto, tamTexto;
    TTipo tipo;
  };
  std::string buffer;
  std::vector<TFolha> folhas;
  // How many children the node had before the first leaf: those come first.
  std::uint32_t antes = 0;
  // What the leaves take written, their tags included.
  std::size_t escrito = 0;
  std::string_view Nome(const TFolha& f) const { return std::string_view(buffer).substr(f.nome, f.tamNome); }
  std::string_view Texto(const TFolha& f) const { return std::string_view(buffer).substr(f.texto, f.tamTexto); }
};

namespace {

// What this thread let go of, kept for the next taker: a writer makes a
// wrapper, a leaf record and a children list per group element of a
// document and lets go of them all with it, and the general allocator is
// slow at that. At most kMax items of a kind wait. The flag is plain, so it
// still reads after the store is gone at the thread's end (a document
// destroyed later then gives its items back to the system).
template <class T>
class TGuardados {
 public:
  static constexpr std::size_t kMax = 2048;
  // The item last kept, moved into x; false when none waits.
  static bool Tomar(T& x) {
    if (!tVivo || tLista.itens.empty()) return false;
    x = std::move(tLista.itens.back());
    tLista.itens.pop_back();
    return true;
  }
  // x kept (moved from); false, x as it was, when the store is full or gone.
  static bool Guardar(T& x) noexcept {
    if (!tVivo) return false;
    std::vector<T>& itens = tLista.itens;
    if (itens.capacity() == 0 && !Reservar(itens)) return false;
    if (itens.size() >= kMax || itens.size() >= itens.capacity()) return false;
    itens.push_back(std::move(x));  // within the room reserved: nothing thrown
    return true;
  }

 private:
  // The store's room, taken once per thread.
  [[gnu::cold, gnu::noinline]] static bool Reservar(std::vector<T>& itens) noexcept {
    try {
      itens.reserve(kMax);
      return true;
    } catch (...) {
      return false;
    }
  }
  struct TLista {
    std::vector<T> itens;
    ~TLista() { tVivo = false; }
  };
  static inline thread_local bool tVivo = true;
  static inline thread_local TLista tLista;
};

// The memory of a wrapper let go of. Under the address sanitizer it is
// poisoned while kept, so a wrapper used after it was let go is still caught.
class TBlocoDeInvolucro {
 public:
  TBlocoDeInvolucro() = default;
  explicit TBlocoDeInvolucro(void* p) : p_(p) {}
  TBlocoDeInvolucro(TBlocoDeInvolucro&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TBlocoDeInvolucro& operator=(TBlocoDeInvolucro&& o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~TBlocoDeInvolucro() {
    if (!p_) return;
    ASAN_UNPOISON_MEMORY_REGION(p_, sizeof(TFiscXmlNode));
    ::operator delete(p_);
  }
  void* Soltar() { return std::exchange(p_, nullptr); }

 private:
  void* p_ = nullptr;
};

// Children lists of 8 to 64 places are kept; a longer one goes back to the system.
constexpr std::size_t kListaMin = 8;  // a group seldom has fewer
constexpr std::size_t kListaMax = 64;
// Leaf records whose text or records take more than this go back to the system.
constexpr std::size_t kFolhasTamanhoMax = 1024;

// Room for a list about to get its first child.
void TomarLista(std::vector<TFiscXmlNodePtr>& lista) {
  if (!TGuardados<std::vector<TFiscXmlNodePtr>>::Tomar(lista)) lista.reserve(kListaMin);
}

// A list emptied: its room waits for the next one.
void DevolverLista(std::vector<TFiscXmlNodePtr>& lista) {
  const std::size_t c = lista.capacity();
  if (c >= kListaMin && c <= kListaMax && lista.empty()) TGuardados<std::vector<TFiscXmlNodePtr>>::Guardar(lista);
}

std::unique_ptr<TFolhasPendentes> TomarFolhas() {
  std::unique_ptr<TFolhasPendentes> f;
  if (!TGuardados<std::unique_ptr<TFolhasPendentes>>::Tomar(f)) f = std::make_unique<TFolhasPendentes>();
  return f;
}

void DevolverFolhas(std::unique_ptr<TFolhasPendentes> f) {
  if (!f || f->buffer.capacity() > kFolhasTamanhoMax ||
      f->folhas.capacity() * sizeof(TFolhasPendentes::TFolha) > kFolhasTamanhoMax)
    return;
  f->buffer.clear();
  f->folhas.clear();
  f->antes = 0;
  f->escrito = 0;
  TGuardados<std::unique_ptr<TFolhasPendentes>>::Guardar(f);
}

}  // namespace

void* TFiscXmlNode::operator new(std::size_t size) {
  TBlocoDeInvolucro b;
  if (size == sizeof(TFiscXmlNode) && TGuardados<TBlocoDeInvolucro>::Tomar(b)) {
    void* p = b.Soltar();
    ASAN_UNPOISON_MEMORY_REGION(p, size);
    return p;
  }
  return ::operator new(size);
}

void TFiscXmlNode::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size != sizeof(TFiscXmlNode)) return ::operator delete(p);
  // Kept poisoned; when there is no room, the block's end unpoisons and frees it.
  ASAN_POISON_MEMORY_REGION(p, size);
  TBlocoDeInvolucro b(p);
  TGuardados<TBlocoDeInvolucro>::Guardar(b);
}

namespace {

constexpr std::string_view kAbreCData = "<![CDATA[";

// What a leaf holds: the text (hasContent), a CDATA section for a value
// holding "<![CDATA[" (the text between the markers) or nothing; the text
// cut at a NUL, as libxml2 keeps it.
TFolhasPendentes::TTipo TipoDaFolha(std::string_view& content, bool hasContent) {
  if (!hasContent) {
    content = {};
    return TFolhasPendentes::tfVazia;
  }
  // Nearly every value holds neither a "<" nor a NUL: one short pass says so.
  if (std::none_of(content.begin(), content.end(), [](char c) { return c == '<' || c == '\0'; }))
    return content.empty() ? TFolhasPendentes::tfVazia : TFolhasPendentes::tfTexto;
  TFolhasPendentes::TTipo tipo = TFolhasPendentes::tfTexto;
  auto p = content.find(kAbreCData);
  if (p != std::string_view::npos) {
    tipo = TFolhasPendentes::tfCData;
    content = content.substr(p + kAbreCData.size());
    auto f = content.find("]]>");
    if (f != std::string_view::npos) content = content.substr(0, f);
  } else if (content.empty()) {
    return TFolhasPendentes::tfVazia;
  }
  auto zero = content.find('\0');
  if (zero != std::string_view::npos) content = content.substr(0, zero);
  return tipo;
}

// The leaf as an element appended to pai (put in front of antesDe, a child
// of pai, when given).
void CriarFolha(xmlNodePtr pai, std::string_view name, TFolhasPendentes::TTipo tipo, std::string_view texto,
                xmlNodePtr antesDe = nullptr) {
  char curto[64];
  std::string longo;
  const xmlChar* nome;
  if (name.size() < sizeof curto) {
    std::memcpy(curto, name.data(), name.size());
    curto[name.size()] = 0;
    nome = reinterpret_cast<const xmlChar*>(curto);
  } else {
    longo.assign(name);
    nome = X(longo);
  }
  xmlNodePtr node = xmlNewDocNode(pai->doc, nullptr, nome, nullptr);
  if (!node) throw EFiscXmlException("Erro ao criar o nó " + std::string(name));
  const auto* t = reinterpret_cast<const xmlChar*>(texto.data());
  const int n = static_cast<int>(texto.size());
  if (tipo == TFolhasPendentes::tfTexto)
    xmlAddChild(node, xmlNewDocTextLen(node->doc, t, n));
  else if (tipo == TFolhasPendentes::tfCData)
    xmlAddChild(node, xmlNewCDataBlock(node->doc, t, n));
  if (!(antesDe ? xmlAddPrevSibling(antesDe, node) : xmlAddChild(pai, node))) xmlFreeNode(node);
}

}  // namespace

// ---------------------------------------------------------------- node

TFiscXmlNode::TFiscXmlNode(TFiscXmlDocument* xmlDoc, _xmlNode* xmlNode) : FXmlNode(xmlNode), FXmlDoc(xmlDoc) {
  if (!xmlDoc) throw EFiscXmlException("XmlDocument não pode ser nulo.");
  if (!xmlNode) throw EFiscXmlException("XmlNode não pode ser nulo.");
}

void TFiscXmlNode::ReleaseWrappersOnly(bool descartar) {
  for (auto& c : FNodeList.FItems)
    if (c) {
      c->FFreeOnDestroy = false;
      c->FDescartando = descartar;
    }
  for (auto& a : FAttributeList.FItems) a->FFreeOnDestroy = false;
  for (auto& n : FNamespaceList.FItems) n->FFreeOnDestroy = false;
  FNodeList.FItems.clear();
  DevolverLista(FNodeList.FItems);
  FNodeList.FNos.clear();
  FNodeList.Esquecer();
  FAttributeList.FItems.clear();
  FNamespaceList.FItems.clear();
}

TFiscXmlNode::~TFiscXmlNode() {
  FNamespaceEnumerator.reset();
  FChildEnumerator.reset();
  FAttributeEnumerator.reset();
  if (FXmlDoc && FDetachedRegistered) FXmlDoc->ForgetDetached(this);
  const bool liberar = FFreeOnDestroy && FXmlNode;
  // A node that stays keeps its leaves; one that goes takes them along.
  if (FFolhas) {
    if (liberar || FDescartando)
      DescartarFolhas();
    else
      AssentarFolhas();
  }
  ReleaseWrappersOnly(liberar || FDescartando);
  if (liberar) {
    xmlUnlinkNode(FXmlNode);
    if (FXmlDoc)
      FXmlDoc->LiberarNo(FXmlNode);
    else
      xmlFreeNode(FXmlNode);
  }
  FXmlNode = nullptr;
}

// Only the wrappers already made are touched; lists never read stay unread
// (with no libxml2 node they read as empty).
void TFiscXmlNode::DropXmlNodes() {
  // The node may be gone already: only the leaves' records go.
  FXmlNode = nullptr;
  DescartarFolhas();
  for (auto& c : FNodeList.FItems)
    if (c) c->DropXmlNodes();
  for (auto& a : FAttributeList.FItems) a->xmlAttInternal = nullptr;
  for (auto& n : FNamespaceList.FItems) n->xmlNsInternal = nullptr;
}

void TFiscXmlNode::SetDocRecursive(TFiscXmlDocument* doc) {
  // A subtree always shares one document: nothing to walk when it is already this one.
  if (FXmlDoc == doc) return;
  FXmlDoc = doc;
  for (auto& c : FNodeList.FItems)
    if (c) c->SetDocRecursive(doc);
}

void TFiscXmlNode::AssentarFolhas() {
  if (!FFolhas) return;
  std::unique_ptr<TFolhasPendentes> f = std::move(FFolhas);
  if (FXmlDoc) FXmlDoc->EsquecerFolhas(this);
  if (!FXmlNode) return;
  FXmlNode->_private = nullptr;
  // The children appended among the leaves are in the tree already, after
  // the ones from before: each leaf goes in front of the next of them.
  xmlNodePtr c = FXmlNode->children;
  for (std::uint32_t i = 0; i < f->antes && c; ++i) c = c->next;
  for (const auto& folha : f->folhas) {
    if (folha.tipo == TFolhasPendentes::tfFilho) {
      if (c) c = c->next;
      continue;
    }
    CriarFolha(FXmlNode, f->Nome(folha), folha.tipo, f->Texto(folha), c);
  }
  DevolverFolhas(std::move(f));
}

void TFiscXmlNode::ParaCadaInvolucro(void (*f)(TFiscXmlNode& w, void* dados), void* dados) {
  f(*this, dados);
  for (auto& c : FNodeList.FItems)
    if (c) c->ParaCadaInvolucro(f, dados);
}

void TFiscXmlNode::DescartarFolhas() {
  if (!FFolhas) return;
  DevolverFolhas(std::move(FFolhas));
  if (FXmlDoc) FXmlDoc->EsquecerFolhas(this);
  if (FXmlNode) FXmlNode->_private = nullptr;
}

_xmlNode* TFiscXmlNode::XmlNode() const {
  if (FXmlDoc) FXmlDoc->AssentarTodas();
  return FXmlNode;
}

std::string TFiscXmlNode::Name() const { return FXmlNode ? FromXml(FXmlNode->name) : std::string(); }

void TFiscXmlNode::SetName(std::string_view name) {
  if (name.empty()) throw EFiscXmlException("O nome do nó não pode ser vazio.");
  xmlNodeSetName(FXmlNode, X(std::string(name)));
}

std::string TFiscXmlNode::LocalName() const {
  std::string n = Name();
  auto p = n.find(':');
  return p == std::string::npos ? n : n.substr(p + 1);
}

std::string TFiscXmlNode::Content() const {
  if (!FXmlNode) return {};
  if (FXmlDoc) FXmlDoc->AssentarTodas();
  // An element holding one text reads it in place, without libxml2's copy.
  xmlNodePtr c = FXmlNode->children;
  if (FXmlNode->type == XML_ELEMENT_NODE && c && !c->next && c->type == XML_TEXT_NODE && c->content)
    return Decoded(c->content);
  return Decoded(xmlNodeGetContent(FXmlNode), true);
}

void TFiscXmlNode::SetContent(std::string_view value) {
  constexpr std::string_view kAbre = "<![CDATA[";
  auto p = value.find(kAbre);
  AssentarFolhas();  // the text follows them
  if (p == std::string_view::npos) {
    // libxml2 copies the given length: no copy of our own.
    xmlNodeAddContentLen(FXmlNode, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
    SyncChildren();
    return;
  }
  std::string_view resto = value.substr(p + kAbre.size());
  auto f = resto.find("]]>");
  if (f != std::string_view::npos) resto = resto.substr(0, f);
  AppendChild(FXmlDoc->CreateCDATA(resto));
}

int32_t TFiscXmlNode::AsInteger() const {
  long long v = 0;
  std::string c = Content();
  if (!texto::LerInteiro(c, v) || v < INT32_MIN || v > INT32_MAX)
    throw EConvertError("'" + c + "' não é um valor inteiro válido");
  return static_cast<int32_t>(v);
}

double TFiscXmlNode::AsDouble() const {
  double v = 0;
  std::string c = Content();
  if (!texto::LerNumero(c, v)) throw EConvertError("'" + c + "' não é um valor de ponto flutuante válido");
  return v;
}

TDateTime TFiscXmlNode::AsDateTime(std::string_view format) const {
  return texto::TextoParaDataHoraFormato(Content(), format);
}

std::string TFiscXmlNode::OuterXml() const {
  if (!FXmlNode) return {};
  if (FXmlDoc) FXmlDoc->AssentarTodas();
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, FXmlNode->doc, FXmlNode, 0, 0);
  std::string r(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return r;
}

std::string TFiscXmlNode::InnerXml() const {
  std::string r;
  for (const TFiscXmlNode* c : FNodeList) r += c->OuterXml();
  return r;
}

TFiscXmlNode* TFiscXmlNode::AddChild(std::string_view name, std::string_view ns, std::string_view prefix) {
  return AppendChild(FXmlDoc->CreateElement(name, ns, prefix));
}

TFiscXmlNode* TFiscXmlNode::AppendChild(TFiscXmlNodePtr node) {
  if (!node || !node->FXmlNode || !FXmlNode) return nullptr;
  // Wrappers that leave their document leave its list of leaves held back;
  // their elements outlive the other document's blocks. libxml2 frees an
  // element it merges into a text: that one needs memory of its own too.
  if (node->FXmlDoc && node->FXmlDoc != FXmlDoc) node->FXmlDoc->AssentarTodas();
  if (node->FXmlDoc && (node->FXmlDoc != FXmlDoc || FXmlNode->type != XML_ELEMENT_NODE || FXmlDoc->FExposta))
    node->FXmlDoc->TirarDaArena(node->FXmlNode, node.get());
  // An element joins the leaves held back in their order; anything else
  // (a text libxml2 may merge with the one before) waits for them.
  const bool entreFolhas = FFolhas && node->FXmlNode->type == XML_ELEMENT_NODE;
  if (!entreFolhas) AssentarFolhas();
  // The wrapper joins the list at its end, as the node joins the children;
  // a list not read yet keeps it, in document order, for when it is.
  if (node->FXmlDoc && node->FDetachedRegistered) node->FXmlDoc->ForgetDetached(node.get());
  xmlNodePtr n = node->FXmlNode;
  LevarNomes(n, FXmlNode->doc);
  xmlNodePtr r = xmlAddChild(FXmlNode, n);
  if (!r) return nullptr;  // libxml2 refused: the wrapper releases the node
  if (entreFolhas) FFolhas->folhas.push_back({0, 0, 0, 0, TFolhasPendentes::tfFilho});
  if (r != n) {
    // A text merged into the previous text: libxml2 freed the new node.
    node->DropXmlNodes();
    node.reset();
    if (FNodeList.FLoaded)
      SyncChildren();
    else
      FNodeList.Loaded();
    for (auto& c : FNodeList.FItems)
      if (c && c->FXmlNode == r) return c.get();
    return nullptr;
  }
  node->SetDocRecursive(FXmlDoc);
  node->FFreeOnDestroy = true;
  if (FNodeList.FItems.capacity() == 0) TomarLista(FNodeList.FItems);
  FNodeList.FItems.push_back(std::move(node));
  return FNodeList.FItems.back().get();
}

void TFiscXmlNode::AppendTextElement(std::string_view name, std::string_view content, bool hasContent) {
  if (!FXmlNode) return;
  if (name.empty()) throw EFiscXmlException("O nome do nó não pode ser vazio.");
  // A list already read lists the new child when next used.
  FNodeList.FLoaded = false;
  const TFolhasPendentes::TTipo tipo = TipoDaFolha(content, hasContent);
  if (!FXmlDoc || FXmlDoc->FFolhasComoNos || FXmlDoc->SomenteLeitura() || FXmlNode->type != XML_ELEMENT_NODE) {
    CriarFolha(FXmlNode, name, tipo, content);
    return;
  }
  // Another wrapper of the node holding leaves back: they come first.
  if (FXmlNode->_private && !FFolhas) FXmlDoc->AssentarTodas();
  // Held back: written straight from the buffer, a node only when the tree
  // is asked for.
  if (!FFolhas) {
    FFolhas = TomarFolhas();
    for (xmlNodePtr c = FXmlNode->children; c; c = c->next) ++FFolhas->antes;
    FXmlNode->_private = FFolhas.get();
    FXmlDoc->LembrarFolhas(this);
  }
  FFolhas->escrito += 2 * name.size() + content.size() + 5;
  std::string& b = FFolhas->buffer;
  const auto inicio = static_cast<std::uint32_t>(b.size());
  b.append(name);
  b.append(content);
  FFolhas->folhas.push_back({inicio, static_cast<std::uint32_t>(name.size()),
                             inicio + static_cast<std::uint32_t>(name.size()),
                             static_cast<std::uint32_t>(content.size()), tipo});
}

// Brings the wrappers in line with the libxml2 children; a list never read
// has nothing to bring in line.
void TFiscXmlNode::SyncChildren() {
  if (!FNodeList.FLoaded || !FXmlNode || FXmlNode->type == XML_ENTITY_REF_NODE) return;
  std::vector<std::unique_ptr<TFiscXmlNode>> novo;
  for (xmlNodePtr c = FXmlNode->children; c; c = c->next) {
    auto it = std::find_if(FNodeList.FItems.begin(), FNodeList.FItems.end(),
                           [&](const auto& w) { return w && w->FXmlNode == c; });
    if (it != FNodeList.FItems.end())
      novo.push_back(std::move(*it));
    else
      novo.push_back(std::make_unique<TFiscXmlNode>(FXmlDoc, c));
  }
  for (auto& w : FNodeList.FItems)
    if (w) {
      w->FFreeOnDestroy = false;  // no longer a child: never free what libxml2 may still hold
      w->DropXmlNodes();
    }
  FNodeList.FItems = std::move(novo);
  FNodeList.FNos.clear();
  FNodeList.Esquecer();
}

void TFiscXmlNode::SyncAttributes() {
  if (!FAttributeList.FLoaded || !FXmlNode) return;
  std::vector<std::unique_ptr<TFiscXmlAttribute>> novo;
  for (xmlAttrPtr a = FXmlNode->properties; a; a = a->next) {
    auto it = std::find_if(FAttributeList.FItems.begin(), FAttributeList.FItems.end(),
                           [&](const auto& w) { return w && w->xmlAttInternal == a; });
    if (it != FAttributeList.FItems.end())
      novo.push_back(std::move(*it));
    else
      novo.push_back(std::make_unique<TFiscXmlAttribute>(this, a));
  }
  for (auto& w : FAttributeList.FItems)
    if (w) w->FFreeOnDestroy = false;
  FAttributeList.FItems = std::move(novo);
}

void TFiscXmlNode::SetAttribute(std::string_view name, std::string_view content) {
  std::string n(name), c(content);
  if (n.empty() || !FXmlNode || !xmlSetProp(FXmlNode, X(n), X(c)))
    throw EFiscXmlException("Erro ao adicionar atributo");
  SyncAttributes();
}

void TFiscXmlNode::SetNamespace(std::string_view href, std::string_view prefix) {
  std::string h = Trimmed(href), p = Trimmed(prefix);
  if (h.empty()) throw EFiscXmlException("Erro Namespace não pode ser vazio ou nulo");
  FNamespaceList.Loaded();  // before the declaration exists, so it is wrapped once
  xmlNsPtr ns = xmlNewNs(FXmlNode, X(h), p.empty() ? nullptr : X(p));
  if (!ns) throw EFiscXmlException("Erro ao adicionar namespace");
  FNamespaceList.FItems.push_back(std::make_unique<TFiscXmlNamespace>(this, ns));
}

void TFiscXmlNode::SetText(std::string_view content) {
  for (auto& c : FNodeList.Loaded())
    if (c->NodeType() == ntText) {
      FNodeList.Remove(c.get());
      break;
    }
  std::string v(content);
  xmlNodePtr t = xmlNewDocTextLen(FXmlNode->doc, X(v), static_cast<int>(v.size()));
  AppendChild(std::make_unique<TFiscXmlNode>(FXmlDoc, t));
}

void TFiscXmlNode::ImportXml(std::string_view xml) {
  if (xml.empty()) return;
  std::string erro;
  std::string wrapped = "<a>" + std::string(xml) + "</a>";
  xmlDocPtr tmp = ParseMemory(wrapped, erro);
  if (!tmp) throw EFiscXmlException(erro);
  xmlNodePtr root = xmlDocGetRootElement(tmp);
  for (xmlNodePtr c = root ? root->children : nullptr; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    xmlNodePtr copy = xmlDocCopyNode(c, FXmlNode->doc, 1);
    if (copy) AppendChild(std::make_unique<TFiscXmlNode>(FXmlDoc, copy));
  }
  xmlFreeDoc(tmp);
}

bool TFiscXmlNode::GetNextChild(TFiscXmlNode*& node) {
  if (!FChildEnumerator) FChildEnumerator = FNodeList.GetEnumerator();
  if (FChildEnumerator->MoveNext()) {
    node = FChildEnumerator->Current();
    return true;
  }
  node = nullptr;
  return false;
}

bool TFiscXmlNode::GetNextAttribute(TFiscXmlAttribute*& attribute) {
  if (!FAttributeEnumerator) FAttributeEnumerator = FAttributeList.GetEnumerator();
  if (FAttributeEnumerator->MoveNext()) {
    attribute = FAttributeEnumerator->Current();
    return true;
  }
  attribute = nullptr;
  return false;
}

bool TFiscXmlNode::GetNextNamespace(TFiscXmlNamespace*& ns) {
  if (!FNamespaceEnumerator) FNamespaceEnumerator = FNamespaceList.GetEnumerator();
  if (FNamespaceEnumerator->MoveNext()) {
    ns = FNamespaceEnumerator->Current();
    return true;
  }
  ns = nullptr;
  return false;
}

TFiscXmlNodeType TFiscXmlNode::NodeType() const { return FXmlNode ? MapType(FXmlNode->type) : ntUnknown; }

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
}

void TFiscXmlDocument::AssentarTodas() const {
  // Each element's leaves go among its own children: the order elements
  // are taken in does not matter.
  while (FComFolhas) FComFolhas->AssentarFolhas();
}

_xmlDoc* TFiscXmlDocument::XmlDoc() const {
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
  return xmlDocInternal && xmlDocInternal->name ? std::string(xmlDocInternal->name) : std::string();
}

namespace {

// A direct serialiser for the trees the writers build: elements, texts,
// CDATA sections, comments, attributes holding plain text and namespace
// declarations, written as libxml2 writes them without indentation and
// without a declaration. Anything else (entities, processing instructions,
// a DTD, a text not to be escaped, non-ASCII attribute values, "]]>" in a
// CDATA section) makes it give up, and libxml2 writes the document. It
// spares libxml2's output buffers, which take each piece of a tag apart.
class TEscritaDireta {
 public:
  // With no: that element's content (after its start tag, its end tag
  // included) taken as conteudo stands instead of written from the tree.
  TEscritaDireta(std::string& out, bool semVazios, const xmlNode* no = nullptr, std::string_view conteudo = {})
      : out_(out), semVazios_(semVazios), no_(no), conteudo_(conteudo) {}

  bool Documento(xmlDocPtr doc) {
    const xmlNode* raiz = nullptr;
    for (const xmlNode* c = doc->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || raiz) return false;
      raiz = c;
    }
    if (!raiz || doc->intSubset || doc->extSubset) return false;
    return Elemento(raiz);
  }

 private:
  static const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

  void Nome(const xmlNs* ns, std::string_view nome) {
    if (ns && ns->prefix) {
      out_ += C(ns->prefix);
      out_ += ':';
    }
    out_ += nome;
  }

  // Text content: &, < and > as entities, a carriage return as &#13;. An
  // attribute value also has its quotes, line feeds and tabs as references
  // and must be ASCII (false otherwise).
  bool Escapado(const char* s, bool atributo) { return Escapado(std::string_view(s), atributo); }
  bool Escapado(std::string_view texto, bool atributo) {
    if (!atributo) {
      EscapadoTexto(texto);
      return true;
    }
    const char* s = texto.data();
    const char* const fim = s + texto.size();
    const char* ini = s;
    for (; s != fim; ++s) {
      const char* troca = nullptr;
      switch (*s) {
        case '<': troca = "&lt;"; break;
        case '>': troca = "&gt;"; break;
        case '&': troca = "&amp;"; break;
        case '\r': troca = "&#13;"; break;
        case '"': if (atributo) troca = "&quot;"; break;
        case '\n': if (atributo) troca = "&#10;"; break;
        case '\t': if (atributo) troca = "&#9;"; break;
        default:
          if (atributo && static_cast<unsigned char>(*s) >= 0x80) return false;
          break;
      }
      if (!troca) continue;
      out_.append(ini, static_cast<std::size_t>(s - ini));
      out_ += troca;
      ini = s + 1;
    }
    out_.append(ini, static_cast<std::size_t>(s - ini));
    return true;
  }
  bool ValorAtributo(const char* s) { return Escapado(s, true); }

  // Text content, skipping the runs with nothing to escape a byte at a time
  // by a table: nearly all of a document's text.
  void EscapadoTexto(std::string_view texto) {
    const char* s = texto.data();
    const char* const fim = s + texto.size();
    while (true) {
      const char* ini = s;
      while (s != fim && !kEscapaTexto[static_cast<unsigned char>(*s)]) ++s;
      out_.append(ini, static_cast<std::size_t>(s - ini));
      if (s == fim) return;
      switch (*s) {
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '&': out_ += "&amp;"; break;
        default: out_ += "&#13;"; break;
      }
      ++s;
    }
  }

  static constexpr std::array<bool, 256> kEscapaTexto = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'<', '>', '&', '\r'}) t[c] = true;
    return t;
  }();

  bool Elemento(const xmlNode* e) {
    const std::string_view nome = C(e->name);
    if (e->ns && e->ns->prefix)
      Acrescentar("<", C(e->ns->prefix), ":", nome);
    else
      Acrescentar("<", nome);
    for (const xmlNs* ns = e->nsDef; ns; ns = ns->next) {
      if (ns->type != XML_NAMESPACE_DECL || !ns->href) return false;
      out_ += " xmlns";
      if (ns->prefix) {
        out_ += ':';
        out_ += C(ns->prefix);
      }
      out_ += "=\"";
      if (!ValorAtributo(C(ns->href))) return false;
      out_ += '"';
    }
    for (const xmlAttr* a = e->properties; a; a = a->next) {
      out_ += ' ';
      Nome(a->ns, C(a->name));
      out_ += "=\"";
      for (const xmlNode* t = a->children; t; t = t->next) {
        if (t->type != XML_TEXT_NODE || !t->content || !ValorAtributo(C(t->content))) return false;
      }
      out_ += '"';
    }
    if (e == no_) {
      out_ += '>';
      out_ += conteudo_;
      return true;
    }
    const auto* folhas = static_cast<const TFolhasPendentes*>(e->_private);
    if (!e->children && !folhas) {
      Vazio(e->ns, nome);
      return true;
    }
    out_ += '>';
    const xmlNode* c = e->children;
    if (folhas) {
      // The children it had before, then the leaves and the children
      // appended among them, in their order.
      for (std::uint32_t i = 0; i < folhas->antes && c; ++i, c = c->next)
        if (!Filho(c)) return false;
      for (const auto& folha : folhas->folhas) {
        if (folha.tipo != TFolhasPendentes::tfFilho) {
          Folha(*folhas, folha);
          continue;
        }
        if (!c || !Filho(c)) return false;
        c = c->next;
      }
    }
    for (; c; c = c->next)
      if (!Filho(c)) return false;
    if (e->ns && e->ns->prefix)
      Acrescentar("</", C(e->ns->prefix), ":", nome, ">");
    else
      Acrescentar("</", nome, ">");
    return true;
  }

  bool Filho(const xmlNode* c) {
    switch (c->type) {
      case XML_ELEMENT_NODE:
        return Elemento(c);
      case XML_TEXT_NODE:
        if (c->name == xmlStringTextNoenc) return false;
        if (c->content) Escapado(C(c->content), false);
        return true;
      case XML_CDATA_SECTION_NODE:
        if (c->content && std::strstr(C(c->content), "]]>")) return false;
        out_ += "<![CDATA[";
        if (c->content) out_ += C(c->content);
        out_ += "]]>";
        return true;
      case XML_COMMENT_NODE:
        out_ += "<!--";
        if (c->content) out_ += C(c->content);
        out_ += "-->";
        return true;
      default:
        return false;
    }
  }

  // The rest of an empty element's tag.
  void Vazio(const xmlNs* ns, std::string_view nome) {
    if (semVazios_) {
      out_ += "></";
      Nome(ns, nome);
      out_ += '>';
    } else {
      out_ += "/>";
    }
  }

  // A leaf held back, as its node would be written.
  void Folha(const TFolhasPendentes& f, const TFolhasPendentes::TFolha& folha) {
    const std::string_view nome = f.Nome(folha);
    if (folha.tipo == TFolhasPendentes::tfTexto && FolhaSimples(nome, f.Texto(folha))) return;
    out_ += '<';
    out_ += nome;
    if (folha.tipo == TFolhasPendentes::tfVazia) {
      Vazio(nullptr, nome);
      return;
    }
    out_ += '>';
    if (folha.tipo == TFolhasPendentes::tfCData) {
      out_ += "<![CDATA[";
      out_ += f.Texto(folha);
      out_ += "]]>";
    } else {
      Escapado(f.Texto(folha), false);
    }
    out_ += "</";
    out_ += nome;
    out_ += '>';
  }

  // The pieces at the end of the text, its room taken once.
  template <class... Partes>
  void Acrescentar(const Partes&... partes) {
    const std::size_t inicio = out_.size();
    out_.resize(inicio + (std::string_view(partes).size() + ...));
    char* p = out_.data() + inicio;
    ((p = std::copy(std::string_view(partes).begin(), std::string_view(partes).end(), p)), ...);
  }

  // A text leaf with nothing to escape, put in whole at once; false (nothing
  // written) for one that has something.
  bool FolhaSimples(std::string_view nome, std::string_view texto) {
    for (char c : texto)
      if (kEscapaTexto[static_cast<unsigned char>(c)]) return false;
    Acrescentar("<", nome, ">", texto, "</", nome, ">");
    return true;
  }

  std::string& out_;
  bool semVazios_;
  const xmlNode* no_ = nullptr;
  std::string_view conteudo_;
};

}  // namespace

bool SerializarDireto(_xmlDoc* doc, bool semVazios, std::string& out, const _xmlNode* no,
                      std::string_view conteudo) {
  return doc && TEscritaDireta(out, semVazios, no, conteudo).Documento(doc);
}

std::string TFiscXmlDocument::Xml() const {
  // The writers' form: no declaration, no indentation.
  if (FSaveOptions.Contains(TSaveOptions::kNoDecl) && !FSaveOptions.Contains(TSaveOptions::kFormat) &&
      xmlDocInternal) {
    std::string out;
    // A first writing takes the room of the leaves held back and of their
    // elements' tags; escaping, attributes and the elements without leaves
    // add a little (an NF-e's about 8 %).
    std::size_t previsto = 0;
    for (const TFiscXmlNode* n = FComFolhas; n; n = n->FFolhasNext) {
      if (n->FFolhas) previsto += n->FFolhas->escrito;
      if (n->FXmlNode && n->FXmlNode->name) previsto += 2 * xmlStrlen(n->FXmlNode->name) + 5;
    }
    out.reserve(std::max(FUltimoTamanho, previsto + previsto / 8 + 256));
    if (TEscritaDireta(out, FSaveOptions.Contains(TSaveOptions::kNoEmpty)).Documento(xmlDocInternal)) {
      FUltimoTamanho = out.size();
      return out;
    }
  }
  return XmlLibXml2();
}

std::string TFiscXmlDocument::XmlLibXml2() const {
  AssentarTodas();
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", FSaveOptions.Number());
  if (!ctx) {
    xmlBufferFree(buf);
    throw EFiscXmlException(LastErrorMessage(nullptr));
  }
  long r = xmlSaveDoc(ctx, xmlDocInternal);
  xmlSaveClose(ctx);
  if (r == -1) {
    xmlBufferFree(buf);
    throw EFiscXmlException(LastErrorMessage(nullptr));
  }
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  // Without indentation nothing is added after the root element either.
  if (!FSaveOptions.Contains(TSaveOptions::kFormat) && xmlDocGetRootElement(xmlDocInternal) && !out.empty() &&
      out.back() == '\n')
    out.pop_back();
  return out;
}

// Replaced atomically: a reader sees the old file or the whole new one.
void TFiscXmlDocument::SaveToFile(const std::string& filename) const {
  if (!os::WriteFileAtomic(std::filesystem::path(filename), Xml()))
    throw EFiscXmlException("Não foi possível gravar o arquivo: " + filename);
}

void TFiscXmlDocument::SaveToStream(std::ostream& stream) const {
  std::string bytes = Xml();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
  std::ifstream f(filename, std::ios::binary);
  if (!f) throw EFiscXmlException("Não foi possível abrir o arquivo: " + filename);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}

void TFiscXmlDocument::LoadFromStream(std::istream& stream) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}

// ---------------------------------------------------------------- quick build

// The blocks of the elements a writer makes (TFiscXmlDocument::FElementos):
// a small one first, as most documents hold a few elements, then reading
// blocks, kept per thread.
struct TArenaDeElementos {
  static constexpr std::size_t kTamanho = (sizeof(xmlNode) + 15) & ~std::size_t{15};
  static constexpr std::size_t kPrimeiro = 64 * kTamanho;
  alignas(16) unsigned char primeiro[kPrimeiro];
  std::size_t usados = 0;  // of the first block
  TArenaLeitura demais;

  xmlNodePtr Novo() {
    void* p = nullptr;
    if (usados + kTamanho <= kPrimeiro) {
      p = primeiro + usados;
      usados += kTamanho;
    } else {
      p = demais.Alocar(kTamanho);
    }
    std::memset(p, 0, sizeof(xmlNode));
    return static_cast<xmlNodePtr>(p);
  }
  bool Contem(const void* p) const {
    const auto* b = static_cast<const unsigned char*>(p);
    if (b >= primeiro && b < primeiro + kPrimeiro) return true;
    for (const TArenaLeitura::TBloco& bloco : demais.blocos)
      if (b >= bloco.get() && b < bloco.get() + TArenaLeitura::kBloco) return true;
    return false;
  }
};

_xmlNode* TFiscXmlDocument::NovoElemento(const unsigned char* nome) {
  if (!FElementos) FElementos = std::make_unique<TArenaDeElementos>();
  xmlNodePtr n = FElementos->Novo();
  // As libxml2 makes an element of a name it is given to keep.
  n->type = XML_ELEMENT_NODE;
  n->name = nome;
  n->doc = xmlDocInternal;
  return n;
}

bool TFiscXmlDocument::NaArena(const _xmlNode* n) const {
  if (FElementos && FElementos->Contem(n)) return true;
  for (const auto& a : FElementosAntigos)
    if (a->Contem(n)) return true;
  return false;
}

void TFiscXmlDocument::LiberarNo(_xmlNode* n) const {
  if (!TemArena()) return xmlFreeNode(n);
  // A node whose children are gone: what libxml2 would free of it, but the
  // node itself when it lies in the blocks.
  auto liberarUm = [this](xmlNodePtr x) {
    if (x->type != XML_ELEMENT_NODE || !NaArena(x)) return xmlFreeNode(x);
    if (x->properties) xmlFreePropList(x->properties);
    if (x->nsDef) xmlFreeNsList(x->nsDef);
    if (x->name && !(x->doc && x->doc->dict && xmlDictOwns(x->doc->dict, x->name)))
      xmlFree(const_cast<xmlChar*>(x->name));
    x->properties = nullptr;
    x->nsDef = nullptr;
    x->name = nullptr;
  };
  // Depth first, each element after its children, with no recursion.
  for (xmlNodePtr x = n;;) {
    while (x->type == XML_ELEMENT_NODE && x->children) x = x->children;
    if (x == n) return liberarUm(x);
    xmlNodePtr pai = x->parent;
    xmlNodePtr irmao = x->next;
    liberarUm(x);
    if (irmao) {
      x = irmao;
    } else {
      pai->children = pai->last = nullptr;
      x = pai;
    }
  }
}

void TFiscXmlDocument::TirarDaArena(_xmlNode* n, TFiscXmlNode* w) {
  if (!n || !TemArena()) return;
  bool moveu = false;
  auto mover = [&](auto& self, xmlNodePtr e) -> void {
    if (e->type != XML_ELEMENT_NODE) return;
    for (xmlNodePtr c = e->children; c;) {
      xmlNodePtr proximo = c->next;
      self(self, c);
      c = proximo;
    }
    if (!NaArena(e)) return;
    auto* m = static_cast<xmlNodePtr>(xmlMalloc(sizeof(xmlNode)));
    if (!m) throw std::bad_alloc();
    std::memcpy(m, e, sizeof(xmlNode));
    // Every link to the node now leads to its copy (a root's parent is the
    // document); the node left behind leads to its copy too, for the wrappers.
    if (m->parent) {
      if (m->parent->children == e) m->parent->children = m;
      if (m->parent->last == e) m->parent->last = m;
    }
    if (m->prev) m->prev->next = m;
    if (m->next) m->next->prev = m;
    for (xmlNodePtr c = m->children; c; c = c->next) c->parent = m;
    for (xmlAttrPtr a = m->properties; a; a = a->next) a->parent = m;
    e->_private = m;
    moveu = true;
  };
  mover(mover, n);
  if (!w || !moveu) return;
  w->ParaCadaInvolucro(
      [](TFiscXmlNode& x, void* dados) {
        if (x.FXmlNode && static_cast<const TFiscXmlDocument*>(dados)->NaArena(x.FXmlNode))
          x.FXmlNode = static_cast<xmlNodePtr>(x.FXmlNode->_private);
      },
      this);
}

void TFiscXmlDocument::LiberarFilhosDoDocumento() {
  if (!xmlDocInternal || !TemArena()) return;
  while (xmlNodePtr c = xmlDocInternal->children) {
    xmlUnlinkNode(c);
    LiberarNo(c);
  }
}

namespace {

// The state of one quick build: the SAX events of libxml2's parser put
// straight into nodes of the arena, as libxml2's own tree builder would
// link them. Anything it does not take stops the parse, and the text is
// parsed again the usual way.
struct TConstrucaoRapida {
  xmlParserCtxtPtr ctxt = nullptr;
  TArenaLeitura* arena = nullptr;
  xmlNodePtr atual = nullptr;  // element being filled; nullptr at the top
  // The text (or CDATA) node still taking pieces: libxml2 gives a long text
  // in several; from the second on they gather in pendente.
  xmlNodePtr textoAberto = nullptr;
  std::size_t tamanhoAberto = 0;
  std::string pendente;
  bool emPendente = false;
  bool desistiu = false;
  bool doctype = false;

  // Reading group by group (TFiscXmlDocument::LerPorGrupos); nullptr when
  // the whole tree is built.
  struct TPorGrupos {
    TLeitorPorGrupos* leitor = nullptr;
    // Hands the group's root to the reader (from the document, which owns
    // the wrappers).
    void (*entregar)(TFiscXmlDocument* doc, xmlNodePtr raiz, TLeitorPorGrupos& leitor) = nullptr;
    TFiscXmlDocument* doc = nullptr;
    int profundidade = 0;       // elements open above the groups
    int pulando = 0;            // elements open inside one passed over
    xmlNodePtr raiz = nullptr;  // root of the group being built
    std::vector<TLeitorPorGrupos::TAtributo> atributos;
  };
  TPorGrupos* grupos = nullptr;

  void Desistir() {
    desistiu = true;
    xmlStopParser(ctxt);
  }

  void Ligar(xmlNodePtr n) { LigarNo(ctxt->myDoc, atual, n); }

  void Descarregar() {
    if (!textoAberto) return;
    if (emPendente) {
      textoAberto->content = arena->Copia(reinterpret_cast<const xmlChar*>(pendente.data()), pendente.size());
      pendente.clear();
      emPendente = false;
    }
    textoAberto = nullptr;
  }

  void Texto(const xmlChar* ch, int len, xmlElementType tipo) {
    const std::size_t n = static_cast<std::size_t>(len);
    if (textoAberto && textoAberto->type == tipo) {
      if (!emPendente) {
        pendente.assign(reinterpret_cast<const char*>(textoAberto->content), tamanhoAberto);
        emPendente = true;
      }
      pendente.append(reinterpret_cast<const char*>(ch), n);
      return;
    }
    Descarregar();
    // Texts at the top of the document are blanks libxml2 leaves out.
    if (!atual) return;
    auto* t = arena->Novo<xmlNode>();
    t->type = tipo;
    t->name = tipo == XML_TEXT_NODE ? xmlStringText : nullptr;
    t->content = arena->Copia(ch, n);
    Ligar(t);
    textoAberto = t;
    tamanhoAberto = n;
  }

  // An element opened above the groups: the reader says what becomes of
  // it. Whether it is built, as the root of a group.
  bool AbrirAcimaDosGrupos(const xmlChar* local, const xmlChar* uri, int nAtr, const xmlChar** atr) {
    TPorGrupos& g = *grupos;
    if (g.pulando) {
      ++g.pulando;
      return false;
    }
    g.atributos.clear();
    for (int i = 0; i < nAtr; ++i, atr += 5) {
      // The same values the tree would not take from the quick build.
      if (*atr[4] == 0 || (atr[1] && (!atr[2] || xmlStrEqual(atr[1], BAD_CAST "xml")))) {
        Desistir();
        return false;
      }
      g.atributos.push_back({reinterpret_cast<const char*>(atr[0]),
                             std::string_view(reinterpret_cast<const char*>(atr[3]), static_cast<std::size_t>(atr[4] - atr[3]))});
    }
    TLeitorPorGrupos::TPasso passo{};
    try {
      passo = g.leitor->Abrir(g.profundidade, reinterpret_cast<const char*>(local),
                              uri ? std::string_view(reinterpret_cast<const char*>(uri)) : std::string_view(), g.atributos);
    } catch (...) {
      // Read again the usual way, which raises it again where it belongs.
      Desistir();
      return false;
    }
    switch (passo) {
      case TLeitorPorGrupos::TPasso::Descer:
        ++g.profundidade;
        return false;
      case TLeitorPorGrupos::TPasso::Pular:
        g.pulando = 1;
        return false;
      case TLeitorPorGrupos::TPasso::Grupo:
        break;
    }
    return true;
  }

  // An element closed above the groups, or a group's root: the group is
  // read and let go of.
  void FecharAcimaDosGrupos() {
    TPorGrupos& g = *grupos;
    if (!atual) {
      if (g.pulando) --g.pulando;
      else --g.profundidade;
      return;
    }
    Descarregar();
    xmlNodePtr raiz = g.raiz;
    atual = nullptr;
    g.raiz = nullptr;
    try {
      g.entregar(g.doc, raiz, *g.leitor);
    } catch (...) {
      Desistir();
    }
    xmlDocPtr doc = ctxt->myDoc;
    doc->children = doc->last = nullptr;
    arena->Reiniciar();
  }

  // Parses the text of ctxt, its events coming here; false when the
  // parser's handlers are not the ones this build can take over.
  bool Analisar() {
    xmlSAXHandlerPtr sax = ctxt->sax;
    if (!sax || sax->initialized != XML_SAX2_MAGIC || !ctxt->dictNames) return false;
    sax->resolveEntity = SemEntidadeExterna;
    sax->internalSubset = Recusar;
    sax->externalSubset = Recusar;
    sax->startElementNs = Inicio;
    sax->endElementNs = Fim;
    sax->characters = Caracteres;
    sax->ignorableWhitespace = Caracteres;
    sax->cdataBlock = Cdata;
    sax->comment = Comentario;
    sax->processingInstruction = Instrucao;
    sax->reference = Referencia;
    TParseFiscGuard guard;
    xmlParseDocument(ctxt);
    return true;
  }

  static TConstrucaoRapida& De(void* ctx) {
    return *static_cast<TConstrucaoRapida*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  }

  static void Inicio(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNs,
                     const xmlChar** ns, int nAtr, int nPadrao, const xmlChar** atr) {
    TConstrucaoRapida& b = De(ctx);
    if (b.desistiu) return;
    // Defaulted attributes, a second root or a prefix without its
    // declaration (libxml2 then names the node "prefix:name"): the usual way.
    if (nPadrao != 0 || (prefixo && !uri) || (!b.atual && xmlDocGetRootElement(b.ctxt->myDoc))) {
      b.Desistir();
      return;
    }
    if (b.grupos && !b.atual && !b.AbrirAcimaDosGrupos(local, uri, nAtr, atr)) return;
    b.Descarregar();
    auto* e = b.arena->Novo<xmlNode>();
    e->type = XML_ELEMENT_NODE;
    e->name = local;
    e->line = b.ctxt->input && b.ctxt->input->line < 65535 ? static_cast<unsigned short>(b.ctxt->input->line) : 65535;
    const bool raizDoGrupo = b.grupos && !b.atual;
    b.Ligar(e);
    if (raizDoGrupo) b.grupos->raiz = e;
    // Declarations in document order, the element's namespace among them
    // first, then among its ancestors'.
    xmlNsPtr* fim = &e->nsDef;
    for (int i = 0; i < nNs; ++i) {
      auto* d = b.arena->Novo<xmlNs>();
      d->type = XML_LOCAL_NAMESPACE;
      d->prefix = ns[2 * i];
      d->href = ns[2 * i + 1];
      d->context = b.ctxt->myDoc;
      *fim = d;
      fim = &d->next;
      if (uri && !e->ns && d->prefix == prefixo) e->ns = d;
    }
    b.atual = e;
    if (uri && !e->ns) {
      xmlNodePtr pai = e->parent && e->parent->type == XML_ELEMENT_NODE ? e->parent : nullptr;
      // The parent's own prefix: the declaration the search would find
      // (names and prefixes are the dictionary's, one pointer per text).
      if (pai && pai->ns && pai->ns->prefix == prefixo) e->ns = pai->ns;
      else e->ns = xmlSearchNs(b.ctxt->myDoc, pai, prefixo);
      if (!e->ns && raizDoGrupo) {
        // A group's root in a namespace declared above the group: the
        // namespace is the root's own (not a declaration of it).
        auto* d = b.arena->Novo<xmlNs>();
        d->type = XML_LOCAL_NAMESPACE;
        d->prefix = prefixo;
        d->href = uri;
        d->context = b.ctxt->myDoc;
        e->ns = d;
      }
      if (!e->ns) {
        b.Desistir();
        return;
      }
    }
    xmlAttrPtr ultimo = nullptr;
    for (int i = 0; i < nAtr; ++i, atr += 5) {
      const xmlChar* nome = atr[0];
      const xmlChar* aprefixo = atr[1];
      const xmlChar* valor = atr[3];
      const xmlChar* valorFim = atr[4];
      // A value the parser had to rewrite ends in a terminator of its own:
      // libxml2 then splits it into nodes by its references.
      if (*valorFim == 0 || (aprefixo && (!atr[2] || xmlStrEqual(aprefixo, BAD_CAST "xml")))) {
        b.Desistir();
        return;
      }
      auto* a = b.arena->Novo<xmlAttr>();
      a->type = XML_ATTRIBUTE_NODE;
      a->name = nome;
      a->parent = e;
      a->doc = b.ctxt->myDoc;
      if (aprefixo) {
        a->ns = xmlSearchNs(b.ctxt->myDoc, e, aprefixo);
        if (!a->ns) {
          b.Desistir();
          return;
        }
      }
      auto* t = b.arena->Novo<xmlNode>();
      t->type = XML_TEXT_NODE;
      t->name = xmlStringText;
      t->content = b.arena->Copia(valor, static_cast<std::size_t>(valorFim - valor));
      t->parent = reinterpret_cast<xmlNodePtr>(a);
      t->doc = b.ctxt->myDoc;
      a->children = a->last = t;
      a->prev = ultimo;
      if (ultimo) ultimo->next = a;
      else e->properties = a;
      ultimo = a;
    }
  }

  static void Fim(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    TConstrucaoRapida& b = De(ctx);
    if (b.desistiu) return;
    if (b.grupos && (!b.atual || b.atual == b.grupos->raiz)) return b.FecharAcimaDosGrupos();
    if (!b.atual) return;
    b.Descarregar();
    b.atual = b.atual->parent && b.atual->parent->type == XML_ELEMENT_NODE ? b.atual->parent : nullptr;
  }

  static void Caracteres(void* ctx, const xmlChar* ch, int len) {
    TConstrucaoRapida& b = De(ctx);
    if (!b.desistiu) b.Texto(ch, len, XML_TEXT_NODE);
  }

  static void Cdata(void* ctx, const xmlChar* ch, int len) {
    TConstrucaoRapida& b = De(ctx);
    if (!b.desistiu) b.Texto(ch, len, XML_CDATA_SECTION_NODE);
  }

  static void Comentario(void* ctx, const xmlChar* texto) {
    TConstrucaoRapida& b = De(ctx);
    if (b.desistiu || (b.grupos && !b.atual)) return;
    b.Descarregar();
    auto* n = b.arena->Novo<xmlNode>();
    n->type = XML_COMMENT_NODE;
    n->name = xmlStringComment;
    n->content = b.arena->Copia(texto, texto ? static_cast<std::size_t>(xmlStrlen(texto)) : 0);
    b.Ligar(n);
  }

  static void Recusar(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    TConstrucaoRapida& b = De(ctx);
    b.doctype = true;
    b.Desistir();
  }
  static void Instrucao(void* ctx, const xmlChar*, const xmlChar*) { De(ctx).Desistir(); }
  static void Referencia(void* ctx, const xmlChar*) { De(ctx).Desistir(); }
};

}  // namespace

void TFiscXmlDocument::SoltarRaiz() {
  if (!FArena) {
    xmlRootElement.reset();
  } else {
    // The quick-built tree is no libxml2 allocation: its wrappers let go of
    // it untouched and the blocks go at once.
    if (xmlRootElement) xmlRootElement->FFreeOnDestroy = false;
    xmlRootElement.reset();
    if (xmlDocInternal) xmlDocInternal->children = xmlDocInternal->last = nullptr;
    FArena.reset();
  }
  FExposta = false;
  // The tree's elements are gone: their blocks go back to the thread, but
  // for elements handed out and not appended, which still lie there.
  if (FDetached) {
    if (FElementos) FElementosAntigos.push_back(std::move(FElementos));
  } else {
    FElementos.reset();
    FElementosAntigos.clear();
  }
}

void TFiscXmlDocument::CarregarParaLeitura(std::string_view xml) {
  FiscXmlInit();
  // The usual parse, with short texts kept inside their nodes.
  auto usual = [&] {
    std::string erro;
    xmlDocPtr d = ParseMemory(xml, erro, true);
    if (!d) throw EFiscXmlException(erro);
    ReplaceDoc(d);
  };
  // Elements handed out and not appended would have to move to the new
  // document, and a failure must leave the tree as it was: the usual load.
  if (FDetached || xml.empty()) {
    usual();
    return;
  }
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
  if (!ctxt) {
    usual();
    return;
  }
  OpcoesSeguras(ctxt);
  auto arena = std::make_unique<TArenaLeitura>();
  TConstrucaoRapida b;
  b.ctxt = ctxt;
  b.arena = arena.get();
  ctxt->_private = &b;
  const bool montou = b.Analisar() && !b.desistiu && !b.doctype && ctxt->wellFormed && ctxt->myDoc &&
                      b.atual == nullptr && xmlDocGetRootElement(ctxt->myDoc);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  if (!montou) {
    // Nothing of the arena may reach libxml2's release of the document.
    if (doc) {
      doc->children = doc->last = nullptr;
      xmlFreeDoc(doc);
    }
    usual();
    return;
  }
  ReplaceDoc(doc);
  FArena = std::move(arena);
}


void TFiscXmlDocument::LerPorGrupos(std::string_view xml, TLeitorPorGrupos& leitor) {
  FiscXmlInit();
  Clear();
  struct TSoltar {
    TFiscXmlDocument& d;
    ~TSoltar() { d.Clear(); }
  } soltar{*this};
  // The usual way: the whole tree, walked in document order with the calls
  // the events would have made.
  auto usual = [&] {
    leitor.Recomecar();
    CarregarParaLeitura(xml);
    std::vector<std::string> valores;
    std::vector<TLeitorPorGrupos::TAtributo> atributos;
    auto percorrer = [&](auto& self, TFiscXmlNode& n, int profundidade) -> void {
      xmlNodePtr x = n.XmlNode();
      valores.clear();
      atributos.clear();
      for (xmlAttrPtr a = x->properties; a; a = a->next) {
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        valores.emplace_back(v ? reinterpret_cast<const char*>(v) : "");
        xmlFree(v);
      }
      std::size_t i = 0;
      for (xmlAttrPtr a = x->properties; a; a = a->next, ++i)
        atributos.push_back({reinterpret_cast<const char*>(a->name), valores[i]});
      const std::string_view uri =
          x->ns && x->ns->href ? std::string_view(reinterpret_cast<const char*>(x->ns->href)) : std::string_view();
      switch (leitor.Abrir(profundidade, reinterpret_cast<const char*>(x->name), uri, atributos)) {
        case TLeitorPorGrupos::TPasso::Descer: {
          const TFiscXMLNodeList& filhos = n.Childrens();
          for (int k = 0; k < filhos.Count(); ++k)
            if (TFiscXmlNode* c = filhos.Items(k); c && c->XmlNode() && c->XmlNode()->type == XML_ELEMENT_NODE)
              self(self, *c, profundidade + 1);
          break;
        }
        case TLeitorPorGrupos::TPasso::Grupo:
          leitor.Grupo(n);
          break;
        case TLeitorPorGrupos::TPasso::Pular:
          break;
      }
    };
    if (TFiscXmlNode* raiz = Root()) percorrer(percorrer, *raiz, 0);
  };
  if (FDetached || xml.empty()) return usual();
  const TEntregarGrupo entregar = [](TFiscXmlDocument* doc, xmlNodePtr raiz, TLeitorPorGrupos& l) {
    TFiscXmlNode grupo(doc, raiz);
    grupo.FFreeOnDestroy = false;
    l.Grupo(grupo);
  };
  // The blocks are the document's while a group is read, so its wrappers
  // take the tree as one built for reading.
  FArena = std::make_unique<TArenaLeitura>();
  {
    // The common documents straight from the text; the parser's events for
    // what the scan does not take.
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) throw std::bad_alloc();
    doc->dict = xmlDictCreate();
    if (!doc->dict) {
      xmlFreeDoc(doc);
      throw std::bad_alloc();
    }
    TResultadoVarredura r{};
    try {
      r = VarrerPorGrupos(xml, *FArena, doc, leitor, entregar, this);
    } catch (...) {
      doc->children = doc->last = nullptr;
      xmlFreeDoc(doc);
      FArena.reset();
      throw;
    }
    doc->children = doc->last = nullptr;
    xmlFreeDoc(doc);
    if (r == TResultadoVarredura::Lida) {
      FArena.reset();
      return;
    }
    if (r == TResultadoVarredura::DesistiuDepois) {
      FArena.reset();
      return usual();
    }
  }
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
  if (!ctxt) {
    FArena.reset();
    return usual();
  }
  OpcoesSeguras(ctxt);
  TConstrucaoRapida b;
  TConstrucaoRapida::TPorGrupos grupos;
  grupos.leitor = &leitor;
  grupos.doc = this;
  grupos.entregar = entregar;
  b.ctxt = ctxt;
  b.arena = FArena.get();
  b.grupos = &grupos;
  ctxt->_private = &b;
  const bool leu = b.Analisar() && !b.desistiu && !b.doctype && ctxt->wellFormed && ctxt->myDoc &&
                  b.atual == nullptr && grupos.raiz == nullptr;
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  if (doc) {
    // Nothing of the blocks may reach libxml2's release of the document.
    doc->children = doc->last = nullptr;
    xmlFreeDoc(doc);
  }
  FArena.reset();
  if (!leu) usual();
}

}  // namespace quinvo::dfe
