#include "employees/schedule.h"

#include <gtest/gtest.h>

namespace quinvo::employees {
namespace {

TEST(EmployeeScheduleTest, BlockDurationsFromEntryExitAndLunch) {
  struct Caso {
    Time entrada, saida, saida_alm, retorno_alm;
    const char* trabalhado;
    const char* almoco;
  };
  const Caso casos[] = {
      {{8, 0}, {17, 0}, {12, 0}, {13, 0}, "08:00", "01:00"},
      {{8, 30}, {17, 0}, {12, 0}, {13, 0}, "07:30", "01:00"},
      {{7, 15, 30}, {16, 0}, {11, 45}, {12, 30}, "07:59", "00:45"},
      // A lunch end before its start is not refused: the lunch is negative
      // and the day longer than exit minus entry.
      {{8, 0}, {12, 0}, {11, 0}, {10, 0}, "05:00", "-01:00"},
  };
  for (const auto& c : casos) {
    DuracoesBloco d = CalculaBloco({c.entrada, c.saida, c.saida_alm, c.retorno_alm});
    EXPECT_EQ(HorasMinutos(d.trabalhado), c.trabalhado);
    EXPECT_EQ(HorasMinutos(d.almoco), c.almoco);
  }
}

TEST(EmployeeScheduleTest, AnIncompleteBlockGivesZerosAndSpansWrapIntoOneDay) {
  DuracoesBloco d = CalculaBloco({Time{8, 0}, Time{17, 0}, Time{12, 0}, std::nullopt});
  EXPECT_EQ(d.trabalhado, 0);
  EXPECT_EQ(d.almoco, 0);
  EXPECT_EQ(ComoHoraDoDia(8 * 3600), (Time{8, 0, 0}));
  EXPECT_EQ(ComoHoraDoDia(-3600), (Time{23, 0, 0}));
}

}  // namespace
}  // namespace quinvo::employees
