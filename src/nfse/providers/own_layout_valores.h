#pragma once
// The note's amounts that the readers of the own layouts derive alike from
// the values they read.
#include "nfse/model/nfse_classes.h"

namespace quinvo::nfse {

// The note's net amount: the services less the federal retentions, the
// deductions, both discounts and the retained ISS.
double ValorLiquidoDescontado(const TValores& v);

}  // namespace quinvo::nfse
