// CNAB 240 and 400 remittances and returns of every bank, at 1,000, 10,000
// and 100,000 titles (the argument), so that growth with the titles shows.
// The titles and lines fit what each bank asks (kAjustes); a bank that has
// no such layout, or refuses these titles or lines, is reported as skipped
// with its message, and so is a remittance of less than a record per title
// or a return whose reader took fewer titles than the file has (either
// measured nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/cnab_lines.h"
#include "platform/base/text.h"

namespace {

using namespace quinvo;
using namespace quinvo::boleto;

// A text placed into a line at a position (1-based).
struct Campo {
  size_t inicio;
  const char* texto;
};
void Colocar(std::string& linha, std::span<const Campo> campos) {
  for (const Campo& c : campos) linha.replace(c.inicio - 1, std::string_view(c.texto).size(), c.texto);
}

struct AjusteBanco;
// The lines of a return of many titles for the bank's number in three
// digits.
using LinhasRetorno = std::vector<std::string> (*)(const std::string& banco3, int64_t titulos, const AjusteBanco& a);
std::vector<std::string> Retorno240(const std::string& b3, int64_t titulos, const AjusteBanco& a);
std::vector<std::string> Retorno400(const std::string& banco3, int64_t titulos, const AjusteBanco& a);
std::vector<std::string> RetornoAilos400(const std::string& banco3, int64_t titulos, const AjusteBanco& a);

// What a bank asks of the titles and of its return files beyond what every
// bank takes: the carteira its titles are filed under, document numbers of
// digits only, nosso números whose check digit is a digit; for its returns
// the beneficiary's account, the correspondent bank's number in the
// files of a layout, texts placed into the lines and a CNAB 400 detail of
// its own.
struct AjusteBanco {
  TFiscTipoCobranca tipo;
  const char* carteira = "1";
  bool documentoNumerico = false;
  bool digitoNumerico = false;
  const char* conta = "";
  bool correspondente240 = false, correspondente400 = false;
  std::vector<Campo> header240{}, lote240{}, segmentoT{}, detalhe400{};
  LinhasRetorno retorno400 = &Retorno400;
};
const std::vector<Campo> kConvenioBrasil{{33, "000001234"}};
const AjusteBanco kAjustes[] = {
    {.tipo = TFiscTipoCobranca::cobBancoDoBrasil, .carteira = "17", .header240 = kConvenioBrasil},
    {.tipo = TFiscTipoCobranca::cobBancoDoBrasilAPI, .header240 = kConvenioBrasil},
    {.tipo = TFiscTipoCobranca::cobBancoDoBrasilWS, .header240 = kConvenioBrasil},
    {.tipo = TFiscTipoCobranca::cobPenseBankAPI, .header240 = kConvenioBrasil},
    {.tipo = TFiscTipoCobranca::cobBancoDoBrasilSICOOB, .correspondente240 = true},
    {.tipo = TFiscTipoCobranca::cobBradesco, .carteira = "09"},
    {.tipo = TFiscTipoCobranca::cobBradescoSICOOB, .digitoNumerico = true, .correspondente400 = true},
    {.tipo = TFiscTipoCobranca::cobSafraBradesco, .correspondente400 = true},
    {.tipo = TFiscTipoCobranca::cobItau, .carteira = "109"},
    // The modality (40-41) of a segment T stays zeros.
    {.tipo = TFiscTipoCobranca::cobCaixaEconomica, .carteira = "RG", .segmentoT = {{40, "00"}}},
    {.tipo = TFiscTipoCobranca::cobBancoMercantil, .carteira = "01"},
    {.tipo = TFiscTipoCobranca::cobBicBanco, .carteira = "09"},
    {.tipo = TFiscTipoCobranca::cobCitiBank, .documentoNumerico = true},
    {.tipo = TFiscTipoCobranca::cobBanestes, .lote240 = {{9, "T"}}},
    // The reason of occurrence 06 (81-82).
    {.tipo = TFiscTipoCobranca::cobBancoDaAmazonia, .detalhe400 = {{81, "00"}}},
    {.tipo = TFiscTipoCobranca::cobBancoAilos, .conta = "12345", .retorno400 = &RetornoAilos400},
    {.tipo = TFiscTipoCobranca::cobBancoCECRED, .conta = "12345", .retorno400 = &RetornoAilos400},
};
const AjusteBanco& Ajuste(TFiscTipoCobranca banco) {
  static const AjusteBanco kComum{};
  for (const AjusteBanco& a : kAjustes)
    if (a.tipo == banco) return a;
  return kComum;
}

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
  c.Convenio = "1234";
  const AjusteBanco& ajuste = Ajuste(banco);
  int64_t nosso = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = (ajuste.documentoNumerico ? "" : "NF") + std::to_string(i);
    t.Carteira = ajuste.carteira;
    t.Vencimento = DataBoleto(2025, 4, 10);
    t.DataDocumento = DataBoleto(2025, 3, 14);
    t.ValorDocumento = 1000000 + i;
    t.PercentualMulta = 2;
    t.Mensagem = {"PAGAVEL ATE O VENCIMENTO"};
    t.Sacado.NomeSacado = "JOSE DA SILVA";
    t.Sacado.CNPJCPF = "12345678909";
    t.Sacado.Pessoa = TFiscPessoa::pFisica;
    t.Sacado.CEP = "01001000";
    t.NossoNumero = std::to_string(++nosso);
    while (ajuste.digitoNumerico && !text::AllDigits(boleto.Banco().BancoClass().CalcularDigitoVerificador(t)))
      t.NossoNumero = std::to_string(++nosso);
  }
  size_t bytes = 0;
  try {
    for (auto _ : state) {
      const auto remessa = boleto.MontarRemessa(1);
      bytes = remessa.Conteudo.size();
      benchmark::DoNotOptimize(bytes);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  // A layout that wrote less than a record per title measured nothing.
  const size_t registro = layout == TFiscLayoutRemessa::c240 ? 240 : 400;
  if (bytes < static_cast<size_t>(state.range(0)) * registro) {
    state.SkipWithError(
        ("wrote " + std::to_string(bytes) + " bytes for " + std::to_string(state.range(0)) + " titles").c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A return of many titles read into the title list.
void BM_Return(benchmark::State& state, TFiscTipoCobranca banco, bool cnab240) {
  InstalarBancos();
  TFiscBoleto boleto;
  boleto.Banco().SetTipoCobranca(banco);
  boleto.LeCedenteRetorno = true;
  const AjusteBanco& ajuste = Ajuste(banco);
  boleto.Cedente.Convenio = "1234";
  boleto.Cedente.Conta = ajuste.conta;
  const bool correspondente = cnab240 ? ajuste.correspondente240 : ajuste.correspondente400;
  const std::string n =
      std::to_string(correspondente ? boleto.Banco().NumeroCorrespondente() : boleto.Banco().Numero());
  const std::vector<std::string> linhas = (cnab240 ? &Retorno240 : ajuste.retorno400)(
      std::string(3 - std::min<size_t>(n.size(), 3), '0') + n, state.range(0), ajuste);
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
  // A reader that passed the lines over measured nothing.
  if (boleto.ListadeBoletos().size() != static_cast<size_t>(state.range(0))) {
    state.SkipWithError(("read " + std::to_string(boleto.ListadeBoletos().size()) + " titles of " +
                         std::to_string(state.range(0)))
                            .c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<std::string> Retorno400(const std::string& banco3, int64_t titulos, const AjusteBanco& a) {
  using testing::CnabLine;
  std::vector<std::string> linhas{
      CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "30690012345"}, {41, "001234"}, {77, banco3}})};
  for (int64_t i = 0; i < titulos; ++i) {
    const std::string n = std::to_string(100000 + i);
    linhas.push_back(CnabLine(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {57, "14000000000"}, {63, "0000000"},
                                    {71, "0000" + n}, {86, "00" + n}, {107, "17"}, {109, "06"}, {111, "150425"},
                                    {147, "100425"}, {153, "0000000015000"}, {254, "0000000015000"}}));
    Colocar(linhas.back(), a.detalhe400);
  }
  linhas.push_back(CnabLine(400, {{1, "9"}}));
  return linhas;
}

// Ailos's details are of type "7" with the 17-digit nosso número.
std::vector<std::string> RetornoAilos400(const std::string& banco3, int64_t titulos, const AjusteBanco&) {
  using testing::CnabLine;
  std::vector<std::string> linhas{CnabLine(
      400, {{1, "02RETORNO01COBRANCA"}, {27, "01015000123456000001"}, {77, banco3 + "AILOS"}, {95, "150425"}})};
  for (int64_t i = 0; i < titulos; ++i) {
    const std::string n = std::to_string(100000000 + i);
    linhas.push_back(CnabLine(400, {{1, "7"}, {64, "00123456" + n}, {87, "00"}, {107, "0106"}, {111, "150425"},
                                    {147, "100425"}, {153, "0000000015000"}, {306, "0000000015000"}}));
  }
  linhas.push_back(CnabLine(400, {{1, "9"}}));
  return linhas;
}

// A T and a U segment for each title.
std::vector<std::string> Retorno240(const std::string& b3, int64_t titulos, const AjusteBanco& a) {
  using testing::CnabLine;
  std::vector<std::string> linhas{CnabLine(
      240, {{1, b3 + "0000"}, {8, "0"}, {18, "2"}, {19, "11222333000181"}, {53, "03069"}, {59, "000000012345"},
            {71, "6"}, {73, "EMPRESA MODELO LTDA"}, {143, "2"}, {144, "14032025"}, {158, "000001"}})};
  Colocar(linhas.back(), a.header240);
  linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "1"}, {18, "2"}, {19, "011222333000181"}}));
  Colocar(linhas.back(), a.lote240);
  for (int64_t i = 0; i < titulos; ++i) {
    char nosso[8], doc[16];
    std::snprintf(nosso, sizeof nosso, "%07d", static_cast<int>(i % 10000000) + 1);
    std::snprintf(doc, sizeof doc, "%dA", 100000 + static_cast<int>(i));
    linhas.push_back(CnabLine(240, {{1, b3 + "0001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {40, nosso},
                                    {58, "1"}, {59, doc}, {74, "10042025"}, {82, "000000000010000"}, {133, "1"},
                                    {138, "12345678909"}}));
    Colocar(linhas.back(), a.segmentoT);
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
      BM_Return(s, tipo, true);
    }));
    tamanhos(benchmark::RegisterBenchmark(("BM_Return400/" + nome).c_str(), [tipo](benchmark::State& s) {
      BM_Return(s, tipo, false);
    }));
  }
  return true;
}();

}  // namespace
