/*
 * Builds small documents in memory with Doc and Item, passes them to the summary, printing and
 * export functions, and compares the outcome with fixed texts and figures. Printed lists are read
 * back through Linha, after the report's output handler has been replaced by one that does
 * nothing. Sheets are read by one-based row and column. Expected line and row numbers follow from
 * the count of items and headings, so a layout change moves many expectations together.
 */
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {
namespace {

Date D(int d, int m, int y) { return Date{y, m, d}; }

ItemPosicao Item(const std::string& cod, double qtde, double total, Date emissao = D(2, 5, 2025)) {
  ItemPosicao i;
  i.CodGrupo = "G";
  i.CodProduto = cod;
  i.Descricao = "Produto " + cod;
  i.Quantidade = qtde;
  i.QuantidadeTexto = text::Trim(std::to_string(static_cast<int>(qtde)));
  i.ValorTotalItem = total;
  i.Emissao = emissao;
  return i;
}

// The order number is the sale number plus 100, so a test can tell them apart: sale 5 is order
// 105. The grand total is not derived from the items, which shows where a sum comes from.
DocumentoPosicao Doc(int venda, int cli, const std::string& sit, double total, std::vector<ItemPosicao> itens) {
  DocumentoPosicao d;
  d.NumeroVenda = venda;
  d.NumeroPedOS = venda + 100;
  d.NumeroCli = cli;
  d.Nome = "CLIENTE " + std::to_string(cli);
  d.Situacao = sit;
  d.TotalGeral = total;
  d.itens = std::move(itens);
  return d;
}

// With a login adm decides first: "Sim" shows values whatever exibir says, "Não" hands the
// decision to exibir, and other text shows nothing. Without a login exibir alone decides, and text
// outside "Sim" and "Não" gives Nada, not zeros.
TEST(StatusLists, TheValueRuleAsATable) {
  struct Caso {
    bool logado;
    const char* adm;
    const char* exibir;
    VisaoValores visao;
  } casos[] = {
      {true, "Sim", "Não", VisaoValores::Valores},  {true, "Não", "Sim", VisaoValores::Valores},
      {true, "Não", "Não", VisaoValores::Zeros},    {true, "Não", "", VisaoValores::Nada},
      {false, "", "Sim", VisaoValores::Valores},    {false, "", "Não", VisaoValores::Zeros},
      {false, "", "talvez", VisaoValores::Nada},    {true, "Talvez", "Sim", VisaoValores::Nada},
      {true, "", "Sim", VisaoValores::Nada},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RegraValores(c.logado, c.adm, c.exibir), c.visao) << c.logado << c.adm << c.exibir;
  EXPECT_EQ(ValorPelaRegra(VisaoValores::Valores, 1234.5), "1.234,500");
  EXPECT_EQ(ValorPelaRegra(VisaoValores::Zeros, 1234.5), "0,000");
  EXPECT_EQ(ValorPelaRegra(VisaoValores::Nada, 1234.5), "");
}

TEST(StatusLists, ThreeQuotesOfOneClientGiveOneRowWithTheirSumAndDates) {
  // The grand totals are all 0, so the row's 38 must come from the items: 10 + 5 + 20 + 1 + 2.
  // Client 7 returns after client 8 and still gets a single row.
  const std::vector<DocumentoPosicao> docs = {
      Doc(1, 7, "OS", 0, {Item("A", 1, 10, D(3, 5, 2025)), Item("B", 1, 5, D(4, 5, 2025))}),
      Doc(2, 8, "OS", 0, {}),  // no items: no row
      Doc(3, 7, "OS", 0, {Item("C", 2, 20, D(1, 5, 2025))}),
      Doc(4, 7, "OS", 0, {Item("D", 1, 1, D(9, 5, 2025)), Item("E", 1, 2, D(8, 5, 2025))}),
  };
  const ResumoPosicao r =
      MontaResumo(TipoPosicao::Orcamentos, docs, 3, VisaoValores::Valores, [](int cli) -> std::optional<double> {
        if (cli == 7) return 42.0;
        return std::nullopt;
      });
  ASSERT_EQ(r.linhas.size(), 1u);
  const LinhaPosicao& l = r.linhas[0];
  EXPECT_EQ(l.CodEmpresa, 3);
  EXPECT_EQ(l.NumeroCli, 7);
  EXPECT_DOUBLE_EQ(*l.Valor, 38.0);
  EXPECT_DOUBLE_EQ(*l.ValorFat, 42.0);
  // First item of the first document met, last item of the last one.
  EXPECT_EQ(*l.DataLanc1, D(3, 5, 2025));
  // A minimum and maximum would give 1 and 9 May, so the dates follow document and item position,
  // not the calendar.
  EXPECT_EQ(*l.DataLanc2, D(8, 5, 2025));
  EXPECT_DOUBLE_EQ(r.aberto, 38.0);
  EXPECT_EQ(RotuloTotal(Membro(TipoPosicao::Orcamentos).rotulo_total, r.aberto),
            "Total de orçamento(s) em aberto: R$ 38,000");
}

// The open total is 100 + 25.5 from the PD documents, the finished one 50 from NFPD. Client 8 has
// no items and so no row, yet its document still counts.
TEST(StatusLists, OrdersCountEveryDocumentInItsSituationWhateverTheViewerSees) {
  const std::vector<DocumentoPosicao> docs = {
      Doc(1, 7, "PD", 100, {Item("A", 1, 10)}),
      Doc(2, 8, "NFPD", 50, {}),
      Doc(3, 9, "PD", 25.5, {Item("B", 1, 3)}),
  };
  const ResumoPosicao zeros = MontaResumo(TipoPosicao::Pedidos, docs, 1, VisaoValores::Zeros, nullptr);
  EXPECT_DOUBLE_EQ(zeros.aberto, 125.5);
  EXPECT_DOUBLE_EQ(zeros.finalizado, 50);
  ASSERT_EQ(zeros.linhas.size(), 2u);
  // Zeros stores a 0 in the optional, while Nada leaves it empty, so code reading a row must test
  // for a value before dereferencing it.
  EXPECT_DOUBLE_EQ(*zeros.linhas[0].Valor, 0);
  EXPECT_DOUBLE_EQ(*zeros.linhas[0].ValorFat, 0);
  const ResumoPosicao nada = MontaResumo(TipoPosicao::Pedidos, docs, 1, VisaoValores::Nada, nullptr);
  EXPECT_FALSE(nada.linhas[0].Valor.has_value());
  EXPECT_FALSE(nada.linhas[0].ValorFat.has_value());
  // A client without a CadClientesVale row keeps "Valor p/ Faturar" empty.
  const ResumoPosicao valores = MontaResumo(TipoPosicao::Vales, {Doc(5, 7, "VL", 0, {Item("A", 1, 10)})}, 1,
                                            VisaoValores::Valores, [](int) { return std::nullopt; });
  EXPECT_FALSE(valores.linhas[0].ValorFat.has_value());
  EXPECT_EQ(RotuloTotal("Total de pedidos(s) em aberto: R$ ", 0), "Total de pedidos(s) em aberto: R$ 0,000");
}

// An explicit choice outranks the client flag and the counter. With no choice, Pedidos sorts by
// name when a client is set, otherwise by the number the counter picks. A choice that is unknown,
// or not offered for the kind, such as "N° PEDIDO" for Vales, gives an empty column name.
TEST(StatusLists, DisplayOrdersAsATable) {
  struct Caso {
    TipoPosicao tipo;
    const char* escolha;
    bool cliente;
    const char* contador;
    const char* coluna;
  } casos[] = {
      {TipoPosicao::Pedidos, "", false, "1", "NumeroPedOS"},
      {TipoPosicao::Pedidos, "", false, "2", "NumeroVenda"},
      {TipoPosicao::Pedidos, "", true, "1", "Nome"},
      {TipoPosicao::Pedidos, "N° PEDIDO", true, "1", "NumeroPedOS"},
      {TipoPosicao::Pedidos, "NOME", false, "1", "Nome"},
      {TipoPosicao::Pedidos, "DATA EMISSÃO", true, "2", "DataEmissao"},
      {TipoPosicao::Pedidos, "XYZ", false, "1", ""},
      {TipoPosicao::Orcamentos, "", false, "1", "Nome"},
      {TipoPosicao::Vales, "DATA EMISSÃO", false, "1", "DataEmissao"},
      {TipoPosicao::Vales, "N° PEDIDO", false, "1", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(OrdemGrade(c.tipo, c.escolha, c.cliente, c.contador), c.coluna) << c.escolha << c.contador;
}

TEST(StatusLists, FileNames) {
  EXPECT_EQ(ArquivoPDFPosicaoPedidos("01/05/2025", "31/05/2025"),
            "C:\\Quinvo\\PDF\\PosicaoPedidos_01052025_31052025.pdf");
  EXPECT_EQ(ArquivoExcelPosicao(TipoPosicao::Orcamentos, "A.B. SILVA LTDA."),
            "C:\\Quinvo\\XLS\\PosicaoOrcamentos_AB SILVA LTDA.xlsx");
  // A client name never leaves the folder.
  EXPECT_EQ(ArquivoExcelPosicao(TipoPosicao::Vales, "../X/Y\\Z"), "C:\\Quinvo\\XLS\\PosicaoVales_XYZ.xlsx");
  // Here the day is dropped too, so 01/05/2025 becomes 052025, and the name carries no extension.
  EXPECT_EQ(ArquivoPlanejamento("01/05/2025", "31/05/2025"), "C:\\Quinvo\\XLS\\Planejamento_PD_052025_052025");
}

TEST(StatusLists, CompanyHeaderOfThreeLinesWithoutComplementAndSecondPhone) {
  // The index is the field's position in the bar-separated company text. Fields 13, 18 and 19
  // start empty, which is the case without complement and second phone.
  std::vector<std::string> f(60);
  f[1] = "QUINVO LTDA";
  f[3] = "12.345.678/0001-90";
  f[4] = "123";
  f[7] = "SP";
  f[9] = "CAMPINAS";
  f[11] = "RUA A";
  f[12] = "10";
  f[14] = "CENTRO";
  f[15] = "13000-000";
  f[16] = "19";
  f[17] = "3333-4444";
  std::string e;
  // Empty fields get their bar too; skipping them would shift the later fields to wrong positions.
  for (const std::string& s : f) e += s + "|";
  EXPECT_EQ(CabecalhoEmpresaNome(e), "QUINVO LTDA\rCNPJ: 12.345.678/0001-90 - Insc. Estadual: 123");
  EXPECT_EQ(CabecalhoEmpresaEndereco(e),
            "End.: RUA A, 10\rCENTRO - CAMPINAS - SP - CEP: 13000-000\rFONE: (19) 3333-4444");
  f[13] = "SALA 2";
  f[18] = "11";
  f[19] = "9999-0000";
  e.clear();
  for (const std::string& s : f) e += s + "|";
  EXPECT_EQ(CabecalhoEmpresaEndereco(e),
            "End.: RUA A, 10\rSALA 2\rCENTRO - CAMPINAS - SP - CEP: 13000-000\rFONE: (19) 3333-4444 / (11) 9999-0000");
}

// Pages count from 0 and lines from 1, so linha must be at least 1. A line past the grid gives an
// empty text. Empty cells become spaces to keep the columns in place, and trailing ones go, so
// ends_with can check the last column.
std::string Linha(const report::TRDprint& rd, int pagina, int linha) {
  const auto g = rd.Grade(pagina);
  std::string s;
  if (linha - 1 >= static_cast<int>(g.size())) return s;
  for (const report::GridCell& c : g[static_cast<size_t>(linha - 1)]) s += c.ch.empty() ? " " : c.ch;
  return text::TrimRight(s);
}

TEST(StatusLists, AnOrderOf64ItemsGoesOnToASecondPageWithItsHeadings) {
  for (const bool com_cliente : {false, true}) {
    DocumentoPosicao d = Doc(5, 7, "PD", 0, {});
    for (int i = 1; i <= 64; ++i) d.itens.push_back(Item("P" + std::to_string(i), 1, i));
    report::TRDprint rd;
    rd.Saida = [](const report::TRDprint&) {};
    ListaProdutosPedido(rd, "QUINVO", d, "1", com_cliente, VisaoValores::Valores);
    ASSERT_EQ(rd.PaginaAtual(), 2) << com_cliente;
    EXPECT_EQ(Linha(rd, 0, 3), "Itens Ref. ao Pedido N° 105");
    const int primeira = com_cliente ? 8 : 7;
    EXPECT_TRUE(Linha(rd, 0, primeira).starts_with("P1 ")) << Linha(rd, 0, primeira);
    EXPECT_TRUE(Linha(rd, 0, 70).starts_with(com_cliente ? "P63 " : "P64 "));
    // Page 2: headings on line 1, a rule on 2, items from line 3.
    EXPECT_NE(Linha(rd, 1, 1).find("Cód. Produto"), std::string::npos);
    if (com_cliente) {
      EXPECT_TRUE(Linha(rd, 1, 3).starts_with("P64 ")) << Linha(rd, 1, 3);
    }
    EXPECT_NE(Linha(rd, 0, primeira).find("1,000"), std::string::npos);
  }
}

TEST(StatusLists, QuotesAgainstTheStock) {
  std::vector<DocumentoPosicao> orc = {
      Doc(11, 7, "OS", 0, {Item("SEMCOMP", 1, 1), Item("SEMBAIXA", 2, 1), Item("ESTOQUE", 3, 1)}),
      Doc(12, 8, "OS", 0, {Item("ESTOQUE", 1, 1)}),
  };
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ListaProdutosOrcamentos(rd, "QUINVO", nullptr, orc, [](const ItemPosicao& i) {
    EstoqueItem e;
    e.composicao = i.CodProduto != "SEMCOMP";
    e.baixar = i.CodProduto == "ESTOQUE";
    if (e.baixar) e.qtde_atual = "10";
    return e;
  });
  ASSERT_EQ(rd.PaginaAtual(), 2);  // the second quote on a page of its own
  EXPECT_TRUE(Linha(rd, 0, 7).starts_with("Orçamento N°: 11 - CLIENTE 7"));
  EXPECT_NE(Linha(rd, 0, 9).find("NÃO CONSTA"), std::string::npos);
  EXPECT_NE(Linha(rd, 0, 10).find("SEM BAIXA"), std::string::npos);
  const std::string estoque = Linha(rd, 0, 11);
  EXPECT_NE(estoque.find("10|"), std::string::npos) << estoque;
  // The last column is the stock left: 10 on hand less the 3 quoted.
  EXPECT_TRUE(estoque.ends_with("7")) << estoque;
  EXPECT_NE(Linha(rd, 1, 1).find("Qtde Orç."), std::string::npos);
  EXPECT_TRUE(Linha(rd, 1, 3).starts_with("Orçamento N°: 12"));
  const std::string todo = rd.TextoPlano();
  EXPECT_NE(todo.find("* SEM BAIXA = Nao sera dado baixa no estoque"), std::string::npos);
}

TEST(StatusLists, ProductionPlanSheetAndItsTextFile) {
  PedidoPlanejamento p;
  p.pedido = Doc(1, 7, "PD", 0, {});
  p.pedido.Nome = "ACME \"ZN\"";
  p.pedido.DataEmissao = D(2, 5, 2025);
  p.os = {{"10", "ZINCO", "AZUL"}, {"11", "NIQUEL", "  "}};
  PedidoPlanejamento vazio;
  vazio.pedido = Doc(2, 8, "PD", 0, {});
  vazio.pedido.DataEmissao = D(3, 5, 2025);
  // Rows 3 and 4 hold the first order's two entries and row 5 its blank. The order without entries
  // takes row 6 alone, so the repeated order starts on row 7.
  const Planilha s = PlanilhaPlanejamento("01/05/2025", "31/05/2025", {p, vazio, p});
  EXPECT_EQ(s.At(1, 1), "Planejamento e Controle de Produção do período de: 01/05/2025 até 31/05/2025");
  EXPECT_EQ(s.At(2, 9), "OBSERVAÇÕES");
  EXPECT_EQ(s.At(3, 1), "02/05/2025");
  EXPECT_EQ(s.At(3, 5), "ZINCO - AZUL");
  EXPECT_EQ(s.At(4, 5), "NIQUEL");
  EXPECT_EQ(s.At(5, 1), "");   // the blank row after the order
  EXPECT_EQ(s.At(6, 1), "");   // an order without rows: its blank row alone
  EXPECT_EQ(s.At(7, 4), "10");
  const std::string csv = CSVPlanejamento("01/05/2025", "31/05/2025", {p, vazio});
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF\"Planejamento"));
  // Quotes inside a field are doubled and fields are split by semicolons. Unlike the sheet, the
  // text file joins the two descriptions without a separator: ZINCOAZUL, not ZINCO - AZUL.
  EXPECT_NE(csv.find("\"02/05/2025\";\"ACME \"\"ZN\"\"\";\"\";\"10\";\"ZINCOAZUL\";\"\";\"\";\"\";\"\"\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\"NIQUEL\""), std::string::npos);
  EXPECT_EQ(csv.find("\r\n\r\n"), std::string::npos);
}

TEST(StatusLists, OrdersExportWithAndWithoutAClient) {
  const std::vector<DocumentoPosicao> pedidos = {Doc(1, 7, "PD", 0, {Item("A", 2, 5)}),
                                                 Doc(2, 8, "PD", 0, {Item("B", 1, 3)})};
  const Planilha sem = PlanilhaProdutosPedidos(pedidos, "1", nullptr, VisaoValores::Zeros);
  EXPECT_EQ(sem.At(2, 1), "Cliente: CLIENTE 7|101");
  EXPECT_EQ(sem.At(3, 1), "Produto");
  EXPECT_EQ(sem.At(4, 4), "0,000");
  EXPECT_EQ(sem.At(5, 1), "Cliente: CLIENTE 8|102");
  // With a client document given, the client row is written at the top and not repeated, so row 5
  // is already the next order's heading. The order of client 8 is still exported: the argument
  // changes the layout and does not filter.
  const Planilha com = PlanilhaProdutosPedidos(pedidos, "2", &pedidos[0], VisaoValores::Nada);
  EXPECT_EQ(com.At(2, 1), "Cliente: CLIENTE 7|1");
  EXPECT_EQ(com.At(3, 1), "Produto");
  EXPECT_EQ(com.At(4, 4), "");
  EXPECT_EQ(com.At(5, 1), "Produto");
}

}  // namespace
}  // namespace quinvo::sales::prints
