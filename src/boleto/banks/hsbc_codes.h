#pragma once
// HSBC's occurrence, remittance and rejection-reason tables; the Banco do
// Nordeste and Bic layouts read the same reasons and descriptions.
#include <string>

#include "boleto/core/enums.h"

namespace quinvo::boleto::hsbc {

TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Every type without a code of its own answers "02".
std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo);
// The text of a two-digit occurrence code; empty for a code without one.
std::string DescricaoOcorrencia(int codigo);
TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo);
// The remittance occurrence code of a type ("01" for a registration).
std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo);
// The reason text of a code under an occurrence; "NN - Outros Motivos"
// for a reason the bank does not word under it.
std::string MotivoRejeicao(TFiscTipoOcorrencia tipo, int motivo);

}  // namespace quinvo::boleto::hsbc
