// DANFE to PDF, a one-page note and a ten-page note: the banded portrait
// layout and the classic and tax-reform layouts drawn by the PDF band kit.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "nfe/testing/nfe_fixture.h"
#include "prints/danfe/danfe_fpdf.h"
#include "prints/danfe/danfe_fpdf_rtc.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"

namespace {

using namespace quinvo;

// Creates the one QGuiApplication that the benchmarks share; later calls find it already built.
// argc and argv are static because Qt keeps referring to them for as long as the application
// object lives, and it is never deleted.
void Aplicacao() {
  static int argc = 1;
  static char nome[] = "danfe_bench";
  static char* argv[] = {nome, nullptr};
  static QGuiApplication* app = [] {
    // The final 0 keeps a QT_QPA_PLATFORM already set in the environment. This has to run before
    // the constructor, which loads the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

nfe::TNFe Nota(int itens) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.infNFe.ID = "NFe35260311222333000181550010000001231123456780";
  n.Ide.nNF = 123;
  n.procNFe.cStat = 100;
  n.procNFe.nProt = "135260000012345";
  // Grows the fixture's list by repeating Items(1): with 2 items present and itens 5, the loop
  // adds numbers 3, 4 and 5. A list that already has itens or more stays as it is.
  for (int i = n.Det.Count(); i < itens; ++i) {
    auto& it = n.Det.New();
    it.Prod = n.Det.Items(1).Prod;
    it.Prod.nItem = i + 1;
    it.Imposto = n.Det.Items(1).Imposto;
  }
  return n;
}

void Pdf(benchmark::State& state, int itens) {
  Aplicacao();
  prints::TFiscNFeDANFeRL danfe;
  danfe.LarguraCodProd = 60;
  nfe::TNFe n = Nota(itens);
  size_t paginas = 0;
  for (auto _ : state) {
    std::string pdf;
    prints::TfrlDANFeRLRetrato form(danfe, n, true);
    report::Document doc = form.Gerar();
    // The info has to be filled in before PdfBytes serialises the document.
    form.PreencherInfoPDF(doc.info);
    pdf = report::PdfBytes(doc);
    paginas = doc.pages.size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["paginas"] = static_cast<double>(paginas);
  // Seconds per page ("26m" is 26 ms).
  state.counters["s_por_pagina"] = benchmark::Counter(
      static_cast<double>(paginas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The document drawn by the PDF kit's engine (both passes) and written as PDF.
template <class Documento>
void PdfKit(benchmark::State& state, int itens, int paginasEsperadas) {
  Aplicacao();
  prints::TFiscNFeDANFeFPDF danfe;
  nfe::TNFe n = Nota(itens);
  size_t paginas = 0;
  for (auto _ : state) {
    Documento doc(&n, &danfe);
    prints::fpdf::TFPDFEngine engine(doc);
    std::string pdf;
    engine.SaveToStream(pdf);
    benchmark::DoNotOptimize(pdf);
  }
  {
    // Counts the pages on a separate document after the timed loop, so the count adds nothing to
    // the measurement.
    Documento doc(&n, &danfe);
    paginas = prints::fpdf::TFPDFEngine(doc).Gerar().pages.size();
  }
  // Another page count marks the run as failed, because its time would no longer describe a note
  // of the length in the benchmark's name.
  if (static_cast<int>(paginas) != paginasEsperadas)
    state.SkipWithError(("páginas: " + std::to_string(paginas)).c_str());
  state.counters["paginas"] = static_cast<double>(paginas);
  state.counters["s_por_pagina"] = benchmark::Counter(
      static_cast<double>(paginas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DanfeRetrato1Pagina(benchmark::State& s) { Pdf(s, 2); }
// Item rows of one line: about 62 fit on a continuation page, 580 items make 10 pages.
void BM_DanfeRetrato10Paginas(benchmark::State& s) { Pdf(s, 580); }

// Item counts that must give exactly ten pages in each layout; a change in row height or page
// capacity needs new values here, or PdfKit reports an error.
constexpr int kItensFPDF10 = 610;
constexpr int kItensRTC10 = 150;
void BM_DanfeFPDF1Pagina(benchmark::State& s) { PdfKit<prints::TNFeDANFeFPDF>(s, 2, 1); }
void BM_DanfeFPDF10Paginas(benchmark::State& s) { PdfKit<prints::TNFeDANFeFPDF>(s, kItensFPDF10, 10); }
void BM_DanfeFPDFRTC1Pagina(benchmark::State& s) { PdfKit<prints::TNFeDANFeFPDFRTC>(s, 2, 1); }
void BM_DanfeFPDFRTC10Paginas(benchmark::State& s) { PdfKit<prints::TNFeDANFeFPDFRTC>(s, kItensRTC10, 10); }

}  // namespace

BENCHMARK(BM_DanfeFPDF1Pagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DanfeFPDF10Paginas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DanfeFPDFRTC1Pagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DanfeFPDFRTC10Paginas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DanfeRetrato1Pagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DanfeRetrato10Paginas)->Unit(benchmark::kMillisecond);
