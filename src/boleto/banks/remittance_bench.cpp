// CNAB 240 and 400 remittances and returns of every bank, at 1,000, 10,000
// and 100,000 titles (the argument), so that growth with the titles shows.
// A bank that has no such layout, or refuses these titles or lines, is
// reported as skipped with its message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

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
  try {
    for (auto _ : state) benchmark::DoNotOptimize(boleto.MontarRemessa(1));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A return of many titles read into the title list, its lines made for the
// bank's number in three digits.
using LinhasRetorno = std::vector<std::string> (*)(const std::string& banco3, int64_t titulos);
void BM_Return(benchmark::State& state, TFiscTipoCobranca banco, bool cnab240, LinhasRetorno montar) {
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(banco);
  boleto.LeCedenteRetorno = true;
  boleto.Cedente.Convenio = "1234";
  const std::string n = std::to_string(boleto.Banco().Numero());
  const std::vector<std::string> linhas =
      montar(std::string(3 - std::min<size_t>(n.size(), 3), '0') + n, state.range(0));
  try {
    for (auto _ : state) {
      if (cnab240)
        boleto.Banco().BancoClass().LerRetorno240(linhas);
      else
        boleto.Banco().BancoClass().LerRetorno400(linhas);
      benchmark::DoNotOptimize(boleto.ListadeBoletos().size());
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<std::string> Retorno400(const std::string& banco3, int64_t titulos) {
  using testing::CnabLine;
  std::vector<std::string> linhas{
      CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "30690012345"}, {41, "001234"}, {77, banco3}})};
  for (int64_t i = 0; i < titulos; ++i) {
    const std::string n = std::to_string(100000 + i);
    linhas.push_back(CnabLine(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {57, "14000000000"}, {63, "0000000"},
                                    {71, "0000" + n}, {86, "00" + n}, {107, "17"}, {109, "06"}, {111, "150425"},
                                    {147, "100425"}, {153, "0000000015000"}, {254, "0000000015000"}}));
  }
  linhas.push_back(CnabLine(400, {{1, "9"}}));
  return linhas;
}

// A T and a U segment for each title.
std::vector<std::string> Retorno240(const std::string& b3, int64_t titulos) {
  using testing::CnabLine;
  std::vector<std::string> linhas{CnabLine(
      240, {{1, b3 + "0000"}, {8, "0"}, {18, "2"}, {19, "11222333000181"}, {53, "03069"}, {59, "000000012345"},
            {71, "6"}, {73, "EMPRESA MODELO LTDA"}, {143, "2"}, {144, "14032025"}, {158, "000001"}})};
  linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "1"}, {18, "2"}, {19, "011222333000181"}}));
  for (int64_t i = 0; i < titulos; ++i) {
    char nosso[8], doc[16];
    std::snprintf(nosso, sizeof nosso, "%07d", static_cast<int>(i % 10000000) + 1);
    std::snprintf(doc, sizeof doc, "%dA", 100000 + static_cast<int>(i));
    linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {40, nosso},
                                    {58, "1"}, {59, doc}, {74, "10042025"}, {82, "000000000010000"}, {133, "1"},
                                    {138, "12345678909"}}));
    linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "3"}, {14, "U"}, {16, "06"}, {18, std::string(75, '0')},
                                    {78, "000000000010000"}, {93, "000000000010000"}, {108, std::string(30, '0')},
                                    {138, "10042025"}, {146, "11042025"}}));
  }
  linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "5"}}));
  linhas.push_back(CnabLine(240, {{1, b3 + "9999"}, {8, "9"}}));
  return linhas;
}

// Every bank of the selector, by its member's name without "cob".
struct BancoDoSeletor {
  TFiscTipoCobranca tipo;
  std::string_view nome;
};
constexpr BancoDoSeletor kBancos[] = {
#define X(member, cls, numero, digito, correspondente) {TFiscTipoCobranca::member, #member},
#include "boleto/core/billing_types.inc"
#undef X
};

const bool kRegistrados = [] {
  for (const BancoDoSeletor& b : kBancos) {
    if (b.tipo == TFiscTipoCobranca::cobNenhum) continue;
    const std::string nome(b.nome.substr(3));
    const TFiscTipoCobranca tipo = b.tipo;
    auto tamanhos = [](benchmark::internal::Benchmark* bm) {
      bm->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
    };
    tamanhos(benchmark::RegisterBenchmark(("BM_Remittance/" + nome + "240").c_str(), [tipo](benchmark::State& s) {
      BM_Remittance(s, tipo, TFiscLayoutRemessa::c240);
    }));
    tamanhos(benchmark::RegisterBenchmark(("BM_Remittance/" + nome + "400").c_str(), [tipo](benchmark::State& s) {
      BM_Remittance(s, tipo, TFiscLayoutRemessa::c400);
    }));
    tamanhos(benchmark::RegisterBenchmark(("BM_Return240/" + nome).c_str(), [tipo](benchmark::State& s) {
      BM_Return(s, tipo, true, &Retorno240);
    }));
    tamanhos(benchmark::RegisterBenchmark(("BM_Return400/" + nome).c_str(), [tipo](benchmark::State& s) {
      BM_Return(s, tipo, false, &Retorno400);
    }));
  }
  return true;
}();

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
BENCHMARK(BM_AilosReturn400)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
