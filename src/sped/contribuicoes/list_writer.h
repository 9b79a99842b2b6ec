#pragma once
#include <stdexcept>
#include <string>

#include "sped/txt/block.h"
#include "sped/txt/sped_base.h"

namespace quinvo::sped::contribuicoes {

// Writes every register of a list and adds the list's size to its counter.
template <class R>
void WriteList(TBlocoSped& b, const RegisterList<R>& list, const LineContext& ctx) {
  for (const auto& r : list) b.WriteReg(*r, ctx);
  if (!list.Empty()) b.AddCount(R::kCodigo, static_cast<int>(list.Count()));
}

// The walk of a block written in passes: the establishments appended since
// the last pass are written with their children (head then children); when
// none was appended, the children appended since to the last one written.
// The establishment counter doubles as the number already written. A block
// marked with data and holding no establishment asks for the last one and
// fails with the list's index error (the opening line is already buffered).
template <class R, class Head, class Children>
void WriteInPasses(TBlocoSped& b, const RegisterList<R>& list, Head head, Children children) {
  const size_t written = static_cast<size_t>(b.RegistroCount(R::kCodigo));
  if (list.Count() > written) {
    for (size_t i = written; i < list.Count(); ++i) {
      head(*list.Items(i));
      children(*list.Items(i));
    }
    b.AddCount(R::kCodigo, static_cast<int>(list.Count() - written));
  } else if (written > 0) {
    children(*list.Items(written - 1));
  } else {
    throw std::out_of_range("List index out of bounds (-1)");
  }
}

// The refusal of a register appended without its parent (the general
// exception class, as every refusal of this file's writer).
[[noreturn]] inline void NoParent(const char* filho, const char* pai) {
  throw Exception(std::string("O registro ") + filho + " deve ser filho do registro " + pai +
                           ", e não existe nenhum " + pai + " pai!");
}

// The last register of a parent list read by index, as blocks 1 and P do: an
// empty parent list fails with the list's own index error, nothing appended.
template <class List>
typename List::value_type& LastByIndex(const List& l) {
  if (l.Empty()) throw std::out_of_range("List index out of bounds (-1)");
  return *l.Last();
}

// The last register of a parent list, or the refusal naming child and parent.
template <class List>
typename List::value_type& LastOf(const List& l, const char* filho) {
  if (l.Empty()) NoParent(filho, List::value_type::kCodigo);
  return *l.Last();
}

}  // namespace quinvo::sped::contribuicoes
