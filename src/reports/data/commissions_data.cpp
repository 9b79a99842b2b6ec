/*
 * Selects commission rows, recalculates or deletes them, and copies a selection to a local work
 * table. SelecionaComissoes builds its SQL from the filter and completes each sale with three
 * small lookups; its rows can then go to RecalculaComissoes, which updates the database and the
 * list, or to GravaComissoesTrabalho. RecalculaComissoes, ExcluiComissao and
 * GravaComissoesTrabalho each run in a transaction of their own: an exception rolls it back and is
 * passed on.
 */
#include "reports/data/commissions_data.h"

#include <set>

#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;

std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
int Inteiro(const db::Value& v) { return v.IsNull() ? 0 : static_cast<int>(v.ToInt64()); }
double Real(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }

}  // namespace

std::vector<LinhaComissao> SelecionaComissoes(db::Connection& c, const FiltroComissoes& f) {
  std::vector<LinhaComissao> out;
  if (f.tipo != "OS" && f.tipo != "PD" && f.tipo != "NF") return out;
  std::string s =
      "SELECT CV.CodEmpresa, CV.CodVendedor, CV.NumeroVenda, CV.NumeroCli, CV.Nome, CV.DataVenda, "
      "CV.ValorVenda, CV.ValorComissao, CV.Pago, CV.DataPagto, CV.Tipo FROM ComissaoVend CV";
  // An inner join, so for NF a commission whose sale is not in Vendas is left out; OS and PD rows
  // are taken without that check.
  if (f.tipo == "NF") s += " JOIN Vendas V ON V.NumeroVenda = CV.NumeroVenda";
  s += " WHERE CV.CodVendedor = ? AND CV.DataVenda >= ? AND CV.DataVenda <= ? AND CV.Tipo = ?";
  // The values follow the order of the question marks, so the optional company is appended to both
  // text and values after the four fixed ones. The payment conditions are literals and need no
  // value.
  sql::Linha valores{f.vendedor, f.de, f.ate, f.tipo};
  if (f.empresa) {
    s += " AND CV.CodEmpresa = ?";
    valores.push_back(*f.empresa);
  }
  if (f.tipo == "NF" && f.pagamento == "PAGAS") s += " AND CV.Pago = 'S'";
  if (f.tipo == "NF" && f.pagamento == "NÃO PAGAS") s += " AND CV.Pago = 'N'";
  s += " Order By CV.DataVenda";
  std::set<int> vistas;
  for (const sql::Linha& l : sql::Consulta(c, s, valores)) {
    LinhaComissao x;
    x.CodEmpresa = Inteiro(l[0]);
    x.CodVendedor = Inteiro(l[1]);
    x.NumeroVenda = Inteiro(l[2]);
    // Rows come by DataVenda, so the earliest row of a sale is kept. Skipping repeats here also
    // saves them the three lookups below.
    if (!vistas.insert(x.NumeroVenda).second) continue;
    x.NumeroCli = Inteiro(l[3]);
    x.Nome = TextoValor(l[4]);
    if (!l[5].IsNull()) x.DataVenda = l[5].ToDate();
    x.ValorVenda = DuasCasas(Real(l[6]));
    x.ValorComissao = DuasCasas(Real(l[7]));
    x.Pago = TextoValor(l[8]);
    if (!l[9].IsNull()) x.DataPagto = l[9].ToDate();
    x.Tipo = TextoValor(l[10]);
    if (const auto v = sql::Primeira(c, "SELECT NumeroNFe FROM Vendas WHERE NumeroVenda = ?", {x.NumeroVenda});
        v && !(*v)[0].IsNull()) {
      const std::string n = TextoValor((*v)[0]);
      // Nine digits, 999999999 at most, fit a 32-bit int, while ten could make std::stoi throw.
      // "000123" becomes 123; a text with other characters leaves the number empty.
      if (!n.empty() && text::AllDigits(n) && n.size() < 10) x.NumeroNFe = std::stoi(n);
    }
    if (const auto i = sql::Primeira(c, "SELECT FIRST 1 Descricao, ValorUnitItem FROM VendasItens WHERE NumeroVenda = ?",
                                     {x.NumeroVenda})) {
      x.Descricao = TextoValor((*i)[0]);
      if (!(*i)[1].IsNull()) x.ValorUnitItem = (*i)[1].ToDouble();
    }
    if (const auto p = sql::Primeira(c, "SELECT FIRST 1 PesoBruto FROM VendasTransp WHERE NumeroVenda = ?",
                                     {x.NumeroVenda}))
      x.PesoBruto = TextoValor((*p)[0]);
    out.push_back(std::move(x));
  }
  return out;
}

// No link gives nullopt, but a link with a null Comissao gives 0. RecalculaComissoes tells them
// apart: the first leaves the row as it is, the second computes with 0 percent.
std::optional<double> PercentualCliente(db::Connection& c, int cod_cliente) {
  const auto l = sql::Primeira(c, "SELECT FIRST 1 Comissao FROM CadClientesVendedores WHERE CodCliente = ?",
                               {cod_cliente});
  if (!l) return std::nullopt;
  return Real((*l)[0]);
}

void RecalculaComissoes(db::Connection& c, std::vector<LinhaComissao>& linhas, std::optional<double> percentual,
                        const std::function<void()>& passo) {
  c.StartTransaction();
  try {
    for (LinhaComissao& l : linhas) {
      if (passo) passo();
      // A fixed percentage of 0 still counts as given, since the test is on presence and not on
      // value. Otherwise the client's rate is queried again for each row.
      const std::optional<double> p = percentual ? percentual : PercentualCliente(c, l.NumeroCli);
      if (!p) continue;
      // Only the sale's first row changes.
      const double valor = Comissao(l.ValorVenda, *p);
      // The row in memory takes the new value only if a stored row was updated, so a sale without
      // a ComissaoVend row keeps its old figure in the list.
      if (sql::Executa(c, "UPDATE ComissaoVend SET ValorComissao = ? WHERE NumeroVenda = ? ROWS 1",
                       {valor, l.NumeroVenda}) > 0)
        l.ValorComissao = valor;
    }
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

void ExcluiComissao(db::Connection& c, int numero_venda) {
  c.StartTransaction();
  try {
    sql::Executa(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {numero_venda});
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

void GravaComissoesTrabalho(db::Connection& local, const std::vector<LinhaComissao>& linhas,
                            const std::function<void()>& passo) {
  local.StartTransaction();
  try {
    // The table has the same name as the one holding the stored commissions, so `local` must be
    // the work database: this delete has no condition. It shares the transaction with the inserts,
    // so a failure brings the earlier rows back.
    sql::Executa(local, "DELETE FROM ComissaoVend");
    for (const LinhaComissao& l : linhas) {
      if (passo) passo();
      sql::Executa(local,
                   "INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroNFe, NumeroCli, Nome, "
                   "DataVenda, ValorVenda, ValorComissao, Pago, DataPagto, Tipo, Descricao, ValorUnitItem, PesoBruto) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {l.CodEmpresa, l.CodVendedor, l.NumeroVenda, l.NumeroNFe ? db::Value(*l.NumeroNFe) : db::Value(),
                    l.NumeroCli, l.Nome, l.DataVenda ? db::Value(*l.DataVenda) : db::Value(), l.ValorVenda,
                    l.ValorComissao, l.Pago, l.DataPagto ? db::Value(*l.DataPagto) : db::Value(), l.Tipo,
                    l.Descricao, l.ValorUnitItem ? db::Value(*l.ValorUnitItem) : db::Value(), l.PesoBruto});
    }
    local.Commit();
  } catch (...) {
    local.Rollback();
    throw;
  }
}

void LimpaComissoesTrabalho(db::Connection& local) { sql::Executa(local, "DELETE FROM ComissaoVend"); }

// The left join keeps a link whose client has no record; it yields an empty name, so the list has
// one entry per link.
std::vector<std::string> ClientesDoVendedor(db::Connection& c, int vendedor) {
  std::vector<std::string> out;
  for (const sql::Linha& l : sql::Consulta(c,
                                           "SELECT CV.CodCliente, C.Nome FROM CadClientesVendedores CV LEFT JOIN "
                                           "CadClientes C ON C.CodCliente = CV.CodCliente WHERE CV.CodVendedor = ? "
                                           "Order By CV.CodCliente",
                                           {vendedor}))
    out.push_back(TextoValor(l[1]));
  return out;
}

}  // namespace quinvo::reports
