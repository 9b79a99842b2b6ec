/*
 * Turns dates into the ISO texts of the XML through the dfe date helpers, with an empty text for
 * the zero date in the two plain formats.
 */
#include "nfe/xml/xml_common.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/date_time_text.h"

namespace quinvo::nfe {

bool IsZeroDate(TDateTime d) { return dfe::texto::EhDataZero(d); }
std::string FormatDate(TDateTime d) { return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-dd"); }
std::string FormatDateTime(TDateTime d) {
  // In this pattern nn is the minutes, because mm is the month.
  return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss");
}

std::string OffsetOf(std::string_view dateTime) { return dfe::FiscUtil::DateTime::FusoDoTexto(dateTime); }

std::string DateTimeWithOffset(TDateTime d, std::string_view offset, int cUF) {
  return dfe::FiscUtil::DateTime::DateTimeToISOComFusoLidoCUF(d, offset, cUF);
}

}  // namespace quinvo::nfe
