#pragma once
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

// The refusal of a register appended without its parent.
[[noreturn]] inline void NoParent(const char* filho, const char* pai) {
  throw EFiscSPEDException(std::string("O registro ") + filho + " deve ser filho do registro " + pai +
                           ", e não existe nenhum " + pai + " pai!");
}

}  // namespace quinvo::sped::contribuicoes
