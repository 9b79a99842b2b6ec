// What the pieces of the incoming invoices form share. Not for other modules.
#pragma once

#include "core/system/globals.h"

namespace quinvo::purchases::nf_entrada_internal {

inline constexpr const char* kSemEmitente = "É necessário selecionar se é fornecedor, cliente ou transportador!";

inline int EmpresaAtual() { return CodEmpresaAtual; }

}  // namespace quinvo::purchases::nf_entrada_internal
