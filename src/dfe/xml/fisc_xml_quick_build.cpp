#include "dfe/xml/fisc_xml_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/dict.h>

#include <cstring>
#include <utility>

#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_document_internal.h"
#include "dfe/xml/fisc_xml_scan.h"

namespace quinvo::dfe {

using namespace xml_internal;

// ---------------------------------------------------------------- quick build


_xmlNode* TFiscXmlDocument::NovoElemento(const unsigned char* nome) {
  if (!FElementos) FElementos = std::make_unique<TArenaDeElementos>();
  xmlNodePtr n = FElementos->Novo();
  // As libxml2 makes an element of a name it is given to keep.
  n->type = XML_ELEMENT_NODE;
  n->name = nome;
  n->doc = xmlDocInternal;
  return n;
}

void* TFiscXmlDocument::NovaFolha(std::size_t tamanho) {
  if (!FElementos) FElementos = std::make_unique<TArenaDeElementos>();
  return FElementos->folhas.Alocar(tamanho, alignof(TFolhasPendentes::TFolha));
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
  FTextoPendente.reset();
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
  try {
    LerGrupos(xml, leitor);
  } catch (const EFiscXmlException&) {
    // The text itself failed: nothing to hold.
    throw;
  } catch (...) {
    // The reader failed on a text that parsed: the document holds it.
    FTextoPendente = std::make_unique<std::string>(xml);
    throw;
  }
  FTextoPendente = std::make_unique<std::string>(xml);
}

void TFiscXmlDocument::Materializar() const {
  std::unique_ptr<std::string> texto = std::move(FTextoPendente);
  // The text read once already: its parse cannot fail now.
  const_cast<TFiscXmlDocument*>(this)->CarregarParaLeitura(*texto);
}

void TFiscXmlDocument::LerGrupos(std::string_view xml, TLeitorPorGrupos& leitor) {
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
