#pragma once
// The amounts of a note read from a vendor's document.
#include "nfse/model/nfse_classes.h"

namespace quinvo::nfse {

// The federal retentions and the total of v as SomarRetencoesETotal gives
// them, then its net value: the services less those retentions, the
// deductions, both discounts and the ISS withheld.
void SomarRetencoesTotalELiquido(TValores& v);

}  // namespace quinvo::nfse
