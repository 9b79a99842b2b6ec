/*
 * Keeps a small set of integers and wraps libxml2's chains of child nodes, attributes and
 * namespace declarations as lists of owned objects. Each list's Load walks its chain, and the
 * searches go through Loaded() and compare names straight from the libxml2 structures. In a
 * read-only document the node list stores bare node pointers in FNos, parallel to FItems, and
 * wraps a child only when it is asked for. The attribute and namespace wrappers take their libxml2
 * part out of the tree when destroyed with FFreeOnDestroy set, so that flag must be cleared before
 * dropping one that should leave the tree alone.
 */
#include "dfe/xml/fisc_xml_document.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dfe/xml/fisc_xml_document_internal.h"

namespace quinvo::dfe {

using namespace xml_internal;

// ---------------------------------------------------------------- TSaveOptions

TSaveOptions::TSaveOptions(std::initializer_list<int> members) {
  for (int m : members) Include(m);
}

// Members run from 0 to 128 inclusive, so the last one needs a third 64-bit word: 128 is bit 0 of
// bits_[2]. A number outside the range is reported as absent.
bool TSaveOptions::Contains(int m) const {
  if (m < 0 || m > 128) return false;
  return (bits_[m / 64] >> (m % 64)) & 1u;
}

void TSaveOptions::Include(int m) {
  // A number out of range is ignored without an error. The one being shifted must be 64 bits wide,
  // because the shift can reach 63.
  if (m >= 0 && m <= 128) bits_[m / 64] |= uint64_t{1} << (m % 64);
}

void TSaveOptions::Exclude(int m) {
  if (m >= 0 && m <= 128) bits_[m / 64] &= ~(uint64_t{1} << (m % 64));
}

// Adds up the member values themselves, not bit positions: {1, 8, 32} gives 41. Different sets can
// share a number, as {1, 2} and {3} both give 3, so compare sets with operator==.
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

// The view borrows libxml2's string and lasts only as long as that does. A null pointer becomes an
// empty view.
std::string_view View(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Same as View(s) == name, without measuring s first.
bool SameName(const xmlChar* s, std::string_view name) {
  if (!s) return name.empty();
  const char* c = reinterpret_cast<const char*>(s);
  // The test for the terminator comes first, so a name longer than s stops at the end of s instead
  // of reading past it.
  for (std::size_t i = 0; i < name.size(); ++i)
    if (c[i] == '\0' || c[i] != name[i]) return false;
  // Rejects a mere prefix: for s "ide" and name "id" the loop passes, but c[2] is 'e', not the
  // terminator.
  return c[name.size()] == '\0';
}

// Cuts at the first colon only: "ds:Signature" gives "Signature", and a name without a colon comes
// back whole.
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
    // With the room reserved, push_back cannot fail on growth while it holds a fresh wrapper that
    // letGo has not reached; such a wrapper's destructor could alter the tree.
    novo.reserve(count);
    make(novo);
  } catch (...) {
    // Must happen before novo is destroyed by the rethrow, since the destructors would otherwise
    // remove the wrapped parts from the document.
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
    // The cheap path is taken only when no wrapper exists yet; with wrappers already in FItems the
    // merge below has to keep them, because callers may hold pointers to them.
    if (FItems.empty() && FParent->FXmlDoc && FParent->FXmlDoc->SomenteLeitura()) {
      if (FNos.capacity() == 0) TomarLista(FNos);
      FNos.reserve(n);
      for (xmlNodePtr c = node->children; c; c = c->next) FNos.push_back(c);
      if (FItems.capacity() == 0) TomarLista(FItems);
      // Makes n empty slots, so that FItems and FNos have the same indexes; Item fills a slot on
      // its first use.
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
        // Looks ahead for this child's wrapper. With wrappers [B, X, D] and children A, B, C, D: A
        // is not found and is wrapped, B is kept (j = 1), C is wrapped, and D is found at k = 2,
        // which lets X go and moves j to 3.
        std::size_t k = j;
        while (k < FItems.size() && !(FItems[k] && FItems[k]->FXmlNode == c)) ++k;
        if (k < FItems.size()) {
          // Wrappers stand in document order, so those skipped to reach k belong to nodes that are
          // no longer children.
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
  // Set last, so an exception while wrapping does not mark the list as loaded.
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
  // An element without attributes, or a node of another kind, leaves FItems as it is and still
  // counts as loaded.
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
  // Bit 0 also serves a null name, which View turns into an empty one, so the filter agrees with
  // SameName.
  if (n.empty()) return 1;
  const unsigned h = static_cast<unsigned>(n.size()) * 7u + static_cast<unsigned char>(n.front()) * 3u +
                     static_cast<unsigned char>(n.back());
  // "CNPJ" gives 4*7 + 67*3 + 74 = 303, and 303 & 63 is 47. Names may share a bit; for Find that
  // costs a longer search, never a wrong answer.
  return std::uint64_t{1} << (h & 63u);
}

}  // namespace

// The list keeps ownership of the returned wrapper. A later call for the same slot returns the
// same object.
TFiscXmlNode* TFiscXMLNodeList::Item(std::size_t i) const {
  std::unique_ptr<TFiscXmlNode>& w = FItems[i];
  if (!w && i < FNos.size()) w = std::make_unique<TFiscXmlNode>(FParent->FXmlDoc, FNos[i]);
  return w.get();
}

// Reads the name without creating a wrapper, so a search over a read-only document wraps only the
// children it returns.
const unsigned char* TFiscXMLNodeList::NomeDe(std::size_t i) const {
  if (i < FNos.size()) return FNos[i]->name;
  const TFiscXmlNode* w = FItems[i].get();
  return w && w->FXmlNode ? w->FXmlNode->name : nullptr;
}

// Returns the first child of that name, starting just past the previous match so that lookups made
// in document order do not rescan. After finding A in A, B, C, the search for B starts at index 1;
// asking for A again hits the filter and restarts at 0. A miss leaves the starting point
// unchanged.
TFiscXmlNode* TFiscXMLNodeList::Find(std::string_view name) const {
  const Items_t& items = Loaded();
  const std::size_t n = items.size();
  std::size_t inicio = FProcura;
  const std::uint64_t renomeacoes = xml_internal::gRenomeacoes.load(std::memory_order_relaxed);
  // A start or filter reaching past the end means the list shrank, and a changed counter means
  // some element was renamed; in either case the remembered names cannot be relied on.
  if (inicio > n || FFiltroAte > n || renomeacoes != FRenomeacoes) {
    FRenomeacoes = renomeacoes;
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

// One pass over the children fills every slot with the first match not yet taken. If a name is
// given twice, its second slot gets the second child of that name. Slots beyond the names stay
// null.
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

// Unlike FindEach, a repeated name collects everything in its first slot and leaves the later one
// empty, because the inner loop stops at the first matching name.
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

// Only the child's name loses its prefix, so pass the local name: "ds:X" does not match a child
// called "ds:X", while "X" does.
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
  // The null test matters for lazily filled lists, where a null item would otherwise match a slot
  // not yet wrapped.
  if (it == items.end() || !item) throw EFiscXmlException("Item não se encontra na lista.");
  std::unique_ptr<T> dead = std::move(*it);
  if constexpr (std::is_same_v<List, TFiscXMLNodeList>) {
    auto& nos = static_cast<const List*>(this)->FNos;
    // FNos must lose the same index to stay parallel to FItems, and the index has to be taken
    // before items.erase invalidates the iterator.
    if (!nos.empty()) nos.erase(nos.begin() + (it - items.begin()));
  }
  items.erase(it);
  // Later children move down one place, so the remembered search position and filter no longer
  // fit.
  if constexpr (std::is_same_v<List, TFiscXMLNodeList>) static_cast<const List*>(this)->Esquecer();
  // Destroyed last, so that when the destructor changes the tree, the list has already dropped the
  // entry.
  dead.reset();
}

// Remove is defined in this source file, so other sources can link to it only through these
// instantiations; a new list type needs its own line.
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
  // An empty prefix declares the default namespace. libxml2 returns null when the element already
  // declares this prefix, which ends in the exception below.
  xmlNsPtr ns = xmlNewNs(node, X(h), p.empty() ? nullptr : X(p));
  if (!ns) throw EFiscXmlException("Erro ao adicionar namespace");
  // Also puts the element itself in the new namespace; its children keep theirs.
  xmlSetNs(node, ns);
  FItems.push_back(std::make_unique<TFiscXmlNamespace>(FParent, ns));
  return FItems.back().get();
}


// ---------------------------------------------------------------- attribute

TFiscXmlAttribute::~TFiscXmlAttribute() {
  // xmlRemoveProp both unlinks and frees the attribute, so destroying the wrapper deletes it from
  // the element.
  if (FFreeOnDestroy && xmlAttInternal) xmlRemoveProp(xmlAttInternal);
}

std::string TFiscXmlAttribute::Name() const {
  return xmlAttInternal ? FromXml(xmlAttInternal->name) : std::string();
}

void TFiscXmlAttribute::SetName(std::string_view name) {
  if (name.empty()) throw EFiscXmlException("O nome do atributo não pode ser vazio.");
  // Copied first, because xmlRemoveProp frees the attribute along with its value. A name the
  // element does not have yet is then added after its other attributes.
  std::string value = Content();
  xmlNodePtr node = FParentNode->XmlNode();
  xmlRemoveProp(xmlAttInternal);
  xmlAttInternal = xmlSetProp(node, X(std::string(name)), X(value));
  if (!xmlAttInternal) throw EFiscXmlException("Erro ao adicionar atributo");
}

std::string TFiscXmlAttribute::Content() const {
  if (!xmlAttInternal) return {};
  // xmlNodeGetContent returns an allocated copy, which Decoded frees when given true.
  return Decoded(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(xmlAttInternal)), true);
}

void TFiscXmlAttribute::SetContent(std::string_view value) {
  if (!xmlAttInternal) return;
  // A string_view need not end in a terminator, which libxml2 requires, hence the copy.
  std::string v(value);
  xmlNodePtr node = FParentNode->XmlNode();
  // A namespaced attribute has to be set through its namespace; a plain xmlSetProp would not
  // address that same attribute.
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
    // Walking the address of each link lets the first declaration be unlinked the same way as any
    // later one.
    xmlNsPtr* link = &node->nsDef;
    while (*link && *link != xmlNsInternal) link = &(*link)->next;
    if (*link) *link = xmlNsInternal->next;
    // Elements and attributes below may still point to this declaration, so their references are
    // cleared before it is freed.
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
  // Two declarations on one element may not share a prefix, and an empty one counts as the default
  // namespace. The check precedes any change, so a refusal leaves the declaration as it was.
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
  // The trimmed copy is made before this, so href may even be a view of the old value being freed.
  if (xmlNsInternal->href) xmlFree(const_cast<xmlChar*>(xmlNsInternal->href));
  xmlNsInternal->href = xmlStrdup(X(h));
}

}  // namespace quinvo::dfe
