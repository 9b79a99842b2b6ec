/*
 * Moves quantities between the product stock and the staged items of a sale, in both directions.
 * DevolveEstoqueItem adds one item's quantity back to its product and, for a cancelled sale, to
 * the extra components, with each addition going through Soma. AjustaQuantidadesAoEstoque goes the
 * other way and copies the current stock into the staged quantities, without touching the stock.
 */
#include "sales/entry/data/stock_return.h"

#include <optional>
#include <tuple>
#include <vector>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/product_launch.h"
#include "sales/entry/wizard_steps.h"

namespace quinvo::sales::entry {

namespace {

// QtdeAtual rounded to 6 plus the quantity given back rounded to 6.
void Soma(db::Connection& conn, const std::string& grupo, const std::string& produto, double d) {
  // A quantity of 2.12345678 is added as 2.123457.
  SomaEstoqueArredondado(conn, grupo, produto, number::RoundAbnt(d, 6), 6);
}

// The sale the item belongs to: the open sale taken up again, else the first
// field of its link to a stored item.
int VendaDoItem(const vendas::ItemVendaTMP& item, int numero_venda_aberto) {
  // A sale taken up again wins over the item's own link. Without one, a link "152|3" gives 152,
  // and a blank or non-numeric first field gives 0, which the caller takes as no stored sale.
  if (numero_venda_aberto >= 1) return numero_venda_aberto;
  const auto campo = text::Split(item.NumVendaItem, '|');
  if (campo.empty()) return 0;
  return static_cast<int>(convert::TryParseInteger(text::Trim(campo[0])).value_or(0));
}

}  // namespace

bool DevolveEstoqueItem(db::Connection& conn, const vendas::ItemVendaTMP& item, int numero_venda_aberto,
                        bool completa) {
  registries::sql::Transaction tx(conn);
  db::Query q;
  q.SetConnection(&conn);
  q.SQL.Add("SELECT C.Baixar FROM CadProdutos P JOIN CadProdutosComp C");
  q.SQL.Add("  ON C.CodGrupo = P.CodGrupo AND C.CodProduto = P.CodProduto");
  q.SQL.Add("WHERE P.CodGrupo = :Par0 AND P.CodProduto = :Par1");
  q.ParamByName("Par0")->SetAsString(item.CodGrupo);
  q.ParamByName("Par1")->SetAsString(item.CodProduto);
  q.Open();
  const std::string baixar = q.IsEmpty() ? std::string() : text::Trim(q.Fields(0)->AsString());
  q.Close();
  // A product without a stock row has a blank flag and ends here too, before anything is written.
  if (!(baixar == "S" || (completa && baixar == "B"))) return false;

  // Stays unset when there is no stored line, so that QuantidadeDevolver can tell that case from a
  // stored quantity of 0.
  std::optional<double> gravada;
  if (const int venda = VendaDoItem(item, numero_venda_aberto); venda > 0) {
    db::Query s;
    s.SetConnection(&conn);
    s.SQL.Add(
        "SELECT VE.NumeroVenda, VE.Situacao, VI.NumeroVenda, VI.NumeroLanc, VI.CodGrupo, VI.CodProduto, "
        "VI.Quantidade");
    s.SQL.Add("FROM Vendas AS VE, VendasItens AS VI");
    s.SQL.Add(
        "WHERE VE.NumeroVenda = VI.NumeroVenda AND VI.NumeroVenda = "
        ":Par0 AND VI.NumeroLanc = :Par1");
    // Group and product must match as well as the launch number, so a stored line that has the
    // same number but another product is not taken for this item's.
    s.SQL.Add("  AND VI.CodGrupo = :Par2 AND VI.CodProduto = :Par3");
    s.ParamByName("Par0")->SetAsInteger(venda);
    s.ParamByName("Par1")->SetAsInteger(item.NumeroLanc);
    s.ParamByName("Par2")->SetAsString(item.CodGrupo);
    s.ParamByName("Par3")->SetAsString(item.CodProduto);
    s.Open();
    if (!s.IsEmpty()) gravada = s.Fields(6)->AsFloat();
  }
  Soma(conn, item.CodGrupo, item.CodProduto, QuantidadeDevolver(item.Quantidade, gravada));
  if (!completa) {
    tx.Commit();
    return true;
  }

  // The EXISTS leaves out components whose product is no longer registered, as there is no stock
  // row to add to.
  db::Query c;
  c.SetConnection(&conn);
  c.SQL.Add(
      "SELECT E.CodGrupoExtra, E.CodProdutoExtra, E.QtdeBaixar FROM "
      "CadProdutosBaixaExtra E");
  c.SQL.Add(
      "WHERE E.CodGrupo = :Par0 AND E.CodProduto = :Par1 AND EXISTS "
      "(SELECT 1 FROM CadProdutos P");
  c.SQL.Add(
      "  WHERE P.CodGrupo = E.CodGrupoExtra AND P.CodProduto = "
      "E.CodProdutoExtra)");
  c.ParamByName("Par0")->SetAsString(item.CodGrupo);
  c.ParamByName("Par1")->SetAsString(item.CodProduto);
  c.Open();
  // The components are collected first and the query closed before the stock is updated. A
  // component with QtdeBaixar 0.5 on an item of 4 gets back 2; the staged quantity is used whole,
  // not the difference to the stored line.
  std::vector<std::tuple<std::string, std::string, double>> componentes;
  for (c.First(); !c.Eof(); c.Next())
    componentes.emplace_back(c.Fields(0)->AsString(), c.Fields(1)->AsString(),
                             number::RoundAbnt(c.Fields(2)->AsFloat() * item.Quantidade, 6));
  c.Close();
  for (const auto& [g, p, d] : componentes) Soma(conn, g, p, d);
  tx.Commit();
  return true;
}

void AjustaQuantidadesAoEstoque(db::Connection& principal, db::Connection& trabalho,
                                const std::function<void()>& entre_linhas) {
  namespace sql = registries::sql;
  const auto itens =
      sql::All(trabalho, "SELECT rowid, CodGrupo, CodProduto FROM VendasItensTMP ORDER BY rowid");
  sql::Transaction tx(trabalho);
  for (const sql::Row& i : itens) {
    const auto p = sql::First(principal,
                              "SELECT CodGrupo, CodProduto, QtdeAtual FROM CadProdutos "
                              "WHERE CodGrupo = ? AND CodProduto = ?",
                              {sql::Text(i[1]), sql::Text(i[2])});
    // A registered product with null stock sets the quantity to 0, while a missing product leaves
    // the item unchanged.
    if (p)
      sql::Run(trabalho, "UPDATE VendasItensTMP SET Quantidade = ? WHERE rowid = ?",
               {(*p)[2].IsNull() ? 0.0 : (*p)[2].ToDouble(), i[0].ToInt64()});
    // Runs for items without a product too, and while the transaction is still open, so the new
    // quantities are not yet committed when it is called.
    if (entre_linhas) entre_linhas();
  }
  tx.Commit();
}

}  // namespace quinvo::sales::entry
