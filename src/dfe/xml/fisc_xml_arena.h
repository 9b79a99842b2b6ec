#pragma once
// The blocks of a tree built for reading: nodes, attributes, namespace
// declarations and texts handed out one after another and let go of at once.
#include <libxml/tree.h>
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace quinvo::dfe {

// Blocks holding the nodes, attributes, namespace declarations and texts of
// a tree built for reading; let go of all at once.
struct TArenaLeitura {
  static constexpr std::size_t kBloco = 256 * 1024;
  using TBloco = std::unique_ptr<unsigned char[]>;
  std::vector<TBloco> blocos;   // of kBloco bytes
  std::vector<TBloco> grandes;  // one piece larger than a block each
  unsigned char* livre = nullptr;
  std::size_t resta = 0;
  std::size_t proximo = 0;  // blocks of blocos in use since the last Reiniciar

  // Blocks let go by the trees of this thread, kept for the next ones: a
  // block handed back to the system costs its pages again.
  static constexpr std::size_t kGuardadosMax = 16;
  struct TGuardadosDeBlocos {
    std::vector<TBloco> blocos;
    ~TGuardadosDeBlocos() {
      tVivo = false;
      for (TBloco& b : blocos) ASAN_UNPOISON_MEMORY_REGION(b.get(), kBloco);
    }
  };
  // The flag is plain, so it still reads after the store is gone at the
  // thread's end: nullptr then, and a tree let go of later gives its blocks
  // back to the system.
  static inline thread_local bool tVivo = true;
  static std::vector<TBloco>* Guardados() {
    thread_local TGuardadosDeBlocos guardados;
    return tVivo ? &guardados.blocos : nullptr;
  }

  TArenaLeitura() = default;
  TArenaLeitura(const TArenaLeitura&) = delete;
  TArenaLeitura& operator=(const TArenaLeitura&) = delete;
  ~TArenaLeitura() {
    std::vector<TBloco>* g = Guardados();
    if (!g) return;
    for (TBloco& b : blocos)
      if (g->size() < kGuardadosMax) {
        // Under the address sanitizer a block kept is poisoned, so a node
        // still used from a tree let go of is caught.
        ASAN_POISON_MEMORY_REGION(b.get(), kBloco);
        g->push_back(std::move(b));
      }
  }

  // n bytes aligned to 16, or to alinhamento (a power of two below 16) in
  // blocks that hand out nothing else.
  void* Alocar(std::size_t n, std::size_t alinhamento = 16) {
    n = (n + alinhamento - 1) & ~(alinhamento - 1);
    if (n <= resta) {
      void* p = livre;
      livre += n;
      resta -= n;
      return p;
    }
    return AlocarEmOutroBloco(n);
  }
  // n bytes (rounded already) that the block in use has no room for.
  [[gnu::noinline]] void* AlocarEmOutroBloco(std::size_t n) {
    if (n > kBloco) {
      // Left unset, as the blocks: each piece is set as it is handed out.
      grandes.push_back(TBloco(new unsigned char[n]));
      return grandes.back().get();
    }
    if (n > resta && proximo < blocos.size()) {
      livre = blocos[proximo++].get();
      ASAN_UNPOISON_MEMORY_REGION(livre, kBloco);
      resta = kBloco;
    }
    if (n > resta) {
      std::vector<TBloco>* g = Guardados();
      if (g && !g->empty()) {
        blocos.push_back(std::move(g->back()));
        g->pop_back();
        ASAN_UNPOISON_MEMORY_REGION(blocos.back().get(), kBloco);
      } else {
        blocos.push_back(TBloco(new unsigned char[kBloco]));
      }
      livre = blocos.back().get();
      resta = kBloco;
      proximo = blocos.size();
    }
    void* p = livre;
    livre += n;
    resta -= n;
    return p;
  }
  template <class T>
  T* Novo() {
    return new (Alocar(sizeof(T))) T{};
  }
  // Everything handed out is let go of at once; the blocks stay for what
  // comes next (poisoned meanwhile under the address sanitizer).
  void Reiniciar() {
    for (TBloco& b : blocos) ASAN_POISON_MEMORY_REGION(b.get(), kBloco);
    grandes.clear();
    proximo = 0;
    livre = nullptr;
    resta = 0;
  }
  xmlChar* Copia(const xmlChar* s, std::size_t n) {
    auto* p = static_cast<xmlChar*>(Alocar(n + 1));
    if (n) std::memcpy(p, s, n);
    p[n] = 0;
    return p;
  }
};

// n made the last child of pai, or of the document when pai is nullptr, as
// the parser's tree builder links what it makes.
inline void LigarNo(xmlDocPtr doc, xmlNodePtr pai, xmlNodePtr n) {
  n->doc = doc;
  if (pai) {
    n->parent = pai;
    n->prev = pai->last;
    if (pai->last) pai->last->next = n;
    else pai->children = n;
    pai->last = n;
  } else {
    n->parent = reinterpret_cast<xmlNodePtr>(doc);
    n->prev = doc->last;
    if (doc->last) doc->last->next = n;
    else doc->children = n;
    doc->last = n;
  }
}

}  // namespace quinvo::dfe
