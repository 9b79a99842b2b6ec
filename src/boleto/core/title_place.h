#pragma once
// A title's place in the title list, for the remittance layouts that number
// a title's records by it. A remittance asks for its titles in list order,
// so the place after the last one found is tried first: a whole file costs
// one walk of the list, not one per title. The place tried is only a guess,
// checked before it is used; any other order walks the list.
#include <cstddef>
#include <memory>
#include <vector>

#include "boleto/core/titulo.h"

namespace quinvo::boleto {

// The title's place, or `ausente` when it is not in the list.
inline std::size_t LugarNaLista(const std::vector<std::unique_ptr<TFiscTitulo>>& lista, const TFiscTitulo& titulo,
                                std::size_t ausente) {
  thread_local std::size_t proximo = 0;
  std::size_t i = proximo < lista.size() && lista[proximo].get() == &titulo ? proximo : 0;
  while (i < lista.size() && lista[i].get() != &titulo) ++i;
  if (i == lista.size()) return ausente;
  proximo = i + 1;
  return i;
}

}  // namespace quinvo::boleto
