#include <benchmark/benchmark.h>

#include <string>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/cnab_lines.h"

namespace {

using namespace quinvo;
using namespace quinvo::boleto;

// A remittance of many titles, built in memory (the file write is one
// atomic write and not what is measured).
// The carteira each bank's titles are filed under.
const char* Carteira(TFiscTipoCobranca banco) {
  switch (banco) {
    case TFiscTipoCobranca::cobBancoDoBrasil: return "17";
    case TFiscTipoCobranca::cobBradesco: return "09";
    case TFiscTipoCobranca::cobItau: return "109";
    case TFiscTipoCobranca::cobCaixaEconomica: return "RG";
    default: return "1";
  }
}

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
  c.Convenio = "1234";
  for (int64_t i = 0; i < state.range(0); ++i) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.Carteira = Carteira(banco);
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
BENCHMARK_CAPTURE(BM_Remittance, BancoDoBrasil240, TFiscTipoCobranca::cobBancoDoBrasil, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Bradesco240, TFiscTipoCobranca::cobBradesco, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Itau240, TFiscTipoCobranca::cobItau, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Caixa240, TFiscTipoCobranca::cobCaixaEconomica, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Banestes240, TFiscTipoCobranca::cobBanestes, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Banrisul240, TFiscTipoCobranca::cobBanrisul, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Amazonia240, TFiscTipoCobranca::cobBancoDaAmazonia, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Sicredi240, TFiscTipoCobranca::cobSicred, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
// Safra's CNAB 240 remittance (aim: 1 s for 10,000 titles).
BENCHMARK_CAPTURE(BM_Remittance, Safra240, TFiscTipoCobranca::cobBancoSafra, TFiscLayoutRemessa::c240)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Remittance, Santander400, TFiscTipoCobranca::cobSantander, TFiscLayoutRemessa::c400)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A CNAB 400 return of many titles read into the title list.
void BM_Return400(benchmark::State& state, TFiscTipoCobranca banco) {
  using testing::CnabLine;
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(banco);
  boleto.LeCedenteRetorno = true;
  boleto.Cedente.Convenio = "1234";
  const int numero = boleto.Banco().Numero();
  const std::string banco3 = std::string(3 - std::to_string(numero).size(), '0') + std::to_string(numero);
  std::vector<std::string> linhas{
      CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "30690012345"}, {41, "001234"}, {77, banco3}})};
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::string n = std::to_string(100000 + i);
    linhas.push_back(CnabLine(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {57, "14000000000"}, {63, "0000000"},
                                    {71, "0000" + n}, {86, "00" + n}, {107, "17"}, {109, "06"}, {111, "150425"},
                                    {147, "100425"}, {153, "0000000015000"}, {254, "0000000015000"}}));
  }
  linhas.push_back(CnabLine(400, {{1, "9"}}));
  for (auto _ : state) {
    boleto.Banco().BancoClass().LerRetorno400(linhas);
    benchmark::DoNotOptimize(boleto.ListadeBoletos().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Return400, BancoDoBrasil, TFiscTipoCobranca::cobBancoDoBrasil)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Return400, Bradesco, TFiscTipoCobranca::cobBradesco)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Return400, Itau, TFiscTipoCobranca::cobItau)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Return400, Caixa, TFiscTipoCobranca::cobCaixaEconomica)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Return400, Sicredi, TFiscTipoCobranca::cobSicred)->Arg(10000)->Unit(benchmark::kMillisecond);

// Ailos's CNAB 400 return (aim: 0.5 s for 10,000 titles): details of type
// "7" with the 17-digit nosso número.
void BM_AilosReturn400(benchmark::State& state) {
  using testing::CnabLine;
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoAilos);
  boleto.LeCedenteRetorno = true;
  boleto.Cedente.Conta = "12345";
  std::vector<std::string> linhas{CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "01015000123456000001"},
                                                 {77, "085AILOS"}, {95, "150425"}})};
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::string n = std::to_string(100000000 + i);
    linhas.push_back(CnabLine(400, {{1, "7"}, {64, "00123456" + n}, {87, "00"}, {107, "0106"}, {111, "150425"},
                                    {147, "100425"}, {153, "0000000015000"}, {306, "0000000015000"}}));
  }
  linhas.push_back(CnabLine(400, {{1, "9"}}));
  for (auto _ : state) {
    boleto.Banco().BancoClass().LerRetorno400(linhas);
    benchmark::DoNotOptimize(boleto.ListadeBoletos().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AilosReturn400)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
