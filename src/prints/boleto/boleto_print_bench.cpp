/*
 * Measures laying out a batch of slips and turning them into PDF bytes, one benchmark per captured
 * layout. The Qt application, the banks, the titles and the print component are prepared before
 * the timed loop, which covers MontarDocumento and PdfBytes alone.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "platform/report/sinks.h"
#include "prints/boleto/fisc_boleto_fc_fortes.h"

namespace {

using namespace quinvo;
using namespace quinvo::boleto;

// 100 slips of a layout laid out and written as PDF bytes.
void BM_SlipsToPdf(benchmark::State& state, TFiscBolLayOut layout) {
  // Fonts and PDF output need the GUI application (offscreen).
  static int argc = 1;
  // Static like argc and argv, because QGuiApplication keeps using them for as long as it lives.
  static char name[] = "quinvo_prints_boleto_bench";
  static char* argv[] = {name, nullptr};
  // The final 0 keeps a platform already chosen in the environment; Qt reads the variable when the
  // application is constructed, so this comes first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  // A fixed clock keeps the slips the same from run to run.
  boleto.Relogio = [] { return EncodeDateTime(2025, 3, 14, 9, 0, 0); };
  boleto.Cedente.Nome = "EMPRESA MODELO LTDA";
  boleto.Cedente.CNPJCPF = "11.222.333/0001-81";
  boleto.Cedente.Agencia = "3069";
  boleto.Cedente.CodigoCedente = "123456";
  boleto.Cedente.Modalidade = "01";
  for (int64_t i = 0; i < state.range(0); ++i) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.Carteira = "1";
    t.NossoNumero = std::to_string(i + 1);
    t.Vencimento = DataBoleto(2025, 4, 10);
    t.ValorDocumento = 1000000 + i * 100;
    t.Mensagem = {"NAO RECEBER APOS O VENCIMENTO"};
    t.Sacado.NomeSacado = "JOSE DA SILVA";
    t.Sacado.CNPJCPF = "12345678909";
  }
  prints::boleto::TFiscBoletoFCFortes fc;
  // fc is declared after boleto and so destroyed first, while its destructor can still unlink from
  // a live slip component.
  fc.SetFiscBoleto(&boleto);
  fc.LayOut = layout;
  for (auto _ : state) benchmark::DoNotOptimize(report::PdfBytes(fc.MontarDocumento()));
  // Ten iterations of 100 slips count as 1000 items, so the rate reads in slips.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_SlipsToPdf, lPadrao, TFiscBolLayOut::lPadrao)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlipsToPdf, lReciboTopo, TFiscBolLayOut::lReciboTopo)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlipsToPdf, lFaturaDetal, TFiscBolLayOut::lFaturaDetal)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlipsToPdf, lPrestaServicos, TFiscBolLayOut::lPrestaServicos)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
