#pragma once
// Shared pieces of the NF-e writers and readers over the fiscal XML bases:
// node aliases and the date texts.
#include <string>

#include "dfe/codes/field_kinds.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe {

using dfe::TFiscTipoCampo;
using XNode = dfe::TFiscXmlNode;
using XNodePtr = dfe::TFiscXmlNodePtr;

std::string FormatDate(TDateTime d);      // yyyy-mm-dd
std::string FormatDateTime(TDateTime d);  // yyyy-mm-ddThh:nn:ss
bool IsZeroDate(TDateTime d);

}  // namespace quinvo::nfe
