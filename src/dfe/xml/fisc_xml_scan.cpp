#include "dfe/xml/fisc_xml_scan.h"

#include <libxml/tree.h>
#include <libxml/dict.h>
#include <libxml/parserInternals.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_arena.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/codec/codec.h"

namespace quinvo::dfe {
namespace {

// The parser's own bounds (without its "huge" option): a deeper document or
// a longer text is the parser's to refuse, with its message.
constexpr std::size_t kProfundidadeMax = 256;
constexpr std::size_t kTextoMax = 10000000;
constexpr std::size_t kNomeMax = 1000;

// Thrown inside the scan where it gives up; caught at its top.
struct TDesistir {};
[[noreturn]] void Desistir() { throw TDesistir{}; }

enum : uint8_t {
  kInicioDeNome = 1,  // [A-Za-z_]
  kDeNome = 2,        // [A-Za-z0-9._-]
  kBranco = 4,        // space, tab, CR, LF
  kTextoSimples = 8,  // a text byte that needs nothing: ASCII but markup, references, CR, "]" and controls
  kValorSimples = 16, // an attribute value byte taken as it stands (before the quotes are looked at)
};
constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 0;
    const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letra || c == '_') k |= kInicioDeNome | kDeNome;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') k |= kDeNome;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') k |= kBranco;
    if ((c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != ']') || c == '\t') k |= kTextoSimples;
    if (c >= 0x20 && c < 0x80 && c != '<' && c != '&') k |= kValorSimples;
    t[static_cast<std::size_t>(c)] = k;
  }
  return t;
}();

// One character of UTF-8 from p (its first byte 0x80 or above), which must
// be a character XML allows; p moves past it.
void Utf8(const unsigned char*& p, const unsigned char* fim) {
  const unsigned c = p[0];
  auto seguinte = [&](std::ptrdiff_t i) -> unsigned {
    if (fim - p <= i || (p[i] & 0xC0) != 0x80) Desistir();
    return p[i] & 0x3Fu;
  };
  if (c < 0xC2) Desistir();
  if (c < 0xE0) {
    seguinte(1);
    p += 2;
    return;
  }
  if (c < 0xF0) {
    const unsigned cp = ((c & 0x0Fu) << 12) | (seguinte(1) << 6) | seguinte(2);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) Desistir();
    p += 3;
    return;
  }
  if (c < 0xF5) {
    const unsigned cp = ((c & 0x07u) << 18) | (seguinte(1) << 12) | (seguinte(2) << 6) | seguinte(3);
    if (cp < 0x10000 || cp > 0x10FFFF) Desistir();
    p += 4;
    return;
  }
  Desistir();
}

bool CaractereXml(unsigned cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Whether two runs of bytes are equal: names are short, and a call to
// memcmp costs more than comparing them here, with overlapping words and
// no loop below eight bytes.
inline bool Iguais(const void* a, const void* b, std::size_t n) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  if (n >= 8) {
    std::uint64_t u, v;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      if (u != v) return false;
    }
    std::memcpy(&u, x + n - 8, 8);
    std::memcpy(&v, y + n - 8, 8);
    return u == v;
  }
  if (n >= 4) {
    std::uint32_t u, v, w, z;
    std::memcpy(&u, x, 4);
    std::memcpy(&v, y, 4);
    std::memcpy(&w, x + n - 4, 4);
    std::memcpy(&z, y + n - 4, 4);
    return u == v && w == z;
  }
  // Up to three bytes: the first, the middle and the last are all of them.
  return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
}

// The names of one scan as the document's dictionary holds them: a
// document repeats a few dozen names thousands of times. An entry keeps the
// name's bytes as two words (all of them up to 16 bytes), so that a name is
// found without reading the dictionary's copy; a name whose place is taken
// looks at the next few, so that two names of one group never take each
// other's place at every turn.
class TNomes {
 public:
  explicit TNomes(xmlDictPtr dict) : FDict(dict) {}
  const xmlChar* Nome(const char* s, std::size_t n) {
    std::uint64_t a, b;
    Chaves(s, n, a, b);
    const std::size_t h = static_cast<std::size_t>(((a ^ (b * 0x9E3779B97F4A7C15u) ^ n) * 0x9E3779B97F4A7C15u) >> 54);
    for (std::size_t k = 0; k < kSondas; ++k) {
      TEntrada& e = FEntradas[(h + k) & (kEntradas - 1)];
      if (!e.nome) return Guardar(e, s, n, a, b);
      if (e.a == a && e.b == b && e.tamanho == n && (n <= 16 || Iguais(e.nome + 8, s + 8, n - 16)))
        return e.nome;
    }
    return Guardar(FEntradas[h & (kEntradas - 1)], s, n, a, b);
  }

 private:
  static constexpr std::size_t kEntradas = 1024;  // the hash's top ten bits
  static constexpr std::size_t kSondas = 4;
  struct TEntrada {
    const xmlChar* nome = nullptr;
    std::size_t tamanho = 0;
    std::uint64_t a = 0, b = 0;
  };
  // The name's bytes as two words: from eight bytes on its first and last
  // eight; from four, its first and last four; below that, each byte.
  static void Chaves(const char* s, std::size_t n, std::uint64_t& a, std::uint64_t& b) {
    if (n >= 8) {
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
    } else if (n >= 4) {
      std::uint32_t x, y;
      std::memcpy(&x, s, 4);
      std::memcpy(&y, s + n - 4, 4);
      a = x;
      b = y;
    } else {
      a = static_cast<unsigned char>(s[0]) | (static_cast<std::uint64_t>(static_cast<unsigned char>(s[n / 2])) << 8) |
          (static_cast<std::uint64_t>(static_cast<unsigned char>(s[n - 1])) << 16);
      b = 0;
    }
  }
  const xmlChar* Guardar(TEntrada& e, const char* s, std::size_t n, std::uint64_t a, std::uint64_t b) {
    const xmlChar* nome = xmlDictLookup(FDict, reinterpret_cast<const xmlChar*>(s), static_cast<int>(n));
    if (!nome) throw std::bad_alloc();
    e = {nome, n, a, b};
    return nome;
  }
  xmlDictPtr FDict;
  std::array<TEntrada, kEntradas> FEntradas{};
};

class TVarredor {
 public:
  TVarredor(std::string_view xml, TArenaLeitura& arena, xmlDocPtr doc, TLeitorPorGrupos& leitor,
            TEntregarGrupo entregar, TFiscXmlDocument* dono)
      : p(reinterpret_cast<const unsigned char*>(xml.data())),
        fim(p + xml.size()),
        FArena(arena),
        FDoc(doc),
        FLeitor(leitor),
        FEntregar(entregar),
        FDono(dono),
        FNomes(doc->dict) {}

  void Ler() {
    if (fim - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;
    if (Comeca("<?xml") && fim - p > 5 && (kClasses[p[5]] & kBranco)) Declaracao();
    Diversos();
    if (p == fim || *p != '<' || fim - p < 2 || !(kClasses[p[1]] & kInicioDeNome)) Desistir();
    Conteudo();
    Diversos();
    if (p != fim) Desistir();
  }

  bool Eventos() const { return FEventos; }

 private:
  enum class TTipo : uint8_t { Acima, Pulado, NoGrupo };
  struct TAberto {
    const unsigned char* nome;
    std::size_t tamanho;
    std::size_t nsAntes;  // declarations in scope before the element's own
    TTipo tipo;
  };
  struct TDeclaracao {
    const xmlChar* prefixo;  // nullptr: the default namespace
    const xmlChar* href;
  };
  struct TAtributo {
    const unsigned char* nome;
    std::size_t tamanho;
    std::size_t dois;  // where its ":" is (0: none)
    const unsigned char* valor;
    std::size_t tamanhoValor;
  };

  bool Comeca(const char* s) const {
    const std::size_t n = std::strlen(s);
    return static_cast<std::size_t>(fim - p) >= n && std::memcmp(p, s, n) == 0;
  }
  // The scanning loops walk a local pointer: the member would be stored at
  // every byte.
  bool Brancos() {
    const unsigned char* q = p;
    while (q < fim && (kClasses[*q] & kBranco)) ++q;
    const bool havia = q != p;
    p = q;
    return havia;
  }
  void Esperar(unsigned char c) {
    if (p == fim || *p != c) Desistir();
    ++p;
  }

  // A name of ASCII letters, digits and "._-", with one ":" at most between
  // two such names; where its ":" is (0: none).
  std::size_t Nome(const unsigned char*& nome, std::size_t& tamanho) {
    nome = p;
    std::size_t dois = 0;
    if (p == fim || !(kClasses[*p] & kInicioDeNome)) Desistir();
    ++p;
    for (;;) {
      const unsigned char* q = p;
      while (q < fim && (kClasses[*q] & kDeNome)) ++q;
      p = q;
      if (p < fim && *p == ':' && !dois) {
        dois = static_cast<std::size_t>(p - nome);
        ++p;
        if (p == fim || !(kClasses[*p] & kInicioDeNome)) Desistir();
        ++p;
        continue;
      }
      break;
    }
    tamanho = static_cast<std::size_t>(p - nome);
    if (tamanho > kNomeMax) Desistir();
    return dois;
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two
  // optional: any other version or encoding is the parser's.
  void Declaracao() {
    p += 5;
    auto atributo = [&](const char* nome, bool obrigatorio) -> std::string_view {
      const unsigned char* antes = p;
      if (!Brancos() || !Comeca(nome)) {
        if (obrigatorio) Desistir();
        p = antes;
        return {};
      }
      p += std::strlen(nome);
      Brancos();
      Esperar('=');
      Brancos();
      if (p == fim || (*p != '"' && *p != '\'')) Desistir();
      const unsigned char aspa = *p++;
      const unsigned char* v = p;
      while (p < fim && *p != aspa && (kClasses[*p] & kDeNome)) ++p;
      const std::string_view valor(reinterpret_cast<const char*>(v), static_cast<std::size_t>(p - v));
      Esperar(aspa);
      return valor;
    };
    if (atributo("version", true) != "1.0") Desistir();
    const std::string_view codificacao = atributo("encoding", false);
    if (!codificacao.empty()) {
      if (codificacao.size() != 5) Desistir();
      static constexpr char kUtf8[] = "utf-8";
      for (std::size_t i = 0; i < 5; ++i) {
        const char c = codificacao[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kUtf8[i]) Desistir();
      }
    }
    const unsigned char* antesDeStandalone = p;
    const std::string_view standalone = atributo("standalone", false);
    if (p != antesDeStandalone && standalone != "yes" && standalone != "no") Desistir();
    Brancos();
    if (!Comeca("?>")) Desistir();
    p += 2;
  }

  // Blanks and comments outside the root.
  void Diversos() {
    for (;;) {
      Brancos();
      if (!Comeca("<!--")) return;
      Comentario(false);
    }
  }

  // The characters of [ini, fimDoTrecho) checked as XML characters, with
  // their line ends made LF into out when any is CR (out then holds the
  // text); whether out holds it.
  bool Caracteres(const unsigned char* ini, const unsigned char* fimDoTrecho, std::string& out) {
    bool cr = false;
    for (const unsigned char* q = ini; q < fimDoTrecho;) {
      const unsigned char c = *q;
      if (c >= 0x80) {
        Utf8(q, fimDoTrecho);
        continue;
      }
      if (c < 0x20 && c != '\t' && c != '\n') {
        if (c != '\r') Desistir();
        cr = true;
      }
      ++q;
    }
    if (!cr) return false;
    out.clear();
    for (const unsigned char* q = ini; q < fimDoTrecho; ++q) {
      if (*q == '\r') {
        out += '\n';
        if (q + 1 < fimDoTrecho && q[1] == '\n') ++q;
      } else {
        out += static_cast<char>(*q);
      }
    }
    return true;
  }

  // <!-- ... -->: a node of the group being built, else passed over.
  void Comentario(bool noGrupo) {
    p += 4;
    const unsigned char* ini = p;
    for (;;) {
      const void* achou = std::memchr(p, '-', static_cast<std::size_t>(fim - p));
      if (!achou) Desistir();
      p = static_cast<const unsigned char*>(achou);
      if (fim - p >= 2 && p[1] == '-') break;
      ++p;
    }
    // "--" only as the end, and the text not ending in "-".
    if (fim - p < 3 || p[2] != '>') Desistir();
    const unsigned char* fimDoTexto = p;
    p += 3;
    if (static_cast<std::size_t>(fimDoTexto - ini) > kTextoMax) Desistir();
    const bool normalizado = Caracteres(ini, fimDoTexto, FBuffer);
    if (!noGrupo || !FAtual) return;
    Descarregar();
    auto* n = FArena.Novo<xmlNode>();
    n->type = XML_COMMENT_NODE;
    n->name = xmlStringComment;
    n->content = normalizado ? FArena.Copia(reinterpret_cast<const xmlChar*>(FBuffer.data()), FBuffer.size())
                             : FArena.Copia(ini, static_cast<std::size_t>(fimDoTexto - ini));
    Ligar(n);
  }

  void Ligar(xmlNodePtr n) { LigarNo(FDoc, FAtual, n); }

  // The text or CDATA node still taking pieces closed: a CDATA section
  // right after another joins it, as the parser's tree builder joins them.
  void Descarregar() {
    if (!FTextoAberto) return;
    if (FEmPendente) {
      FTextoAberto->content =
          FArena.Copia(reinterpret_cast<const xmlChar*>(FPendente.data()), FPendente.size());
      FPendente.clear();
      FEmPendente = false;
    }
    FTextoAberto = nullptr;
  }

  void Texto(const unsigned char* s, std::size_t n, xmlElementType tipo) {
    if (n == 0) return;
    if (FTextoAberto && FTextoAberto->type == tipo) {
      if (!FEmPendente) {
        FPendente.assign(reinterpret_cast<const char*>(FTextoAberto->content), FTamanhoAberto);
        FEmPendente = true;
      }
      FPendente.append(reinterpret_cast<const char*>(s), n);
      if (FPendente.size() > kTextoMax) Desistir();
      return;
    }
    Descarregar();
    auto* t = FArena.Novo<xmlNode>();
    t->type = tipo;
    t->name = tipo == XML_TEXT_NODE ? xmlStringText : nullptr;
    t->content = FArena.Copia(s, n);
    Ligar(t);
    FTextoAberto = t;
    FTamanhoAberto = n;
  }

  // A reference after its "&" (predefined or numeric) into out.
  const unsigned char* Referencia(const unsigned char* q, const unsigned char* fimDoTrecho, std::string& out) {
    const void* pv = std::memchr(q, ';', static_cast<std::size_t>(fimDoTrecho - q));
    if (!pv) Desistir();
    const auto* pontoEVirgula = static_cast<const unsigned char*>(pv);
    const std::string_view nome(reinterpret_cast<const char*>(q), static_cast<std::size_t>(pontoEVirgula - q));
    if (nome == "lt") out += '<';
    else if (nome == "gt") out += '>';
    else if (nome == "amp") out += '&';
    else if (nome == "quot") out += '"';
    else if (nome == "apos") out += '\'';
    else if (nome.size() >= 2 && nome[0] == '#') {
      const bool hexa = nome[1] == 'x';
      std::string_view digitos = nome.substr(hexa ? 2 : 1);
      if (digitos.empty() || digitos.size() > 7) Desistir();
      unsigned cp = 0;
      for (char c : digitos) {
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (hexa && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (hexa && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else Desistir();
        cp = cp * (hexa ? 16 : 10) + d;
      }
      if (!CaractereXml(cp)) Desistir();
      codec::AppendUtf8(out, static_cast<char32_t>(cp));
    } else {
      Desistir();
    }
    return pontoEVirgula + 1;
  }

  // The character data up to the next "<": checked, its references resolved
  // and line ends made LF, and put into the group being built.
  void DadosDeTexto() {
    const unsigned char* ini = p;
    bool simples = true;
    while (p < fim) {
      const unsigned char* q = p;
      while (q < fim && (kClasses[*q] & kTextoSimples)) ++q;
      p = q;
      if (p == fim) break;
      const unsigned char c = *p;
      if (c == '<') break;
      if (c == '\n') {
        ++p;
      } else if (c == '&' || c == '\r') {
        simples = false;
        ++p;
      } else if (c == ']') {
        if (fim - p >= 3 && p[1] == ']' && p[2] == '>') Desistir();
        ++p;
      } else if (c >= 0x80) {
        Utf8(p, fim);
      } else {
        Desistir();
      }
    }
    const std::size_t n = static_cast<std::size_t>(p - ini);
    if (n > kTextoMax) Desistir();
    if (simples) {
      if (FAtual) Texto(ini, n, XML_TEXT_NODE);
      return;
    }
    FBuffer.clear();
    for (const unsigned char* q = ini; q < p;) {
      const unsigned char c = *q;
      if (c == '&') {
        q = Referencia(q + 1, p, FBuffer);
      } else if (c == '\r') {
        FBuffer += '\n';
        ++q;
        if (q < p && *q == '\n') ++q;
      } else {
        const unsigned char* r = q;
        while (r < p && *r != '&' && *r != '\r') ++r;
        FBuffer.append(reinterpret_cast<const char*>(q), static_cast<std::size_t>(r - q));
        q = r;
      }
    }
    if (FAtual) Texto(reinterpret_cast<const unsigned char*>(FBuffer.data()), FBuffer.size(), XML_TEXT_NODE);
  }

  // <![CDATA[ ... ]]> inside an element.
  void Cdata() {
    p += 9;
    const unsigned char* ini = p;
    for (;;) {
      const void* achou = std::memchr(p, ']', static_cast<std::size_t>(fim - p));
      if (!achou) Desistir();
      p = static_cast<const unsigned char*>(achou);
      if (fim - p >= 3 && p[1] == ']' && p[2] == '>') break;
      ++p;
    }
    const unsigned char* fimDoTexto = p;
    p += 3;
    // An empty section is a node of its own in the parser's tree.
    if (fimDoTexto == ini || static_cast<std::size_t>(fimDoTexto - ini) > kTextoMax) Desistir();
    const bool normalizado = Caracteres(ini, fimDoTexto, FBuffer);
    if (!FAtual) return;
    if (normalizado)
      Texto(reinterpret_cast<const unsigned char*>(FBuffer.data()), FBuffer.size(), XML_CDATA_SECTION_NODE);
    else
      Texto(ini, static_cast<std::size_t>(fimDoTexto - ini), XML_CDATA_SECTION_NODE);
  }

  // The declaration in scope for a prefix (nullptr: the default namespace).
  const xmlChar* Href(const xmlChar* prefixo) const {
    for (std::size_t i = FDeclaracoes.size(); i-- > 0;)
      if (FDeclaracoes[i].prefixo == prefixo) return FDeclaracoes[i].href;
    return nullptr;
  }

  // The start tag after its "<"; whether the element is empty ("/>").
  bool Inicio() {
    ++p;
    const unsigned char* nome;
    std::size_t tamanho;
    const std::size_t dois = Nome(nome, tamanho);
    FAtributos.clear();
    bool vazio = false;
    for (;;) {
      const bool branco = Brancos();
      if (p == fim) Desistir();
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (fim - p < 2 || p[1] != '>') Desistir();
        p += 2;
        vazio = true;
        break;
      }
      if (!branco) Desistir();
      TAtributo a{};
      a.dois = Nome(a.nome, a.tamanho);
      Brancos();
      Esperar('=');
      Brancos();
      if (p == fim || (*p != '"' && *p != '\'')) Desistir();
      const unsigned char aspa = *p++;
      a.valor = p;
      // Blanks other than spaces would be made spaces, and references
      // resolved, by the parser: such values are its to read.
      while (p < fim && *p != aspa) {
        if (kClasses[*p] & kValorSimples) ++p;
        else if (*p >= 0x80) Utf8(p, fim);
        else Desistir();
      }
      if (p == fim) Desistir();
      a.tamanhoValor = static_cast<std::size_t>(p - a.valor);
      if (a.tamanhoValor > kTextoMax) Desistir();
      ++p;
      FAtributos.push_back(a);
    }
    // Namespace declarations first; any other prefixed attribute is the
    // parser's, as is a name given twice.
    const std::size_t nsAntes = FDeclaracoes.size();
    std::size_t proprios = 0;
    for (std::size_t i = 0; i < FAtributos.size(); ++i) {
      const TAtributo& a = FAtributos[i];
      for (std::size_t j = 0; j < i; ++j)
        if (FAtributos[j].tamanho == a.tamanho && Iguais(FAtributos[j].nome, a.nome, a.tamanho)) Desistir();
      const std::string_view n(reinterpret_cast<const char*>(a.nome), a.tamanho);
      if (n == "xmlns" || (a.dois == 5 && n.starts_with("xmlns:"))) {
        const std::string_view href(reinterpret_cast<const char*>(a.valor), a.tamanhoValor);
        if (href.empty() || href == "http://www.w3.org/XML/1998/namespace" || href == "http://www.w3.org/2000/xmlns/")
          Desistir();
        const xmlChar* prefixo = nullptr;
        if (a.dois) {
          const std::string_view pre = n.substr(6);
          if (pre == "xml" || pre == "xmlns") Desistir();
          prefixo = FNomes.Nome(pre.data(), pre.size());
        }
        FDeclaracoes.push_back({prefixo, FNomes.Nome(href.data(), href.size())});
        ++proprios;
      } else if (a.dois) {
        Desistir();
      }
    }
    const xmlChar* prefixo = nullptr;
    const unsigned char* local = nome;
    std::size_t tamanhoLocal = tamanho;
    if (dois) {
      const std::string_view pre(reinterpret_cast<const char*>(nome), dois);
      if (pre == "xml" || pre == "xmlns") Desistir();
      prefixo = FNomes.Nome(pre.data(), pre.size());
      local = nome + dois + 1;
      tamanhoLocal = tamanho - dois - 1;
    }
    const xmlChar* uri = Href(prefixo);
    if (prefixo && !uri) Desistir();
    if (FAbertos.size() >= kProfundidadeMax) Desistir();

    TTipo tipo = TTipo::NoGrupo;
    if (FPulando) {
      ++FPulando;
      tipo = TTipo::Pulado;
    } else if (!FAtual) {
      FAtributosDoLeitor.clear();
      for (const TAtributo& a : FAtributos) {
        const std::string_view n(reinterpret_cast<const char*>(a.nome), a.tamanho);
        if (n == "xmlns" || n.starts_with("xmlns:")) continue;
        FAtributosDoLeitor.push_back(
            {n, std::string_view(reinterpret_cast<const char*>(a.valor), a.tamanhoValor)});
      }
      FEventos = true;
      TLeitorPorGrupos::TPasso passo{};
      try {
        passo = FLeitor.Abrir(static_cast<int>(FProfundidade),
                              std::string_view(reinterpret_cast<const char*>(local), tamanhoLocal),
                              uri ? std::string_view(reinterpret_cast<const char*>(uri)) : std::string_view(),
                              FAtributosDoLeitor);
      } catch (...) {
        // Read again the parser's way, which raises it where it belongs.
        Desistir();
      }
      switch (passo) {
        case TLeitorPorGrupos::TPasso::Descer:
          ++FProfundidade;
          tipo = TTipo::Acima;
          break;
        case TLeitorPorGrupos::TPasso::Pular:
          FPulando = 1;
          tipo = TTipo::Pulado;
          break;
        case TLeitorPorGrupos::TPasso::Grupo:
          break;
      }
    }
    if (tipo == TTipo::NoGrupo)
      Elemento(prefixo, FNomes.Nome(reinterpret_cast<const char*>(local), tamanhoLocal), tamanhoLocal, uri, nsAntes,
               proprios);
    FAbertos.push_back({nome, tamanho, nsAntes, tipo});
    return vazio;
  }

  // The node of an element inside a group (or a group's root), as the
  // parser's tree builder makes it.
  void Elemento(const xmlChar* prefixo, const xmlChar* local, std::size_t tamanhoLocal, const xmlChar* uri,
                std::size_t nsAntes, std::size_t proprios) {
    Descarregar();
    auto* e = FArena.Novo<xmlNode>();
    e->type = XML_ELEMENT_NODE;
    e->name = local;
    // The tag's digest, kept where the group reading looks for it first
    // (the parser's own nodes leave this member zero).
    e->extra = grupo::AssinaturaDaTag(reinterpret_cast<const char*>(local), tamanhoLocal);
    const bool raizDoGrupo = !FAtual;
    Ligar(e);
    if (raizDoGrupo) FRaiz = e;
    xmlNsPtr* ultima = &e->nsDef;
    for (std::size_t i = nsAntes; i < nsAntes + proprios; ++i) {
      auto* d = FArena.Novo<xmlNs>();
      d->type = XML_LOCAL_NAMESPACE;
      d->prefix = FDeclaracoes[i].prefixo;
      d->href = FDeclaracoes[i].href;
      d->context = FDoc;
      *ultima = d;
      ultima = &d->next;
      if (uri && !e->ns && d->prefix == prefixo) e->ns = d;
    }
    FAtual = e;
    if (uri && !e->ns) {
      xmlNodePtr pai = raizDoGrupo ? nullptr : e->parent;
      if (pai && pai->ns && pai->ns->prefix == prefixo) e->ns = pai->ns;
      else if (pai) e->ns = xmlSearchNs(FDoc, pai, prefixo);
      if (!e->ns && raizDoGrupo) {
        // A group's root in a namespace declared above the group: the
        // namespace is the root's own (not a declaration of it).
        auto* d = FArena.Novo<xmlNs>();
        d->type = XML_LOCAL_NAMESPACE;
        d->prefix = prefixo;
        d->href = uri;
        d->context = FDoc;
        e->ns = d;
      }
      if (!e->ns || e->ns->href != uri) Desistir();
    }
    xmlAttrPtr anterior = nullptr;
    for (const TAtributo& a : FAtributos) {
      const std::string_view n(reinterpret_cast<const char*>(a.nome), a.tamanho);
      if (n == "xmlns" || n.starts_with("xmlns:")) continue;
      auto* x = FArena.Novo<xmlAttr>();
      x->type = XML_ATTRIBUTE_NODE;
      x->name = FNomes.Nome(n.data(), n.size());
      x->parent = e;
      x->doc = FDoc;
      auto* t = FArena.Novo<xmlNode>();
      t->type = XML_TEXT_NODE;
      t->name = xmlStringText;
      t->content = FArena.Copia(a.valor, a.tamanhoValor);
      t->parent = reinterpret_cast<xmlNodePtr>(x);
      t->doc = FDoc;
      x->children = x->last = t;
      x->prev = anterior;
      if (anterior) anterior->next = x;
      else e->properties = x;
      anterior = x;
    }
  }

  // The end tag after its "</", or an empty element's end.
  void Fim() {
    const TAberto aberto = FAbertos.back();
    FAbertos.pop_back();
    FDeclaracoes.resize(aberto.nsAntes);
    switch (aberto.tipo) {
      case TTipo::Acima:
        --FProfundidade;
        return;
      case TTipo::Pulado:
        --FPulando;
        return;
      case TTipo::NoGrupo:
        break;
    }
    Descarregar();
    if (FAtual != FRaiz) {
      FAtual = FAtual->parent;
      return;
    }
    xmlNodePtr raiz = FRaiz;
    FAtual = nullptr;
    FRaiz = nullptr;
    try {
      FEntregar(FDono, raiz, FLeitor);
    } catch (...) {
      Desistir();
    }
    FDoc->children = FDoc->last = nullptr;
    FArena.Reiniciar();
  }

  void EtiquetaDeFim() {
    p += 2;
    const TAberto& aberto = FAbertos.back();
    if (static_cast<std::size_t>(fim - p) < aberto.tamanho || !Iguais(p, aberto.nome, aberto.tamanho))
      Desistir();
    p += aberto.tamanho;
    if (p < fim && ((kClasses[*p] & kDeNome) || *p == ':')) Desistir();
    Brancos();
    Esperar('>');
    Fim();
  }

  // The root element and everything in it.
  void Conteudo() {
    for (;;) {
      // At a "<".
      if (fim - p < 2) Desistir();
      if (p[1] == '/') {
        EtiquetaDeFim();
      } else if (p[1] == '!') {
        if (Comeca("<!--")) Comentario(true);
        else if (Comeca("<![CDATA[")) Cdata();
        else Desistir();
      } else if (p[1] == '?') {
        Desistir();
      } else if (Inicio()) {
        Fim();
      }
      if (FAbertos.empty()) return;
      DadosDeTexto();
      if (p == fim) Desistir();
    }
  }

  const unsigned char* p;
  const unsigned char* fim;
  TArenaLeitura& FArena;
  xmlDocPtr FDoc;
  TLeitorPorGrupos& FLeitor;
  TEntregarGrupo FEntregar;
  TFiscXmlDocument* FDono;
  TNomes FNomes;
  bool FEventos = false;
  std::size_t FProfundidade = 0;  // elements open above the groups
  std::size_t FPulando = 0;       // elements open inside one passed over
  xmlNodePtr FAtual = nullptr;    // element being filled in the group
  xmlNodePtr FRaiz = nullptr;     // root of the group being built
  xmlNodePtr FTextoAberto = nullptr;
  std::size_t FTamanhoAberto = 0;
  std::string FPendente;
  bool FEmPendente = false;
  std::string FBuffer;
  std::vector<TAberto> FAbertos;
  std::vector<TDeclaracao> FDeclaracoes;
  std::vector<TAtributo> FAtributos;
  std::vector<TLeitorPorGrupos::TAtributo> FAtributosDoLeitor;
};

}  // namespace

TResultadoVarredura VarrerPorGrupos(std::string_view xml, TArenaLeitura& arena, _xmlDoc* doc,
                                    TLeitorPorGrupos& leitor, TEntregarGrupo entregar, TFiscXmlDocument* dono) {
  TVarredor v(xml, arena, doc, leitor, entregar, dono);
  try {
    v.Ler();
    return TResultadoVarredura::Lida;
  } catch (const TDesistir&) {
    doc->children = doc->last = nullptr;
    arena.Reiniciar();
    return v.Eventos() ? TResultadoVarredura::DesistiuDepois : TResultadoVarredura::Desistiu;
  }
}

}  // namespace quinvo::dfe
