// The identity of two DPS of about 50 KB each (a pending DPS against the one
// generated again, the emission time tolerated), and the check of the NFS-e
// that holds one of them.
#include <benchmark/benchmark.h>

#include "invoicing/operations/nfse/dps_checks.h"
#include "invoicing/operations/nfse/tests/dps_samples.h"

namespace ops = quinvo::invoicing::operations;
namespace amostras = quinvo::invoicing::operations::testing;

namespace {

std::string Grande(const std::string& dhEmi) {
  amostras::OpcoesDPS o;
  o.dhEmi = dhEmi;
  std::string dps = amostras::Dps(o);
  // The bulk a long description and many service lines give.
  std::string meio;
  for (int i = 0; meio.size() < 50000; ++i)
    meio += "<obs><linha>Item " + std::to_string(i) + " do serviço prestado</linha><v>" + std::to_string(i * 7) +
            ".00</v></obs>";
  dps.insert(dps.find("</infDPS>"), meio);
  return dps;
}

void BM_MesmaDPS(benchmark::State& s) {
  const std::string a = Grande("2026-03-10T10:00:00-03:00"), b = Grande("2026-03-10T10:01:00-03:00");
  for (auto _ : s) benchmark::DoNotOptimize(ops::MesmaDPS(a, b, true));
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * (a.size() + b.size())));
}
BENCHMARK(BM_MesmaDPS)->Unit(benchmark::kMicrosecond);

void BM_ConferirNFSeAutorizada(benchmark::State& s) {
  const std::string dps = Grande("2026-03-10T10:00:00-03:00");
  const std::string nfse = amostras::NFSe(dps);
  for (auto _ : s) {
    ops::TNFSeNacionalConfirmada r;
    benchmark::DoNotOptimize(ops::ConferirNFSeAutorizada(dps, nfse, r));
  }
}
BENCHMARK(BM_ConferirNFSeAutorizada)->Unit(benchmark::kMicrosecond);

}  // namespace
