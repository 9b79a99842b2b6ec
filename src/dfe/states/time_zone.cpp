/*
 * Chooses the UTC offset for a state and date-time and writes ISO texts with it. The writers that
 * take a state or its code go through ObterFusoEDataHoraUF, where an installed hook decides both
 * offset and time; otherwise FusoHorarioDaUF follows the mode in the global settings. Only the
 * tzPCN mode looks at state and date, using a table of offsets and a computed daylight-saving
 * period. The variants that receive an offset already read use it when it is well formed,
 * bypassing hook and settings. Settings and hook are process-wide, so a change affects every later
 * call.
 */
#include "dfe/states/time_zone.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

std::string TrimBlanks(std::string_view s) { return text::Trim(s); }

// The whole text must be a number: "3a", an empty text or an overflow gives the fallback. Callers
// pick a fallback outside their valid range, so one range check catches both errors.
int IntOr(std::string_view s, int fallback) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return fallback;
  return v;
}

// The verao column applies only to states also listed in kUFsComVerao; BA shares a row with SP but
// never gets "-02:00".
struct FusoUF {
  const char* ufs;   // states separated by ","
  const char* normal;
  const char* verao;  // offset in daylight saving
};

// The state rule; a text not listed gets "-03:00".
constexpr FusoUF kFusos[] = {
    {"AM,RR,RO,MT,MS", "-04:00", "-03:00"},
    {"AP,PA,MA,PI,TO,GO,CE,RN,PB,PE,AL,SE,BA,MG,ES,RJ,SP,PR,SC,RS,DF", "-03:00", "-02:00"},
    {"AC", "-05:00", "-05:00"},
};

// States that kept daylight saving.
constexpr const char* kUFsComVerao = "MT,MS,GO,MG,ES,RJ,SP,PR,SC,RS,DF";

// Commas around both list and state make the match whole entries only. The length check is still
// needed: "RJ,SP" would otherwise be found as a piece of the list.
bool NaLista(const char* lista, std::string_view uf) {
  if (uf.size() != 2) return false;
  std::string l = std::string(",") + lista + ",";
  return l.find("," + std::string(uf) + ",") != std::string::npos;
}

}  // namespace

// Together with SetTimeZoneStr this keeps the offset empty outside the manual mode. Setting the
// same mode again returns early and so leaves a manual offset alone.
void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao value) {
  if (value == FModoDeteccao) return;
  FModoDeteccao = value;
  if (FModoDeteccao != TTimeZoneModoDeteccao::tzManual) {
    FTimeZoneStr.clear();
  } else if (FTimeZoneStr.empty()) {
    FTimeZoneStr = FiscUtil::DateTime::FusoHorarioDoSistema();
  }
}

// All checks come before the assignment, so a throw leaves the previous offset in place.
void TTimeZoneConf::SetTimeZoneStr(std::string_view value) {
  if (value == FTimeZoneStr) return;
  if (FModoDeteccao != TTimeZoneModoDeteccao::tzManual) {
    FTimeZoneStr.clear();
    return;
  }
  // Must precede the length check, which would reject a short blank text instead of letting it
  // select the machine's offset.
  if (TrimBlanks(value).empty()) {
    FTimeZoneStr = FiscUtil::DateTime::FusoHorarioDoSistema();
    return;
  }
  // The indexing and substr calls below rely on exactly six characters.
  if (value.size() != 6) throw quinvo::Exception("Tamanho de TimeZone deve ser 6. Ex: -03:00");
  if (value[0] != '+' && value[0] != '-')
    throw quinvo::Exception("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
  if (value[3] != ':') throw quinvo::Exception("Quarto caractere deve ser \":\". Ex: -03:00");
  // -99 lies outside the hour range and the minute range, so "AB" ends in the same exception as a
  // number too large.
  const int hora = IntOr(value.substr(1, 2), -99);
  if (hora < -11 || hora > 14)
    throw quinvo::Exception("Hora deve estar entre -11 a +14. Ex: -03:00");
  const int minuto = IntOr(value.substr(4, 2), -99);
  if (minuto < 0 || minuto > 59)
    throw quinvo::Exception("Minuto deve estar entre 0 a 59. Ex: -03:00");
  FTimeZoneStr = std::string(value);
}

namespace FiscUtil::DateTime {

// Created on first use and returned by reference, so callers change the shared object itself.
TTimeZoneConf& TimeZoneConfGlobal() {
  static TTimeZoneConf instance;
  return instance;
}

TObterFusoEDataHora& OnObterFusoEDataHora() {
  static TObterFusoEDataHora hook;
  return hook;
}

// The fraction of a second is left out, not rounded: 08:07:06.900 is written as 08:07:06.
std::string DateTimeToISOSemFuso(TDateTime ADataHora) {
  const TDateTimeParts p = DecodeDateTime(ADataHora);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

// The offset is appended unchecked; an empty one gives a text without offset.
std::string DateTimeToISOComFuso(TDateTime ADataHora, std::string_view AFuso) {
  return DateTimeToISOSemFuso(ADataHora) + std::string(AFuso);
}

// The hook replaces the settings entirely. AFuso is cleared first so that the hook does not see a
// caller's old value; if it sets nothing, the offset stays empty. Callers must use the returned
// date-time, which the hook may have shifted.
TDateTime ObterFusoEDataHoraUF(std::string_view AUF, std::string& AFuso, TDateTime ADataHora) {
  auto& hook = OnObterFusoEDataHora();
  if (hook) {
    AFuso.clear();
    return hook(std::string(AUF), AFuso, ADataHora);
  }
  AFuso = FusoHorarioDaUF(AUF, ADataHora);
  return ADataHora;
}

std::string DateTimeToISOComFusoUF(TDateTime ADataHora, std::string_view AUF) {
  std::string fuso;
  TDateTime dt = ObterFusoEDataHoraUF(AUF, fuso, ADataHora);
  return DateTimeToISOComFuso(dt, fuso);
}

std::string DateTimeToISOComFusoCUF(TDateTime ADataHora, int ACUF) {
  return DateTimeToISOComFusoUF(ADataHora, CodigoUFToUF(ACUF));
}

namespace {

// [+-]hh:mm with hours up to 14 and minutes up to 59.
bool EhFuso(std::string_view s) {
  auto digito = [&](std::size_t i) { return s[i] >= '0' && s[i] <= '9'; };
  if (s.size() != 6 || (s[0] != '-' && s[0] != '+') || s[3] != ':') return false;
  if (!digito(1) || !digito(2) || !digito(4) || !digito(5)) return false;
  const int h = (s[1] - '0') * 10 + (s[2] - '0'), m = (s[4] - '0') * 10 + (s[5] - '0');
  return h <= 14 && m <= 59;
}

}  // namespace

// Looks only at the last six characters. "2026-03-10T10:20:30" ends in ":20:30", which has no
// sign, so the result is empty. A text without "T", such as a bare "-03:00", also gives an empty
// result.
std::string FusoDoTexto(std::string_view ADataHora) {
  while (!ADataHora.empty() && static_cast<unsigned char>(ADataHora.back()) <= ' ') ADataHora.remove_suffix(1);
  if (ADataHora.size() < 6 || ADataHora.find('T') == std::string_view::npos) return {};
  const std::string_view fim = ADataHora.substr(ADataHora.size() - 6);
  return EhFuso(fim) ? std::string(fim) : std::string();
}

// A valid offset is written with the date-time as it stands; the hook, which could shift the time,
// is not called.
std::string DateTimeToISOComFusoLidoUF(TDateTime ADataHora, std::string_view AFusoLido, std::string_view AUF) {
  if (EhFuso(AFusoLido)) return DateTimeToISOComFuso(ADataHora, AFusoLido);
  return DateTimeToISOComFusoUF(ADataHora, AUF);
}

std::string DateTimeToISOComFusoLidoCUF(TDateTime ADataHora, std::string_view AFusoLido, int ACUF) {
  return DateTimeToISOComFusoLidoUF(ADataHora, AFusoLido, CodigoUFToUF(ACUF));
}

TDateTime DataHoraDoFusoUF(std::string_view AUF, TDateTime ADataHora) {
  std::string fuso;
  return ObterFusoEDataHoraUF(AUF, fuso, ADataHora);
}

TDateTime DataHoraDoFusoCUF(int ACUF, TDateTime ADataHora) {
  return DataHoraDoFusoUF(CodigoUFToUF(ACUF), ADataHora);
}

// The date matters only under tzPCN; the other modes return one offset for all states.
std::string FusoHorarioDaUF(std::string_view AUF, TDateTime ADataHora) {
  const TTimeZoneConf& conf = TimeZoneConfGlobal();
  switch (conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzSistema: return FusoHorarioDoSistema();
    case TTimeZoneModoDeteccao::tzPCN: return FusoHorarioPelaRegraDaUF(AUF, ADataHora);
    case TTimeZoneModoDeteccao::tzManual: return conf.TimeZoneStr();
  }
  // Covers a mode value that none of the cases names.
  return FusoHorarioDoSistema();
}

// The offset is the one in force now, not at some document's date, so a machine zone with daylight
// saving gives different results over the year.
std::string FusoHorarioDoSistema() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  long offset = tm.tm_gmtoff;  // seconds east of UTC
  // The sign is split off first so that division and remainder work on a positive number: -10800
  // gives "-" and 03:00, 19800 gives "+" and 05:30.
  const char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, offset / 3600, (offset % 3600) / 60);
  return buf;
}

std::string FusoHorarioPelaRegraDaUF(std::string_view AUF, TDateTime ADataHora) {
  std::string uf(AUF);
  // "90", "91" and an empty state count as DF. CodigoUFToUF returns an empty text for an unknown
  // code, so such codes end up here too.
  if (uf == "90" || uf == "91" || uf.empty()) uf = "DF";
  for (const auto& f : kFusos) {
    if (NaLista(f.ufs, uf)) return EhHorarioDeVerao(uf, ADataHora) ? f.verao : f.normal;
  }
  return "-03:00";
}

TDateTime PrimeiroDomingoDoMes(int AAno, int AMes) {
  for (int d = 1; d <= 7; ++d) {
    TDateTime dt = EncodeDateTime(AAno, AMes, d);
    if (DayOfWeek(dt) == 0) return dt;
  }
  return EncodeDateTime(AAno, AMes, 1);  // unreachable
}

TDateTime TerceiroDomingoDoMes(int AAno, int AMes) {
  return PrimeiroDomingoDoMes(AAno, AMes) + std::chrono::days{14};
}

// For 2019, a = 5, b = 3 and c = 3, so d = 119 % 30 = 29 and e = 197 % 7 = 1. The sum 30 is above
// 9, which puts Easter on 30 - 9 = 21 April. For 2016, d + e = 5 stays in March: 5 + 22 = 27.
TDateTime DataPascoa(int AAno) {
  const int a = AAno % 19, b = AAno % 4, c = AAno % 7;
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  if (d + e > 9) return EncodeDateTime(AAno, 4, d + e - 9);
  return EncodeDateTime(AAno, 3, d + e + 22);
}

// This is the Tuesday, 47 days before Easter Sunday: 8 April 2012 gives 21 February.
TDateTime DataCarnaval(int AAno) { return DataPascoa(AAno) - std::chrono::days{47}; }

// From 2019 on no period begins; the result is false and AInicio is left untouched.
bool InicioHorarioDeVerao(int AAno, TDateTime& AInicio) {
  if (AAno < 2018) {
    AInicio = TerceiroDomingoDoMes(AAno, 10);
    return true;
  }
  if (AAno == 2018) {
    AInicio = PrimeiroDomingoDoMes(AAno, 11);
    return true;
  }
  return false;
}

bool FimHorarioDeVerao(int AAno, TDateTime& AFim) {
  if (AAno >= 2020) return false;
  TDateTime domingo = TerceiroDomingoDoMes(AAno, 2);
  // Two days before the Tuesday is Carnival Sunday. In 2012 both dates are 19 February, so the end
  // moves to the 26th; in 2019 Carnival Sunday is 3 March and the end stays on 17 February.
  const TDateTime domingoCarnaval = DataCarnaval(AAno) - std::chrono::days{2};
  if (domingo == domingoCarnaval) domingo += std::chrono::days{7};
  AFim = domingo;
  return true;
}

bool EhHorarioDeVerao(std::string_view AUF, TDateTime ADataHora) {
  if (!NaLista(kUFsComVerao, AUF)) return false;
  const TDateTimeParts p = DecodeDateTime(ADataHora);
  // A period runs over the new year, so a date before October is tested against the one begun the
  // year before. 10 January 2019 gives 2018, hence 4 November 2018 to 17 February 2019; 10 January
  // 2020 gives 2019, which has no period.
  const int anoInicio = p.month < 10 ? p.year - 1 : p.year;
  TDateTime inicio, fim;
  if (!InicioHorarioDeVerao(anoInicio, inicio) || !FimHorarioDeVerao(anoInicio + 1, fim))
    return false;
  // Both ends are included and fim is a midnight, so one second into the last day is already
  // outside.
  return inicio <= ADataHora && ADataHora <= fim;
}

}  // namespace FiscUtil::DateTime

}  // namespace quinvo::dfe
