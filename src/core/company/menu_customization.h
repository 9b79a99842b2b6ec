#pragma once
// The main-form customization string: six columns of the one row of
// Customizacao joined by "|", held in TextoCustomizacaoMenu
// (core/system/globals.h) and read by field number with ExtraiCampo.
#include <string>

#include "platform/db/dataset.h"

namespace quinvo {

// The columns of the string, field 1 first.
inline constexpr const char* kColunasCustomizacaoMenu[] = {"ExibirModulos", "MaquinaRespBackup", "FrequenciaBackup",
                                                           "HoraBackup",    "MetodoBackup",      "EmitirNFeAuto"};

// Builds TextoCustomizacaoMenu from the current row of `linha`, a dataset
// over Customizacao (no row gives six empty fields). A missing column raises
// the dataset's error and leaves the string as it was.
void CarregaCustomizacaoMenu(const db::Dataset& linha);

}  // namespace quinvo
