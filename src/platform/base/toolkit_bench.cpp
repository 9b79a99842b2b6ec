// Decimal texts (one field of a fiscal file each) and ISO date-times.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/datetime.h"

namespace {

using namespace quinvo;

constexpr double kValues[] = {1234.5, 0.125, 99999.99, 7, 2.675, -15.3, 0.0001, 123456789.123456};
constexpr int kCount = sizeof kValues / sizeof kValues[0];

void BM_FixedDecimal(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(number::FixedDecimal(kValues[i], 2));
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedDecimal);

// The text and the value's own decimal count from one conversion.
void BM_FixedDecimalWithCount(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(number::FixedDecimalWithCount(kValues[i], 2));
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedDecimalWithCount);

// The same answer the way the writers get it today: a second, shortest
// conversion only to count the decimals.
void BM_FixedDecimalThenShortest(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    std::string text = number::FixedDecimal(kValues[i], 2);
    std::string shortest = number::ShortestNumber(kValues[i]);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(shortest.find('.'));
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedDecimalThenShortest);

void BM_PtBrMoney(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert::FormatMoney(kValues[i], 2));
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_PtBrMoney);

void BM_IsoDateTimePattern(benchmark::State& state) {
  const DateTime t = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  for (auto _ : state) benchmark::DoNotOptimize(FormatDateTimePattern(t, "yyyy-mm-ddThh:nn:ss"));
}
BENCHMARK(BM_IsoDateTimePattern);

void BM_IsoDateTimeText(benchmark::State& state) {
  const DateTime t = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  for (auto _ : state) benchmark::DoNotOptimize(convert::IsoDateTime(t));
}
BENCHMARK(BM_IsoDateTimeText);

void BM_IsoDateTimeParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(convert::TryParseIsoDateTime("2026-03-10T10:20:30"));
}
BENCHMARK(BM_IsoDateTimeParse);

}  // namespace
