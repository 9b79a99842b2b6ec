#pragma once
// The daily hours of an employee measured against the schedule: the kind of
// day, worked time, lunch, overtime and delay, and the event code and kind
// the day is stored with. Durations are seconds.
#include <optional>
#include <string>

#include "employees/data/employee_store.h"
#include "employees/schedule.h"
#include "platform/base/datetime.h"

namespace quinvo::employees {

enum class TipoDia { Nenhum, Semana, Sabado, Domingo };
TipoDia ClassificaDia(const Date& d);
// "Esta data cai(u) num DIA de SEMANA" and its Saturday and Sunday forms.
std::string TextoTipoDia(TipoDia t);

struct CalculoDia {
  long trabalhado = 0, almoco = 0, esperado = 0, esperado_almoco = 0, extra = 0, atraso = 0;
};

// Weekdays against schedule 1, Saturdays and Sundays against the Saturday
// schedule; an empty schedule time counts as 00:00.
CalculoDia CalculaDia(TipoDia tipo, const BlocoHorario& dia, const BlocoHorario& semana, const BlocoHorario& sabado);

enum class JustificativaAtraso { Justificado, Injustificado };
enum class JustificativaFalta { Justificada, Suspensao, Injustificada };

struct DecisaoDia {
  long horas_extra = 0, total_atrasos = 0;
  std::string cod_evento, tipo;
};

// The stored overtime and delay with the event code and kind: the delay's
// justification, then overtime, then the absence's, and "Trabalho Normal"
// when neither overtime nor delay is stored. `nao_computar` is the box
// "NÃO Computar como HORA EXTRA nem ATRASO".
DecisaoDia DecideDia(TipoDia tipo, const CalculoDia& c, bool nao_computar, std::optional<JustificativaAtraso> atraso,
                     std::optional<JustificativaFalta> falta, const CodigosEventos& eventos);

// Time totals of hours and minutes (minutes 0-59), read from "hh:nn:ss".
struct TotalHoras {
  long horas = 0;
  int minutos = 0;
  void Soma(long h, int m);
  // Adds the text "hh:nn[:ss]" of `coluna`; a text that cannot be read
  // throws the converter's error naming the column.
  void SomaTexto(const std::string& hhnn, const std::string& coluna = {});
  std::string Texto() const;    // "16h15min", "5h07min"
  std::string Virgula() const;  // "16,15", "5,07"
};

}  // namespace quinvo::employees
