#include "platform/base/number.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace quinvo::number {
namespace {

TEST(Number, FixedDecimalRoundsTheShortestFormHalfAway) {
  struct Case {
    double v;
    int decimals;
    std::string_view text;
    int source_decimals;
  } cases[] = {
      {0, 2, "0.00", 0},
      {0, 0, "0", 0},
      {1234.5, 2, "1234.50", 1},
      {2.675, 2, "2.68", 3},    // the binary value is 2.67499...; the typed one rounds up
      {-2.675, 2, "-2.68", 3},  // half away from zero for negatives too
      {0.125, 2, "0.13", 3},
      {0.124999, 2, "0.12", 6},
      {9.995, 2, "10.00", 3},  // carry into a new digit
      {-9.995, 2, "-10.00", 3},
      {999.5, 0, "1000", 1},
      {-0.001, 2, "0.00", 3},  // rounds to zero: no sign
      {-0.005, 2, "-0.01", 3},
      {-0.0, 2, "0.00", 0},
      {1e-7, 2, "0.00", 7},
      {1e-7, 7, "0.0000001", 7},
      {123.456, 10, "123.4560000000", 3},
      {1e20, 2, "100000000000000000000.00", 0},
      {1.5, -1, "2", 1},  // a negative count is no decimals
      {std::numeric_limits<double>::quiet_NaN(), 2, "0.00", 0},
      {std::numeric_limits<double>::infinity(), 1, "0.0", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedDecimal(c.v, c.decimals), c.text) << c.v << " / " << c.decimals;
    FixedDecimalText t = FixedDecimalWithCount(c.v, c.decimals);
    EXPECT_EQ(t.text, c.text) << c.v;
    EXPECT_EQ(t.source_decimals, c.source_decimals) << c.v;
    EXPECT_EQ(t.Exceeds(c.decimals), c.source_decimals > c.decimals) << c.v;
    if (std::isfinite(c.v)) {
      EXPECT_EQ(ShortestDecimals(c.v), c.source_decimals) << c.v;
    }
  }
  EXPECT_EQ(FixedDecimal(3.5, 2, ','), "3,50");
  EXPECT_EQ(FixedDecimal(9.995, 2, ','), "10,00");
  EXPECT_EQ(FixedDecimal(-0.004, 2, ','), "0,00");
}

// The shortest fixed form rounded half away from zero, by the general
// conversion: what the quick path for short values must give too.
FixedDecimalText ByTheShortestForm(double v, int decimals) {
  const std::size_t casas = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  const bool negativo = s[0] == '-';
  if (negativo) s.erase(0, 1);
  const auto ponto = s.find('.');
  const std::string inteiro = s.substr(0, ponto);
  const std::string fracao = ponto == std::string::npos ? "" : s.substr(ponto + 1);
  // Rounded as a whole number of the places asked.
  std::string digitos = inteiro + fracao.substr(0, std::min(fracao.size(), casas)) +
                        std::string(casas > fracao.size() ? casas - fracao.size() : 0, '0');
  if (fracao.size() > casas && fracao[casas] >= '5') {
    std::size_t i = digitos.size();
    while (i > 0 && digitos[i - 1] == '9') digitos[--i] = '0';
    if (i == 0) digitos.insert(0, 1, '1');
    else ++digitos[i - 1];
  }
  std::string texto = digitos.substr(0, digitos.size() - casas);
  if (casas > 0) texto += "." + digitos.substr(digitos.size() - casas);
  if (negativo && digitos.find_first_not_of('0') != std::string::npos) texto.insert(0, 1, '-');
  return {texto, static_cast<int>(fracao.size())};
}

TEST(Number, FixedDecimalOfShortValuesIsTheShortestFormRounded) {
  // Amounts, quantities and rates as documents carry them, their neighbours
  // one binary step away, and values about the size limit of the quick path.
  std::vector<double> valores = {0.1, 0.2, 0.3, 1.1, 2.675, 1.005, 0.07, 99.99, 1234.56, 0.0001, 12.3456,
                                 4503599627370.5, 112589990684.2624, 1125899906842.62, 11258999068426.24,
                                 112589.9906842624, 112589.99068426, 11258.99906842624, 10.0000000001,
                                 -0.0, -12.5, -0.01, 1e-9, 123456789.123456789, 0.3333333333333333};
  std::srand(20261229);
  for (int i = 0; i < 5000; ++i) {
    const int casas = std::rand() % 11;
    const double inteiro = static_cast<double>(std::rand() % 2000000);
    double v = (inteiro + static_cast<double>(std::rand() % 10000) / 10000.0) / std::pow(10.0, std::rand() % 4);
    if (std::rand() % 2) v = -v;
    valores.push_back(v);
    valores.push_back(std::nextafter(v, 1e300));
    valores.push_back(std::round(v * std::pow(10.0, casas)) / std::pow(10.0, casas));
  }
  for (double v : valores) {
    for (int casas = 0; casas <= 10; ++casas) {
      const FixedDecimalText esperado = ByTheShortestForm(v, casas);
      const FixedDecimalText t = FixedDecimalWithCount(v, casas);
      ASSERT_EQ(t.text, esperado.text) << v << " / " << casas;
      ASSERT_EQ(t.source_decimals, esperado.source_decimals) << v << " / " << casas;
    }
  }
}

TEST(Number, ShortestNumberReadsBack) {
  struct Case {
    double v;
    std::string_view point, comma;
  } cases[] = {
      {0, "0", "0"},         {1234.5, "1234.5", "1234,5"}, {-0.25, "-0.25", "-0,25"},
      {0.1 + 0.2, "0.30000000000000004", "0,30000000000000004"},
      {1e-7, "1e-07", "1e-07"}, {1e20, "1e+20", "1e+20"}, {3, "3", "3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestNumber(c.v), c.point) << c.v;
    EXPECT_EQ(ShortestNumber(c.v, ','), c.comma) << c.v;
  }
}

TEST(Number, Roundings) {
  struct Case {
    double v;
    int decimals;
    double away, even;
  } cases[] = {
      {1.005, 2, 1.01, 1.0},  // the typed half goes up; the binary value is below it
      {2.5, 0, 3, 2},
      {3.5, 0, 4, 4},
      {-2.5, 0, -3, -2},
      {-1.005, 2, -1.01, -1.0},
      {10.456, 2, 10.46, 10.46},
      {0.0, 2, 0.0, 0.0},
      {1234.5678, 3, 1234.568, 1234.568},
      {125, -1, 130, 120},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfAway(c.v, c.decimals), c.away) << c.v;
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.v, c.decimals), c.even) << c.v;
  }
  EXPECT_TRUE(std::signbit(RoundHalfAway(-0.001, 2)));  // a negative zero, which formats as "0"
}

// The product registry's rounding, as a table; the cases also go to
// test-output/products/arredondamento.csv (value;decimals;result) for a
// check by hand.
TEST(Number, RoundAbntKeepsTheEvenNeighbourOnlyForAnExactHalf) {
  struct Case {
    double v;
    int decimals;
    double rounded;
  } cases[] = {
      {3.125, 2, 3.12},     // exactly half, last kept digit even
      {3.375, 2, 3.38},     // exactly half, odd: up
      {2.5, 0, 2},          {3.5, 0, 4},
      {12.345, 2, 12.34},   {12.355, 2, 12.36},
      {12.3451, 2, 12.35},  // something behind the 5: up
      {12.344, 2, 12.34},   {12.346, 2, 12.35},
      {1.005, 2, 1.0},      // the typed half, not the binary value below it
      {2.675, 2, 2.68},
      {-3.125, 2, -3.12},   {-3.375, 2, -3.38},
      {0.0, 2, 0.0},        {7, 2, 7},
      {0.5, 0, 0},          {1.5, 0, 2},
      {99.995, 2, 100.0},   {5.25, -1, 5},  // a negative count is 0
      {1234567.125, 2, 1234567.12},
  };
  const std::filesystem::path dir = quinvo::test_output::Folder("products");
  std::ofstream csv(dir / "arredondamento.csv");
  csv << "value;decimals;result\n";
  for (const Case& c : cases) {
    const double r = RoundAbnt(c.v, c.decimals);
    EXPECT_DOUBLE_EQ(r, c.rounded) << c.v << " at " << c.decimals;
    csv << ShortestNumber(c.v, ',') << ';' << c.decimals << ';' << ShortestNumber(r, ',') << '\n';
  }
  // Through single precision the typed 12,345 reads 12.3450002...: the
  // rounding must start from the typed decimal, not from a float field.
  EXPECT_DOUBLE_EQ(RoundAbnt(static_cast<double>(12.345f), 2), 12.35);
  EXPECT_EQ(RoundAbnt(std::numeric_limits<double>::quiet_NaN(), 2), 0.0);
}

}  // namespace
}  // namespace quinvo::number
