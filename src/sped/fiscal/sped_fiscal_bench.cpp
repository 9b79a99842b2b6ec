// An ICMS/IPI file of N documents with 5 items each, filled and written in
// slices of 500 with block C left open and 1000 buffered lines. The counters
// give the process's peak memory, what it held before the file was begun and
// the most the file's run itself held on the heap.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dfe/base/access_key.h"

#include "sped/fiscal/sped_fiscal.h"

namespace {

using namespace quinvo;
using namespace quinvo::sped::fiscal;

// A valid NF-e key of January 2024, model 55, series 1, the given number.
std::string Key(int numero) {
  return dfe::GerarChaveAcesso(53, "11222333000181", 1, dfe::EncodeDateTime(2024, 1, 10), numero, 1,
                               10000000 + numero % 1000, 55);
}

// The heap in use, small blocks and mapped ones.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The process's resident memory now, in KB.
double ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void FillSlice(TFiscSPEDFiscal& s, int first, int count) {
  for (int d = first; d < first + count; ++d) {
    auto* c = s.Bloco_C.RegistroC100New();
    c->IND_OPER = TFiscIndOper::tpSaidaPrestacao;
    c->COD_PART = "C" + std::to_string(d % 97);
    c->COD_MOD = "55";
    c->SER = "1";
    c->NUM_DOC = std::to_string(d + 1);
    c->CHV_NFE = Key(d + 1);
    c->DT_DOC = c->DT_E_S = Date{2024, 1, 1 + d % 28};
    c->VL_DOC = c->VL_MERC = 50.5;
    c->VL_BC_ICMS = 50.5;
    c->VL_ICMS = 10.1;
    for (int i = 1; i <= 5; ++i) {
      auto* it = s.Bloco_C.RegistroC170New();
      it->NUM_ITEM = std::to_string(i);
      it->COD_ITEM = "P" + std::to_string(i);
      it->QTD = 1.5;
      it->UNID = "UN";
      it->VL_ITEM = 10.1;
      it->CST_ICMS = "000";
      it->CFOP = "5102";
      it->VL_BC_ICMS = 10.1;
      it->ALIQ_ICMS = 20;
      it->VL_ICMS = 2.02;
    }
    auto* t = s.Bloco_C.RegistroC190New();
    t->CST_ICMS = "000";
    t->CFOP = "5102";
    t->ALIQ_ICMS = 20;
    t->VL_OPR = 50.5;
  }
}

void BM_FileInSlices(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  auto dir = std::filesystem::temp_directory_path() / ("sped-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // What the process holds before the file is begun, and the most the
  // file's run holds on the heap above that (its records and buffers),
  // taken when each slice is filled and when it is written.
  const double antes = ResidentKb();
  const size_t heapAntes = HeapInUse();
  size_t pico = 0;
  auto medir = [&] {
    const size_t h = HeapInUse();
    pico = std::max(pico, h > heapAntes ? h - heapAntes : 0);
  };
  for (auto _ : state) {
    TFiscSPEDFiscal s;
    s.SetPath(dir.string());
    s.SetArquivo("efd.txt");
    s.SetLinhasBuffer(1000);
    s.SetDT_INI(Date{2024, 1, 1});
    s.SetDT_FIN(Date{2024, 1, 31});
    auto* r = s.Bloco_0.Registro0000New();
    r->COD_VER = TFiscVersaoLeiauteSPEDFiscal::vlVersao117;
    r->UF = "DF";
    r->COD_MUN = 5300108;
    s.IniciaGeracao();
    s.Bloco_C.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    for (int first = 0; first < documents; first += 500) {
      FillSlice(s, first, std::min(500, documents - first));
      medir();
      s.WriteBloco_C(false);
      medir();
    }
    s.SaveFileTXT();
    medir();
  }
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_rss_kb"] = static_cast<double>(ru.ru_maxrss);
  state.counters["rss_before_kb"] = antes;
  state.counters["efd_heap_peak_kb"] = static_cast<double>(pico) / 1024.0;
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(dir / "efd.txt")) / 1024.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FileInSlices)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
