/*
 * Refuses driver choices with an EFiscDFeException whose text names the library; the checks read
 * nothing but their argument, so a caller can run them before storing the choice.
 */
#include "dfe/ssl/driver_checks.h"

#include "dfe/base/exception.h"

namespace quinvo::dfe {

void ConferirSSLCryptLibDisponivel(TSSLCryptLib v) {
  if (v == cryCapicom) throw EFiscDFeException("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
}

void ConferirSSLXmlSignLibDisponivel(TSSLXmlSignLib v) {
  switch (v) {
    case xsXmlSec:
      throw EFiscDFeException(
          "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}");
    case xsMsXml:
      throw EFiscDFeException("Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}");
    case xsMsXmlCapicom:
      throw EFiscDFeException(
          "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
          "DFE_SEM_MSXML}");
    // Any other value passes, xsNone included, so a new unsupported driver needs its own case.
    default: break;
  }
}

}  // namespace quinvo::dfe
