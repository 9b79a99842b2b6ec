#pragma once
// The programs this process started and that still run.
#include <string_view>

namespace quinvo {

// The process id of a running child of this process named `nome_executavel`
// (ignoring case, a path compares whole, as FinalizaProcesso does); 0 when
// there is none.
long ProcessoFilho(std::string_view nome_executavel);

}  // namespace quinvo
