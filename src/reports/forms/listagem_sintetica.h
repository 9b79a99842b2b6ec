#pragma once
// The routine of "Listagem Sintética de Produtos": asks the period, prints
// the listing with preview.
#include <functional>

#include "platform/report/text_grid.h"

namespace quinvo::reports {

void ImprimeListagemSinteticaProdutos();
// Where the finished listing goes instead of the preview (tests).
inline std::function<void(const report::TRDprint&)> SaidaListagemSintetica;

}  // namespace quinvo::reports
