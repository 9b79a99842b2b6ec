#pragma once
// Intertec: Giap's documents, messages and headers under Intertec's name;
// a refused authorization (status 401) adds one more error, with or without
// its text. A row of Giap's members (TMembroGiap).
#include "nfse/providers/giap.h"

namespace quinvo::nfse {

using TNFSeW_Intertec = TNFSeW_Giap;
using TNFSeR_Intertec = TNFSeR_Giap;
using TFiscNFSeXWebserviceIntertec = TFiscNFSeXWebserviceGiap;
inline constexpr char kClasseIntertec[] = "TFiscNFSeProviderIntertec";
using TFiscNFSeProviderIntertec = TProvedorMembro<TFiscNFSeProviderGiap, kClasseIntertec>;

}  // namespace quinvo::nfse
