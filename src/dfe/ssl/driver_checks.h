#pragma once
// The drivers this build lacks: choosing one of them raises. Shared by the
// facade and by the settings objects that only hold the choice.
#include "dfe/ssl/ssl_types.h"

namespace quinvo::dfe {

// Raises EFiscDFeException for cryCapicom.
void ConferirSSLCryptLibDisponivel(TSSLCryptLib v);
// Raises EFiscDFeException for xsXmlSec, xsMsXml and xsMsXmlCapicom.
void ConferirSSLXmlSignLibDisponivel(TSSLXmlSignLib v);

}  // namespace quinvo::dfe
