// Reading the date-times of a fiscal document and writing its decimals.
#include <benchmark/benchmark.h>

#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"

namespace {

using namespace quinvo::dfe;

void BM_ReadIsoWithOffset(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(texto::TextoParaDataHora("2026-03-10T10:20:30-03:00"));
}
BENCHMARK(BM_ReadIsoWithOffset);

void BM_ReadIsoDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(texto::TextoParaDataHora("2026-03-10"));
}
BENCHMARK(BM_ReadIsoDate);

// A text the direct reading leaves to the general one (month name).
void BM_ReadMonthName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(texto::TextoParaDataHora("10/MARÇO/2026"));
}
BENCHMARK(BM_ReadMonthName);

void BM_WriteIsoDateTime(benchmark::State& state) {
  const TDateTime t = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  for (auto _ : state) benchmark::DoNotOptimize(texto::FormatarDataHora(t, "yyyy-mm-ddThh:nn:ss"));
}
BENCHMARK(BM_WriteIsoDateTime);

void BM_WriteDecimal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(texto::FormatarDecimal(1234.5, 2));
}
BENCHMARK(BM_WriteDecimal);

}  // namespace
