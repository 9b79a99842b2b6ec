#pragma once
// The audit records: one row of TabOpSistema per recorded operation and one
// row of TabOpSistemaProd per recorded stock change. The inserts run in
// whatever transaction the caller has open, through the table data module's
// ZQyTabOpSistema and ZQyTabOpSistemaProd; database errors reach the caller.
#include <string>
#include <string_view>

#include "platform/db/query.h"

namespace quinvo {

// Texts cut to the columns: module 54, operation 120, user 54, computer 54
// characters.
void GravaLogOperacao(std::string_view modulo, std::string_view operacao, std::string_view usuario,
                      std::string_view nome_pc);

// Texts as given (the columns must accept them).
void GravaLogOperacaoProduto(std::string_view cod_grupo, std::string_view cod_produto, std::string_view modulo,
                             double qtde_ant, double qtde_mov, double qtde_atual, std::string_view operacao,
                             std::string_view usuario, std::string_view nome_pc);

}  // namespace quinvo
