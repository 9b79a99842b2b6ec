#include <benchmark/benchmark.h>

#include <string>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"

namespace {

using namespace quinvo;
using namespace quinvo::boleto;

// A remittance of many titles, built in memory (the file write is one
// atomic write and not what is measured).
void BM_Remittance(benchmark::State& state, TFiscTipoCobranca banco, TFiscLayoutRemessa layout) {
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(banco);
  boleto.LayoutRemessa = layout;
  boleto.Relogio = [] { return EncodeDateTime(2025, 3, 14, 9, 0, 0); };
  TFiscCedente& c = boleto.Cedente;
  c.Nome = "EMPRESA MODELO LTDA";
  c.CNPJCPF = "11222333000181";
  c.Agencia = "3069";
  c.AgenciaDigito = "5";
  c.Conta = "12345";
  c.ContaDigito = "6";
  c.CodigoCedente = "123456";
  c.CodigoTransmissao = "12340000123";
  c.Modalidade = "01";
  for (int64_t i = 0; i < state.range(0); ++i) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.Carteira = "1";
    t.NossoNumero = std::to_string(i + 1);
    t.Vencimento = DataBoleto(2025, 4, 10);
    t.DataDocumento = DataBoleto(2025, 3, 14);
    t.ValorDocumento = 1000000 + i;
    t.PercentualMulta = 2;
    t.Mensagem = {"PAGAVEL ATE O VENCIMENTO"};
    t.Sacado.NomeSacado = "JOSE DA SILVA";
    t.Sacado.CNPJCPF = "12345678909";
    t.Sacado.Pessoa = TFiscPessoa::pFisica;
    t.Sacado.CEP = "01001000";
  }
  for (auto _ : state) benchmark::DoNotOptimize(boleto.MontarRemessa(1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Remittance, Sicoob240, TFiscTipoCobranca::cobBancoSicoob, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Santander240, TFiscTipoCobranca::cobSantander, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Santander400, TFiscTipoCobranca::cobSantander, TFiscLayoutRemessa::c400)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
