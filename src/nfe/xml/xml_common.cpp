#include "nfe/xml/xml_common.h"

#include "dfe/text/data_hora.h"

namespace quinvo::nfe {

bool IsZeroDate(TDateTime d) { return dfe::texto::EhDataZero(d); }
std::string FormatDate(TDateTime d) { return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-dd"); }
std::string FormatDateTime(TDateTime d) {
  return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss");
}

}  // namespace quinvo::nfe
