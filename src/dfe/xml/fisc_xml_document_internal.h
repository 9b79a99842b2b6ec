// Helpers the pieces of the XML document share (fisc_xml_document.cpp, the
// lists, the node, its output and the quick build). Not for other modules.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_arena.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe {

namespace xml_internal {

inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// Room for a children list about to be filled, taken from the lists let go
// of by this thread (a reader loads thousands of them); a list emptied gives
// its room back for the next one.
void TomarLista(std::vector<TFiscXmlNodePtr>& lista);
void DevolverLista(std::vector<TFiscXmlNodePtr>& lista);
void TomarLista(std::vector<_xmlNode*>& lista);
void DevolverLista(std::vector<_xmlNode*>& lista);

inline std::string FromXml(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Texts read back: UTF-8, or the single-byte code page when not valid UTF-8.
inline std::string Decoded(const xmlChar* s) {
  std::string r = FromXml(s);
  if (!texto::Utf8Valido(r)) r = texto::Win1252ParaUtf8(r);
  return r;
}

inline std::string Decoded(xmlChar* s, bool free) {
  std::string r = Decoded(s);
  if (free && s) xmlFree(s);
  return r;
}

std::string LastErrorMessage(xmlParserCtxtPtr ctxt);

// Elements renamed through TFiscXmlNode::SetName, in every document: a
// child list's search memory built before a renaming is not trusted after it.
inline std::atomic<std::uint64_t> gRenomeacoes{0};

// Never hands anything to the parser: external entities and DTDs stay unread.
xmlParserInputPtr SemEntidadeExterna(void*, const xmlChar*, const xmlChar*);

// While one of our parses runs on this thread, the process-wide loader of
// external resources refuses everything; other users of libxml2 (schema
// validation loading its includes) keep the loader they had.
extern constinit thread_local bool tParseFiscAtivo;

struct TParseFiscGuard {
  bool anterior = tParseFiscAtivo;
  TParseFiscGuard() { tParseFiscAtivo = true; }
  ~TParseFiscGuard() { tParseFiscAtivo = anterior; }
};

// The options of every parse of outside XML, plus the extra ones given.
void OpcoesSeguras(xmlParserCtxtPtr ctxt, int extra = 0);

// compacto: short texts kept inside their nodes (no string of their own to
// allocate and free), for trees that are read and let go.
// nomes: where given, whether every prefix was declared (libxml2 keeps a
// tree whose names are not, and says so only here).
xmlDocPtr ParseMemory(std::string_view data, std::string& erro, bool compacto = false, bool* nomes = nullptr);
// As ParseMemory, the named file opened by libxml2.
xmlDocPtr ParseFile(const std::string& filename, std::string& erro);
xmlDocPtr ParseContext(xmlParserCtxtPtr ctxt, std::string& erro, bool compacto, bool* nomes);

inline TFiscXmlNodeType MapType(xmlElementType t) {
  int v = static_cast<int>(t);
  return (v >= 1 && v <= 21) ? static_cast<TFiscXmlNodeType>(v) : ntUnknown;
}

// Clears every reference to a namespace about to be freed, in the subtree.
void ClearNsRefsTree(xmlNodePtr node, xmlNsPtr ns);

inline std::string Trimmed(std::string_view s) { return texto::TrimFisc(s); }

// Before a subtree joins another libxml2 document: the strings its old
// document's dictionary owns are replaced by copies the new one owns, so
// no document ever frees, or outlives, a string of another's dictionary.
void LevarNomes(xmlNodePtr tree, xmlDocPtr destino);

}  // namespace xml_internal

// The text elements an element holds back: a record for each leaf, its
// name and text right behind it, all in the document's blocks (as the
// elements are) in the order they were appended, so that the text is
// written by walking memory forward; nothing of it is freed one by one.
struct TFolhasPendentes {
  // tfFilho stands for the next child appended as a node among the leaves.
  enum TTipo : std::uint8_t { tfVazia, tfTexto, tfCData, tfFilho };
  // Longer names are not held back (the leaf is made a node at once).
  static constexpr std::size_t kNomeMax = 0xFFFF;
  struct TFolha {
    TFolha* proxima = nullptr;
    std::uint32_t tamTexto = 0;
    std::uint16_t tamNome = 0;
    TTipo tipo = tfVazia;
    const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
  };
  static_assert(sizeof(TFolha) == 16 && alignof(TFolha) == 8);
  TFolha* primeira = nullptr;
  TFolha* ultima = nullptr;
  // How many children the node had before the first leaf: those come first.
  std::uint32_t antes = 0;
  static std::string_view Nome(const TFolha& f) { return {f.Bytes(), f.tamNome}; }
  static std::string_view Texto(const TFolha& f) { return {f.Bytes() + f.tamNome, f.tamTexto}; }
  void Acrescentar(TFolha* f) {
    if (ultima) ultima->proxima = f;
    else primeira = f;
    ultima = f;
  }
};

// The blocks of the elements a writer makes (TFiscXmlDocument::FElementos):
// a small one first, as most documents hold a few elements, then reading
// blocks, kept per thread.
struct TArenaDeElementos {
  static constexpr std::size_t kTamanho = (sizeof(xmlNode) + 15) & ~std::size_t{15};
  static constexpr std::size_t kPrimeiro = 64 * kTamanho;
  alignas(16) unsigned char primeiro[kPrimeiro];
  std::size_t usados = 0;  // of the first block
  TArenaLeitura demais;
  // The leaves the elements hold back (TFolhasPendentes), apart from the
  // elements so that Contem walks only the elements' blocks.
  TArenaLeitura folhas;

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
  // Whether p lies in the blocks: asked once per element when a tree is let
  // go, so the blocks are looked up by address, not walked.
  bool Contem(const void* p) const {
    const auto b = reinterpret_cast<std::uintptr_t>(p);
    if (b - reinterpret_cast<std::uintptr_t>(primeiro) < kPrimeiro) return true;
    if (inicios.size() != demais.blocos.size()) {
      // The blocks only grow in number: a count that differs means new ones.
      inicios.clear();
      for (const TArenaLeitura::TBloco& bloco : demais.blocos)
        inicios.push_back(reinterpret_cast<std::uintptr_t>(bloco.get()));
      std::sort(inicios.begin(), inicios.end());
    }
    const auto depois = std::upper_bound(inicios.begin(), inicios.end(), b);
    return depois != inicios.begin() && b - *(depois - 1) < TArenaLeitura::kBloco;
  }
  // The starts of the blocks of demais, in address order.
  mutable std::vector<std::uintptr_t> inicios;
};

}  // namespace quinvo::dfe
