/*
 * Stores, loads, lists and deletes purchase documents, each one a PedCompra header with its
 * PedCompraProd lines. A store enters through GravarPedidoCompra, which makes sure the shared lock
 * row exists and then repeats Grava while lock conflicts come up; Grava draws the number, writes
 * header and lines, works out the totals and closes a reused order before its single commit. The
 * loads append a WHERE clause to one of two fixed column lists and turn each row into a struct by
 * column position, so list and reader must change together. The deletions run in their own
 * transactions, and the received-products list is matched in memory from three queries.
 */
#include "purchases/orders/data/order_store.h"

#include <chrono>
#include <set>
#include <thread>

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;

namespace {

// Tries of a store that meets another station's lock, and the pause
// between them.
constexpr int kTentativas = 200;
// With 200 tries there are at most 199 pauses, so a store sleeps just under 10 seconds in total
// before the conflict reaches the caller.
constexpr auto kPausa = std::chrono::milliseconds(50);

// The counter row of no company that every store locks.
constexpr int kLinhaTrava = -1;

// A NULL amount counts as 0, so rows with unfilled columns can be summed and compared without
// further checks.
double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }

// The highest counter of the company (several rows count as one).
std::optional<int> Contador(db::Connection& c, int empresa) {
  // MAX over no rows still gives one row holding NULL, so a company without a counter is
  // recognised by the NULL, not by a missing row.
  auto r = sql::First(c, "SELECT MAX(Numero) FROM NumeroPed WHERE CodEmpresa = ?", {empresa});
  if (!r || (*r)[0].IsNull()) return std::nullopt;
  return sql::Int((*r)[0]);
}

// Proposes the number after the company's counter, or 1 without a counter. The search in PedCompra
// has no company filter, so a number used by another company counts as taken. With the counter at
// 41 the candidate is 42; if 42 exists and the highest stored number is 57, CandidatoNumero gets
// the set {42, 57}, and if 42 is free it gets an empty set.
int Candidato(db::Connection& c, int empresa) {
  const std::optional<int> contador = Contador(c, empresa);
  const int provavel = contador ? *contador + 1 : 1;
  std::set<int> existentes;
  // Only the candidate and the highest number decide.
  if (sql::First(c, "SELECT FIRST 1 NumPedido FROM PedCompra WHERE NumPedido = ?", {provavel})) {
    existentes.insert(provavel);
    auto m = sql::First(c, "SELECT MAX(NumPedido) FROM PedCompra");
    // When the candidate is itself the highest number, the set keeps it once.
    if (m && !(*m)[0].IsNull()) existentes.insert(sql::Int((*m)[0]));
  }
  return CandidatoNumero(contador, existentes);
}

// The columns shared by both ways of inserting a line. The codes pass through Corta with 30 here
// and in the lookups, updates and deletes of Grava; a different length in one of them would make a
// long code miss its own row. Each inserted line starts open.
sql::Columns ColunasLinha(int empresa, int numero, const LinhaPedido& l, const Date& hoje) {
  return {
      {"CodEmpresa", empresa},
      {"NumPedido", numero},
      {"CodFornecedor", l.CodFornecedor},
      {"CodGrupo", Corta(l.CodGrupo, 30)},
      {"CodProduto", Corta(l.CodProduto, 30)},
      {"Descricao", Corta(l.Descricao, 500)},
      {"Emissao", hoje},
      {"Unidade", Corta(l.Unidade, 8)},
      {"QtdeRequerida", l.Quantidade},
      {"AliquotaIPI", l.AliquotaIPI},
      {"ValorIPI", l.ValorIPI},
      {"AliquotaICMS", l.AliquotaICMS},
      {"ValorICMS", l.ValorICMS},
      {"ValorUnit", l.ValorUnit},
      {"ValorTotal", l.ValorTotal},
      {"Aberto", "S"},
  };
}

// Adds the production order columns to the common ones. The lines of a reuse are inserted without
// them, straight from ColunasLinha.
void InsereLinha(db::Connection& c, int empresa, int numero, const LinhaPedido& l, const Date& hoje) {
  sql::Columns col = ColunasLinha(empresa, numero, l, hoje);
  col.emplace_back("NumeroOP", l.NumeroOP);
  col.emplace_back("NumeroOPTodas", sql::OrNull(Corta(l.NumeroOPTodas, 500)));
  col.emplace_back("TipoProd", sql::OrNull(Corta(l.TipoProd, 3)));
  col.emplace_back("IDProduto", l.IDProduto);
  col.emplace_back("Origem", sql::OrNull(Corta(l.Origem, 54)));
  // An absent QtdeOP is stored as NULL, which keeps it apart from a real quantity of 0.
  col.emplace_back("QtdeOP", l.QtdeOP ? db::Value(*l.QtdeOP) : db::Value());
  sql::Insert(c, "PedCompraProd", col);
}

// One attempt at the whole store. Nothing it writes counts before the commit at the end, so
// GravarPedidoCompra can call it again with the same input after a conflict.
PedidoGravado Grava(db::Connection& c, const GravacaoPedido& g) {
  sql::Transaction tx(c);
  // The lock row is taken first: two stations storing at once are served
  // one after the other, whatever their companies.
  sql::Run(c, "UPDATE NumeroPed SET Numero = Numero WHERE CodEmpresa = ?", {kLinhaTrava});
  PedidoGravado r;
  // The discount changes the lines in place, so it works on this copy. Were it applied to the
  // caller's lines, a second attempt after a lock conflict would discount them twice.
  r.linhas = g.linhas;
  // True for the new order that takes over another order's open quantities. It selects a shorter
  // header, shorter lines and no details update.
  const bool pendencias = g.novo && g.fecha_pedido > 0;
  if (g.novo) {
    // Drawn again under the lock row: a number shown earlier by ProximoNumeroPedidoCompra may have
    // been used by another station since.
    r.numero = Candidato(c, g.empresa);
    const auto st = sql::Run(c, "UPDATE NumeroPed SET Numero = ? WHERE CodEmpresa = ?", {r.numero, g.empresa});
    // No row updated means the company has no counter yet, so its first store creates one.
    if (st->RowsAffected() == 0)
      sql::Run(c, "INSERT INTO NumeroPed (CodEmpresa, Numero) VALUES (?, ?)", {g.empresa, r.numero});
    sql::Columns cab = {{"CodEmpresa", g.empresa},
                        {"NumPedido", r.numero},
                        {"CodFornecedor", g.cod_fornecedor},
                        {"Fornecedor", Corta(g.fornecedor, 54)},
                        {"Emissao", g.hoje}};
    // The type has to be set here for a reuse, since the later update that writes Tipo for the
    // other orders is skipped for it.
    if (pendencias) {
      cab.emplace_back("Tipo", "P");
    } else {
      cab.emplace_back("TotalIPI", g.total_ipi);
      cab.emplace_back("TotalICMS", g.total_icms);
      cab.emplace_back("TotalGeral", g.total_geral);
    }
    sql::Insert(c, "PedCompra", cab);
    // Taken by reference so that the number and the discounted values also reach the caller in the
    // returned lines.
    for (LinhaPedido& l : r.linhas) {
      l.NumPedido = r.numero;
      if (g.desconto_global) AplicaDescontoGlobal(l, *g.desconto_global);
      if (pendencias)
        sql::Insert(c, "PedCompraProd", ColunasLinha(g.empresa, r.numero, l, g.hoje));
      else
        InsereLinha(c, g.empresa, r.numero, l, g.hoje);
    }
  } else {
    r.numero = g.numero;
    // Read inside the transaction and before any change to the order, so one deleted or received
    // since it was loaded into the form is refused with nothing written.
    auto tipo = sql::First(c, "SELECT Tipo FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ?",
                           {g.empresa, g.numero});
    if (!tipo) throw Exception("O pedido " + std::to_string(g.numero) + " não existe mais!");
    if (sql::Text((*tipo)[0]) == "R")
      throw Exception("O pedido " + std::to_string(g.numero) + " já foi resgatado e não pode ser alterado!");
    sql::Run(c, "UPDATE PedCompra SET TotalIPI = ?, TotalICMS = ?, TotalGeral = ? WHERE CodEmpresa = ? AND NumPedido = ?",
             {g.total_ipi, g.total_icms, g.total_geral, g.empresa, g.numero});
    // Deletions come before the line loop: a product removed and then entered again is not found
    // below and is inserted afresh. In the other order the delete would take the new line away.
    for (const LinhaPedido& l : g.excluidas)
      sql::Run(c,
               "DELETE FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ? AND CodGrupo = ? AND CodProduto = ?",
               {g.empresa, g.numero, Corta(l.CodGrupo, 30), Corta(l.CodProduto, 30)});
    for (LinhaPedido& l : r.linhas) {
      l.NumPedido = r.numero;
      // Within an order a line is identified by group and product; there is no separate line key.
      // This lookup decides between update and insert.
      auto achada = sql::First(c,
                               "SELECT 1 FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ? AND CodGrupo = ? "
                               "AND CodProduto = ?",
                               {g.empresa, r.numero, Corta(l.CodGrupo, 30), Corta(l.CodProduto, 30)});
      if (achada) {
        // The production order columns, IDProduto, Origem and QtdeRecebida are not in this update
        // and keep their stored values. The line is set open again.
        sql::Run(c,
                 "UPDATE PedCompraProd SET Emissao = ?, Descricao = ?, Unidade = ?, QtdeRequerida = ?, AliquotaIPI = ?, "
                 "ValorIPI = ?, AliquotaICMS = ?, ValorICMS = ?, ValorUnit = ?, ValorTotal = ?, Aberto = 'S' "
                 "WHERE CodEmpresa = ? AND NumPedido = ? AND CodGrupo = ? AND CodProduto = ?",
                 {g.hoje, Corta(l.Descricao, 500), Corta(l.Unidade, 8), l.Quantidade, l.AliquotaIPI, l.ValorIPI,
                  l.AliquotaICMS, l.ValorICMS, l.ValorUnit, l.ValorTotal, g.empresa, r.numero, Corta(l.CodGrupo, 30),
                  Corta(l.CodProduto, 30)});
      } else {
        // The discount is applied here to lines that are new to the order; lines found above are
        // stored with the values they came with.
        if (g.desconto_global) AplicaDescontoGlobal(l, *g.desconto_global);
        InsereLinha(c, g.empresa, r.numero, l, g.hoje);
      }
    }
  }
  double total = g.total_geral;
  // With a global discount the form's totals no longer fit the lines, so they are summed again and
  // replace the ones written above. ICMS is stored but not added to the total: items of 1000, IPI
  // of 50 and ICMS of 180 give a total of 1050.
  if (g.desconto_global) {
    const TotaisPedido t = Soma(r.linhas);
    total = t.itens + t.ipi;
    sql::Run(c, "UPDATE PedCompra SET TotalICMS = ?, TotalIPI = ?, TotalGeral = ? WHERE CodEmpresa = ? AND NumPedido = ?",
             {t.icms, t.ipi, total, g.empresa, r.numero});
  }
  const DetalhesPedido& d = g.detalhes;
  // Must come after the new sum, because the header's closing values start from the final total.
  // It also runs for a reuse, whose details are not written, since the caller gets the total back.
  const FechamentoCabecalho f = FechaCabecalho(d, total);
  r.total_geral = f.TotalGeral;
  // The new order of a reuse carries the lines alone; its details come when
  // it is continued in the entry form.
  if (!pendencias) {
    // TotalGeral is written again here: the value from FechaCabecalho replaces the one stored
    // earlier. Freight text and ST values also come from that result rather than directly from the
    // details.
    sql::Run(c,
             "UPDATE PedCompra SET BCICMSST = ?, ValorICMSST = ?, TotalGeral = ?, Comprador = ?, PrazoEntrega = ?, "
             "FatMinimo = ?, FormaPagto = ?, Impostos = ?, Validade = ?, Observacao = ?, Contato = ?, Tipo = ?, "
             "Frete = ?, SomarFrete = ?, ValorFrete = ? WHERE CodEmpresa = ? AND NumPedido = ?",
             {f.BCICMSST, f.ValorICMSST, f.TotalGeral, Corta(d.Comprador, 54), Corta(d.PrazoEntrega, 54),
              Corta(d.FatMinimo, 54), Corta(d.FormaPagto, 54), Corta(d.Impostos, 90), Corta(d.Validade, 54),
              Corta(d.Observacao, 90), Corta(d.Contato, 54), std::string(1, d.Tipo), Corta(f.Frete, 54), d.SomarFrete,
              d.ValorFrete, g.empresa, r.numero});
  }
  // Closing the old order in the transaction that creates the new one keeps its pendencies from
  // being open in both orders, or in neither, if a step fails.
  if (g.fecha_pedido > 0) {
    sql::Run(c, "UPDATE PedCompra SET Tipo = 'R' WHERE NumPedido = ?", {g.fecha_pedido});
    sql::Run(c, "UPDATE PedCompraProd SET Aberto = 'N' WHERE CodEmpresa = ? AND NumPedido = ?",
             {g.empresa, g.fecha_pedido});
  }
  // The commit also ends the hold on the lock row, which lets the next waiting station draw its
  // number.
  tx.Commit();
  return r;
}

// Reads by position in kColunasLinha, where for example column 7 is QtdeRequerida. A column
// inserted in the middle of that list shifts each index after it. Origem and QtdeOP are not loaded
// and keep their defaults.
LinhaPedido LinhaDe(const sql::Row& r) {
  LinhaPedido l;
  l.CodEmpresa = sql::Int(r[0]);
  l.NumPedido = sql::Int(r[1]);
  l.CodFornecedor = sql::Int(r[2]);
  l.CodGrupo = sql::Text(r[3]);
  l.CodProduto = sql::Text(r[4]);
  l.Descricao = sql::Text(r[5]);
  l.Unidade = sql::Text(r[6]);
  l.Quantidade = Num(r[7]);
  l.AliquotaIPI = Num(r[8]);
  l.ValorIPI = Num(r[9]);
  l.AliquotaICMS = Num(r[10]);
  l.ValorICMS = Num(r[11]);
  l.ValorUnit = Num(r[12]);
  l.ValorTotal = Num(r[13]);
  l.NumeroOP = sql::Int(r[14]);
  l.NumeroOPTodas = sql::Text(r[15]);
  l.TipoProd = sql::Text(r[16]);
  l.IDProduto = sql::Int(r[17]);
  return l;
}

// Ends with a space because the callers append their WHERE clause directly.
constexpr const char* kColunasLinha =
    "SELECT CodEmpresa, NumPedido, CodFornecedor, CodGrupo, CodProduto, Descricao, Unidade, QtdeRequerida, "
    "AliquotaIPI, ValorIPI, AliquotaICMS, ValorICMS, ValorUnit, ValorTotal, NumeroOP, NumeroOPTodas, TipoProd, "
    "IDProduto FROM PedCompraProd ";

// Reads by position in kColunasCabecalho, as LinhaDe does for lines. A NULL Emissao leaves the
// date as its default constructor made it.
CabecalhoPedido CabecalhoDe(const sql::Row& r) {
  CabecalhoPedido h;
  h.CodEmpresa = sql::Int(r[0]);
  h.NumPedido = sql::Int(r[1]);
  h.CodFornecedor = sql::Int(r[2]);
  h.Fornecedor = sql::Text(r[3]);
  if (!r[4].IsNull()) h.Emissao = r[4].ToDate();
  DetalhesPedido& d = h.detalhes;
  d.PrazoEntrega = sql::Text(r[5]);
  d.FatMinimo = sql::Text(r[6]);
  d.FormaPagto = sql::Text(r[7]);
  d.Impostos = sql::Text(r[8]);
  d.Frete = sql::Text(r[9]);
  d.Validade = sql::Text(r[10]);
  d.Observacao = sql::Text(r[11]);
  d.Contato = sql::Text(r[12]);
  const std::string tipo = sql::Text(r[13]);
  // An order stored without a type is shown as 'C'.
  d.Tipo = tipo.empty() ? 'C' : tipo[0];
  h.TotalICMS = Num(r[14]);
  h.TotalIPI = Num(r[15]);
  d.BCICMSST = Num(r[16]);
  d.ValorICMSST = Num(r[17]);
  // AplicarST has no column among those read; it is derived from the stored value, so an ST value
  // of 0 loads as not applied.
  d.AplicarST = d.ValorICMSST > 0;
  h.TotalGeral = Num(r[18]);
  h.NumNFFornecedor = sql::Text(r[19]);
  d.Comprador = sql::Text(r[20]);
  d.ValorFrete = Num(r[21]);
  d.SomarFrete = !r[22].IsNull() && r[22].ToBool();
  return h;
}

constexpr const char* kColunasCabecalho =
    "SELECT CodEmpresa, NumPedido, CodFornecedor, Fornecedor, Emissao, PrazoEntrega, FatMinimo, FormaPagto, "
    "Impostos, Frete, Validade, Observacao, Contato, Tipo, TotalICMS, TotalIPI, BCICMSST, ValorICMSST, TotalGeral, "
    "NumNFFornecedor, Comprador, ValorFrete, SomarFrete FROM PedCompra ";

}  // namespace

// Takes no lock and moves no counter, so repeated calls can give the same number until an order is
// stored.
int ProximoNumeroPedidoCompra(db::Connection& c, int empresa) { return Candidato(c, empresa); }

PedidoGravado GravarPedidoCompra(db::Connection& c, const GravacaoPedido& g) {
  // The lock row exists before the store's transaction starts (two first
  // stores may make two: each store then takes both).
  if (!sql::First(c, "SELECT 1 FROM NumeroPed WHERE CodEmpresa = ?", {kLinhaTrava})) {
    // Committed on its own so that the row is visible to other stations before Grava tries to lock
    // it.
    sql::Transaction tx(c);
    sql::Run(c, "INSERT INTO NumeroPed (CodEmpresa, Numero) VALUES (?, 0)", {kLinhaTrava});
    tx.Commit();
  }
  // The loop has no end condition; it is left by the return or by the rethrow.
  for (int tentativa = 1;; ++tentativa) {
    try {
      return Grava(c, g);
    } catch (const std::exception& e) {
      // Errors other than lock conflicts go to the caller at once, and so does the conflict of try
      // 200, each with its original exception.
      if (!db::IsLockConflict(e) || tentativa >= kTentativas) throw;
    }
    // The pause stands outside the try block, after the failed attempt's Transaction object has
    // been destroyed, so this station does not wait with that transaction still in scope.
    std::this_thread::sleep_for(kPausa);
  }
}

// Works on its own copy of the lines. A line keeps its code when the product is not registered,
// has no IdProduto or has no supplier row.
std::vector<LinhaPedido> ComCodigosDoFornecedor(db::Connection& c, std::vector<LinhaPedido> linhas) {
  for (LinhaPedido& l : linhas) {
    auto p = sql::First(c, "SELECT IdProduto FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                        {l.CodGrupo, l.CodProduto});
    if (!p || (*p)[0].IsNull()) continue;
    auto f = sql::First(c, "SELECT CodProdutoFornec FROM CadProdutosFornec WHERE IdProduto = ? ORDER BY IDPK",
                        {(*p)[0]});
    if (!f) continue;
    // One row per product is looked at, the one with the lowest IDPK. If its code is blank the
    // line's own code stays.
    const std::string codigo = text::Trim(sql::Text((*f)[0]));
    if (!codigo.empty()) l.CodProduto = codigo;
  }
  return linhas;
}

std::string ObservacaoPadraoPedCompra(db::Connection& c, int empresa) {
  auto r = sql::First(c, "SELECT ObservacaoPadraoPedCompra FROM CadEmpresas WHERE CodEmpresa = ?", {empresa});
  return r ? text::Trim(sql::Text((*r)[0])) : std::string();
}

DetalhesPedido DetalhesParaDialogo(db::Connection& c, int empresa, DetalhesPedido d) {
  // A note made of blanks counts as empty and is replaced too.
  if (text::Trim(d.Observacao).empty()) d.Observacao = ObservacaoPadraoPedCompra(c, empresa);
  return d;
}

// Looks the order up by number without a company, so a caller that works for one company has to
// compare CodEmpresa in the result.
std::optional<CabecalhoPedido> LerCabecalho(db::Connection& c, int numero) {
  auto r = sql::First(c, std::string(kColunasCabecalho) + "WHERE NumPedido = ?", {numero});
  if (!r) return std::nullopt;
  return CabecalhoDe(*r);
}

std::vector<LinhaPedido> LinhasDoPedido(db::Connection& c, int empresa, int numero, int fornecedor) {
  std::vector<LinhaPedido> out;
  for (const sql::Row& r :
       sql::All(c, std::string(kColunasLinha) + "WHERE CodEmpresa = ? AND NumPedido = ? AND CodFornecedor = ? ORDER BY CodProduto",
                {empresa, numero, fornecedor}))
    out.push_back(LinhaDe(r));
  return out;
}

// Has no ORDER BY, unlike LinhasDoPedido, so callers must not rely on the sequence of the lines.
std::vector<LinhaPedido> LinhasDoNumero(db::Connection& c, int numero) {
  std::vector<LinhaPedido> out;
  for (const sql::Row& r : sql::All(c, std::string(kColunasLinha) + "WHERE NumPedido = ?", {numero}))
    out.push_back(LinhaDe(r));
  return out;
}

std::vector<CabecalhoPedido> PedidosDoFornecedor(db::Connection& c, int empresa, int fornecedor) {
  std::vector<CabecalhoPedido> out;
  for (const sql::Row& r : sql::All(c,
                                    std::string(kColunasCabecalho) +
                                        "WHERE CodEmpresa = ? AND CodFornecedor = ? ORDER BY NumPedido",
                                    {empresa, fornecedor}))
    out.push_back(CabecalhoDe(r));
  return out;
}

// Both ends of the period are included and the type is not checked, so received orders go as well.
// It is all or nothing: an error on one order leaves the earlier ones undeleted too.
int ExcluirPedidosPeriodo(db::Connection& c, int empresa, int fornecedor, Date inicio, Date fim) {
  sql::Transaction tx(c);
  int n = 0;
  for (const sql::Row& r : sql::All(c,
                                    "SELECT NumPedido FROM PedCompra WHERE CodEmpresa = ? AND CodFornecedor = ? "
                                    "AND Emissao >= ? AND Emissao <= ?",
                                    {empresa, fornecedor, inicio, fim})) {
    const int numero = sql::Int(r[0]);
    sql::Run(c, "DELETE FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ? AND CodFornecedor = ?",
             {empresa, numero, fornecedor});
    sql::Run(c, "DELETE FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ? AND CodFornecedor = ?",
             {empresa, numero, fornecedor});
    ++n;
  }
  tx.Commit();
  return n;
}

void ExcluirPedidoCompra(db::Connection& c, int empresa, int numero) {
  sql::Transaction tx(c);
  // A received order is deleted like the others; its stock moves and lots stay.
  auto r = sql::First(c, "SELECT Tipo FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ?", {empresa, numero});
  if (!r) throw Exception("O pedido " + std::to_string(numero) + " não existe nesta empresa!");
  sql::Run(c, "DELETE FROM PedCompra WHERE CodEmpresa = ? AND NumPedido = ?", {empresa, numero});
  sql::Run(c, "DELETE FROM PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ?", {empresa, numero});
  tx.Commit();
}

// Per supplier, the lines of the product and the received orders of the period are read separately
// and then matched by order number. Lines in orders 10 and 12 with received orders 12 and 15 give
// one entry, for order 12.
std::vector<FornecedorResgatados> ProdutosResgatadosFornecedor(db::Connection& c, int empresa, const std::string& codigo,
                                                                Date inicio, Date fim) {
  std::vector<FornecedorResgatados> out;
  for (const sql::Row& f : sql::All(c, "SELECT CodFornecedor, Nome FROM CadFornecedores ORDER BY CodFornecedor")) {
    const int fornecedor = sql::Int(f[0]);
    const auto linhas = sql::All(c,
                                 "SELECT NumPedido, QtdeRecebida, ValorUnit, ValorICMS, ValorIPI, ValorTotal FROM "
                                 "PedCompraProd WHERE CodEmpresa = ? AND CodFornecedor = ? AND CodProduto = ?",
                                 {empresa, fornecedor, codigo});
    if (linhas.empty()) continue;
    const auto pedidos = sql::All(c,
                                  "SELECT NumPedido, Emissao FROM PedCompra WHERE CodFornecedor = ? AND Emissao >= ? AND "
                                  "Emissao <= ? AND Tipo = 'R'",
                                  {fornecedor, inicio, fim});
    // Suppliers lacking either lines or received orders are left out. One that has both but no
    // number in common is still listed, with an empty linhas, so callers must handle that case.
    if (pedidos.empty()) continue;
    FornecedorResgatados b;
    b.Nome = sql::Text(f[1]);
    for (const sql::Row& p : pedidos)
      for (const sql::Row& l : linhas)
        if (sql::Int(l[0]) == sql::Int(p[0])) {
          LinhaResgatadaLida r;
          r.NumPedido = sql::Int(p[0]);
          if (!p[1].IsNull()) r.Emissao = p[1].ToDate();
          r.QtdeRecebida = Num(l[1]);
          r.ValorUnit = Num(l[2]);
          r.ValorICMS = Num(l[3]);
          r.ValorIPI = Num(l[4]);
          r.ValorTotal = Num(l[5]);
          b.linhas.push_back(r);
          break;  // one line per order: the first of its lines found
        }
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace quinvo::purchases
