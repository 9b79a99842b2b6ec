#include "dfe/xml/fisc_xml_document.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_document_internal.h"
#include "platform/os/atomic_file.h"

namespace quinvo::dfe {

using namespace xml_internal;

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
      for (const TFolhasPendentes::TFolha* folha = folhas->primeira; folha; folha = folha->proxima) {
        if (folha->tipo != TFolhasPendentes::tfFilho) {
          Folha(*folha);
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
  void Folha(const TFolhasPendentes::TFolha& folha) {
    const std::string_view nome = TFolhasPendentes::Nome(folha);
    if (folha.tipo == TFolhasPendentes::tfTexto && FolhaSimples(nome, TFolhasPendentes::Texto(folha))) return;
    out_ += '<';
    out_ += nome;
    if (folha.tipo == TFolhasPendentes::tfVazia) {
      Vazio(nullptr, nome);
      return;
    }
    out_ += '>';
    if (folha.tipo == TFolhasPendentes::tfCData) {
      out_ += "<![CDATA[";
      out_ += TFolhasPendentes::Texto(folha);
      out_ += "]]>";
    } else {
      Escapado(TFolhasPendentes::Texto(folha), false);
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
  if (FTextoPendente) Materializar();
  // The writers' form: no declaration, no indentation.
  if (FSaveOptions.Contains(TSaveOptions::kNoDecl) && !FSaveOptions.Contains(TSaveOptions::kFormat) &&
      xmlDocInternal) {
    std::string out;
    // A first writing takes the room of the leaves held back and of their
    // elements' tags; escaping, attributes and the elements without leaves
    // add a little (an NF-e's about 8 %).
    const std::size_t previsto = FPrevisto;
    out.reserve(std::max(FUltimoTamanho, previsto + previsto / 8 + 256));
    if (TEscritaDireta(out, FSaveOptions.Contains(TSaveOptions::kNoEmpty)).Documento(xmlDocInternal)) {
      FUltimoTamanho = out.size();
      return out;
    }
  }
  return XmlLibXml2();
}

std::string TFiscXmlDocument::XmlLibXml2() const {
  if (FTextoPendente) Materializar();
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
  // Written whole or not at all. A failure carries the system's reason, as
  // the XML library reports a file it cannot write; the caller adds the name.
  if (!os::WriteFileAtomic(std::filesystem::path(filename), Xml())) {
    const int reason = errno;
    throw EFiscXmlException(reason ? std::system_category().message(reason)
                                   : "Não foi possível gravar o arquivo: " + filename);
  }
}

void TFiscXmlDocument::SaveToStream(std::ostream& stream) const {
  std::string bytes = Xml();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quinvo::dfe
