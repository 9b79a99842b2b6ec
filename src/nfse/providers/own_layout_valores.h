#pragma once
// The note's amounts that the readers of the own layouts derive alike from
// the values they read.
#include "nfse/model/nfse_classes.h"

namespace quinvo::nfse {

// The note's net amount: the services less the federal retentions, the
// deductions, both discounts and the retained ISS.
double ValorLiquidoDescontado(const TValores& v);
// The federal retentions and the note's total (as SomarRetencoesETotal),
// then the net amount: the same terms added with the retained ISS before
// the discounts (the order its readers have always kept: the last digit of
// a sum may differ from ValorLiquidoDescontado's).
void SomarTotalELiquido(TValores& v);

}  // namespace quinvo::nfse
