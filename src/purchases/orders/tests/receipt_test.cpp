// The receipt of purchase orders into stock on a real database: partial and
// final receipts, invoice numbers, stock, components and movements, the
// refusals and the reuse of pendencies.
#include <gtest/gtest.h>

#include <map>

#include "core/data/testing/md_test_database.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "purchases/orders/data/receipt.h"

namespace quinvo::purchases {
namespace {

// Runs the receipt, the reuse of pendencies, the change of invoice number and the reversal against
// database tables, then reads those tables back. SetUp leaves one header, order 57 of supplier 7,
// and each test adds lines with Linha and, where stock matters, products with Produto. Recebe
// searches the order before receiving, because the receipt works on the lines the search returned;
// a second receipt therefore needs a fresh search to see the pendency left by the first. The tests
// share order 57 and group FER, so product codes alone tell the rows apart.
class Resgate : public md_testing::BancoDoModulo {
 protected:
  // Empties the tables first because the tests count rows over whole tables: a movement left by an
  // earlier test would break a check such as one MovEstoque row. The header starts as type P with
  // no invoice number given.
  void SetUp() override {
    for (const char* t : {"PedCompra", "PedCompraProd", "PedCompraProdLote", "NumeroPed", "CadProdutos",
                          "CadProdutosComp", "CadProdutosBaixaExtra", "MovEstoque", "MovEstoqueItens"})
      Executa(std::string("DELETE FROM ") + t);
    Executa("INSERT INTO PedCompra (CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Tipo, Emissao) VALUES "
            "(1, 57, 7, 'CASA DO PARAFUSO LTDA', 'P', '2026-03-01')");
  }
  // Leaves QtdeRecebida and SaldoPendencia out of the insert, so a line starts with nothing
  // received. The rollback test relies on this when it looks for rows where QtdeRecebida is not
  // null. ValorTotal is derived: 10 units at the default price of 10 give 100.
  static void Linha(const std::string& produto, double qtde, double unit = 10, double icms = 0) {
    Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, "
            "Emissao, Unidade, QtdeRequerida, ValorUnit, ValorTotal, AliquotaICMS, AliquotaIPI, Aberto) VALUES (1, 57, "
            "7, 'FER', '" + produto + "', 'PRODUTO " + produto + "', '2026-03-01', 'UN', " + std::to_string(qtde) +
            ", " + std::to_string(unit) + ", " + std::to_string(qtde * unit) + ", " + std::to_string(icms) + ", 0, 'S')");
  }
  // Uses the same group as Linha, so that a line and its product match on group and code.
  static void Produto(const std::string& produto, double estoque, const char* baixar = "S", bool conversao = false) {
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, Descricao, QtdeAtual, ExigeConversao) VALUES ('FER', '" +
            produto + "', 'PRODUTO', " + std::to_string(estoque) + ", " + (conversao ? "true" : "false") + ")");
    // A null pointer means no CadProdutosComp row at all, which is a different case from a row
    // with "N": the receipt reports the first in fora_do_estoque and not the second.
    if (baixar)
      Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('FER', '" + produto + "', '" + baixar +
              "')");
  }
  static db::Connection& C() { return *MD->ZConnection1; }
  // Locates order 57 and receives the quantities given per product.
  static ResultadoResgate Recebe(std::map<std::string, double> qtdes, const std::string& nf = {}) {
    auto p = LocalizarPedidoResgate(C(), 1, 57);
    EXPECT_TRUE(p);
    EntradaResgate e;
    e.empresa = 1;
    e.numero = 57;
    // A fixed date keeps the result independent of the day the tests run.
    e.hoje = Date{2026, 3, 20};
    e.entrada_estoque = true;
    e.nota_fiscal = nf;
    e.linhas = p->linhas;
    // The quantity is what arrives now, not the running total: 3 and then 7 close a line of 10.
    // Lines missing from the map are set to 0, so nothing the search put in the field is received
    // by accident.
    for (LinhaResgate& l : e.linhas) l.QtdeRecebida = qtdes.count(l.CodProduto) ? qtdes[l.CodProduto] : 0;
    return ResgatarPedido(C(), e);
  }
  // Filters by product code without the group, so a test must not register the same code twice.
  static double Estoque(const std::string& produto) {
    return Le("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '" + produto + "'")->Fields(0)->AsFloat();
  }
  static std::string Tipo() { return text::Trim(Le("SELECT Tipo FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()); }
};

// Follows one line of 10 through receipts of 3 and 7, checking after each the line, the stock and
// the movement.
TEST_F(Resgate, APartialReceiptThenTheRestCloseTheLine) {
  Linha("1", 10);
  Produto("1", 5);
  Recebe({{"1", 3}});
  auto l = Le("SELECT QtdeRecebida, SaldoPendencia, Aberto FROM PedCompraProd WHERE CodProduto = '1'");
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), 7);
  EXPECT_EQ(l->Fields(2)->AsString(), "S");
  EXPECT_DOUBLE_EQ(Estoque("1"), 8);
  // Joining without a filter is enough here, since a single movement line exists so far. Its
  // QtdeAtual is the balance after the entry: 5 + 3 = 8.
  auto m = Le("SELECT i.QtdeMov, i.QtdeAtual, i.Observacao, m.Tipo, m.Observacao FROM MovEstoqueItens i JOIN MovEstoque m "
              "ON m.CodMovimento = i.CodMovimento");
  EXPECT_DOUBLE_EQ(m->Fields(0)->AsFloat(), 3);
  EXPECT_DOUBLE_EQ(m->Fields(1)->AsFloat(), 8);
  EXPECT_EQ(text::Trim(m->Fields(2)->AsString()), "COMPRA - PD Nº 57");
  EXPECT_EQ(text::Trim(m->Fields(4)->AsString()), "COMPRA");

  auto p = LocalizarPedidoResgate(C(), 1, 57);
  ASSERT_TRUE(p);
  EXPECT_DOUBLE_EQ(p->linhas[0].SaldoPendencia, 7);
  Recebe({{"1", 7}});
  l = Le("SELECT QtdeRecebida, SaldoPendencia, Aberto FROM PedCompraProd WHERE CodProduto = '1'");
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), 0);
  EXPECT_EQ(l->Fields(2)->AsString(), "N");
  // Each receipt adds one row here, and its QtdeRecebida is the accumulated quantity: the second
  // row holds 10, not the 7 that arrived. Sorting by IDPK puts the first receipt first.
  auto lotes = Le("SELECT QtdeRequerida, QtdeRecebida FROM PedCompraProdLote ORDER BY IDPK");
  std::vector<std::pair<double, double>> vistos;
  for (lotes->First(); !lotes->Eof(); lotes->Next()) vistos.emplace_back(lotes->Fields(0)->AsFloat(), lotes->Fields(1)->AsFloat());
  EXPECT_EQ(vistos, (std::vector<std::pair<double, double>>{{10, 3}, {10, 10}}));
  // One purchase header for the product, two lines under it.
  EXPECT_EQ(Conta("MovEstoque"), 1);
  EXPECT_EQ(Conta("MovEstoqueItens"), 2);
  // Closed and without an invoice number: the header is not touched.
  EXPECT_EQ(Tipo(), "P");
  // The header is still type P, so it is the lack of open lines that keeps the search from finding
  // the order.
  EXPECT_FALSE(LocalizarPedidoResgate(C(), 1, 57));
}

// The header changes to R only with the receipt that closes the last open line, and the invoice
// numbers are joined with a bar in the order they came. Compare the previous test, where the last
// line closes without an invoice number and the type stays P.
TEST_F(Resgate, InvoiceNumbersAccumulateAndCloseTheOrder) {
  Linha("1", 10);
  Linha("2", 4);
  Produto("1", 0);
  Produto("2", 0);
  Recebe({{"1", 10}}, "123");
  EXPECT_EQ(Tipo(), "P");  // line 2 still open
  Recebe({{"2", 4}}, "456");
  EXPECT_EQ(Tipo(), "R");
  EXPECT_EQ(text::Trim(Le("SELECT NumNFFornecedor FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()),
            "123|456");
}

// Receiving 11 of 10 leaves a pendency of 0, not -1, while the line and the stock both take the
// full 11. The other line of the same receipt keeps its own count: 10 - 2 = 8.
TEST_F(Resgate, ARowBeyondItsPendencyIsReceivedInFullAndCloses) {
  Linha("1", 10);
  Linha("2", 10);
  for (const char* p : {"1", "2"}) Produto(p, 0);
  // Only the focused row is checked by the form; another one with too much
  // goes through the receipt.
  Recebe({{"1", 2}, {"2", 11}});
  auto l = Le("SELECT QtdeRecebida, SaldoPendencia, Aberto FROM PedCompraProd WHERE CodProduto = '2'");
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), 11);
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), 0);
  EXPECT_EQ(l->Fields(2)->AsString(), "N");
  EXPECT_DOUBLE_EQ(Estoque("2"), 11);
  EXPECT_EQ(Conta("PedCompraProd WHERE CodProduto = '1' AND Aberto = 'S' AND SaldoPendencia = 8"), 1);
}

// Provokes one failure in the header and one in the middle of the lines, then checks that neither
// left anything behind in lines, lots, movements, stock or header.
TEST_F(Resgate, AFaultRollsTheWholeReceiptBack) {
  Linha("1", 10);
  Linha("2", 10);
  Linha("3", 10);
  for (const char* p : {"1", "2", "3"}) Produto(p, 0);
  // Invoice numbers past their column: the database refuses the header.
  Executa("UPDATE PedCompra SET NumNFFornecedor = '" + std::string(50, '9') + "' WHERE NumPedido = 57");
  // The 50 digits already stored fit the column; a bar and five more characters would make 56.
  EXPECT_ANY_THROW(Recebe({{"1", 2}}, "12345"));
  // A fault after the second line.
  Executa("CREATE EXCEPTION RESGATE_TESTE 'falha de teste'");
  // The trigger fires on the lot row of product 3 alone, so the work on products 1 and 2 has been
  // done by then and has to be undone.
  Executa("CREATE TRIGGER RESGATE_TESTE FOR PedCompraProdLote BEFORE INSERT AS BEGIN IF (NEW.CodProduto = '3') THEN "
          "EXCEPTION RESGATE_TESTE; END");
  EXPECT_ANY_THROW(Recebe({{"1", 1}, {"2", 1}, {"3", 1}}));
  // Both objects would outlive the test and make later receipts of a product 3 fail. The trigger
  // goes first because it depends on the exception.
  Executa("DROP TRIGGER RESGATE_TESTE");
  Executa("DROP EXCEPTION RESGATE_TESTE");
  EXPECT_EQ(Conta("PedCompraProdLote"), 0);
  EXPECT_EQ(Conta("MovEstoqueItens"), 0);
  EXPECT_EQ(Conta("PedCompraProd WHERE QtdeRecebida IS NOT NULL"), 0);
  EXPECT_DOUBLE_EQ(Estoque("1"), 0);
  EXPECT_EQ(text::Trim(Le("SELECT NumNFFornecedor FROM PedCompra WHERE NumPedido = 57")->Fields(0)->AsString()),
            std::string(50, '9'));
}

// Puts four kinds of product in one receipt, so that each must be handled by its own registration
// and not by that of its neighbour.
TEST_F(Resgate, ConversionUnregisteredProductsAndComponents) {
  Linha("1", 10);
  Linha("2", 10);
  Linha("3", 10);
  Linha("4", 10);
  Produto("1", 5, "S", true);  // needs a conversion
  Produto("2", 5, nullptr);    // no CadProdutosComp row
  Produto("3", 5, "N");        // not kept in stock
  Produto("4", 0);
  // The three starting balances cover a negative one larger than the quantity used, a positive one
  // smaller than it, and a negative one smaller than it. The components have no CadProdutosComp
  // row, yet their stock moves and they are not reported in fora_do_estoque.
  for (auto [comp, estoque] : {std::pair{"C1", -8.0}, {"C2", 4.0}, {"C3", -3.0}}) {
    Produto(comp, estoque, nullptr);
    Executa(std::string("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, "
                        "QtdeBaixar) VALUES ('FER', '4', 'FER', '") + comp + "', 2.5)");
  }
  const ResultadoResgate r = Recebe({{"1", 2}, {"2", 3}, {"3", 1}, {"4", 2}});
  EXPECT_DOUBLE_EQ(Estoque("1"), 5);
  // The product that needs a conversion still gets a movement line for the 2 received, but with
  // the balance unchanged at 5. Product 4 also moves 2, so the balance is what tells the two rows
  // apart.
  EXPECT_EQ(Conta("MovEstoqueItens WHERE QtdeMov = 2 AND QtdeAtual = 5"), 1);
  // Stops the test if the list is empty, since the next checks index it.
  ASSERT_EQ(r.fora_do_estoque.size(), 1u);
  EXPECT_EQ(r.fora_do_estoque[0].CodProduto, "2");
  EXPECT_DOUBLE_EQ(r.fora_do_estoque[0].quantidade, 3);
  EXPECT_DOUBLE_EQ(Estoque("2"), 5);
  EXPECT_DOUBLE_EQ(Estoque("3"), 5);
  EXPECT_DOUBLE_EQ(Estoque("4"), 2);
  // E = 2.5 x 2 = 5: -8 ends at 3, -3 at 2, 4 at -1.
  EXPECT_DOUBLE_EQ(Estoque("C1"), 3);
  EXPECT_DOUBLE_EQ(Estoque("C2"), -1);
  EXPECT_DOUBLE_EQ(Estoque("C3"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens WHERE QtdeAtual = 3"), 1);
  // All four lines were received short of their 10, whatever happened to their stock.
  EXPECT_EQ(r.incompletas, 4);
}

// Reuse moves what is still pending into a new order of type P and closes the old one as R, even
// though 4 units of it never arrived.
TEST_F(Resgate, PendenciesBecomeANewOrder) {
  Linha("1", 10, 10, 18);
  // Sets the received quantity directly, without a receipt and without SaldoPendencia, so the new
  // line's 4 has to come from 10 - 6.
  Executa("UPDATE PedCompraProd SET QtdeRecebida = 6");
  const int n = ReutilizarPendencias(C(), 1, 57, Date{2026, 3, 25});
  EXPECT_NE(n, 57);
  auto l = Le("SELECT QtdeRequerida, ValorTotal, ValorICMS, AliquotaIPI, ValorIPI, Aberto FROM PedCompraProd WHERE "
              "NumPedido = " + std::to_string(n));
  ASSERT_FALSE(l->IsEmpty());
  EXPECT_DOUBLE_EQ(l->Fields(0)->AsFloat(), 4);
  EXPECT_DOUBLE_EQ(l->Fields(1)->AsFloat(), 40);
  // The values are worked out again for the pending part: 4 x 10 = 40, and 18% of 40 is 7.2,
  // compared with a tolerance because it is not exact in binary.
  EXPECT_NEAR(l->Fields(2)->AsFloat(), 7.2, 1e-5);
  EXPECT_EQ(l->Fields(3)->AsFloat(), 0);
  EXPECT_EQ(l->Fields(4)->AsFloat(), 0);
  EXPECT_EQ(l->Fields(5)->AsString(), "S");
  EXPECT_EQ(Tipo(), "R");
  EXPECT_EQ(Conta("PedCompraProd WHERE NumPedido = 57 AND Aberto = 'N'"), 1);
  EXPECT_EQ(text::Trim(Le("SELECT Tipo FROM PedCompra WHERE NumPedido = " + std::to_string(n))->Fields(0)->AsString()), "P");
  // The new header and lines carry only what the reuse gives them.
  auto h = Le("SELECT TotalGeral, TotalIPI, BCICMSST, ValorFrete, SomarFrete, Comprador, Frete FROM PedCompra WHERE "
              "NumPedido = " + std::to_string(n));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(h->Fields(i)->IsNull()) << i;
  auto x = Le("SELECT NumeroOP, IDProduto FROM PedCompraProd WHERE NumPedido = " + std::to_string(n));
  EXPECT_TRUE(x->Fields(0)->IsNull());
  EXPECT_TRUE(x->Fields(1)->IsNull());
}

}  // namespace
}  // namespace quinvo::purchases

#include "purchases/orders/data/correction.h"

namespace quinvo::purchases {
namespace {

// Builds an order closed by three receipts, with a different stock rule on each line, and reverses
// only the lines that a one-day search returns. The checks compare balances before and after, so
// they measure the reversal alone.
TEST_F(Resgate, TheReversalTakesBackTheSearchedLinesOfProductsThatEnterStock) {
  Linha("1", 10);
  Linha("2", 5);
  Linha("3", 4);
  Linha("4", 2);
  // A line of the same order issued the day after the searched period.
  Executa("INSERT INTO PedCompraProd (CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, Emissao, "
          "Unidade, QtdeRequerida, ValorUnit, ValorTotal, AliquotaICMS, AliquotaIPI, Aberto) VALUES (1, 57, 7, 'FER', "
          "'5', 'PRODUTO 5', '2026-03-02', 'UN', 3, 10, 30, 0, 0, 'S')");
  Produto("1", 0, "S", true);  // conversion does not matter to the reversal
  Produto("2", 0);
  Produto("3", 0);
  Produto("4", 0, "N");
  Produto("5", 0);
  Produto("C", 0, nullptr, true);
  // Each unit of product 2 uses 2 of C, so receiving 5 consumes 10, and the reversal must give the
  // same 10 back.
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) VALUES "
          "('FER', '2', 'FER', 'C', 2)");
  Recebe({{"1", 4}, {"2", 5}, {"4", 2}, {"5", 3}});
  Recebe({{"1", 6}}, "123");
  // Line 3 received without stock entry: the reversal takes it back all the same.
  auto p = LocalizarPedidoResgate(C(), 1, 57);
  ASSERT_TRUE(p);
  // Filled by hand because Recebe always asks for stock entry. This receipt closes the last open
  // line and carries an invoice number, which turns the order to R.
  EntradaResgate e{.empresa = 1, .numero = 57, .hoje = Date{2026, 3, 21}, .entrada_estoque = false, .nota_fiscal = "456",
                   .linhas = p->linhas};
  for (LinhaResgate& l : e.linhas) l.QtdeRecebida = l.CodProduto == "3" ? 4 : 0;
  ResgatarPedido(C(), e);
  EXPECT_EQ(Tipo(), "R");

  // The invoice number alone.
  AlterarNFFornecedor(C(), 1, 57, "999");
  EXPECT_EQ(Tipo(), "R");
  EXPECT_EQ(Conta("PedCompraProd WHERE Aberto = 'N'"), 5);
  // 55 characters are more than the invoice number can hold, and the refusal must arrive as the
  // program's own exception type.
  EXPECT_THROW(AlterarNFFornecedor(C(), 1, 57, std::string(55, '1')), Exception);

  // Taken after the receipts and before the reversal, so the differences below do not depend on
  // how the receipts changed each balance.
  std::map<std::string, double> antes;
  for (const char* x : {"1", "2", "3", "4", "5", "C"}) antes[x] = Estoque(x);
  // The period ends on the issue date of the first four lines: they are in it.
  const std::vector<LinhaConsulta> grade = LinhasDoFornecedor(C(), 1, 7, Date{2026, 3, 1}, Date{2026, 3, 1});
  ASSERT_EQ(grade.size(), 4u);
  // The window repaints after each component (only product 2 has one) and
  // after each line, once that line is reopened.
  std::vector<int> reabertas, esperadas;
  // Counts the lines reopened so far. Product 2 adds an extra entry before its own line is
  // counted, because its component is handled first: in the order 1, 2, 3, 4 the expected list is
  // 1, 1, 2, 3, 4. Building it from the grid avoids assuming that order.
  int feitas = 0;
  for (const LinhaConsulta& l : grade) {
    if (l.CodProduto == "2") esperadas.push_back(feitas);
    esperadas.push_back(++feitas);
  }
  // The callback reads the table at the moment it is called, which proves that a line is already
  // reopened when the window repaints. Product 5 is left out because it is not part of the search.
  EstornarResgate(C(), 1, 7, 57, grade, Date{2026, 4, 2},
                  [&] { reabertas.push_back(Conta("PedCompraProd WHERE Aberto = 'S' AND CodProduto <> '5'")); });
  EXPECT_EQ(reabertas, esperadas);
  EXPECT_EQ(Tipo(), "P");
  // The invoice number is cleared to empty text, not to a null.
  auto nf = Le("SELECT NumNFFornecedor FROM PedCompra WHERE NumPedido = 57");
  EXPECT_FALSE(nf->Fields(0)->IsNull());
  EXPECT_EQ(text::Trim(nf->Fields(0)->AsString()), "");
  // Product 1 gives back both receipts, 4 + 6 = 10. Product 3 loses 4 that never entered, product
  // 4 is not kept in stock, and product 5 lies outside the period.
  const std::map<std::string, double> devolvido = {{"1", -10}, {"2", -5}, {"3", -4}, {"4", 0}, {"5", 0}, {"C", 10}};
  for (const auto& [produto, delta] : devolvido)
    EXPECT_DOUBLE_EQ(Estoque(produto) - antes[produto], delta) << produto;
  // The movement takes back the whole 10 at once, not the 4 and the 6 separately.
  auto m = Le("SELECT i.QtdeMov FROM MovEstoqueItens i JOIN MovEstoque m ON m.CodMovimento = i.CodMovimento WHERE "
              "m.Tipo = 'A' AND m.CodProduto = '1' AND i.Observacao = 'ESTORNO DE PEDIDO RESGATADO ERRADO - Nº PD 57'");
  ASSERT_FALSE(m->IsEmpty());
  EXPECT_DOUBLE_EQ(m->Fields(0)->AsFloat(), -10);
  EXPECT_EQ(Conta("MovEstoque WHERE Tipo = 'A' AND CodProduto = '4'"), 0);
  EXPECT_EQ(Conta("MovEstoque WHERE Tipo = 'A' AND CodProduto = '5'"), 0);
  // A reopened line has 0 in both columns: SaldoPendencia is not put back to the required
  // quantity.
  EXPECT_EQ(Conta("PedCompraProd WHERE Aberto = 'S' AND QtdeRecebida = 0 AND SaldoPendencia = 0"), 4);
  // The line outside the period keeps its receipt.
  auto fora = Le("SELECT QtdeRecebida, Aberto FROM PedCompraProd WHERE CodProduto = '5'");
  EXPECT_DOUBLE_EQ(fora->Fields(0)->AsFloat(), 3);
  EXPECT_EQ(fora->Fields(1)->AsString(), "N");
  // Open again: the receipt finds it.
  EXPECT_TRUE(LocalizarPedidoResgate(C(), 1, 57));
}

}  // namespace
}  // namespace quinvo::purchases
