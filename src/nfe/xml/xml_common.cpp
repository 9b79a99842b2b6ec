#include "nfe/xml/xml_common.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/date_time_text.h"

namespace quinvo::nfe {

bool IsZeroDate(TDateTime d) { return dfe::texto::EhDataZero(d); }
std::string FormatDate(TDateTime d) { return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-dd"); }
std::string FormatDateTime(TDateTime d) {
  return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss");
}

namespace {

// [+-]hh:mm with hours up to 14 and minutes up to 59.
bool IsOffset(std::string_view s) {
  auto digit = [&](std::size_t i) { return s[i] >= '0' && s[i] <= '9'; };
  if (s.size() != 6 || (s[0] != '-' && s[0] != '+') || s[3] != ':') return false;
  if (!digit(1) || !digit(2) || !digit(4) || !digit(5)) return false;
  int h = (s[1] - '0') * 10 + (s[2] - '0'), m = (s[4] - '0') * 10 + (s[5] - '0');
  return h <= 14 && m <= 59;
}

}  // namespace

std::string OffsetOf(std::string_view dateTime) {
  while (!dateTime.empty() && static_cast<unsigned char>(dateTime.back()) <= ' ') dateTime.remove_suffix(1);
  if (dateTime.size() < 6 || dateTime.find('T') == std::string_view::npos) return {};
  std::string_view tail = dateTime.substr(dateTime.size() - 6);
  return IsOffset(tail) ? std::string(tail) : std::string();
}

std::string DateTimeWithOffset(TDateTime d, std::string_view offset, int cUF) {
  if (IsOffset(offset)) return dfe::FiscUtil::DateTime::DateTimeToISOComFuso(d, offset);
  return dfe::FiscUtil::DateTime::DateTimeToISOComFusoCUF(d, cUF);
}

}  // namespace quinvo::nfe
