#pragma once
// The yes/no settings of the issuing company kept in its CadEmpresas row.
#include <string_view>

#include "platform/db/connection.h"

namespace quinvo::sales::entry {

// "Sim" in AvisoIBPTSemBloqueio or CotacaoFreteJadLog of the company
// `cod_empresa`: false for an empty value, any other name or no row.
bool ChaveDaEmpresa(db::Connection& principal, int cod_empresa, std::string_view coluna);

}  // namespace quinvo::sales::entry
