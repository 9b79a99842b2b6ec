#include "dfe/dsig/canonical_text.h"

#include <libxml/c14n.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstdint>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dfe/base/exception.h"

namespace quinvo::dfe {

namespace {

const char* C(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool SameText(const xmlChar* a, const xmlChar* b) { return std::strcmp(C(a), C(b)) == 0; }

// One namespace binding, prefix "" for the default one.
struct Ligacao {
  const xmlChar* prefixo;
  const xmlChar* href;
};

class TCanonico {
 public:
  TCanonico(xmlNodePtr exclude, bool exclusivo, std::string& out)
      : exclude_(exclude), exclusivo_(exclusivo), out_(out) {}

  // Where the apex's content starts in out when it is written as the
  // direct serialiser writes it (see CanonicalizarDireto), else npos.
  std::size_t Conteudo() const { return comoSerializado_ ? conteudo_ : std::string::npos; }

  bool Apice(xmlNodePtr apex) {
    // The apex's ancestors are not written, but their namespaces are in
    // scope (and, inclusive, written on the apex); their xml: attributes
    // would be inherited: not handled here.
    std::vector<Ligacao> escopo;
    for (xmlNodePtr p = apex->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
      for (xmlAttrPtr a = p->properties; a; a = a->next)
        if (a->ns) return false;
      for (xmlNsPtr d = p->nsDef; d; d = d->next) {
        if (!DeclaracaoAceita(d)) return false;
        if (!Achar(escopo, d->prefix)) escopo.push_back({d->prefix, d->href});
      }
    }
    escopoAncestrais_ = std::move(escopo);
    return Elemento(apex, true);
  }

 private:
  static bool DeclaracaoAceita(xmlNsPtr d) {
    return d->type == XML_NAMESPACE_DECL && d->href && *d->href && !std::strchr(C(d->href), '"') &&
           !(d->prefix && std::strcmp(C(d->prefix), "xml") == 0);
  }

  static const Ligacao* Achar(const std::vector<Ligacao>& v, const xmlChar* prefixo) {
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (SameText(it->prefixo, prefixo)) return &*it;
    return nullptr;
  }

  // Texts: &, <, > and carriage returns as references; attribute values:
  // &, <, quotes, tabs, line feeds and carriage returns.
  void Escapado(const xmlChar* texto, bool atributo) {
    const char* s = C(texto);
    const char* ini = s;
    for (; *s; ++s) {
      const char* troca = nullptr;
      switch (*s) {
        case '&': troca = "&amp;"; break;
        case '<': troca = "&lt;"; break;
        case '>':
          if (!atributo) troca = "&gt;";
          else comoSerializado_ = false;
          break;
        case '\r':
          troca = "&#xD;";
          comoSerializado_ = false;
          break;
        case '"': if (atributo) troca = "&quot;"; break;
        case '\t':
          if (atributo) {
            troca = "&#x9;";
            comoSerializado_ = false;
          }
          break;
        case '\n':
          if (atributo) {
            troca = "&#xA;";
            comoSerializado_ = false;
          }
          break;
        default: break;
      }
      if (!troca) continue;
      out_.append(ini, static_cast<std::size_t>(s - ini));
      out_ += troca;
      ini = s + 1;
    }
    out_.append(ini, static_cast<std::size_t>(s - ini));
  }

  void Nome(const xmlNode* e) {
    if (e->ns && e->ns->prefix) {
      out_ += C(e->ns->prefix);
      out_ += ':';
    }
    out_ += C(e->name);
  }

  void Declaracao(const Ligacao& l) {
    if (l.prefixo && *l.prefixo) {
      out_ += " xmlns:";
      out_ += C(l.prefixo);
      out_ += "=\"";
    } else {
      out_ += " xmlns=\"";
    }
    out_ += C(l.href);
    out_ += '"';
  }

  // The bindings the element writes, in canonical order (default first,
  // then by prefix); the rendered stack gets what is now in force.
  bool Namespaces(xmlNodePtr e, bool apice) {
    std::vector<Ligacao> escrever;
    for (xmlNsPtr d = e->nsDef; d; d = d->next)
      if (!DeclaracaoAceita(d)) return false;
    if (exclusivo_) {
      // Only the element's own namespace is visibly used (attributes carry
      // none here).
      if (!e->ns) {
        // Unbound: right only when no default namespace is in scope.
        if (xmlSearchNs(e->doc, e, nullptr)) return false;
      } else {
        Ligacao l{e->ns->prefix, e->ns->href};
        if (!DeclaracaoAceita(e->ns)) return false;
        const Ligacao* ja = Achar(renderizadas_, l.prefixo);
        if (!ja || !SameText(ja->href, l.href)) {
          escrever.push_back(l);
          renderizadas_.push_back(l);
        }
      }
    } else {
      if (apice) {
        // Every binding in scope: the element's own, then the ancestors'.
        std::vector<Ligacao> escopo;
        for (xmlNsPtr d = e->nsDef; d; d = d->next)
          if (!Achar(escopo, d->prefix)) escopo.push_back({d->prefix, d->href});
        for (const Ligacao& l : escopoAncestrais_)
          if (!Achar(escopo, l.prefixo)) escopo.push_back(l);
        escrever = escopo;
        renderizadas_.insert(renderizadas_.end(), escopo.begin(), escopo.end());
      } else {
        for (xmlNsPtr d = e->nsDef; d; d = d->next) {
          const Ligacao* ja = Achar(renderizadas_, d->prefix);
          Ligacao l{d->prefix, d->href};
          if (!ja || !SameText(ja->href, d->href)) escrever.push_back(l);
          renderizadas_.push_back(l);
        }
      }
      // An element without namespace under a default one would need xmlns="".
      if (!e->ns) {
        const Ligacao* padrao = Achar(renderizadas_, nullptr);
        if (!padrao) padrao = Achar(renderizadas_, BAD_CAST "");
        if (padrao) return false;
      }
    }
    // Below the apex the serialiser writes an element's own declarations,
    // which the canonical form may leave out or add to.
    if (!apice && (e->nsDef || !escrever.empty())) comoSerializado_ = false;
    std::sort(escrever.begin(), escrever.end(),
              [](const Ligacao& a, const Ligacao& b) { return std::strcmp(C(a.prefixo), C(b.prefixo)) < 0; });
    for (const Ligacao& l : escrever) Declaracao(l);
    return true;
  }

  bool Atributos(xmlNodePtr e) {
    xmlAttrPtr primeiro = e->properties;
    if (!primeiro) return true;
    // Most elements carry one attribute or none.
    xmlAttrPtr unico[1];
    std::vector<xmlAttrPtr> varios;
    xmlAttrPtr* lista = unico;
    std::size_t n = 0;
    if (!primeiro->next) {
      unico[0] = primeiro;
      n = 1;
    } else {
      for (xmlAttrPtr a = primeiro; a; a = a->next) varios.push_back(a);
      const auto porNome = [](xmlAttrPtr a, xmlAttrPtr b) { return std::strcmp(C(a->name), C(b->name)) < 0; };
      // The serialiser keeps the tree's order.
      if (!std::is_sorted(varios.begin(), varios.end(), porNome)) comoSerializado_ = false;
      std::sort(varios.begin(), varios.end(), porNome);
      lista = varios.data();
      n = varios.size();
    }
    for (std::size_t i = 0; i < n; ++i) {
      xmlAttrPtr a = lista[i];
      if (a->ns || !a->name) return false;
      out_ += ' ';
      out_ += C(a->name);
      out_ += "=\"";
      for (xmlNodePtr t = a->children; t; t = t->next) {
        if (t->type != XML_TEXT_NODE) return false;
        // The serialiser writes only ASCII values.
        for (const xmlChar* c = t->content; c && *c; ++c)
          if (*c >= 0x80) comoSerializado_ = false;
        Escapado(t->content, true);
      }
      out_ += '"';
    }
    return true;
  }

  bool Elemento(xmlNodePtr e, bool apice = false) {
    const std::size_t marca = renderizadas_.size();
    out_ += '<';
    Nome(e);
    if (!Namespaces(e, apice) || !Atributos(e)) return false;
    out_ += '>';
    if (apice) conteudo_ = out_.size();
    // Leaves held back are the serialiser's (the signer settles them first).
    if (e->_private) comoSerializado_ = false;
    for (xmlNodePtr c = e->children; c; c = c->next) {
      if (c == exclude_) {
        comoSerializado_ = false;
        continue;
      }
      switch (c->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(c)) return false;
          break;
        case XML_TEXT_NODE:
          if (c->name == xmlStringTextNoenc) comoSerializado_ = false;
          if (c->content) Escapado(c->content, false);
          break;
        case XML_CDATA_SECTION_NODE:
          comoSerializado_ = false;
          if (c->content) Escapado(c->content, false);
          break;
        case XML_COMMENT_NODE:
          comoSerializado_ = false;
          break;
        default:
          return false;
      }
    }
    out_ += "</";
    Nome(e);
    out_ += '>';
    renderizadas_.resize(marca);
    return true;
  }

  xmlNodePtr exclude_;
  bool exclusivo_;
  std::string& out_;
  std::vector<Ligacao> escopoAncestrais_;
  std::vector<Ligacao> renderizadas_;
  bool comoSerializado_ = true;
  std::size_t conteudo_ = std::string::npos;
};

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

}  // namespace

std::string CanonicalizarPelaLibXml2(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr exclude, bool exclusivo) {
  SoCaminhoDoApice caminho(apex);
  std::string out;
  xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(&WriteToString, nullptr, &out, nullptr);
  if (!buf) throw EFiscDFeException("Erro ao aplicar transformação C14N");
  C14NNodes nodes{apex, exclude, {}};
  int rc = xmlC14NExecute(doc, &Visivel, &nodes, exclusivo ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0, nullptr, 0, buf);
  xmlOutputBufferClose(buf);
  if (rc < 0 || out.empty()) throw EFiscDFeException("Erro ao aplicar transformação C14N");
  return out;
}


bool CanonicalizarDireto(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr exclude, bool exclusivo, std::string& out,
                         std::size_t* conteudo) {
  if (conteudo) *conteudo = std::string::npos;
  if (!doc) return false;
  if (!apex) {
    // The whole document: only its root element may stand at the top
    // (comments there are dropped as the canonicaliser drops them).
    for (xmlNodePtr c = doc->children; c; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        if (apex) return false;
        apex = c;
      } else if (c->type != XML_COMMENT_NODE) {
        return false;
      }
    }
    if (!apex) return false;
  }
  if (apex->type != XML_ELEMENT_NODE || apex == exclude) return false;
  // Something of the subset under the excluded node would be left out
  // differently: only a whole excluded subtree is handled.
  for (xmlNodePtr p = apex->parent; p; p = p->parent)
    if (p == exclude) return false;
  TCanonico c(exclude, exclusivo, out);
  if (!c.Apice(apex)) return false;
  if (conteudo) *conteudo = c.Conteudo();
  return true;
}

std::string Canonicalizar(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr exclude, bool exclusivo,
                          std::size_t* conteudo) {
  std::string out;
  if (CanonicalizarDireto(doc, apex, exclude, exclusivo, out, conteudo)) return out;
  if (conteudo) *conteudo = std::string::npos;
  return CanonicalizarPelaLibXml2(doc, apex, exclude, exclusivo);
}

}  // namespace quinvo::dfe
