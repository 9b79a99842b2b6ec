#pragma once
// A store per thread of what was let go of, for the next taker (the
// wrappers, lists and leaf records of the document layer).
#include <cstddef>
#include <utility>
#include <vector>

namespace quinvo::dfe::detalhe_xml {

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

}  // namespace quinvo::dfe::detalhe_xml
