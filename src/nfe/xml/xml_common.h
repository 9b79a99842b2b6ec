#pragma once
// Shared pieces of the NF-e writers and readers over the fiscal XML bases:
// node aliases and the date texts.
#include <string>
#include <string_view>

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

// The UTC offset that ends an ISO date-time ("2026-03-10T10:20:30-02:00"
// gives "-02:00"); empty when the text ends in none.
std::string OffsetOf(std::string_view dateTime);
// yyyy-mm-ddThh:nn:ss followed by the offset read with it, or, when none was
// read (or it is no offset), by the one the time-zone setting gives the state.
std::string DateTimeWithOffset(TDateTime d, std::string_view offset, int cUF);

}  // namespace quinvo::nfe
