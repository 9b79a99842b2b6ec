/*
 * Checks the rules behind the register's listing, its corrections and its planning sheet on values
 * built in memory, without a form or database. ClassificaVenda is the centre: it takes the listing
 * context, one sale and its details, returns the row, and adds to TotaisNFSaida while
 * EstadoListagem remembers numbers already listed. State and totals therefore have to be shared
 * between calls of one listing and be new for a separate one. The remaining tests compare query
 * text, the visibility rule, typed amounts and dates, and the spreadsheet rows with values written
 * out by hand.
 */
#include "invoicing/register/listing_rules.h"

#include <gtest/gtest.h>

namespace quinvo::invoicing::registro {
namespace {

// The number serves both as sale number and NF-e number. Each tax has its own amount, 10, 2, 3, 4
// and 5, so a value added to the wrong total shows up in the checks.
VendaListada NFe(long long numero, const char* situacao, double total) {
  VendaListada v;
  v.NumeroVenda = static_cast<int>(numero);
  v.DataEmissao = {2024, 2, 10};
  v.NumeroNFe = numero;
  v.Situacao = situacao;
  v.Nome = "ACME";
  v.TotalGeral = total;
  v.TotalProd = total;
  v.TotalICMS = 10;
  v.TotalICMSSB = 2;
  v.TotalIPI = 3;
  v.TotalPIS = 4;
  v.TotalCOFINS = 5;
  v.ValorFrete = 6;
  return v;
}

// The period ends on 29/02/2024, which SomaParcelas later compares due dates with. The defaults
// are regime "3" and a setting under which not every NF counts as revenue.
ContextoListagem Saida(const char* regime = "3", const char* todas = "Não") {
  ContextoListagem c;
  c.tipo = TipoListagem::Saida;
  c.cod_empresa = 1;
  c.ate = {2024, 2, 29};
  c.regime = regime;
  c.exibir_tot_todas_nfs = todas;
  return c;
}

TEST(RegisterRules, OneSaleGivesItsKindAndItsShareOfTheTotals) {
  struct Caso {
    const char* nome;
    const char* situacao;
    const char* cfop;
    const char* todas;
    const char* tipo;
    double valor_total;       // ValorTotal of the row
    long double movimentos;   // TotMovimentacoes after it
    long double receitas;     // TotReceitas
    // Pointer to the member that holds the total of the row's kind, so one loop can check a
    // different total per case. nullptr means that no kind total is compared.
    long double TotaisNFSaida::*por_tipo;
    long double valor_por_tipo;
    std::string situacao_linha;
  };
  // The situation is looked at before the CFOP: NFCR with 5915 is a credit note, not a remessa.
  // NFPD is shown as NF and CPD as C. "Sim" in todas brings remessas and cancelled sales into the
  // revenue, and cancelled ones into the movements as well.
  const Caso casos[] = {
      {"sale", "NF", "5102", "Não", "VENDAS", 100, 100, 100, nullptr, 0, "NF"},
      {"remessa with dot", "NF", "5.915", "Não", "REMESSA", 100, 100, 0, &TotaisNFSaida::TotRemessa, 100, "NF"},
      {"remessa, all NFs count", "NF", "6915", "Sim", "REMESSA", 100, 100, 100, &TotaisNFSaida::TotRemessa, 100, "NF"},
      {"retorno", "NF", "5902", "Não", "RETORNO", 100, 0, 0, &TotaisNFSaida::TotRetorno, 100, "NF"},
      {"importação", "NF", "3102", "Não", "IMPORTAÇÃO", 110, 0, 100, &TotaisNFSaida::TotImportacao, 110, "NF"},
      {"exportação", "NF", "7101", "Não", "EXPORTAÇÃO", 100, 100, 100, &TotaisNFSaida::TotExportacao, 100, "NF"},
      {"devolução", "NF", "6202", "Não", "DEVOLUÇÃO", 100, 100, 0, &TotaisNFSaida::TotDevolucao, 100, "NF"},
      {"NFPD is NF", "NFPD", "5915", "Não", "REMESSA", 100, 100, 0, &TotaisNFSaida::TotRemessa, 100, "NF"},
      {"denied", "NFD", "5102", "Não", "DENEGADA", 100, 100, 100, &TotaisNFSaida::TotDenegada, 100, "NFD"},
      {"complementary", "NFC", "5102", "Não", "COMPLEMENTAR", 100, 100, 100, &TotaisNFSaida::TotComplementar, 100,
       "NFC"},
      {"fiscal issuer", "NFIFE", "5102", "Não", "I. FISCAL EMIT.", 100, 0, 100, &TotaisNFSaida::TotIFiscalEmit, 100,
       "NFIFE"},
      {"credit note", "NFCR", "5915", "Não", "NF CREDITO", 100, 100, 0, nullptr, 0, "NFCR"},
      {"cancelled", "CPD", "5102", "Não", "CANCELADA", 100, 0, 0, &TotaisNFSaida::TotCancelada, 100, "C"},
      {"cancelled, all NFs count", "C", "5102", "Sim", "CANCELADA", 100, 100, 100, &TotaisNFSaida::TotCancelada, 100,
       "C"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Every case uses number 120, so state kept from the case before would drop the sale as a
    // repeat, and old totals would add up.
    TotaisNFSaida t;
    EstadoListagem e;
    DetalhesVenda d;
    d.cfop = k.cfop;
    const ResultadoVenda r = ClassificaVenda(Saida("3", k.todas), NFe(120, k.situacao, 100), d, e, t);
    ASSERT_TRUE(r.linha);
    EXPECT_EQ(r.linha->TipoNF, k.tipo);
    EXPECT_DOUBLE_EQ(*r.linha->ValorTotal, k.valor_total);
    EXPECT_EQ(r.linha->NumeroNF, 120);
    EXPECT_EQ(r.linha->Situacao, k.situacao_linha);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.TotMovimentacoes), static_cast<double>(k.movimentos));
    EXPECT_DOUBLE_EQ(static_cast<double>(t.TotReceitas), static_cast<double>(k.receitas));
    // The member access binds tighter than ".*", so this reads t.*(k.por_tipo).
    if (k.por_tipo) EXPECT_DOUBLE_EQ(static_cast<double>(t.*k.por_tipo), static_cast<double>(k.valor_por_tipo));
    const bool cancelada = std::string(k.tipo) == "CANCELADA";
    // A cancelled sale shows zero taxes in its own row. Returns, imports and fiscal-issuer rows
    // still show their 10 and are left out of the total alone.
    EXPECT_DOUBLE_EQ(*r.linha->ValorICMS, cancelada ? 0 : 10);
    if (cancelada) EXPECT_DOUBLE_EQ(*r.linha->ValorIPI, 0);
    // Imports, returns and cancelled or fiscal-issuer rows leave the taxes out.
    const bool sem_impostos = k.movimentos == 0 || cancelada;
    EXPECT_DOUBLE_EQ(static_cast<double>(t.TotICMS), sem_impostos ? 0 : 10);
  }
}

TEST(RegisterRules, TaxRegimeOneLeavesICMSOutAndAnEmptyICMSIsRepairedFromTheItems) {
  TotaisNFSaida t;
  EstadoListagem e;
  DetalhesVenda d;
  d.cfop = "5102";
  // Regime "1" drops ICMS from the row and from the total, while ICMS ST, IPI, PIS and COFINS are
  // added as usual.
  ResultadoVenda r = ClassificaVenda(Saida("1"), NFe(1, "NF", 100), d, e, t);
  EXPECT_DOUBLE_EQ(*r.linha->ValorICMS, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotICMS), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotICMSST), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotIPI), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotPIS), 4);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotCOFINS), 5);
  EXPECT_FALSE(r.icms_reparado);

  // Number 2, because the state e already holds number 1 from the call above.
  VendaListada v = NFe(2, "NF", 100);
  v.BaseCalcICMS = 100;
  v.TotalICMS = 0;
  // A base of 100 with an ICMS of 0 asks for the items. Under regime "1" they are not needed,
  // since ICMS would be left out anyway.
  EXPECT_TRUE(PrecisaItens(Saida("2"), v));
  EXPECT_FALSE(PrecisaItens(Saida("1"), v));
  // The last field is the ICMS of the item: 7 + 11 = 18 goes into the row, the total and
  // icms_reparado, which tells the caller that the amount was rebuilt.
  d.itens = {{"000", "5102", 50, 0, 7}, {"000", "5102", 50, 0, 11}};
  // New totals, so that the 18 is not mixed with the taxes of the first sale.
  TotaisNFSaida t2;
  r = ClassificaVenda(Saida("2"), v, d, e, t2);
  ASSERT_TRUE(r.icms_reparado);
  EXPECT_DOUBLE_EQ(*r.icms_reparado, 18);
  EXPECT_DOUBLE_EQ(*r.linha->ValorICMS, 18);
  EXPECT_DOUBLE_EQ(static_cast<double>(t2.TotICMS), 18);
}

TEST(RegisterRules, ARepeatedNumberGivesOneRow) {
  TotaisNFSaida t;
  EstadoListagem e;
  DetalhesVenda d;
  EXPECT_TRUE(ClassificaVenda(Saida(), NFe(7, "NF", 10), d, e, t).linha);
  VendaListada outra = NFe(7, "NF", 99);
  // Another sale number under the same NF-e number: the repeat is recognised by the document's
  // number, not by the sale.
  outra.NumeroVenda = 99;
  // CabeNaListagem gives the same answer before classification, so a caller can skip a repeat
  // early. The total staying at 10 shows that the refused 99 was not added.
  EXPECT_FALSE(CabeNaListagem(Saida(), outra, e));
  EXPECT_FALSE(ClassificaVenda(Saida(), outra, d, e, t).linha);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotMovimentacoes), 10);
}

// Old rows may hold 0 in the service or transport number: that is no
// number, and each NF-e keeps its own row under its own number.
TEST(RegisterRules, AZeroServiceOrTransportNumberIsNoNumber) {
  // Both sales pass through one state. Were 0 taken as a number, the second would look like a
  // repeat of the first: no row, and a total of 10 instead of 20.
  TotaisNFSaida t;
  EstadoListagem e;
  DetalhesVenda d;
  for (long long n : {7LL, 8LL}) {
    VendaListada v = NFe(n, "NF", 10);
    v.NumeroNFSe = 0;
    v.NumeroCTe = 0;
    const ResultadoVenda r = ClassificaVenda(Saida(), v, d, e, t);
    ASSERT_TRUE(r.linha) << n;
    EXPECT_EQ(r.linha->NumeroNF, n);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotMovimentacoes), 20);
}

TEST(RegisterRules, ReceivablesByPaymentAndDueDate) {
  TotaisNFSaida t;
  // The amounts are what was paid, then the face value. A paid instalment due after the period
  // counts with its paid 40; the others count at face value, 35 + 25 = 60.
  SomaParcelas(Saida(),
               {{"S", Date{2024, 3, 5}, 40, 50},    // paid, due after the period: received
                {"S", Date{2024, 2, 20}, 30, 35},   // paid, due inside: to receive at face value
                {"N", Date{2024, 3, 10}, 0, 25}},   // unpaid
               t);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotRecebido), 40);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotAReceber), 60);
}

TEST(RegisterRules, TheJXEditionTakesTheKindTotalsFromItemsOfCST400) {
  ContextoListagem c = Saida();
  // With "JX" the CFOP 5915 no longer makes the row a remessa; it stays VENDAS, and the kind
  // totals are built from the items.
  c.exibir_modulos = "JX";
  DetalhesVenda d;
  d.cfop = "5915";
  // CST is accepted as "400" or "0400" and the CFOP with or without its dot, giving 20 for remessa
  // and 30 for retorno. The item of CST 000 adds to neither, though its CFOP is 5915.
  d.itens = {{"400", "5.915", 20, 1, 0}, {"0400", "5902", 30, 0, 0}, {"000", "5915", 50, 2, 0}};
  TotaisNFSaida t;
  EstadoListagem e;
  const ResultadoVenda r = ClassificaVenda(c, NFe(3, "NF", 100), d, e, t);
  EXPECT_EQ(r.linha->TipoNF, "VENDAS");
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotRemessa), 20);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotRetorno), 30);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotReceitas), 103);
}

// One state and one set of totals serve all three kinds, as only c.tipo changes between the calls.
// The kind decides which number field identifies the sale.
TEST(RegisterRules, ServicesReceiptsAndTransport) {
  ContextoListagem c = Saida();
  c.tipo = TipoListagem::Servico;
  VendaListada s;
  s.NumeroVenda = 1;
  s.NumeroNFSe = 55;
  s.Situacao = "NFSE";
  s.TotalGeral = 200;
  s.TotalISS = 10;
  s.TotalServ = 200;
  TotaisNFSaida t;
  EstadoListagem e;
  DetalhesVenda d;
  ResultadoVenda r = ClassificaVenda(c, s, d, e, t);
  EXPECT_EQ(r.linha->TipoNF, "SERVIÇO");
  EXPECT_EQ(r.linha->NumeroNF, 55);
  // The PIS was never set on this sale, yet the row must hold a value of 0 here, because the
  // column is dereferenced.
  EXPECT_DOUBLE_EQ(*r.linha->ValorPIS, 0);  // no PIS: 0, nothing added
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotPIS), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(t.TotISS), 10);

  c.tipo = TipoListagem::Recibo;
  VendaListada rc;
  rc.NumeroVenda = 2;
  rc.NumeroNF = 9;
  rc.Situacao = "RC";
  rc.TotalGeral = 5;
  r = ClassificaVenda(c, rc, d, e, t);
  ASSERT_TRUE(r.linha);
  EXPECT_EQ(r.linha->TipoNF, "RECIBO");
  EXPECT_EQ(r.linha->NumeroNF, 9);

  c.tipo = TipoListagem::CTE;
  VendaListada ct;
  ct.NumeroVenda = 3;
  ct.NumeroCTe = 77;
  ct.Situacao = "CTE";
  ct.TotalGeral = 300;
  r = ClassificaVenda(c, ct, d, e, t);
  EXPECT_EQ(r.linha->TipoNF, "TRANSPORTE");
  // A transport row carries its number in NumeroCT and leaves NumeroNF empty, so readers of the
  // row have to test which one is present.
  EXPECT_EQ(r.linha->NumeroCT, 77);
  EXPECT_FALSE(r.linha->NumeroNF);
}

TEST(RegisterRules, TheSalesQueryOfTheFilters) {
  FiltrosListagem f;
  f.cod_empresa = 1;
  f.de = {2024, 2, 1};
  f.ate = {2024, 2, 29};
  struct Caso {
    TipoListagem tipo;
    const char* ordem;
    std::optional<int> cliente;
    const char* texto;
    // Number of bound values, which has to equal the number of :Par markers in the text.
    std::size_t valores;
  };
  // The text is compared exactly, runs of blanks included. A client filter comes second and moves
  // the later markers up by one; CTE and Recibo add a Situacao condition, and Entrada has no ORDER
  // BY.
  const Caso casos[] = {
      {TipoListagem::Saida, "N° NOTA FISCAL", {},
       "SELECT DISTINCT * FROM Vendas WHERE CodEmpresa = :Par0 and DataEmissao >= :Par1 and DataEmissao <= :Par2 and "
       "TipoNF = :Par3 ORDER BY NumeroNFe",
       4},
      {TipoListagem::CTE, "DATA EMISSÃO", {},
       "SELECT DISTINCT * FROM Vendas WHERE CodEmpresa = :Par0 and DataEmissao >= :Par1 and DataEmissao <= :Par2 and "
       "TipoNF   = :Par3 and Situacao = :Par4 ORDER BY DataEmissao",
       5},
      {TipoListagem::Entrada, "N° NOTA FISCAL", {},
       "SELECT DISTINCT * FROM Vendas WHERE CodEmpresa = :Par0 and DataEmissao >= :Par1 and DataEmissao <= :Par2 and "
       "TipoNF = :Par3",
       4},
      {TipoListagem::Recibo, "N° NOTA FISCAL", 42,
       "SELECT DISTINCT * FROM Vendas WHERE CodEmpresa = :Par0 and NumeroCli    = :Par1 and DataEmissao >= :Par2 and "
       "DataEmissao <= :Par3 and TipoNF   = :Par4 and Situacao = :Par5",
       6},
  };
  for (const Caso& k : casos) {
    f.tipo = k.tipo;
    f.ordem = k.ordem;
    f.cliente = k.cliente;
    const ConsultaVendas q = MontaConsultaVendas(f);
    EXPECT_EQ(q.Texto(), k.texto);
    EXPECT_EQ(q.valores.size(), k.valores);
  }
  // The last case left client 42 in the filter. Once it is cleared the values are company, start,
  // end and kind, so index 3 is the kind.
  f.tipo = TipoListagem::Entrada;
  f.cliente.reset();
  EXPECT_EQ(MontaConsultaVendas(f).valores[3].texto, "E");
  f.tipo = TipoListagem::Recibo;
  // With a client the same list is one longer from index 1 on, which puts the situation of a
  // receipt at index 5.
  f.cliente = 42;
  const auto q = MontaConsultaVendas(f);
  EXPECT_EQ(q.valores[1].inteiro, 42);
  EXPECT_EQ(q.valores[5].texto, "RC");
}

TEST(RegisterRules, MovementsBoxByRightsAndSetting) {
  struct Caso {
    bool logado;
    const char* admin;
    const char* receitas;
    bool antes, visivel;
  };
  // An administrator always sees the box; a user with "Não", or nobody logged in, depends on
  // receitas. An admin value that is neither "Sim" nor "Não" leaves the box as it was, hence the
  // two "Talvez" rows. In the other rows antes is the opposite of the result, so doing nothing
  // would fail.
  const Caso casos[] = {{true, "Sim", "Não", false, true}, {true, "Não", "Sim", false, true},
                        {true, "Não", "Não", true, false}, {false, "", "Sim", false, true},
                        {false, "", "Não", true, false},   {true, "Talvez", "Sim", true, true},
                        {true, "Talvez", "Sim", false, false}};
  for (const Caso& k : casos)
    EXPECT_EQ(ExibeMovimentacoes(k.logado, k.admin, k.receitas, k.antes), k.visivel) << k.admin << k.receitas;
  // The month's last day follows the calendar: 29 in 2024, a leap year, and 28 in 2023.
  EXPECT_EQ(MesDe({2024, 2, 15}), std::make_pair(Date{2024, 2, 1}, Date{2024, 2, 29}));
  EXPECT_EQ(MesDe({2023, 2, 3}).second, (Date{2023, 2, 28}));
  EXPECT_EQ(Valor(1234.5L), "1.234,50");
}

}  // namespace
}  // namespace quinvo::invoicing::registro

#include "invoicing/register/correction_rules.h"

namespace quinvo::invoicing::registro {
namespace {

TEST(CorrectionRules, AmountsWithTheThousandsDotAndTheDecimalComma) {
  struct Caso {
    const char* texto;
    bool valido;
    std::optional<double> valor;
  };
  // A dot is accepted only in front of a full group of three digits and before the comma, so
  // "1234.56" is refused rather than read as some amount. Blank text is valid but has no value,
  // which is different from a typed 0.
  const Caso casos[] = {{"1.234,56", true, 1234.56}, {"1234,56", true, 1234.56}, {"", true, std::nullopt},
                        {"  ", true, std::nullopt},    {"1.234.567,8", true, 1234567.8}, {"1234.56", false, {}},
                        {"12.34,5", false, {}},        {".123,4", false, {}},     {"1,2.3", false, {}},
                        {"abc", false, {}},            {"0", true, 0.0}};
  for (const Caso& k : casos) {
    const ValorDigitado v = ValorCorrecao(k.texto);
    EXPECT_EQ(v.valido, k.valido) << k.texto;
    // Compared only for valid text; after a refusal the value means nothing.
    if (k.valido) EXPECT_EQ(v.valor, k.valor) << k.texto;
  }
  EXPECT_EQ(DataCorrecao("05/03/2024"), (Date{2024, 3, 5}));
  // The day must exist in the calendar, and an edit mask left unfilled gives no date.
  EXPECT_FALSE(DataCorrecao("31/02/2024"));
  EXPECT_FALSE(DataCorrecao("  /  /    "));
  // No kind means the NF-e number, and a kind without a number to correct, such as CTE, gives
  // Nenhum.
  EXPECT_EQ(NumeroDoTipo(""), NumeroCorrigido::NFe);
  EXPECT_EQ(NumeroDoTipo("SERVIÇO"), NumeroCorrigido::NFSe);
  EXPECT_EQ(NumeroDoTipo("CTE"), NumeroCorrigido::Nenhum);
}

}  // namespace
}  // namespace quinvo::invoicing::registro

#include "invoicing/register/spreadsheet_export.h"

namespace quinvo::invoicing::registro {
namespace {

TEST(PlanningSheet, OneRowPerItemAnEmptyRowAfterEachSaleAndQuotesDoubledInTheText) {
  const std::vector<LinhaPlanejamento> linhas = {
      {{2024, 3, 1}, "ACME \"FILIAL\"", {{"10", "NIQUEL", "FOSCO"}, {"11", "NIQUEL", "   "}}},
      {{2024, 3, 2}, "BETA", {{"12", "CROMO", ""}}}};
  const auto p = PlanilhaPlanejamento({2024, 3, 1}, {2024, 3, 31}, linhas);
  // Title and headings, two items and a blank row for the first sale, one item and a blank row for
  // the second: 2 + 3 + 2 = 7.
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0][0], "Planejamento e Controle de Produção do período de: 01/03/2024 até 31/03/2024");
  EXPECT_EQ(p[1].size(), 9u);
  EXPECT_EQ(p[2][4], "NIQUEL - FOSCO");
  // A process made of blanks counts as empty, so no dangling " - " follows the treatment.
  EXPECT_EQ(p[3][4], "NIQUEL");
  EXPECT_TRUE(p[4].empty());
  EXPECT_EQ(p[5][3], "12");
  const std::string csv = ArquivoCSVPlanejamento({2024, 3, 1}, {2024, 3, 31}, linhas);
  EXPECT_NE(csv.find("\r\n\"01/03/2024\";\"ACME \"\"FILIAL\"\"\";\"\";\"10\";\"NIQUEL - FOSCO\";\"\";\"\";\"\";\"\"\r\n"),
            std::string::npos);
  // The rows that separate the sales in the sheet must not become bare empty lines in the text.
  EXPECT_EQ(csv.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(CarimboPeriodo({2024, 3, 1}, {2024, 4, 30}), "032024_042024");
}

}  // namespace
}  // namespace quinvo::invoicing::registro
