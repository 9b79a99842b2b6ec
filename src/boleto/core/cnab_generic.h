#pragma once
// Field tables of the generic CNAB records (the writers are operations of
// the layout base); tests and bank layouts check lines against them.
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

extern const TFiscCampoCNAB kHeader400[12];
extern const TFiscCampoCNAB kTrailler400[3];
extern const TFiscCampoCNAB kHeaderArquivo240[20];
extern const TFiscCampoCNAB kHeaderLote240[21];
extern const TFiscCampoCNAB kTraillerLote240[15];
extern const TFiscCampoCNAB kTraillerArquivo240[8];

}  // namespace quinvo::boleto
