#pragma once
// Document object model of every fiscal XML, over libxml2. Each wrapper holds
// one libxml2 node and mirrors its children, attributes and namespace
// declarations in lists of further wrappers.
//
// Ownership: the document owns its root wrapper; a node owns its lists and the
// lists own their wrappers. Releasing a wrapper releases the part of the
// libxml2 tree it stands for. A node's lists are filled on first use (reading
// a list, a cursor, a search, InnerXml, an append): parsing wraps only the
// root, and a wrapper, once made, stays the same object while its node stays.
// Elements made by CreateElement / CreateCDATA / AddNode come back as
// TFiscXmlNodePtr (the caller owns them) until they are appended (AppendChild)
// or made the root (SetRoot). A detached element must not outlive its
// document; one made before a load moves to the loaded document.
//
// All texts are UTF-8. Parsing refuses any DOCTYPE, never loads DTDs, never resolves external
// entities and never touches the network.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dfe/states/date_time.h"
#include "dfe/base/exception.h"
#include "platform/base/exception.h"

// libxml2 types, kept out of the callers' way.
struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;

namespace quinvo::dfe {

class EFiscXmlException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

// Node kinds, numbered as libxml2 numbers its node types.
enum TFiscXmlNodeType : uint8_t {
  ntUnknown,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation,
  ntHtmlDocument,
  ntDtd,
  ntElementDeclaration,
  ntAttributeDeclaration,
  ntEntityDeclaration,
  ntNamespaceDeclaration,
  ntXIncludeStart,
  ntXIncludeEnd,
  ntDocbDocument,
};

// Set of libxml2 output options (members 0..128); the number handed to
// libxml2 is the sum of the members.
class TSaveOptions {
 public:
  static constexpr int kFormat = 1;   // indent
  static constexpr int kNoDecl = 2;   // no XML declaration
  static constexpr int kNoEmpty = 4;  // <a></a>, never <a/>
  static constexpr int kAsXml = 32;

  TSaveOptions() = default;
  TSaveOptions(std::initializer_list<int> members);
  bool Contains(int member) const;
  void Include(int member);
  void Exclude(int member);
  int Number() const;
  bool operator==(const TSaveOptions& o) const;

 private:
  uint64_t bits_[3] = {0, 0, 0};
};

class TFiscXmlDocument;
class TFiscXmlNode;
struct TArenaLeitura;
struct TArenaDeElementos;
struct TFolhasPendentes;
class TFiscXmlAttribute;
class TFiscXmlNamespace;

using TFiscXmlNodePtr = std::unique_ptr<TFiscXmlNode>;
// Nodes owned by their parents (not by the array).
using TFiscXmlNodeArray = std::vector<TFiscXmlNode*>;

template <class List, class Item>
class TFiscXMLListEnumerator {
 public:
  explicit TFiscXMLListEnumerator(const List* list) : FList(list) {}
  // Steps and gives true while there is a next item; past the end resets.
  bool MoveNext() {
    if (FIndex < FList->Count() - 1) {
      ++FIndex;
      return true;
    }
    FIndex = -1;
    return false;
  }
  Item* Current() const { return FList->Items(FIndex); }

 private:
  int32_t FIndex = -1;
  const List* FList;
};

// The wrappers of one kind (children, attributes, namespace declarations) of
// one node, made on first use by the list's own Load().
template <class List, class T>
class TFiscXMLWrapperList {
 public:
  TFiscXMLWrapperList(const TFiscXMLWrapperList&) = delete;
  TFiscXMLWrapperList& operator=(const TFiscXMLWrapperList&) = delete;

  int Count() const { return static_cast<int>(Loaded().size()); }
  T* Items(int index) const {
    Loaded().at(static_cast<size_t>(index));  // the range checked
    return static_cast<const List*>(this)->Item(static_cast<size_t>(index));
  }
  TFiscXmlNode* Parent() const { return FParent; }
  // Releases the wrapper and what it stands for. "Item não se encontra na lista."
  void Remove(T* item);

  // The wrapper of item i of the loaded list (no range check).
  T* Item(std::size_t i) const { return FItems[i].get(); }

  using Enumerator = TFiscXMLListEnumerator<List, T>;
  std::unique_ptr<Enumerator> GetEnumerator() const {
    return std::make_unique<Enumerator>(static_cast<const List*>(this));
  }

 protected:
  explicit TFiscXMLWrapperList(TFiscXmlNode* parent) : FParent(parent) {}
  ~TFiscXMLWrapperList() = default;

  using Items_t = std::vector<std::unique_ptr<T>>;
  Items_t& Loaded() const {
    if (!FLoaded) static_cast<const List*>(this)->Load();
    return FItems;
  }
  TFiscXmlNode* FParent;
  mutable Items_t FItems;
  mutable bool FLoaded = false;
};

class TFiscXMLNodeList : public TFiscXMLWrapperList<TFiscXMLNodeList, TFiscXmlNode> {
 public:
  explicit TFiscXMLNodeList(TFiscXmlNode* parent) : TFiscXMLWrapperList(parent) {}
  ~TFiscXMLNodeList();

  TFiscXmlNode* operator[](int index) const { return Items(index); }

  // Name compared exactly, prefix included as stored.
  TFiscXmlNode* Find(std::string_view name) const;
  TFiscXmlNodeArray FindAll(std::string_view name) const;
  // The first child of each name in one pass over the children: found[k]
  // is what Find(names[k]) gives, null when there is none.
  void FindEach(std::span<const char* const> names, std::span<TFiscXmlNode*> found) const;
  // Every child of each name in one pass: found[k] is what
  // FindAll(names[k]) gives.
  void FindAllEach(std::span<const char* const> names, std::span<TFiscXmlNodeArray> found) const;
  // Local name compared exactly, whatever the prefix or namespace.
  TFiscXmlNode* FindAnyNs(std::string_view name) const;
  TFiscXmlNodeArray FindAllAnyNs(std::string_view name) const;

  // Range-for over the children.
  class iterator {
   public:
    iterator(const TFiscXMLNodeList* l, int i) : l_(l), i_(i) {}
    TFiscXmlNode* operator*() const { return l_->Items(i_); }
    iterator& operator++() { ++i_; return *this; }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
   private:
    const TFiscXMLNodeList* l_;
    int i_;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, Count()); }

 private:
  friend class TFiscXmlNode;
  friend class TFiscXMLWrapperList<TFiscXMLNodeList, TFiscXmlNode>;
  void Load() const;  // from the parent's libxml2 children
  static void LetGoStale(std::unique_ptr<TFiscXmlNode>& w);
  // In a tree built for reading only, a child gets its wrapper when first
  // handed out: FNos then holds the children and FItems empty places.
  TFiscXmlNode* Item(std::size_t i) const;
  const unsigned char* NomeDe(std::size_t i) const;
  mutable std::vector<_xmlNode*> FNos;
  // Find's memory: readers ask for a group's children in document order,
  // so the search starts after the last child found. The filter holds one
  // bit per name hash of the children before FFiltroAte, to know that the
  // first child of a name cannot lie before the start. Forgotten whenever
  // the list changes but for an append, and after any element was renamed.
  void Esquecer() const {
    FProcura = FFiltroAte = 0;
    FFiltro = 0;
  }
  mutable std::uint32_t FProcura = 0, FFiltroAte = 0;
  mutable std::uint64_t FFiltro = 0;
  // The renamings counted when the memory was made (see TFiscXmlNode::SetName).
  mutable std::uint64_t FRenomeacoes = 0;
};

class TFiscXMLAttributeList : public TFiscXMLWrapperList<TFiscXMLAttributeList, TFiscXmlAttribute> {
 public:
  explicit TFiscXMLAttributeList(TFiscXmlNode* parent) : TFiscXMLWrapperList(parent) {}
  ~TFiscXMLAttributeList();

  using TFiscXMLWrapperList::Items;
  // The first attribute of that exact name, or nullptr.
  TFiscXmlAttribute* Items(std::string_view name) const;
  TFiscXmlAttribute* operator[](std::string_view name) const { return Items(name); }

 private:
  friend class TFiscXmlNode;
  friend class TFiscXMLWrapperList<TFiscXMLAttributeList, TFiscXmlAttribute>;
  void Load() const;
};

class TFiscXMLNamespaceList : public TFiscXMLWrapperList<TFiscXMLNamespaceList, TFiscXmlNamespace> {
 public:
  explicit TFiscXMLNamespaceList(TFiscXmlNode* parent) : TFiscXMLWrapperList(parent) {}
  ~TFiscXMLNamespaceList();

  // Declares the namespace on the node and makes it the node's own namespace.
  TFiscXmlNamespace* Add(std::string_view href, std::string_view prefix);

 private:
  friend class TFiscXmlNode;
  friend class TFiscXMLWrapperList<TFiscXMLNamespaceList, TFiscXmlNamespace>;
  void Load() const;
};

class TFiscXmlAttribute {
 public:
  TFiscXmlAttribute(TFiscXmlNode* parent, _xmlAttr* attr) : FParentNode(parent), xmlAttInternal(attr) {}
  ~TFiscXmlAttribute();
  TFiscXmlAttribute(const TFiscXmlAttribute&) = delete;
  TFiscXmlAttribute& operator=(const TFiscXmlAttribute&) = delete;

  TFiscXmlNode* Node() const { return FParentNode; }
  std::string Name() const;
  // "O nome do atributo não pode ser vazio."; else re-set under the new name.
  void SetName(std::string_view name);
  std::string Content() const;
  void SetContent(std::string_view value);

 private:
  friend class TFiscXmlNode;
  friend class TFiscXMLAttributeList;
  TFiscXmlNode* FParentNode;
  _xmlAttr* xmlAttInternal;
  bool FFreeOnDestroy = true;
};

class TFiscXmlNamespace {
 public:
  TFiscXmlNamespace(TFiscXmlNode* parent, _xmlNs* ns) : FParentNode(parent), xmlNsInternal(ns) {}
  ~TFiscXmlNamespace();
  TFiscXmlNamespace(const TFiscXmlNamespace&) = delete;
  TFiscXmlNamespace& operator=(const TFiscXmlNamespace&) = delete;

  TFiscXmlNode* Node() const { return FParentNode; }
  std::string Prefixo() const;  // empty for a default namespace
  void SetPrefixo(std::string_view prefix);
  std::string Content() const;  // the URI
  void SetContent(std::string_view href);

 private:
  friend class TFiscXmlNode;
  friend class TFiscXMLNamespaceList;
  TFiscXmlNode* FParentNode;
  _xmlNs* xmlNsInternal;
  bool FFreeOnDestroy = true;
};

class TFiscXmlNode {
 public:
  // Wraps the node alone: its children, attributes and namespaces get their
  // wrappers when the lists are first used.
  // "XmlDocument não pode ser nulo." / "XmlNode não pode ser nulo."
  TFiscXmlNode(TFiscXmlDocument* xmlDoc, _xmlNode* xmlNode);
  ~TFiscXmlNode();
  // Wrappers' memory comes from a per-thread store of freed ones.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  TFiscXmlNode(const TFiscXmlNode&) = delete;
  TFiscXmlNode& operator=(const TFiscXmlNode&) = delete;

  // Name as stored: for parsed nodes the local name, for nodes created with a
  // qualified name the whole "prefix:local".
  std::string Name() const;
  // "O nome do nó não pode ser vazio."
  void SetName(std::string_view name);
  // Name without everything up to its first ":".
  std::string LocalName() const;

  // Text of the node and its descendants.
  std::string Content() const;
  // Appends raw text (escaped when serialised); a value holding "<![CDATA["
  // appends one CDATA child with the text between the markers instead.
  void SetContent(std::string_view value);
  std::string AsString() const { return Content(); }
  int32_t AsInteger() const;                   // EConvertError when no integer
  double AsDouble() const;                     // decimal point; EConvertError
  // By a pattern of yyyy, mm, dd, hh, nn, ss ("" reads leniently); "0" and
  // an empty content give 30/12/1899.
  TDateTime AsDateTime(std::string_view format = {}) const;
  TDateTime AsDate(std::string_view format = {}) const { return AsDateTime(format); }
  TDateTime AsTime(std::string_view format = {}) const { return AsDateTime(format); }

  std::string OuterXml() const;
  std::string InnerXml() const;

  TFiscXmlNode* AddChild(std::string_view name, std::string_view ns = {}, std::string_view prefix = {});
  // Appends a node that is in no tree yet; this node then owns it. Gives the
  // wrapper that stands for it in Childrens (a text merged by libxml2 into
  // the previous text gives that one), or nullptr for an empty pointer.
  TFiscXmlNode* AppendChild(TFiscXmlNodePtr node);
  // Appends an element holding the text (as SetContent puts it; none when
  // hasContent is false) without a wrapper of its own: Childrens makes one
  // when it is next used. The field writers' path for leaf elements.
  void AppendTextElement(std::string_view name, std::string_view content, bool hasContent = true);

  // Creates or changes the attribute. "Erro ao adicionar atributo"
  void SetAttribute(std::string_view name, std::string_view content);
  // Declares a namespace (default when prefix is blank); the node keeps its
  // own namespace. "Erro Namespace não pode ser vazio ou nulo",
  // "Erro ao adicionar namespace".
  void SetNamespace(std::string_view href, std::string_view prefix = {});
  // Replaces the first text child by a new one holding the content.
  void SetText(std::string_view content);
  // Parses "<a>" + xml + "</a>" and appends copies of its element children.
  // An unparsable fragment raises EFiscXmlException with libxml2's message.
  void ImportXml(std::string_view xml);

  // Cursors: next item and true; past the last, nullptr, false and reset.
  bool GetNextChild(TFiscXmlNode*& node);
  bool GetNextAttribute(TFiscXmlAttribute*& attribute);
  bool GetNextNamespace(TFiscXmlNamespace*& ns);

  TFiscXmlNodeType NodeType() const;
  TFiscXMLNodeList& Childrens() { return FNodeList; }
  const TFiscXMLNodeList& Childrens() const { return FNodeList; }
  TFiscXMLAttributeList& Attributes() { return FAttributeList; }
  const TFiscXMLAttributeList& Attributes() const { return FAttributeList; }
  TFiscXMLNamespaceList& Namespaces() { return FNamespaceList; }
  const TFiscXMLNamespaceList& Namespaces() const { return FNamespaceList; }
  TFiscXmlDocument* Document() const { return FXmlDoc; }
  bool FloatIsIntString() const { return FFloatIsIntString; }
  void SetFloatIsIntString(bool v) { FFloatIsIntString = v; }

  // The libxml2 node, with every leaf of the document still held back
  // (AppendTextElement) made a node first: for reading. A writer's element
  // may lie in its document's blocks, which libxml2 must not free; XmlDoc
  // hands a tree over to code that frees or changes nodes.
  _xmlNode* XmlNode() const;

 private:
  friend class TFiscXmlDocument;
  friend class TFiscXMLNodeList;
  void SyncChildren();
  void SyncAttributes();
  void ReleaseWrappersOnly(bool descartar);
  void DropXmlNodes();
  void SetDocRecursive(TFiscXmlDocument* doc);
  // The leaves held back for this element made its last children, in order.
  void AssentarFolhas();
  // The leaves held back let go (the node goes, or is no longer there).
  void DescartarFolhas();
  // f on this wrapper and on every wrapper of its subtree made so far.
  void ParaCadaInvolucro(void (*f)(TFiscXmlNode& w, void* dados), void* dados);

  _xmlNode* FXmlNode;
  TFiscXmlDocument* FXmlDoc;
  TFiscXMLNamespaceList FNamespaceList{this};
  TFiscXMLNodeList FNodeList{this};
  TFiscXMLAttributeList FAttributeList{this};
  std::unique_ptr<TFiscXMLNamespaceList::Enumerator> FNamespaceEnumerator;
  std::unique_ptr<TFiscXMLNodeList::Enumerator> FChildEnumerator;
  std::unique_ptr<TFiscXMLAttributeList::Enumerator> FAttributeEnumerator;
  bool FFloatIsIntString = false;
  bool FFreeOnDestroy = true;
  bool FDetachedRegistered = false;
  // Links in the document's list of elements handed out and not appended.
  TFiscXmlNode* FDetachedPrev = nullptr;
  TFiscXmlNode* FDetachedNext = nullptr;
  // The text elements appended by AppendTextElement and not made nodes yet:
  // they follow every child the node has, are written straight from here
  // and become nodes when anything else needs the tree. The node's
  // _private points at them while there are any. They lie in the
  // document's blocks (TFiscXmlDocument::NovaFolha) and go with them.
  TFolhasPendentes* FFolhas = nullptr;
  // Links in the document's list of elements holding such leaves.
  TFiscXmlNode* FFolhasPrev = nullptr;
  TFiscXmlNode* FFolhasNext = nullptr;
  // Set on the wrappers of a subtree about to be freed: what they hold back
  // goes with it.
  bool FDescartando = false;
  // What the leaves held back take written, their tags and the element's
  // own included: kept here, so that letting go of a tree reads no leaf.
  std::uint32_t FEscritoFolhas = 0;
};

// A reader of a document taken group by group (TFiscXmlDocument::
// LerPorGrupos): the elements above the groups are only met, each group is
// built as a tree of its own, read, and let go before the next one, so the
// whole document is never held as a tree.
class TLeitorPorGrupos {
 public:
  // What becomes of an element met above the groups: its children are met
  // in turn (Descer), it is read as one group (Grupo), or it is passed over.
  enum class TPasso { Descer, Grupo, Pular };
  struct TAtributo {
    std::string_view nome;   // local name
    std::string_view valor;  // the value, references resolved
  };
  virtual ~TLeitorPorGrupos() = default;
  // The element of local name nome and namespace uri (empty: none) at depth
  // profundidade (0: the root), whose parent was met with Descer.
  virtual TPasso Abrir(int profundidade, std::string_view nome, std::string_view uri,
                       std::span<const TAtributo> atributos) = 0;
  // The tree of an element taken as a group, for reading only (as
  // CarregarParaLeitura builds it); it is let go once the call returns.
  virtual void Grupo(const TFiscXmlNode& grupo) = 0;
  // The text is read again from its start, the usual way: whatever was read
  // so far is to be forgotten.
  virtual void Recomecar() = 0;
};

class TFiscXmlDocument {
 public:
  // With a name, the document gets a root of that name, declaring the
  // namespace (with the prefix) when given.
  explicit TFiscXmlDocument(std::string_view name = {}, std::string_view ns = {},
                            std::string_view prefix = {});
  ~TFiscXmlDocument();
  TFiscXmlDocument(const TFiscXmlDocument&) = delete;
  TFiscXmlDocument& operator=(const TFiscXmlDocument&) = delete;

  TFiscXmlNodePtr CreateElement(std::string_view name, std::string_view ns = {},
                                std::string_view prefix = {});
  TFiscXmlNodePtr CreateCDATA(std::string_view content);
  // Releases the tree; the document stays, without root.
  void Clear();

  TFiscXmlNode* Root() const {
    if (FTextoPendente) Materializar();
    return xmlRootElement.get();
  }
  // Releases the previous root and its tree.
  void SetRoot(TFiscXmlNodePtr root);
  std::string Name() const;

  // Serialised as UTF-8 with the save options.
  std::string Xml() const;
  // The same through libxml2's writer, whatever the tree holds.
  std::string XmlLibXml2() const;
  const TSaveOptions& SaveOptions() const { return FSaveOptions; }
  void SetSaveOptions(const TSaveOptions& o) { FSaveOptions = o; }
  void SaveToFile(const std::string& filename) const;
  void SaveToStream(std::ostream& stream) const;

  // Parses UTF-8 (or what the declaration names). On failure the previous
  // content stays and EFiscXmlException carries libxml2's message (or
  // kDoctypeRefused).
  void LoadFromXml(std::string_view xml);
  // Parses for reading only, with the same results and messages as
  // LoadFromXml: the tree is built in blocks the document owns (no node
  // allocated or freed one by one) and must not be changed; Clear, a load or
  // SetRoot let it go. Texts the quick build does not take (processing
  // instructions, entity references, attribute values holding references or
  // normalised blanks, xml:id) and every failure are parsed as LoadFromXml
  // parses them (short texts then kept inside their nodes).
  void CarregarParaLeitura(std::string_view xml);
  // Reads xml group by group for leitor (see TLeitorPorGrupos), with the
  // results and messages of CarregarParaLeitura: the parse's events go
  // straight to the reader, and only the group being read is a tree. What
  // the quick build does not take, a failure of the text or an exception of
  // the reader makes the text read again the usual way (a whole tree, walked
  // in document order with the same calls) after leitor.Recomecar(), which
  // then raises what the usual reading raises. The document is cleared
  // first; after a reading that parsed (the reader's own failure included)
  // it holds the text read, parsed as
  // CarregarParaLeitura parses it the first time its tree or text is asked
  // for (a reading costs no second parse when nobody asks).
  void LerPorGrupos(std::string_view xml, TLeitorPorGrupos& leitor);
  // Text elements appended from now on (AppendTextElement) become nodes at
  // once: for a writer whose caller goes on to use its tree (the signer).
  // By default they are held back and written straight to the text until
  // the tree is asked for.
  void SetFolhasComoNos(bool v) { FFolhasComoNos = v; }
  bool FolhasComoNos() const { return FFolhasComoNos; }
  // Whether the tree came from the quick build of CarregarParaLeitura.
  bool SomenteLeitura() const {
    if (FTextoPendente) Materializar();
    return FArena != nullptr;
  }
  void LoadFromFile(const std::string& filename);
  void LoadFromStream(std::istream& stream);

  // The libxml2 document, every leaf held back made a node first; its nodes
  // are libxml2's own from then on (the caller may free and change them).
  _xmlDoc* XmlDoc() const;

  // Lets go of every wrapper of the tree, leaving the libxml2 tree as it is,
  // and wraps the root again, as a load does: for code that goes on to
  // change the libxml2 tree itself (the signer). Wrappers taken from the
  // tree before no longer stand for anything; elements handed out and not
  // appended stay as they are.
  void SoltarInvolucros();

 private:
  friend class TFiscXmlNode;
  void ReplaceDoc(_xmlDoc* doc);
  void RememberDetached(TFiscXmlNode* node);
  void ForgetDetached(TFiscXmlNode* node);
  // An intrusive list of wrappers through their members Prev and Next.
  template <TFiscXmlNode* TFiscXmlNode::*Prev, TFiscXmlNode* TFiscXmlNode::*Next>
  static void Ligar(TFiscXmlNode*& cabeca, TFiscXmlNode* node);
  template <TFiscXmlNode* TFiscXmlNode::*Prev, TFiscXmlNode* TFiscXmlNode::*Next>
  static void Desligar(TFiscXmlNode*& cabeca, TFiscXmlNode* node);
  void LembrarFolhas(TFiscXmlNode* node);
  // The node out of that list, with what its leaves took written.
  void EsquecerFolhas(TFiscXmlNode* node);
  // Every leaf held back in the document's elements made a node.
  void AssentarTodas() const;
  TFiscXmlNode* FComFolhas = nullptr;  // head of the list of elements holding leaves back
  // What the elements of that list take written, their tags included (the
  // room Xml takes for its text, kept as leaves come and go).
  std::size_t FPrevisto = 0;
  bool FFolhasComoNos = false;
  _xmlDoc* xmlDocInternal = nullptr;
  TFiscXmlNode* FDetached = nullptr;  // head of the list of detached elements
  TFiscXmlNodePtr xmlRootElement;
  TSaveOptions FSaveOptions{TSaveOptions::kFormat, TSaveOptions::kAsXml};
  // Size of the last text written directly (room reserved for the next).
  mutable std::size_t FUltimoTamanho = 0;
  // The blocks of a tree from CarregarParaLeitura.
  std::unique_ptr<TArenaLeitura> FArena;
  // The names of the elements made here, as the libxml2 document's
  // dictionary holds them: a writer makes the same few dozen names over and
  // over. Placed by where the caller's text lies, taken only when the texts
  // are equal; forgotten with the dictionary.
  struct TNomeGuardado {
    const char* fonte = nullptr;
    const unsigned char* nome = nullptr;
    std::size_t tamanho = 0;
  };
  std::array<TNomeGuardado, 128> FNomes{};
  // The dictionary's copy of name; nullptr when the document has no
  // dictionary or name holds a NUL.
  const unsigned char* NomeDoDicionario(std::string_view name);
  // Lets go of the root wrapper and of the tree (a quick-built one by
  // dropping its blocks).
  void SoltarRaiz();
  void LerGrupos(std::string_view xml, TLeitorPorGrupos& leitor);
  // The text of the last group reading, parsed when first asked for.
  void Materializar() const;
  mutable std::unique_ptr<std::string> FTextoPendente;
  // The elements a writer makes while its leaves are held back lie in
  // blocks of the document's own (the blocks of a tree let go of while
  // elements handed out still lay there wait in FElementosAntigos): the tree
  // goes with its blocks, no element freed one by one. An element leaving
  // for another document, or a tree handed to code that changes it, gets
  // memory of its own first (TirarDaArena).
  std::unique_ptr<TArenaDeElementos> FElementos;
  std::vector<std::unique_ptr<TArenaDeElementos>> FElementosAntigos;
  _xmlNode* NovoElemento(const unsigned char* nome);
  // Room in the blocks for what an element holds back of its leaves (a
  // leaf's record with its name and text, or the element's own record):
  // those of a tree lie one after the other, in the order of the text.
  void* NovaFolha(std::size_t tamanho);
  bool NaArena(const _xmlNode* n) const;
  bool TemArena() const { return FElementos || !FElementosAntigos.empty(); }
  // Frees n (unlinked) and its subtree; what lies in the blocks stays there.
  void LiberarNo(_xmlNode* n) const;
  // The elements of n's subtree lying in the blocks moved to memory of their
  // own; w, when given, is the wrapper of n, whose subtree of wrappers then
  // follows.
  void TirarDaArena(_xmlNode* n, TFiscXmlNode* w);
  // The libxml2 document's top-level nodes freed (before the document is).
  void LiberarFilhosDoDocumento();
  // The tree handed to code that frees and changes nodes as libxml2's own
  // (XmlDoc, SoltarInvolucros): its elements leave the blocks, and the
  // ones made or appended from then on, till the tree is let go, never lie
  // there.
  void Expor();
  bool FExposta = false;
};

// The text of a document holding only elements, texts, CDATA sections,
// comments, ASCII attribute values and namespace declarations, as libxml2
// writes it without declaration nor indentation (semVazios: <a></a> for an
// empty element); false, with out unspecified, for any other tree. With no,
// that element's content (after its start tag, its end tag included) is
// written as conteudo says instead of from its subtree: for a caller that
// holds that content's text already.
bool SerializarDireto(_xmlDoc* doc, bool semVazios, std::string& out, const _xmlNode* no = nullptr,
                      std::string_view conteudo = {});

// libxml2 initialised once per process (also used by the signer).
void FiscXmlInit();

// Whether the text's prolog (after the declaration, processing
// instructions, comments and blanks) holds a document type declaration: for
// readers that cut documents out of a text before parsing them.
bool DeclaresDoctype(std::string_view xml);

// Parses outside XML the way the document does: no DOCTYPE, no DTD, no entity
// substitution, no external resource, no network, whatever process-wide
// defaults other libxml2 users set. nullptr and libxml2's message when it
// fails; the caller frees the result with xmlFreeDoc.
_xmlDoc* FiscXmlParseSeguro(std::string_view xml, std::string& erro);

// Whether a text is one well-formed XML document, its prefixes declared
// (parsed as FiscXmlParseSeguro parses): not a fragment without a root, nor
// documents one after another.
bool IsXmlDocument(std::string_view xml);

}  // namespace quinvo::dfe
