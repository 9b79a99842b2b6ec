// The purchase tables on a real database: numbering, the store of new and
// loaded documents in one transaction, concurrent stores and deletions.
#include <gtest/gtest.h>

#include <thread>

#include "core/data/testing/md_test_database.h"
#include "platform/base/exception.h"
#include "purchases/orders/data/order_store.h"

namespace quinvo::purchases {
namespace {

// Stores, reloads and deletes purchase orders on a real database and checks the rows that are
// left. The helpers build a recalculated line and a new order around it; the tests pass the order
// to GravarPedidoCompra, then read the result through SQL or the store's own readers. The number
// is drawn during the store, so tests take it from the returned value. The order, line and counter
// tables are emptied before each test, because the expected numbers and row counts depend on that.
class Pedidos : public md_testing::BancoDoModulo {
 protected:
  void SetUp() override {
    for (const char* t : {"PedCompra", "PedCompraProd", "NumeroPed"}) Executa(std::string("DELETE FROM ") + t);
  }
  static db::Connection& C() { return *MD->ZConnection1; }
  static LinhaPedido Linha(const std::string& cod, double q, double u, double ipi) {
    LinhaPedido l;
    l.CodEmpresa = 1;
    l.CodFornecedor = 7;
    l.CodGrupo = "FERRAGENS";
    l.CodProduto = cod;
    l.Descricao = "PARAFUSO " + cod;
    l.Unidade = "UN";
    l.Quantidade = q;
    l.ValorUnit = u;
    l.AliquotaIPI = ipi;
    // Recalculated here so that the line's total holds its IPI, which the order's total built from
    // these lines relies on.
    Recalcula(l);
    return l;
  }
  static GravacaoPedido Novo(std::vector<LinhaPedido> linhas) {
    GravacaoPedido g;
    g.empresa = 1;
    g.cod_fornecedor = 7;
    g.fornecedor = "CASA DO PARAFUSO LTDA";
    // A fixed date keeps the checks on issue dates and periods independent of the day the tests
    // run.
    g.hoje = Date{2026, 3, 10};
    g.linhas = std::move(linhas);
    const TotaisPedido t = Soma(g.linhas);
    g.total_ipi = t.ipi;
    // The item sum already includes the IPI; adding t.ipi here would count it twice.
    g.total_geral = t.itens;
    g.detalhes.Tipo = 'P';
    return g;
  }
  static double Col(const std::string& sql) { return Le(sql)->Fields(0)->AsFloat(); }
};

TEST_F(Pedidos, NumberingFollowsTheCounterAndNeverReusesANumberOfAnotherCompany) {
  EXPECT_EQ(ProximoNumeroPedidoCompra(C(), 1), 1);
  for (int n = 1; n <= 10; ++n)
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Tipo) VALUES (2, " + std::to_string(n) +
            ", 7, 'P')");
  EXPECT_EQ(ProximoNumeroPedidoCompra(C(), 1), 11);  // 1 is company 2's
  Executa("INSERT INTO NumeroPed (CodEmpresa, Numero) VALUES (1, 5)");
  // The counter at 5 would give 6, but 6 to 10 belong to company 2, so the number is still 11.
  EXPECT_EQ(ProximoNumeroPedidoCompra(C(), 1), 11);
  Executa("UPDATE NumeroPed SET Numero = 15 WHERE CodEmpresa = 1");
  // Asking for the next number does not use it up: the store below draws the same 16.
  EXPECT_EQ(ProximoNumeroPedidoCompra(C(), 1), 16);
  // The store draws the number and writes the counter.
  EXPECT_EQ(GravarPedidoCompra(C(), Novo({Linha("1", 1, 10, 0)})).numero, 16);
  EXPECT_EQ(Col("SELECT Numero FROM NumeroPed WHERE CodEmpresa = 1"), 16);
  // A company without a counter row gets one.
  EXPECT_EQ(Conta("NumeroPed WHERE CodEmpresa = 3"), 0);
  GravacaoPedido g = Novo({Linha("1", 1, 10, 0)});
  g.empresa = 3;
  // The number goes on from the 16 just drawn for company 1, although 11 to 15 are free and
  // company 3 has no counter of its own.
  EXPECT_EQ(GravarPedidoCompra(C(), g).numero, 17);
  EXPECT_EQ(Col("SELECT Numero FROM NumeroPed WHERE CodEmpresa = 3"), 17);
}

// The order arrives with an undiscounted total of 110, and the store works out its own: the unit
// drops to 45, the line to 90 and its IPI to 9. The header then closes at 90 + 9 + 30 of freight =
// 129.
TEST_F(Pedidos, GlobalDiscountAndFreightOfANewOrder) {
  GravacaoPedido g = Novo({Linha("1", 2, 50, 10)});
  g.desconto_global = 10;
  g.detalhes.ValorFrete = 30;
  g.detalhes.SomarFrete = true;
  g.detalhes.Observacao = std::string(120, 'X');  // wider than its column: cut
  const PedidoGravado r = GravarPedidoCompra(C(), g);
  auto l = Le("SELECT ValorUnit, ValorTotal, ValorIPI, Aberto, Emissao FROM PedCompraProd WHERE NumPedido = " +
              std::to_string(r.numero));
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), 45);
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), 90);
  EXPECT_DOUBLE_EQ(l->Fields(2)->AsFloat(), 9);
  EXPECT_EQ(l->Fields(3)->AsString(), "S");
  auto h = LerCabecalho(C(), r.numero);
  // A fatal check, because the lines below dereference the header.
  ASSERT_TRUE(h);
  EXPECT_DOUBLE_EQ(h->TotalIPI, 9);
  EXPECT_DOUBLE_EQ(h->TotalGeral, 99 + 30);
  EXPECT_EQ(h->detalhes.Frete, "FRETE INCLUSO");
  EXPECT_EQ(h->detalhes.Tipo, 'P');
  EXPECT_EQ(h->detalhes.Observacao.size(), 90u);
  EXPECT_EQ(h->Emissao, (Date{2026, 3, 10}));
}

TEST_F(Pedidos, StoringALoadedOrderKeepsItsHeaderDateAndDiscountsOnlyNewLines) {
  const int n = GravarPedidoCompra(C(), Novo({Linha("1", 2, 50, 0)})).numero;
  GravacaoPedido g = Novo({Linha("1", 3, 50, 0), Linha("2", 1, 100, 0)});
  // With novo off and the number given, the store updates the existing order instead of drawing a
  // new number.
  g.novo = false;
  g.numero = n;
  g.hoje = Date{2026, 4, 1};
  g.desconto_global = 50;
  GravarPedidoCompra(C(), g);
  EXPECT_EQ(Conta("PedCompra"), 1);
  auto h = LerCabecalho(C(), n);
  EXPECT_EQ(h->Emissao, (Date{2026, 3, 10}));
  const std::vector<LinhaPedido> linhas = LinhasDoPedido(C(), 1, n, 7);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0].Quantidade, 3);
  EXPECT_DOUBLE_EQ(linhas[0].ValorUnit, 50);  // stored before: no discount
  EXPECT_DOUBLE_EQ(linhas[1].ValorUnit, 50);  // new: 50 % off 100
  // Unlike the header, which keeps its first date, both lines take the date of the latest store,
  // including the one stored before.
  EXPECT_EQ(Conta("PedCompraProd WHERE Emissao = '2026-04-01'"), 2);
  EXPECT_DOUBLE_EQ(h->TotalGeral, 150 + 50);

  // A line deleted on the form goes with the next store.
  GravacaoPedido sem = Novo({Linha("2", 1, 100, 0)});
  sem.novo = false;
  sem.numero = n;
  sem.excluidas = {Linha("1", 3, 50, 0)};
  GravarPedidoCompra(C(), sem);
  EXPECT_EQ(Conta("PedCompraProd WHERE CodProduto = '1'"), 0);
  EXPECT_EQ(Conta("PedCompraProd WHERE CodProduto = '2'"), 1);

  // A received order is not changed by a store.
  Executa("UPDATE PedCompra SET Tipo = 'R'");
  EXPECT_THROW(GravarPedidoCompra(C(), g), Exception);
}

// The trigger refuses product 3, so the fault comes when two lines have already been inserted.
// Header, lines and counter share one transaction and must all disappear together.
TEST_F(Pedidos, AFaultAfterTheSecondLineLeavesNothingOfTheStore) {
  Executa("CREATE EXCEPTION PEDCOMPRA_TESTE 'falha de teste'");
  Executa(
      "CREATE TRIGGER PEDCOMPRAPROD_TESTE FOR PedCompraProd BEFORE INSERT AS BEGIN IF (NEW.CodProduto = '3') THEN "
      "EXCEPTION PEDCOMPRA_TESTE; END");
  GravacaoPedido g = Novo({Linha("1", 1, 10, 0), Linha("2", 1, 10, 0), Linha("3", 1, 10, 0)});
  EXPECT_ANY_THROW(GravarPedidoCompra(C(), g));
  // The trigger goes first because it depends on the exception, which Firebird will not drop while
  // it is in use. Both go before the checks, so later tests do not meet them.
  Executa("DROP TRIGGER PEDCOMPRAPROD_TESTE");
  Executa("DROP EXCEPTION PEDCOMPRA_TESTE");
  EXPECT_EQ(Conta("PedCompra"), 0);
  EXPECT_EQ(Conta("PedCompraProd"), 0);
  EXPECT_EQ(Conta("NumeroPed WHERE CodEmpresa > 0"), 0);
}

TEST_F(Pedidos, TwoStationsStoringAtOnceGetTwoNumbers) {
  // The second station needs its own connection: the two stores must run in separate transactions
  // to compete for a number.
  auto outra = md_testing::OutraConexao();
  int a = 0, b = 0;
  std::thread t1([&] { a = GravarPedidoCompra(C(), Novo({Linha("1", 1, 10, 0)})).numero; });
  std::thread t2([&] { b = GravarPedidoCompra(*outra, Novo({Linha("1", 1, 10, 0)})).numero; });
  t1.join();
  t2.join();
  EXPECT_NE(a, b);
  // Either thread may come first, so the numbers are compared as a set. It also shows that no
  // number was skipped.
  EXPECT_EQ(std::set<int>({a, b}), std::set<int>({1, 2}));
}

TEST_F(Pedidos, DeletionsByPeriodAndByNumber) {
  const int n1 = GravarPedidoCompra(C(), Novo({Linha("1", 1, 10, 0)})).numero;
  GravacaoPedido fora = Novo({Linha("1", 1, 10, 0)});
  fora.hoje = Date{2026, 5, 1};
  const int n2 = GravarPedidoCompra(C(), fora).numero;
  GravacaoPedido outra = Novo({Linha("1", 1, 10, 0)});
  outra.empresa = 2;
  const int n3 = GravarPedidoCompra(C(), outra).numero;
  // Only n1 meets all the conditions: n2 is dated in May, and n3 has a March date but belongs to
  // company 2. The result is the count of orders deleted.
  EXPECT_EQ(ExcluirPedidosPeriodo(C(), 1, 7, Date{2026, 3, 1}, Date{2026, 3, 31}), 1);
  EXPECT_FALSE(LerCabecalho(C(), n1));
  EXPECT_EQ(Conta("PedCompraProd WHERE NumPedido = " + std::to_string(n1)), 0);
  EXPECT_TRUE(LerCabecalho(C(), n2));

  // One order: only of the company; a received one goes like the others, its lots stay.
  EXPECT_THROW(ExcluirPedidoCompra(C(), 1, n3), Exception);
  EXPECT_TRUE(LerCabecalho(C(), n3));
  Executa("UPDATE PedCompra SET Tipo = 'R' WHERE NumPedido = " + std::to_string(n2));
  Executa("INSERT INTO PedCompraProdLote (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, IDPK) "
          "VALUES (1, " + std::to_string(n2) + ", 7, '1', '1', 1)");
  ExcluirPedidoCompra(C(), 1, n2);
  EXPECT_EQ(Conta("PedCompraProdLote WHERE NumPedido = " + std::to_string(n2)), 1);
  EXPECT_EQ(Conta("PedCompra WHERE CodEmpresa = 1"), 0);
  EXPECT_EQ(Conta("PedCompraProd WHERE CodEmpresa = 1"), 0);
}

}  // namespace
}  // namespace quinvo::purchases
