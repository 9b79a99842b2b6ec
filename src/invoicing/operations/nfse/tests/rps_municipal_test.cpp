// The RPS of a municipal NFS-e: the taxes and the ISS situation by city,
// regime and choice.
#include "nfse/component/fisc_nfsex.h"

#include <gtest/gtest.h>

#include <functional>

#include "invoicing/operations/nfse/rps_municipal.h"

namespace quinvo::invoicing::operations {
namespace {

using namespace quinvo::nfse;

// Settings of the company, keyed by field number. A test takes its own copy of `campos` and
// overrides entries before handing it to `Entrada`, so no change leaks into another test.
struct Empresa {
  std::map<int, std::string> campos{{2, "Prestadora"}, {4, "11222333000181"}, {6, "12345"}, {11, "3518800"},
                                    {41, "3"},         {56, "1"},              {57, "41"},   {58, "2 - HOMOLOGAÇÃO"}};
};

EntradaRPSMunicipal Entrada(const std::map<int, std::string>& campos) {
  EntradaRPSMunicipal e;
  // The map is captured by value: the input keeps the fields as they were at this call, so a later
  // change to the caller's map needs a new `Entrada`. A number absent from the map reads as an
  // empty string.
  e.Campo = [campos](int n) {
    const auto it = campos.find(n);
    return it == campos.end() ? std::string() : it->second;
  };
  e.Cliente = {{"CPF_CNPJ", "99888777000161"}, {"Nome", "Cliente"}, {"CodMunicipio_NF", "3518800"}};
  e.Tributacao = "1-TRIBUTAÇÃO NO MUNICÍPIO";
  e.Atividade = "CNAE PRINCIPAL";
  e.Valor = "1000";
  e.Aliquota = "2";
  e.ISS = "20";
  e.Descricao = "Serviço";
  e.NumeroDocumento = "77";
  return e;
}

// On a value of 1000, 0,65% gives 6.50 and 3% gives 30.00, so the service value drops to 1000 -
// 36.50 = 963.50. The second half keeps both rates and field 49, so field 41 alone turns the
// deductions off.
TEST(RPSMunicipal, PisAndCofinsOfTheNormalRegimeComeOffTheServiceValue) {
  auto c = Empresa{}.campos;
  c[35] = "0,65";
  c[36] = "3";
  c[49] = "1";
  TNFSe n;
  PreencherRPSMunicipal(n, Entrada(c));
  EXPECT_NEAR(n.Servico.Valores.ValorPis, 6.50, 1e-9);
  EXPECT_NEAR(n.Servico.Valores.ValorCofins, 30.00, 1e-9);
  EXPECT_NEAR(n.Servico.Valores.ValorServicos, 963.50, 1e-9);
  EXPECT_EQ(n.Servico.Valores.tribFed.CST, cst01);
  // Field 57 holds 41, and the RPS takes the number after it.
  EXPECT_EQ(n.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(n.Producao, snNao);
  // Simples Nacional: no PIS/COFINS whatever the rates.
  c[41] = "1";
  TNFSe s;
  PreencherRPSMunicipal(s, Entrada(c));
  EXPECT_EQ(s.Servico.Valores.ValorPis, 0);
  EXPECT_EQ(s.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(s.OptanteSimplesNacional, snSim);
}

// Net value and ISS add up to 1000 in each row: 980 when the 20 is withheld, 1000 when it is not.
TEST(RPSMunicipal, IssSituationByChoiceRetentionAndRegime) {
  struct Caso {
    const char* tributacao;
    bool reter;
    // Goes into field 69, apart from the regime in field 41; empty stands for no special regime.
    const char* regime;
    const char* cliente;
    double iss, liquido;
    // Follows `reter` even where the regime brings the ISS amount down to 0, so the flag and the
    // amount are checked separately.
    TnfseSituacaoTributaria retido;
    TnfseExigibilidadeISS exigibilidade;
  } casos[] = {
      {"1-TRIBUTAÇÃO NO MUNICÍPIO", true, "", "3518800", 20, 980, stRetencao, exiExigivel},
      {"1-TRIBUTAÇÃO NO MUNICÍPIO", false, "", "3518800", 0, 1000, stNormal, exiExigivel},
      {"2-TRIBUTAÇÃO FORA DO MUNICÍPIO", false, "", "3518800", 0, 1000, stNormal, exiExigivel},
      {"3-ISENÇÃO", false, "", "3518800", 0, 1000, stNormal, exiIsencao},
      // Regime 6: the ISS of the page only for a client of 3518800; 1 and 5 never.
      {"1-TRIBUTAÇÃO NO MUNICÍPIO", true, "6", "3518800", 20, 980, stRetencao, exiExigivel},
      {"1-TRIBUTAÇÃO NO MUNICÍPIO", true, "6", "3550308", 0, 1000, stRetencao, exiExigivel},
      {"1-TRIBUTAÇÃO NO MUNICÍPIO", true, "1", "3518800", 0, 1000, stRetencao, exiExigivel},
  };
  for (const auto& c : casos) {
    auto campos = Empresa{}.campos;
    // Has to be set before `Entrada` copies the map.
    campos[69] = c.regime;
    EntradaRPSMunicipal e = Entrada(campos);
    e.Tributacao = c.tributacao;
    e.ReterISS = c.reter;
    e.Cliente["CodMunicipio_NF"] = c.cliente;
    TNFSe n;
    PreencherRPSMunicipal(n, e);
    const std::string onde = std::string(c.tributacao) + " reter=" + (c.reter ? "1" : "0") + " regime=" + c.regime +
                             " cliente=" + c.cliente;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, c.iss) << onde;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, c.liquido) << onde;
    EXPECT_EQ(n.Servico.Valores.IssRetido, c.retido) << onde;
    EXPECT_EQ(n.Servico.ExigibilidadeISS, c.exigibilidade) << onde;
  }
}

// The position in the list, 1 here, gives `no1`. `ReterISS` is left as `Entrada` returns it, so
// the retention expected comes from field 59.
TEST(RPSMunicipal, SaoPauloTakesTheNatureByPositionAndTheRetentionFromTheSettings) {
  auto campos = Empresa{}.campos;
  campos[11] = "3550308";
  campos[59] = "SIM";
  EntradaRPSMunicipal e = Entrada(campos);
  e.Tributacao = "F–TRIBUTADO FORA DE SÃO PAULO";
  e.PosicaoTributacao = 1;
  TNFSe n;
  PreencherRPSMunicipal(n, e);
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.Servico.ResponsavelRetencao, rtTomador);
}

// The competence date joins `DiaHoje` to the chosen month and year: day 30 with "2-FEVEREIRO" and
// "2026" gives 30/2/2026, which no calendar has, while day 28 passes.
TEST(RPSMunicipal, ACompetenceDayThatDoesNotExistAndBadValuesStopIt) {
  EntradaRPSMunicipal e = Entrada(Empresa{}.campos);
  e.CompetenciaMes = "2-FEVEREIRO";
  e.CompetenciaAno = "2026";
  e.DiaHoje = 30;
  TNFSe n;
  EXPECT_THROW(PreencherRPSMunicipal(n, e), std::exception);
  // From here on `e` is valid, and the cases below start from it.
  e.DiaHoje = 28;
  TNFSe ok;
  PreencherRPSMunicipal(ok, e);
  EXPECT_EQ(DecodeDateTime(ok.Competencia).month, 2);
  // The converter's own errors reach the screen's "Falha ao Gerar o RPS".
  const struct {
    std::function<void(EntradaRPSMunicipal&)> muda;
    const char* erro;
  } casos[] = {
      {[](EntradaRPSMunicipal& x) { x.DiaHoje = 30; }, "\"30/2/2026\" não é uma data (dd/mm/aaaa) válida"},
      {[](EntradaRPSMunicipal& x) { x.Valor = "mil"; }, "\"mil\" não é um número válido"},
      {[](EntradaRPSMunicipal& x) { x.CompetenciaAno = "MMXXVI"; }, "\"MMXXVI\" não é um número inteiro válido"},
  };
  for (const auto& c : casos) {
    // Each case spoils one field of a fresh copy, so the error can come only from that field and
    // not from an earlier case.
    EntradaRPSMunicipal x = e;
    c.muda(x);
    TNFSe m;
    try {
      PreencherRPSMunicipal(m, x);
      // Reached only when nothing was thrown; it records the failure without throwing, so the
      // handler below does not run.
      ADD_FAILURE() << c.erro;
    } catch (const std::exception& ex) {
      EXPECT_EQ(std::string(ex.what()), c.erro);
    }
  }
}

}  // namespace
}  // namespace quinvo::invoicing::operations
