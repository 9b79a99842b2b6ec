#include "dfe/xml/fisc_xml_document.h"

#include <libxml/tree.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/xml/fisc_xml_document_internal.h"

namespace quinvo::dfe {

using namespace xml_internal;

namespace {

// What this thread let go of, kept for the next taker: a writer makes a
// wrapper and a children list per group element of a document and lets go
// of them all with it, and the general allocator is slow at that. At most
// kMax items of a kind wait: enough for the group elements of an NF-e of
// 990 items (about 16 an item), so a large document
// costs per element what a small one does; the store's own room grows as
// it is needed. The flag is plain, so it still reads after the store is
// gone at the thread's end (a document destroyed later then gives its items
// back to the system).
template <class T>
class TGuardados {
 public:
  static constexpr std::size_t kMax = 16384;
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
    if (itens.size() >= kMax) return false;
    if (itens.size() >= itens.capacity() && !Reservar(itens)) return false;
    itens.push_back(std::move(x));  // within the room reserved: nothing thrown
    return true;
  }

 private:
  // More room for the store, doubled up to kMax.
  [[gnu::cold, gnu::noinline]] static bool Reservar(std::vector<T>& itens) noexcept {
    try {
      itens.reserve(std::min(kMax, std::max<std::size_t>(256, 2 * itens.capacity())));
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

template <class T>
void Tomar(std::vector<T>& lista) {
  if (!TGuardados<std::vector<T>>::Tomar(lista)) lista.reserve(kListaMin);
}

template <class T>
void Devolver(std::vector<T>& lista) {
  const std::size_t c = lista.capacity();
  if (c >= kListaMin && c <= kListaMax && lista.empty()) TGuardados<std::vector<T>>::Guardar(lista);
}

}  // namespace

namespace xml_internal {

void TomarLista(std::vector<TFiscXmlNodePtr>& lista) { Tomar(lista); }
void DevolverLista(std::vector<TFiscXmlNodePtr>& lista) { Devolver(lista); }
void TomarLista(std::vector<_xmlNode*>& lista) { Tomar(lista); }
void DevolverLista(std::vector<_xmlNode*>& lista) { Devolver(lista); }

}  // namespace xml_internal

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
  // The last child first: the wrappers go back to the thread's store in the
  // reverse of the order a writer makes them (each element before its
  // children, the children in order), so the next tree of the same shape
  // takes them back in the order of their memory.
  while (!FNodeList.FItems.empty()) FNodeList.FItems.pop_back();
  DevolverLista(FNodeList.FItems);
  FNodeList.FNos.clear();
  DevolverLista(FNodeList.FNos);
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
  const TFolhasPendentes* f = std::exchange(FFolhas, nullptr);
  if (FXmlDoc) FXmlDoc->EsquecerFolhas(this);
  if (!FXmlNode) return;
  FXmlNode->_private = nullptr;
  // The children appended among the leaves are in the tree already, after
  // the ones from before: each leaf goes in front of the next of them.
  xmlNodePtr c = FXmlNode->children;
  for (std::uint32_t i = 0; i < f->antes && c; ++i) c = c->next;
  for (const TFolhasPendentes::TFolha* folha = f->primeira; folha; folha = folha->proxima) {
    if (folha->tipo == TFolhasPendentes::tfFilho) {
      if (c) c = c->next;
      continue;
    }
    CriarFolha(FXmlNode, f->Nome(*folha), folha->tipo, f->Texto(*folha), c);
  }
}

void TFiscXmlNode::ParaCadaInvolucro(void (*f)(TFiscXmlNode& w, void* dados), void* dados) {
  f(*this, dados);
  for (auto& c : FNodeList.FItems)
    if (c) c->ParaCadaInvolucro(f, dados);
}

void TFiscXmlNode::DescartarFolhas() {
  if (!FFolhas) return;
  if (FXmlDoc) FXmlDoc->EsquecerFolhas(this);
  FFolhas = nullptr;  // its memory goes with the document's blocks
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
  xml_internal::gRenomeacoes.fetch_add(1, std::memory_order_relaxed);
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
  if (entreFolhas) {
    auto* filho = new (FXmlDoc->NovaFolha(sizeof(TFolhasPendentes::TFolha))) TFolhasPendentes::TFolha;
    filho->tipo = TFolhasPendentes::tfFilho;
    FFolhas->Acrescentar(filho);
  }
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
  // A name too long for a leaf's record: the leaves so far, then this one,
  // made nodes.
  if (name.size() > TFolhasPendentes::kNomeMax) {
    AssentarFolhas();
    CriarFolha(FXmlNode, name, tipo, content);
    return;
  }
  // Held back: written straight from the buffer, a node only when the tree
  // is asked for. The document keeps the sum of what they take written.
  auto Prever = [this](std::size_t n) {
    FEscritoFolhas += static_cast<std::uint32_t>(n);
    FXmlDoc->FPrevisto += n;
  };
  if (!FFolhas) {
    FFolhas = new (FXmlDoc->NovaFolha(sizeof(TFolhasPendentes))) TFolhasPendentes;
    for (xmlNodePtr c = FXmlNode->children; c; c = c->next) ++FFolhas->antes;
    FXmlNode->_private = FFolhas;
    FXmlDoc->LembrarFolhas(this);
    Prever(2 * static_cast<std::size_t>(xmlStrlen(FXmlNode->name)) + 5);
  }
  Prever(2 * name.size() + content.size() + 5);
  // The record, then its name and text.
  using TFolha = TFolhasPendentes::TFolha;
  auto* bytes = static_cast<char*>(FXmlDoc->NovaFolha(sizeof(TFolha) + name.size() + content.size()));
  auto* folha = new (bytes) TFolha;
  folha->tamNome = static_cast<std::uint16_t>(name.size());
  folha->tamTexto = static_cast<std::uint32_t>(content.size());
  folha->tipo = tipo;
  if (!name.empty()) std::memcpy(bytes + sizeof(TFolha), name.data(), name.size());
  if (!content.empty()) std::memcpy(bytes + sizeof(TFolha) + name.size(), content.data(), content.size());
  FFolhas->Acrescentar(folha);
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

}  // namespace quinvo::dfe
