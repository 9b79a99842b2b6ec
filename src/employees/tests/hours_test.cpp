/*
 * Checks the hour arithmetic without a database or a form. A date gives a kind of day, CalculaDia
 * turns the times of a day and its schedule into worked, extra and late time, and DecideDia turns
 * that and the justifications into an event code. TotalHoras adds up time texts and formats the
 * sum.
 */
#include "employees/hours.h"
#include "platform/base/convert.h"

#include <gtest/gtest.h>

namespace quinvo::employees {
namespace {

// Seven different texts show which position DecideDia picked, such as index 4 for an unjustified
// delay or 5 for overtime.
const CodigosEventos kEventos{"FI", "FJ", "SUSP", "AJ", "AI", "HE", "TN"};

// The exit stands before the two lunch times, so kSemana reads as 8 to 17 with lunch from 12 to
// 13, which is 8 hours.
BlocoHorario B(Time e, Time s, Time sa, Time ra) { return {e, s, sa, ra}; }
const BlocoHorario kSemana = B({8, 0}, {17, 0}, {12, 0}, {13, 0});

TEST(HoursTest, TheDayOfTheWeekDecidesTheSchedule) {
  EXPECT_EQ(ClassificaDia(Date{2025, 3, 5}), TipoDia::Semana);
  EXPECT_EQ(ClassificaDia(Date{2025, 3, 8}), TipoDia::Sabado);
  EXPECT_EQ(ClassificaDia(Date{2025, 3, 9}), TipoDia::Domingo);
  EXPECT_EQ(TextoTipoDia(TipoDia::Sabado), "Esta data cai(u) num SÁBADO");
}

TEST(HoursTest, DaysMeasuredAgainstTheScheduleGiveTheirCodeAndKind) {
  struct Caso {
    const char* nome;
    TipoDia tipo;
    BlocoHorario dia;
    bool nao_computar;
    std::optional<JustificativaAtraso> atraso;
    std::optional<JustificativaFalta> falta;
    const char* trabalhado;
    const char* extra;
    const char* atrasos;
    const char* codigo;
    const char* tipo_dia;
  };
  const Caso casos[] = {
      {"as scheduled", TipoDia::Semana, kSemana, false, {}, {}, "08:00", "00:00", "00:00", "TN", "Trabalho Normal"},
      {"late half an hour", TipoDia::Semana, B({8, 30}, {17, 0}, {12, 0}, {13, 0}), false,
       JustificativaAtraso::Injustificado, {}, "07:30", "00:00", "00:30", "AI", "Atraso"},
      {"late, not counted", TipoDia::Semana, B({8, 30}, {17, 0}, {12, 0}, {13, 0}), true,
       JustificativaAtraso::Justificado, {}, "07:30", "00:00", "00:00", "TN", "Trabalho Normal"},
      {"overtime", TipoDia::Semana, B({8, 0}, {18, 30}, {12, 0}, {13, 0}), false, {}, {}, "09:30", "01:30", "00:00",
       "HE", ""},
      {"Saturday without schedule", TipoDia::Sabado, B({8, 0}, {12, 0}, {10, 0}, {10, 0}), false, {}, {}, "04:00",
       "04:00", "00:00", "HE", ""},
      {"Sunday not counted", TipoDia::Domingo, B({8, 0}, {12, 0}, {10, 0}, {10, 0}), true, {}, {}, "04:00", "00:00",
       "00:00", "TN", "Trabalho Normal"},
      {"absent", TipoDia::Semana, B({0, 0}, {0, 0}, {0, 0}, {0, 0}), false, JustificativaAtraso::Justificado,
       JustificativaFalta::Suspensao, "00:00", "00:00", "08:00", "SUSP", "Suspensao"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Only the weekday schedule is filled in and the last argument is empty, so the Saturday case,
    // 8 to 12 with a lunch of no length, counts all 4 hours as overtime.
    CalculoDia calc = CalculaDia(c.tipo, c.dia, kSemana, {});
    DecisaoDia d = DecideDia(c.tipo, calc, c.nao_computar, c.atraso, c.falta, kEventos);
    EXPECT_EQ(HorasMinutos(calc.trabalhado), c.trabalhado);
    EXPECT_EQ(HorasMinutos(d.horas_extra), c.extra);
    EXPECT_EQ(HorasMinutos(d.total_atrasos), c.atrasos);
    EXPECT_EQ(d.cod_evento, c.codigo);
    EXPECT_EQ(d.tipo, c.tipo_dia);
  }
}

TEST(HoursTest, TotalsCarrySixtyMinutesIntoAnHour) {
  TotalHoras t;
  t.SomaTexto("08:35:00");
  t.SomaTexto("07:40:00");
  EXPECT_EQ(t.Texto(), "16h15min");
  // 8:35 and 7:40 make 15 h 75 min, carried to 16 h 15 min. The digits after the comma are
  // minutes; as a fraction of an hour it would read 16,25.
  EXPECT_EQ(t.Virgula(), "16,15");
  TotalHoras z;
  EXPECT_EQ(z.Texto(), "0h00min");
  EXPECT_EQ(z.Virgula(), "0,00");
  z.SomaTexto("05:07:00");
  EXPECT_EQ(z.Texto(), "5h07min");
  // An empty time stops with the converter's own error for that column.
  std::string esperado;
  try {
    convert::ParseTime("", "HorasExtra");
  } catch (const std::exception& e) {
    esperado = e.what();
  }
  ASSERT_FALSE(esperado.empty());
  try {
    z.SomaTexto("", "HorasExtra");
    ADD_FAILURE() << "an empty time was summed";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), esperado);
  }
  // The failed sum must leave the total as it was.
  EXPECT_EQ(z.Texto(), "5h07min");
}

}  // namespace
}  // namespace quinvo::employees
