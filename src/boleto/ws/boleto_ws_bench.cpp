// Speed of the bank web services: 1,000 registrations against the bank
// double (aim: 5 s) and a 1,000-element list answer read (aim: 50 ms).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/ws/itau.h"
#include "boleto/ws/testing/bank_double.h"

namespace quinvo::boleto {
namespace {

void Preparar(TFiscBoleto& b, const std::string& url) {
  InstalarBancos();
  InstalarBoletoWS();
  b.Banco().SetTipoCobranca(TFiscTipoCobranca::cobItau);
  b.Cedente.FiscBoleto = &b;
  b.Cedente.Agencia = "12";
  b.Cedente.Conta = "1234";
  b.Cedente.ContaDigito = "5";
  b.Cedente.CedenteWS.ClientID = "bench";
  b.Cedente.CedenteWS.ClientSecret = std::string("b-") + testing::kSegredo;
  auto& ws = b.Configuracoes.WebService;
  ws.VersaoDF = "V2";
  ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  for (const char* s : {"itau.cash", "itau.consulta", "itau.token"}) ws.EnderecosAPI[s] = url;
  ws.UseCertificateHTTP = false;
  ws.TimeOut = 10000;
  b.Configuracoes.Arquivos.LogNivel = 0;
}

void BM_MilRegistros(benchmark::State& state) {
  testing::BankDouble banco("bench");
  banco.Cenario({{"routes",
                  {{"POST /api/oauth/token",
                    {{"status", 200}, {"body", {{"access_token", std::string("tk-") + testing::kSegredo}, {"expires_in", 3600}}}}},
                   {"POST /cash_management/v2/boletos",
                    {{"status", 200},
                     {"body", {{"data", {{"dado_boleto", {{"dados_individuais_boleto", {{{"codigo_barras", "34191"}}}}}}}}}}}}}}});
  for (auto _ : state) {
    TFiscBoleto b;
    Preparar(b, banco.Url());
    for (int i = 0; i < 1000; ++i) {
      TFiscTitulo& t = b.CriarTituloNaLista();
      t.SetCarteira("109");
      t.SetNossoNumero(std::to_string(i + 1));
      t.SetVencimento(DataBoleto(2026, 2, 10));
      t.SetValorDocumento(1500000);
      t.Sacado.NomeSacado = "Pagador";
      t.Sacado.CNPJCPF = "12345678909";
    }
    TBoletoWSDispatcher ws;
    benchmark::DoNotOptimize(ws.Enviar(b));
  }
}
BENCHMARK(BM_MilRegistros)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ListaDeMil(benchmark::State& state) {
  nlohmann::json dados = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i)
    dados.push_back({{"id_boleto", std::to_string(i)},
                     {"dado_boleto",
                      {{"data_emissao", "2026-01-05"},
                       {"dados_individuais_boleto",
                        {{{"situacao_geral_boleto", "Em Aberto"}, {"numero_nosso_numero", std::to_string(i)},
                          {"valor_titulo", 150.5}, {"codigo_barras", "34191"}, {"data_vencimento", "2026-02-10"}}}},
                       {"pagador", {{"pessoa", {{"nome_pessoa", "Pagador"}}}}}}}});
  const std::string resposta = nlohmann::json{{"page", {{"page", 0}, {"total_pages", 1}}}, {"data", dados}}.dump();
  for (auto _ : state) {
    TFiscBoleto b;
    b.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
    TRetornoEnvio_Itau_API r(b);
    r.FRetWS = resposta;
    r.FHTTPResultCode = 200;
    benchmark::DoNotOptimize(r.RetornoEnvio(0));
    if (b.ListaConsultaRetornoWeb.Count() != 1000) state.SkipWithError("lista incompleta");
  }
}
BENCHMARK(BM_ListaDeMil)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::boleto
