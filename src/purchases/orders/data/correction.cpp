/*
 * Lists a supplier's order lines for a period, changes the supplier invoice numbers of an order
 * and reverses a receipt. The listing produces rows of the type that the reversal takes as its
 * grid, and the reversal works from the quantities, values and issue dates in those rows without
 * reading them again. Both writing functions commit once, at their end, so their updates take
 * effect together.
 */
#include "purchases/orders/data/correction.h"

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "purchases/orders/order_math.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;

namespace {

// A null counts as zero, so a product without a stored stock of its own goes to -3 when 3 units
// are taken back.
double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }

// Finds the movement header under which a product's reversals are booked. The oldest one of type
// 'A' is reused and a new one is inserted only when there is none, so repeated reversals gather
// under one header. Search and insert cut the codes to the same lengths; otherwise an overlong
// code would not find its own header again.
int64_t MovimentoEstorno(db::Connection& c, const std::string& grupo, const std::string& produto,
                         const std::string& descricao) {
  if (auto m = sql::First(c,
                          "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? AND "
                          "Tipo = 'A' ORDER BY CodMovimento",
                          {Corta(grupo, 24), Corta(produto, 36)}))
    return (*m)[0].ToInt64();
  return sql::Insert(c, "MovEstoque",
                     {{"CodGrupo", Corta(grupo, 24)},
                      {"CodProduto", Corta(produto, 36)},
                      {"Descricao", Corta(descricao, 54)},
                      {"Tipo", "A"},
                      {"Observacao", Corta("ESTORNO DE PEDIDO RESGATADO ERRADO", 35)}},
                     "CodMovimento");
}

}  // namespace

// Both ends of the period are included. A line without an issue date is left out, because a
// comparison with null does not hold in SQL.
std::vector<LinhaConsulta> LinhasDoFornecedor(db::Connection& c, int empresa, int fornecedor, Date inicio, Date fim) {
  std::vector<LinhaConsulta> out;
  for (const sql::Row& r : sql::All(c,
                                    "SELECT NumPedido, CodGrupo, CodProduto, Descricao, QtdeRequerida, QtdeRecebida, "
                                    "ValorUnit, ValorTotal, Aberto, Emissao FROM PedCompraProd WHERE CodEmpresa = ? AND "
                                    "CodFornecedor = ? AND Emissao >= ? AND Emissao <= ? ORDER BY NumPedido",
                                    {empresa, fornecedor, inicio, fim})) {
    LinhaConsulta l;
    l.NumPedido = sql::Int(r[0]);
    l.CodGrupo = sql::Text(r[1]);
    l.CodProduto = sql::Text(r[2]);
    l.Descricao = sql::Text(r[3]);
    l.QtdeRequerida = Num(r[4]);
    l.QtdeRecebida = Num(r[5]);
    l.ValorUnit = Num(r[6]);
    l.ValorTotal = Num(r[7]);
    // Only an exact "N" closes a line; an empty mark counts as open.
    l.aberto = sql::Text(r[8]) != "N";
    if (!r[9].IsNull()) l.Emissao = r[9].ToDate();
    out.push_back(l);
  }
  return out;
}

void AlterarNFFornecedor(db::Connection& c, int empresa, int numero, const std::string& nf) {
  // Checked before the transaction starts, and refused instead of cut as other texts here are, so
  // no invoice number is lost unnoticed.
  if (nf.size() > 54)
    throw Exception("Os números de NF do fornecedor do pedido " + std::to_string(numero) +
                    " passam de 54 caracteres!");
  sql::Transaction tx(c);
  sql::Run(c, "UPDATE PedCompra SET NumNFFornecedor = ? WHERE CodEmpresa = ? AND NumPedido = ?", {nf, empresa, numero});
  tx.Commit();
}

// Undoes the receipt of order `numero`: resets the order header, takes the received quantities out
// of stock, books the movements and reopens the lines. `repintar` may be empty; it is called while
// the transaction is still open, so an exception from it leaves before the commit.
void EstornarResgate(db::Connection& c, int empresa, int fornecedor, int numero, const std::vector<LinhaConsulta>& grade,
                     Date hoje, const std::function<void()>& repintar) {
  const auto repaint = [&repintar] {
    if (repintar) repintar();
  };
  sql::Transaction tx(c);
  sql::Run(c, "UPDATE PedCompra SET NumNFFornecedor = '', Tipo = 'P' WHERE CodEmpresa = ? AND NumPedido = ?",
           {empresa, numero});
  const std::string estorno = "ESTORNO DE PEDIDO RESGATADO ERRADO - Nº PD " + std::to_string(numero);
  for (const LinhaConsulta& r : grade) {
    // The grid may list several orders of the supplier; only the lines of this one are touched.
    if (r.NumPedido != numero) continue;
    const std::string& grupo = r.CodGrupo;
    const std::string& produto = r.CodProduto;
    const double q = r.QtdeRecebida;
    // Products whose purchases enter stock give back the whole received
    // quantity, whatever the receipt chose and whatever their conversion.
    auto comp = sql::First(c, "SELECT Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ?",
                           {Corta(grupo, 16), produto});
    // Without a "S" here, or without a row at all, stock and movements are skipped, but the order
    // line is still reopened below.
    if (comp && text::Trim(sql::Text((*comp)[0])) == "S") {
      // Stays empty when the product has no row in CadProdutos; the movement is then booked with a
      // null balance.
      std::optional<double> atual;
      if (auto p = sql::First(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                              {Corta(grupo, 16), produto})) {
        atual = Num((*p)[0]) - q;
        sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {*atual, Corta(grupo, 16), produto});
      }
      const int64_t mov = MovimentoEstorno(c, grupo, produto, r.Descricao);
      // Books one item under the product's header with the balance passed in. It serves both the
      // product and its extra products, so they share the header and the reversal text.
      const auto linha = [&](std::optional<double> estoque) {
        sql::Insert(c, "MovEstoqueItens",
                    {{"CodMovimento", mov},
                     {"DataMov", hoje},
                     {"QtdeMov", -q},
                     {"QtdeAtual", estoque ? db::Value(*estoque) : db::Value()},
                     {"ValorUnitItem", r.ValorUnit},
                     {"ValorTotalItem", r.ValorTotal},
                     {"Observacao", Corta(estorno, 54)}});
      };
      linha(atual);
      for (const sql::Row& x : sql::All(c,
                                        "SELECT b.CodGrupoExtra, b.CodProdutoExtra, b.QtdeBaixar, p.QtdeAtual FROM "
                                        "CadProdutosBaixaExtra b JOIN CadProdutos p ON p.CodGrupo = b.CodGrupoExtra AND "
                                        "p.CodProduto = b.CodProdutoExtra WHERE b.CodGrupo = ? AND b.CodProduto = ?",
                                        {grupo, produto})) {
        // Extra products move the opposite way from the main one: with a stock of 5, a QtdeBaixar
        // of 2 and 3 units reversed, the new stock is 5 + 2 x 3 = 11.
        const double novo = Num(x[3]) + Num(x[2]) * q;
        sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {novo, sql::Text(x[0]), sql::Text(x[1])});
        linha(novo);
        repaint();
      }
    }
    // The searched line itself: same order, supplier, product and issue date.
    sql::Run(c,
             "UPDATE PedCompraProd SET QtdeRecebida = 0, SaldoPendencia = 0, Aberto = 'S' WHERE CodEmpresa = ? AND "
             "NumPedido = ? AND CodFornecedor = ? AND CodGrupo = ? AND CodProduto = ? AND Emissao = ?",
             {empresa, numero, fornecedor, grupo, produto, r.Emissao});
    repaint();
  }
  // Reached only after every line has been handled, so an error on a later line does not commit
  // the earlier ones alone.
  tx.Commit();
}

}  // namespace quinvo::purchases
