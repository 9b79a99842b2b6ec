// The bank web services at volume: registrations against the loopback bank
// double (one token for the run), and the reading of a long list answer.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/ws/inter.h"
#include "boleto/ws/testing/bank_double.h"

namespace {

using namespace quinvo;
using namespace quinvo::boleto;
using nlohmann::json;

// Fills a new component for a run against the double. The benchmark calls it inside its timed
// loop, so the cost of this setup is part of the figure.
void Preparar(TFiscBoleto& b, const std::string& url) {
  InstalarBancos();
  InstalarBoletoWS();
  b.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoInter);
  b.Cedente.CedenteWS.ClientID = "bench";
  b.Cedente.CedenteWS.ClientSecret = std::string("bench-") + testing::kSegredo;
  b.Cedente.CedenteWS.Scope = "boleto-cobranca.write";
  auto& ws = b.Configuracoes.WebService;
  // Both names get the same address, so the requests reach the double under either one.
  ws.EnderecosAPI["inter.api"] = ws.EnderecosAPI["inter.sandbox"] = url;
  ws.UseCertificateHTTP = false;
  ws.TimeOut = 10000;
}

// 1,000 registrations of plain slips (aim: 5 s).
void BM_InterRegistrations(benchmark::State& state) {
  // Started and scripted once, before the timing begins; the same fixed answers then serve the
  // whole run.
  testing::BankDouble banco("bench");
  banco.Cenario({{"routes",
                  {{"POST /oauth/v2/token",
                    {{"status", 200}, {"body", {{"access_token", std::string("tk-") + testing::kSegredo}, {"expires_in", 3600}}}}},
                   {"POST /cobranca/v2/boletos",
                    {{"status", 200}, {"body", {{"nossoNumero", "00000000001"}, {"linhaDigitavel", "0779"}}}}}}}});
  for (auto _ : state) {
    TFiscBoleto b;
    Preparar(b, banco.Url());
    // The titles are built within the timed part too, so the result covers filling the list as
    // well as sending it.
    for (int i = 0; i < 1000; ++i) {
      TFiscTitulo& t = b.CriarTituloNaLista();
      t.SeuNumero = std::to_string(i);
      t.NossoNumero = std::to_string(i + 1);
      t.Vencimento = DataBoleto(2026, 2, 10);
      t.ValorDocumento = 1500000;
      t.Sacado.CNPJCPF = "12345678909";
    }
    TBoletoWSDispatcher ws;
    benchmark::DoNotOptimize(ws.Enviar(b));
  }
}
// One pass already makes 1,000 registrations, so the library is told not to repeat it to reach its
// minimum time.
BENCHMARK(BM_InterRegistrations)->Unit(benchmark::kMillisecond)->Iterations(1);

// A list answer of 1,000 slips read into web returns (aim: 50 ms).
void BM_InterListRead(benchmark::State& state) {
  // Built and turned into text before the loop, so the time measured is that of reading the
  // answer, not of making it.
  json conteudo = json::array();
  for (int i = 0; i < 1000; ++i)
    conteudo.push_back({{"nossoNumero", std::to_string(i)}, {"situacao", "PAGO"}, {"valorNominal", 150},
                        {"valorTotalRecebimento", 151}, {"dataVencimento", "2026-02-10"},
                        {"dataHoraSituacao", "2026-02-09T10:00:00"},
                        {"mora", {{"codigo", "TAXAMENSAL"}, {"taxa", 1}}},
                        {"pagador", {{"nome", "Pagador " + std::to_string(i)}}}});
  const std::string resposta = json{{"last", true}, {"content", conteudo}}.dump();
  for (auto _ : state) {
    // A new component for each pass, so returns read earlier do not pile up and slow the later
    // ones.
    TFiscBoleto b;
    b.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
    TRetornoEnvio_Inter_API leitor(b);
    // The reader's input is set by hand, which leaves the dispatcher and the network out of the
    // measurement.
    leitor.FRetWS = resposta;
    leitor.FHTTPResultCode = 200;
    benchmark::DoNotOptimize(leitor.LerListaRetorno());
  }
}
BENCHMARK(BM_InterListRead)->Unit(benchmark::kMillisecond);

}  // namespace
