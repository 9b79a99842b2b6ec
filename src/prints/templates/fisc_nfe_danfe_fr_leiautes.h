#pragma once
// What the template DANFE printer and its built-in layouts share.
#include "prints/templates/fisc_nfe_danfe_fr.h"

namespace quinvo::prints {

// Whether the note prints as an NFC-e roll: model 65, or model 55 printed as
// the second simplified kind.
bool LeiauteNFCe(const nfe::TNFe& n);

}  // namespace quinvo::prints
