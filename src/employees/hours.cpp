/*
 * Measures a day's work against the schedule and decides what is stored for it. ClassificaDia
 * gives the kind of day, CalculaDia turns the times into seconds of overtime or delay, and
 * DecideDia picks the event code from that result. TotalHoras separately adds up stored times for
 * reports and exports.
 */
#include "employees/hours.h"

#include <cstdio>

#include "platform/base/convert.h"
#include "platform/base/exception.h"

namespace quinvo::employees {

// DayOfWeek counts from 0 for Sunday to 6 for Saturday. An invalid date gives Nenhum, for which
// CalculaDia returns zeros.
TipoDia ClassificaDia(const Date& d) {
  if (!d.Valid()) return TipoDia::Nenhum;
  switch (DayOfWeek(MakeDateTime(d))) {
    case 0: return TipoDia::Domingo;
    case 6: return TipoDia::Sabado;
    default: return TipoDia::Semana;
  }
}

std::string TextoTipoDia(TipoDia t) {
  switch (t) {
    case TipoDia::Semana: return "Esta data cai(u) num DIA de SEMANA";
    case TipoDia::Sabado: return "Esta data cai(u) num SÁBADO";
    case TipoDia::Domingo: return "Esta data cai(u) num DOMINGO";
    default: return "";
  }
}

namespace {
BlocoHorario ComZeros(BlocoHorario b) {
  for (auto* t : {&b.entrada, &b.saida, &b.saida_almoco, &b.retorno_almoco})
    if (!*t) *t = Time{};
  return b;
}
}  // namespace

// At most one of extra and atraso is above zero: 28800 seconds worked against 26400 expected give
// 2400 of overtime and no delay. Only the schedule gets its blanks filled; a day with missing
// times returns all zeros.
CalculoDia CalculaDia(TipoDia tipo, const BlocoHorario& dia, const BlocoHorario& semana, const BlocoHorario& sabado) {
  CalculoDia c;
  if (tipo == TipoDia::Nenhum || !dia.Completo()) return c;
  DuracoesBloco feito = CalculaBloco(dia);
  DuracoesBloco previsto = CalculaBloco(ComZeros(tipo == TipoDia::Semana ? semana : sabado));
  c.trabalhado = feito.trabalhado;
  c.almoco = feito.almoco;
  c.esperado = previsto.trabalhado;
  c.esperado_almoco = previsto.almoco;
  if (c.trabalhado > c.esperado) c.extra = c.trabalhado - c.esperado;
  if (c.esperado > c.trabalhado) c.atraso = c.esperado - c.trabalhado;
  return c;
}

// The steps run in rising priority, each overwriting the code set before it.
DecisaoDia DecideDia(TipoDia tipo, const CalculoDia& c, bool nao_computar, std::optional<JustificativaAtraso> atraso,
                     std::optional<JustificativaFalta> falta, const CodigosEventos& ev) {
  // ev: FaltaInjustificada, FaltaJustificada, SuspensaoTrabalho, AtrasoJustificado,
  // AtrasoInjustificado, HoraExtra, TrabalhoNormal.
  DecisaoDia d;
  d.horas_extra = (tipo != TipoDia::Semana && nao_computar) ? 0 : c.extra;
  d.total_atrasos = nao_computar ? 0 : c.atraso;
  if (c.atraso > 0 && atraso) {
    d.cod_evento = *atraso == JustificativaAtraso::Justificado ? ev[3] : ev[4];
    d.tipo = "Atraso";
  }
  if (d.horas_extra > 0) d.cod_evento = ev[5];
  if (c.trabalhado == 0 && falta) {
    switch (*falta) {
      case JustificativaFalta::Justificada: d.cod_evento = ev[1], d.tipo = "Justificada"; break;
      case JustificativaFalta::Suspensao: d.cod_evento = ev[2], d.tipo = "Suspensao"; break;
      case JustificativaFalta::Injustificada: d.cod_evento = ev[0], d.tipo = "Injustificada"; break;
    }
  }
  // This runs last, so it also replaces an absence code when the expected time was zero too.
  if (d.horas_extra == 0 && d.total_atrasos == 0) {
    d.cod_evento = ev[6];
    d.tipo = "Trabalho Normal";
  }
  return d;
}

// One carry is enough while both minute values are below 60: 59 + 59 = 118 leaves 58 and one hour.
void TotalHoras::Soma(long h, int m) {
  minutos += m;
  if (minutos >= 60) {
    minutos -= 60;
    ++horas;
  }
  horas += h;
}

// Seconds are dropped: "02:30:45" adds 2h30.
void TotalHoras::SomaTexto(const std::string& t, const std::string& coluna) {
  const Time hora = convert::ParseTime(t, coluna);
  Soma(hora.hour, hora.minute);
}

std::string TotalHoras::Texto() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ldh%02dmin", horas, minutos);
  return buf;
}

std::string TotalHoras::Virgula() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld,%02d", horas, minutos);
  return buf;
}

}  // namespace quinvo::employees
