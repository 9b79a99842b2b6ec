/*
 * Cancels a stored launch without deleting its header or items: stock goes back product by product
 * with a movement recorded for each line, the document number may be released, receivables are
 * deleted and the header is marked. Everything on the connection runs under one transaction whose
 * commit is the last step. The header's status is read first because later texts quote it after
 * the row has changed. Item rows are loaded into memory before any stock is written.
 */
#include "sales/entry/data/launch_delete.h"

#include <tuple>
#include <vector>

#include "core/audit/audit_log.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

namespace {

// Single rounding rule for stock and moved quantities: 0.1234567 becomes 0.123457.
double R6(double v) { return number::RoundAbnt(v, 6); }

// The first n characters of a UTF-8 text (the columns count characters).
std::string Prefixo(const std::string& s, std::size_t n) { return std::string(text::FirstChars(s, n)); }

struct ItemGravado {
  int lanc;
  std::string grupo, produto, descricao;
  double quantidade, unitario, total;
};

}  // namespace

void ExcluirLancamento(db::Connection& conn, const ExclusaoLancamento& e) {
  registries::sql::Transaction tx(conn);
  db::Query v;
  v.SetConnection(&conn);
  v.SQL.Add("SELECT Situacao, NumeroPedOS FROM Vendas WHERE NumeroVenda = :Par0");
  v.ParamByName("Par0")->SetAsInteger(e.numero_venda);
  v.Open();
  // An unknown sale number ends here with nothing written, so neither a movement nor a log entry
  // is produced.
  if (v.IsEmpty()) return;
  const std::string situacao = text::Trim(v.Fields(0)->AsString());
  // A null document number reads as 0, which the later test for at least 1 treats as nothing to
  // release.
  const int64_t pedos = v.Fields(1)->IsNull() ? 0 : v.Fields(1)->AsInteger();
  v.Close();

  // The items that took stock: with their complement, their product's
  // stock row and BaixarEstoque "S" or "B".
  db::Query i;
  i.SetConnection(&conn);
  i.SQL.Add("SELECT VI.NumeroLanc, VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorUnitItem,");
  i.SQL.Add("       VI.ValorTotalItem");
  i.SQL.Add("FROM VendasItens VI");
  // The inner join drops items without a matching complement row, so such lines get neither stock
  // nor a movement.
  i.SQL.Add("JOIN VendasItensComp C ON C.NumeroVenda = VI.NumeroVenda AND C.NumeroLanc = VI.NumeroLanc");
  i.SQL.Add("  AND C.CodGrupo = VI.CodGrupo AND C.CodProduto = VI.CodProduto");
  i.SQL.Add("WHERE VI.NumeroVenda = :Par0 AND C.BaixarEstoque IN ('S', 'B')");
  i.SQL.Add(
      "  AND EXISTS (SELECT 1 FROM CadProdutosComp P WHERE P.CodGrupo = VI.CodGrupo AND P.CodProduto = VI.CodProduto)");
  i.SQL.Add("ORDER BY VI.NumeroLanc");
  i.ParamByName("Par0")->SetAsInteger(e.numero_venda);
  i.Open();
  std::vector<ItemGravado> itens;
  // Copying the rows out lets the query close before the loop starts updating and inserting on the
  // same connection.
  for (i.First(); !i.Eof(); i.Next())
    itens.push_back({static_cast<int>(i.Fields(0)->AsInteger()), i.Fields(1)->AsString(), i.Fields(2)->AsString(),
                     i.Fields(3)->AsString(), i.Fields(4)->AsFloat(), i.Fields(5)->AsFloat(), i.Fields(6)->AsFloat()});
  i.Close();

  const std::string obs = "ITEM EXCLUÍDO DO " + situacao;
  for (const auto& item : itens) {
    // Stock and quantity are each rounded to 6 decimals before they add up;
    // the row stays locked until the deletion commits.
    db::Query u;
    u.SetConnection(&conn);
    // Read again for every line, so two lines of one product add up: with 10 in stock, lines of 2
    // and 3 leave 12 and then 15.
    u.SQL.Add("SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = :Par0 AND CodProduto = :Par1 WITH LOCK");
    u.ParamByName("Par0")->SetAsString(item.grupo);
    u.ParamByName("Par1")->SetAsString(item.produto);
    u.Open();
    const bool tem_produto = !u.IsEmpty();
    // A null stock counts as 0. Without a product row the balance stays 0 and the update is
    // skipped, but the movement below is still recorded.
    const double atual =
        tem_produto ? R6(u.Fields(0)->IsNull() ? 0 : u.Fields(0)->AsFloat()) + R6(item.quantidade) : 0;
    u.Close();
    if (tem_produto) {
      db::Query w;
      w.SetConnection(&conn);
      w.SQL.Add("UPDATE CadProdutos SET QtdeAtual = :Par0 WHERE CodGrupo = :Par1 AND CodProduto = :Par2");
      w.ParamByName("Par0")->SetAsFloat(atual);
      w.ParamByName("Par1")->SetAsString(item.grupo);
      w.ParamByName("Par2")->SetAsString(item.produto);
      w.ExecSQL();
    }

    db::Query m;
    m.SetConnection(&conn);
    m.SQL.Add("INSERT INTO MovEstoque (CodGrupo, CodProduto, Descricao, Observacao, Tipo)");
    // RETURNING hands back the key of the new movement, which is why this insert is opened like a
    // select; the item row below needs that key.
    m.SQL.Add("VALUES (:Par0, :Par1, :Par2, :Par3, 'E') RETURNING CodMovimento");
    m.ParamByName("Par0")->SetAsString(item.grupo);
    m.ParamByName("Par1")->SetAsString(item.produto);
    m.ParamByName("Par2")->SetAsString(Prefixo(text::Trim(item.descricao), 54));
    m.ParamByName("Par3")->SetAsString(obs);
    m.Open();
    const int64_t movimento = m.Fields(0)->AsInteger();
    m.Close();

    db::Query l;
    l.SetConnection(&conn);
    l.SQL.Add("INSERT INTO MovEstoqueItens (CodMovimento, DataMov, QtdeMov, QtdeAtual, ValorUnitItem, ValorTotalItem,");
    l.SQL.Add("  Observacao) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6)");
    l.ParamByName("Par0")->SetAsInteger(movimento);
    l.ParamByName("Par1")->SetAsDate(e.hoje);
    // The returned quantity is stored with a negative sign, while QtdeAtual beside it holds the
    // balance after the return: giving 5 back to a stock of 10 records -5 and 15.
    l.ParamByName("Par2")->SetAsFloat(-R6(item.quantidade));
    l.ParamByName("Par3")->SetAsFloat(R6(atual));
    l.ParamByName("Par4")->SetAsFloat(item.unitario);
    l.ParamByName("Par5")->SetAsFloat(item.total);
    l.ParamByName("Par6")->SetAsString(obs + " " + std::to_string(e.numero_venda));
    l.ExecSQL();
  }

  // Numbers are released only when the launch has one and the company's counter is independent.
  if (e.contador_independente && pedos >= 1) {
    db::Query d;
    d.SetConnection(&conn);
    d.SQL.Add("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (:Par0, :Par1)");
    d.ParamByName("Par0")->SetAsInteger(pedos);
    // The callback is invoked only on this path, so no reason is requested when no number is
    // released. An unset callback gives an empty reason, and a longer one is cut to 24 characters.
    d.ParamByName("Par1")->SetAsString(Prefixo(e.motivo ? e.motivo() : std::string(), 24));
    d.ExecSQL();
  }
  // Both statements take the sale number as their only parameter, so one loop serves them. The
  // header row survives with status EXC.
  for (const char* sql : {"DELETE FROM CTRLFaturamento WHERE NumeroVenda = :Par0",
                          "UPDATE Vendas SET Situacao = 'EXC' WHERE NumeroVenda = :Par0"}) {
    db::Query q;
    q.SetConnection(&conn);
    q.SQL.Add(sql);
    q.ParamByName("Par0")->SetAsInteger(e.numero_venda);
    q.ExecSQL();
  }
  // Uses the status read at the start, since the row itself already says EXC. An exception here
  // would leave before the commit.
  GravaLogOperacao("VENDASEXIST", "EXCLUSÃO - " + situacao + " " + std::to_string(e.numero_venda), e.usuario,
                   text::UpperAscii(e.computador));
  tx.Commit();
}

}  // namespace quinvo::sales::entry
