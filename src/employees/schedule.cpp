/*
 * Turns the times of a schedule block into spans in seconds, and spans into text or a time of day;
 * the functions share no state.
 */
#include "employees/schedule.h"

#include <cstdio>
#include <cstdlib>

namespace quinvo::employees {

namespace {
long Segundos(const Time& t) { return (t.hour * 60L + t.minute) * 60L + t.second; }
}  // namespace

DuracoesBloco CalculaBloco(const BlocoHorario& b) {
  if (!b.Completo()) return {};
  DuracoesBloco d;
  d.almoco = Segundos(*b.retorno_almoco) - Segundos(*b.saida_almoco);
  d.trabalhado = Segundos(*b.saida) - Segundos(*b.entrada) - d.almoco;
  return d;
}

std::string HorasMinutos(long segundos) {
  const long total = std::labs(segundos) / 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02ld:%02ld", segundos < 0 ? "-" : "", total / 60, total % 60);
  return buf;
}

Time ComoHoraDoDia(long segundos) {
  constexpr long kDia = 24L * 3600L;
  // The second modulo lifts a negative remainder into the day: -1800 becomes 84600, which is
  // 23:30:00.
  long s = ((segundos % kDia) + kDia) % kDia;
  return Time{static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

}  // namespace quinvo::employees
