/*
 * Times the parsing of one section with 20,000 and with 100,000 different keys, where a key lookup
 * that slows as the section grows would show.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/config/mem_ini.h"

namespace {

void BM_LoadIniKeys(benchmark::State& state) {
  std::string text = "[Big]\r\n";
  for (int64_t i = 0; i < state.range(0); ++i) text += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  for (auto _ : state) {
    quinvo::dfe::TMemIniFile ini;
    ini.SetText(text);
    benchmark::DoNotOptimize(ini);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadIniKeys)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
