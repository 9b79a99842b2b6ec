#pragma once
// The routine of "Listagem Sintética de Produtos": asks the period, prints
// the listing with preview.
#include <functional>

#include "platform/report/text_grid.h"

namespace quinvo::reports {

void ImprimeListagemSinteticaProdutos();

}  // namespace quinvo::reports
