/*
 * Receives goods against purchase orders and passes what is still pending on to a new order.
 * LocalizarPedidoResgate and PedidosEmAberto find the open orders; the quantities entered for
 * their lines then go to ResgatarPedido, which updates stock, movements, order lines, lots and
 * header in one transaction. Its callbacks run while that transaction is open.
 * ReutilizarPendencias instead builds new lines from the open quantities and leaves both the
 * writing and the closing of the old order to GravarPedidoCompra.
 */
#include "purchases/orders/data/receipt.h"

#include <cmath>

#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/order_math.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;

namespace {

double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
// Order line quantities are kept to 4 decimals and product stock to 5. The rounding matters for
// more than display: a line closes when its balance equals exactly 0, and plain doubles miss that,
// as 0.3 - 0.1 - 0.2 does not give 0.
double R4(double v) { return number::RoundAbnt(v, 4); }
double R5(double v) { return number::RoundAbnt(v, 5); }

// An order line as stored before the receipt. Emissao is optional so that a missing date goes into
// the lot as NULL rather than as a made-up one.
struct LinhaGravada {
  int CodFornecedor = 0;
  std::string CodGrupo, CodProduto, Descricao;
  std::optional<Date> Emissao;
  double QtdeRequerida = 0, QtdeRecebida = 0, ValorUnit = 0, ValorTotal = 0;
};

// Reads the line again from the table, so that the receipt adds to the quantity stored now and not
// to what the window loaded. Empty when the line no longer exists.
std::optional<LinhaGravada> Linha(db::Connection& c, int empresa, const LinhaResgate& l) {
  auto r = sql::First(c,
                      "SELECT CodFornecedor, CodGrupo, CodProduto, Descricao, Emissao, QtdeRequerida, QtdeRecebida, "
                      "ValorUnit, ValorTotal FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ? AND CodGrupo = ? "
                      "AND CodProduto = ?",
                      {empresa, l.NumPedido, l.CodGrupo, l.CodProduto});
  if (!r) return std::nullopt;
  LinhaGravada g;
  g.CodFornecedor = sql::Int((*r)[0]);
  g.CodGrupo = sql::Text((*r)[1]);
  g.CodProduto = sql::Text((*r)[2]);
  g.Descricao = sql::Text((*r)[3]);
  if (!(*r)[4].IsNull()) g.Emissao = (*r)[4].ToDate();
  g.QtdeRequerida = Num((*r)[5]);
  g.QtdeRecebida = Num((*r)[6]);
  g.ValorUnit = Num((*r)[7]);
  g.ValorTotal = Num((*r)[8]);
  return g;
}

// The product's stock after the receipt (none when it is not registered).
std::optional<double> EntraNoEstoque(db::Connection& c, const std::string& grupo, const std::string& produto,
                                     double q) {
  auto p = sql::First(c, "SELECT QtdeAtual, ExigeConversao FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                      {Corta(grupo, 16), produto});
  if (!p) return std::nullopt;
  const bool conversao = !(*p)[1].IsNull() && (*p)[1].ToBool();
  // A product marked ExigeConversao does not get the received quantity added; its stock is just
  // rewritten, rounded. With 10 in stock and 2.5 received, a normal product goes to 12.5 and a
  // marked one stays at 10. NULL in the mark counts as not marked.
  const double atual = conversao ? R5(Num((*p)[0])) : R5(R5(Num((*p)[0])) + R5(q));
  sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
           {atual, Corta(grupo, 16), produto});
  return atual;
}

// The product's purchase movement header, made on its first purchase.
int64_t Movimento(db::Connection& c, const std::string& grupo, const std::string& produto, const std::string& descricao) {
  // The lowest CodMovimento is taken, so later purchases of a product gather under the same header
  // even if it has several.
  if (auto m = sql::First(c,
                          "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? AND "
                          "Tipo = 'C' ORDER BY CodMovimento",
                          {Corta(grupo, 24), Corta(produto, 36)}))
    return (*m)[0].ToInt64();
  return sql::Insert(c, "MovEstoque",
                     {{"CodGrupo", Corta(grupo, 24)},
                      {"CodProduto", Corta(produto, 36)},
                      {"Descricao", Corta(descricao, 54)},
                      {"Tipo", "C"},
                      {"Observacao", "COMPRA"}},
                     "CodMovimento");
}

// Writes one item under the movement header. A product without registered stock gets NULL in
// QtdeAtual, not 0.
void LinhaMovimento(db::Connection& c, int64_t movimento, const Date& hoje, double q, std::optional<double> atual,
                    double unit, double total, const std::string& obs) {
  sql::Insert(c, "MovEstoqueItens",
              {{"CodMovimento", movimento},
               {"DataMov", hoje},
               {"QtdeMov", q},
               {"QtdeAtual", atual ? db::Value(*atual) : db::Value()},
               {"ValorUnitItem", unit},
               {"ValorTotalItem", total},
               {"Observacao", Corta(obs, 54)}});
}

}  // namespace

// Finds an order for receipt while its header is still "P" and it has open lines. The result may
// hold an empty linhas, when each open line is already fully received.
std::optional<PedidoResgate> LocalizarPedidoResgate(db::Connection& c, int empresa, int numero,
                                                    const std::function<void()>& achou) {
  auto h = sql::First(c,
                      "SELECT CodFornecedor, Fornecedor FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ? AND "
                      "Tipo = 'P'",
                      {empresa, numero});
  if (!h) return std::nullopt;
  // Called once the header is found and before the lines are read, so the caller can be told of an
  // order for which nothing is returned in the end.
  if (achou) achou();
  PedidoResgate p;
  p.NumPedido = numero;
  p.CodFornecedor = sql::Int((*h)[0]);
  p.Fornecedor = sql::Text((*h)[1]);
  const auto linhas = sql::All(c,
                               "SELECT CodGrupo, CodProduto, Descricao, QtdeRequerida, QtdeRecebida, ValorTotal, Emissao "
                               "FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ? AND Aberto = 'S' ORDER BY CodProduto",
                               {empresa, numero});
  if (linhas.empty()) return std::nullopt;
  // The order's date is taken from its last line in product order.
  if (!linhas.back()[6].IsNull()) p.Emissao = linhas.back()[6].ToDate();
  for (const sql::Row& r : linhas) {
    const double pendencia = Num(r[3]) - Num(r[4]);
    // A line received in full or beyond is left out, even if still marked open, and does not count
    // in the total.
    if (pendencia <= 0) continue;
    // Adds the line's full value, not the share still pending: with 10 required, 4 received and a
    // value of 200, the pending balance is 6 and the total grows by 200.
    p.total += Num(r[5]);
    LinhaResgate l;
    l.NumPedido = numero;
    l.CodGrupo = sql::Text(r[0]);
    l.CodProduto = sql::Text(r[1]);
    l.Descricao = Corta(sql::Text(r[2]), 120);
    l.QtdeRequerida = Num(r[3]);
    l.SaldoPendencia = pendencia;
    p.linhas.push_back(l);
  }
  return p;
}

std::vector<std::pair<int, Date>> PedidosEmAberto(db::Connection& c, int empresa, int fornecedor) {
  std::vector<std::pair<int, Date>> out;
  for (const sql::Row& r : sql::All(c,
                                    "SELECT NumPedido, Emissao FROM PedCompra WHERE CodEmpresa = ? AND CodFornecedor = ? "
                                    "AND Tipo = 'P' ORDER BY NumPedido",
                                    {empresa, fornecedor}))
    out.emplace_back(sql::Int(r[0]), r[1].IsNull() ? Date() : r[1].ToDate());
  return out;
}

double EstoqueComponente(double atual, double e) {
  if (atual >= 0) return atual - e;
  // A component already below zero: the distance between what it lacks and
  // what this receipt takes.
  const double a = R4(std::fabs(atual));
  return a <= e ? e - a : a - e;
}

// Receives the entered lines of one order. A line without a quantity, or gone from the table, is
// skipped without an error, and recebeu in the result tells whether any line was received.
ResultadoResgate ResgatarPedido(db::Connection& c, const EntradaResgate& e) {
  sql::Transaction tx(c);
  ResultadoResgate r;
  const std::string obs = "COMPRA - PD Nº " + std::to_string(e.numero);
  for (const LinhaResgate& w : e.linhas) {
    // The previous line is done: the window's messages run.
    if (e.apos_linha && &w != &e.linhas.front()) e.apos_linha();
    const double q = w.QtdeRecebida;
    if (q <= 0) continue;
    const std::optional<LinhaGravada> g = Linha(c, e.empresa, w);
    if (!g) continue;
    if (e.entrada_estoque) {
      // Three outcomes: no row here reports the product in fora_do_estoque, "S" moves the stock,
      // and another value does neither. The order line itself is received in each case.
      auto comp = sql::First(c, "SELECT Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ?",
                             {Corta(g->CodGrupo, 16), g->CodProduto});
      if (!comp) {
        r.fora_do_estoque.push_back({g->CodGrupo, g->CodProduto, g->Descricao, q});
      } else if (sql::Text((*comp)[0]) == "S") {
        // Runs before the movement is written, because the movement item records the stock after
        // the receipt.
        const std::optional<double> atual = EntraNoEstoque(c, g->CodGrupo, g->CodProduto, q);
        const int64_t mov = Movimento(c, g->CodGrupo, g->CodProduto, g->Descricao);
        LinhaMovimento(c, mov, e.hoje, q, atual, g->ValorUnit, g->ValorTotal, obs);
        // Receiving a product also takes its components out of stock. Components marked
        // ExigeConversao are filtered out by the query and stay unchanged.
        for (const sql::Row& x : sql::All(c,
                                          "SELECT b.CodGrupoExtra, b.CodProdutoExtra, b.QtdeBaixar, p.QtdeAtual FROM "
                                          "CadProdutosBaixaExtra b JOIN CadProdutos p ON p.CodGrupo = b.CodGrupoExtra AND "
                                          "p.CodProduto = b.CodProdutoExtra WHERE b.CodGrupo = ? AND b.CodProduto = ? AND "
                                          "(p.ExigeConversao IS NULL OR p.ExigeConversao = FALSE)",
                                          {g->CodGrupo, g->CodProduto})) {
          // QtdeBaixar is the amount per unit received: with 2 per unit and 5 units received, 10
          // of the component are taken.
          const double novo = EstoqueComponente(Num(x[3]), Num(x[2]) * q);
          sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                   {novo, sql::Text(x[0]), sql::Text(x[1])});
          LinhaMovimento(c, mov, e.hoje, q, novo, g->ValorUnit, g->ValorTotal, obs);
        }
      }
    }
    // The balance comes from the entry and does not go below 0. With 6 pending, receiving 4 leaves
    // 2 and the line open; receiving 7 gives 0 and closes it.
    const double saldo = R4(w.SaldoPendencia) >= R4(q) ? R4(R4(w.SaldoPendencia) - R4(q)) : 0;
    const double recebida = R4(R4(g->QtdeRecebida) + R4(q));
    sql::Run(c,
             "UPDATE PedCompraProd SET SaldoPendencia = ?, QtdeRecebida = ?, Aberto = ? WHERE CodEmpresa = ? AND "
             "NumPedido = ? AND CodGrupo = ? AND CodProduto = ?",
             {saldo, recebida, saldo == 0 ? "N" : "S", e.empresa, w.NumPedido, w.CodGrupo, w.CodProduto});
    // Each receipt of a line adds a lot row. Its QtdeRecebida is the running total, so receipts of
    // 4 and then 3 leave lots with 4 and 7.
    sql::Insert(c, "PedCompraProdLote",
                {{"CodEmpresa", e.empresa},
                 {"NumPedido", w.NumPedido},
                 {"CodFornecedor", g->CodFornecedor},
                 {"CodGrupo", g->CodGrupo},
                 {"CodProduto", g->CodProduto},
                 {"DataCompra", g->Emissao ? db::Value(*g->Emissao) : db::Value()},
                 {"DataResgate", e.hoje},
                 {"Especie", sql::OrNull(Corta(w.Especie, 16))},
                 {"QtdeRequerida", g->QtdeRequerida},
                 {"QtdeRecebida", recebida}});
    // Compares the quantity required with the total received so far, not with this receipt alone.
    // The callback runs before the commit, so what it is told may still be undone.
    if (w.QtdeRequerida > recebida) {
      ++r.incompletas;
      if (e.incompleta)
        e.incompleta({w.NumPedido, g->CodFornecedor, g->CodGrupo, g->CodProduto, g->Descricao, w.Especie, g->Emissao,
                      g->QtdeRequerida, recebida, g->ValorTotal});
    }
    r.recebeu = true;
  }
  // Stands in for the call the loop makes before each following line, so n entered lines give n
  // calls, skipped lines included.
  if (e.apos_linha && !e.linhas.empty()) e.apos_linha();
  // The header is touched when at least one line was received and an invoice number was given; its
  // type changes in this same step.
  if (r.recebeu && !e.nota_fiscal.empty()) {
    auto h = sql::First(c, "SELECT NumNFFornecedor FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ?",
                        {e.empresa, e.numero});
    if (h) {
      const std::string antes = sql::Text((*h)[0]);
      // Invoice numbers of successive receipts are joined: "123" followed by "456" is stored as
      // "123|456".
      const std::string nf = antes.empty() ? e.nota_fiscal : antes + "|" + e.nota_fiscal;
      // Must follow the line updates: it sees the lines this transaction has just closed, and the
      // order becomes "R" when none is left open.
      const bool aberto = sql::First(c, "SELECT FIRST 1 1 FROM PedCompraProd WHERE NumPedido = ? AND Aberto = 'S'",
                                     {e.numero})
                              .has_value();
      sql::Run(c, std::string("UPDATE PedCompra SET NumNFFornecedor = ?") + (aberto ? "" : ", Tipo = 'R'") +
                      " WHERE CodEmpresa = ? AND NumPedido = ?",
               {nf, e.empresa, e.numero});
    }
  }
  // The last point at which the caller can stop the receipt: an exception thrown here skips the
  // commit.
  if (e.antes_de_confirmar) e.antes_de_confirmar(r);
  tx.Commit();
  return r;
}

// Reads the open lines and hands them over as a new order, returning its number. It opens no
// transaction itself, since the store has its own and may repeat it.
int ReutilizarPendencias(db::Connection& c, int empresa, int numero, Date hoje) {
  auto h = sql::First(c, "SELECT CodFornecedor, Fornecedor FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ?",
                      {empresa, numero});
  if (!h) throw Exception("O pedido " + std::to_string(numero) + " não existe nesta empresa!");
  std::vector<LinhaPedido> novas;
  for (const sql::Row& r : sql::All(c,
                                    "SELECT CodFornecedor, CodGrupo, CodProduto, Descricao, Unidade, QtdeRequerida, "
                                    "QtdeRecebida, ValorUnit, AliquotaICMS, AliquotaIPI FROM PedCompraProd WHERE "
                                    "CodEmpresa = ? AND NumPedido = ? AND Aberto = 'S' ORDER BY CodProduto",
                                    {empresa, numero})) {
    LinhaPedido l;
    l.CodEmpresa = empresa;
    l.CodFornecedor = sql::Int(r[0]);
    l.CodGrupo = sql::Text(r[1]);
    l.CodProduto = sql::Text(r[2]);
    l.Descricao = sql::Text(r[3]);
    l.Unidade = sql::Text(r[4]);
    // Just the missing part is ordered again, and the values are worked out anew from it. With 10
    // required, 4 received and a unit price of 20, the new line has 6 units worth 120; ICMS at 18%
    // is 21.60.
    l.Quantidade = Num(r[5]) - Num(r[6]);
    l.ValorUnit = Num(r[7]);
    // A negative rate is taken as 0, so it cannot produce a negative tax value.
    l.AliquotaICMS = Num(r[8]) > 0 ? Num(r[8]) : 0;
    l.AliquotaIPI = Num(r[9]) > 0 ? Num(r[9]) : 0;
    l.ValorICMS = l.ValorUnit * l.Quantidade * l.AliquotaICMS / 100;
    l.ValorIPI = l.ValorUnit * l.Quantidade * l.AliquotaIPI / 100;
    l.ValorTotal = l.Quantidade * l.ValorUnit;
    novas.push_back(l);
  }
  // The new order goes through the store (its number under the lock), the
  // old one is closed in the same transaction.
  GravacaoPedido g;
  g.empresa = empresa;
  g.cod_fornecedor = sql::Int((*h)[0]);
  g.fornecedor = sql::Text((*h)[1]);
  g.hoje = hoje;
  g.linhas = novas;
  g.detalhes.Tipo = 'P';
  // Together with novo, which stays true by default, this makes the store write the short form of
  // a new order and close the old one.
  g.fecha_pedido = numero;
  return GravarPedidoCompra(c, g).numero;
}

}  // namespace quinvo::purchases
