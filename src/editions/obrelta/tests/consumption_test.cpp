// The consumption rules without a database: typed numbers, the duplicate
// meal, the maintenance Km and the total's text.
#include <gtest/gtest.h>

#include "editions/obrelta/consumption.h"
#include "platform/base/convert.h"
#include "platform/report/testing/machine_locale.h"

namespace quinvo::editions::obrelta {
namespace {

// Tests the consumption rules as plain functions, with no form between: LeNumero reads a typed
// number or throws, RefeicaoRepetida compares a meal with those listed, KmAceito weighs a new
// reading against earlier ones, and TextoTotal writes the sum. Number reading and writing follow
// the machine's separators, which the last test replaces for its own length.
TEST(ObreltaConsumption, TypedNumbersAreReadAsPtBrAndALetterIsRefusedNamingTheField) {
  struct Case {
    const char* text;
    double value;
  } ok[] = {{"1.500,00", 1500}, {"12,5", 12.5}, {" 7 ", 7}, {"0", 0}};
  for (const Case& c : ok) EXPECT_DOUBLE_EQ(LeNumero(c.text, "Valor"), c.value) << c.text;
  for (const char* bad : {"12a", "1,2,3", "abc"}) {
    try {
      LeNumero(bad, "Volume");
      // Reached when LeNumero returns without throwing, so an accepted text is reported as a
      // failure.
      ADD_FAILURE() << bad << " accepted";
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find("Volume"), std::string::npos) << e.what();
    }
  }
}

TEST(ObreltaConsumption, AMealIsRepeatedOnlyWithTheSameEmployeeDayRestaurantAndMeal) {
  Lancamento a{.cod_funcionario = 1, .data = Date{2026, 3, 2}, .cod_fornecedor = 9, .tipo = "ALMOÇO"};
  const std::vector<Lancamento> listadas = {a};
  EXPECT_TRUE(RefeicaoRepetida(listadas, a));
  Lancamento b = a;
  b.tipo = "JANTAR";
  EXPECT_FALSE(RefeicaoRepetida(listadas, b));
  // Starts again from the listed meal, so that one field differs at a time.
  b = a;
  b.data = Date{2026, 3, 3};
  EXPECT_FALSE(RefeicaoRepetida(listadas, b));
  b = a;
  b.cod_fornecedor = 8;
  EXPECT_FALSE(RefeicaoRepetida(listadas, b));
  EXPECT_FALSE(RefeicaoRepetida({}, a));
}

TEST(ObreltaConsumption, AMaintenanceKmMustPassTheVehiclesHighest) {
  EXPECT_TRUE(KmAceito({}, 0));
  // Equal is not enough: 250 against a highest of 250 is refused and 250.5 passes. 120 is refused
  // too, though it is above the first reading.
  EXPECT_FALSE(KmAceito({100, 250}, 250));
  EXPECT_FALSE(KmAceito({100, 250}, 120));
  EXPECT_TRUE(KmAceito({100, 250}, 250.5));
  EXPECT_EQ(TextoTotal(0), "Total Geral: R$ 0,00");
  EXPECT_EQ(TextoTotal(1234.5), "Total Geral: R$ 1234,50");
}

TEST(ObreltaConsumption, OnAMachineWithAPointNumbersAreReadAndTotalledWithItsSeparators) {
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  EXPECT_DOUBLE_EQ(LeNumero("12.5", "Valor"), 12.5);
  EXPECT_DOUBLE_EQ(LeNumero("1,500.00", "Valor"), 1500);
  // Here the comma separates thousands, so "12,5" is refused and not taken as 125 or 12.5.
  EXPECT_THROW(LeNumero("12,5", "Valor"), ConversionError);
  EXPECT_EQ(TextoTotal(1234.5), "Total Geral: R$ 1234.50");
}

}  // namespace
}  // namespace quinvo::editions::obrelta
