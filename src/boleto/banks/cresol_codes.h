#pragma once
// The occurrence tables of the Bradesco layout for Cresol accounts, by
// file layout (CNAB 240 or 400, then the common codes); the Uniprime layout
// reads the same.
#include <string>

#include "boleto/core/enums.h"

namespace quinvo::boleto::cresol {

TFiscTipoOcorrencia CodOcorrenciaToTipo(bool c240, int codigo);
std::string TipoOcorrenciaToCod(bool c240, TFiscTipoOcorrencia tipo);
std::string TipoOcorrenciaToDescricao(bool c240, TFiscTipoOcorrencia tipo);

}  // namespace quinvo::boleto::cresol
