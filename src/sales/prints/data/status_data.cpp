/*
 * Reads sales, their items and related settings through SQL, and replaces the summary rows of a
 * work table. ProgramaVendas prepares a query and leaves opening it to its caller, while
 * DocumentosDoCliente runs its own, turns rows into documents with LeDocumento and attaches items
 * through LeItens. The other readers are independent lookups in which a missing row has a defined
 * result. Except in LeDocumento, columns are taken by position, so a SELECT list and the indexes
 * below it must change together.
 */
#include "sales/prints/data/status_data.h"

#include "platform/base/text.h"
#include "platform/db/field_reads.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::sales::prints {

namespace sql = vendas::sql;

// Closes q and clears its text first, so the same query object can be programmed again for another
// list or period.
void ProgramaVendas(db::Query& q, TipoPosicao tipo, int cod_empresa, const Date& de, const Date& ate, int cliente,
                    const std::string& ordem) {
  const MembroPosicao& m = Membro(tipo);
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT *");
  q.SQL.Add("FROM Vendas");
  q.SQL.Add("WHERE");
  q.SQL.Add("CodEmpresa = :Par0 and");
  q.SQL.Add("DataEmissao >= :Par1 and DataEmissao <= :Par2 and");
  // Par0 to Par2 are fixed, so 3 is the next free number. A client takes Par3 and pushes the
  // situations to Par4 onwards; without one they start at Par3. A client and two situations give
  // "(Situacao = :Par4 or Situacao = :Par5)".
  int n = 3;
  if (cliente > 0) q.SQL.Add("NumeroCli = :Par" + std::to_string(n++) + " and");
  // The parentheses matter: "and" binds tighter than "or", so without them the second situation
  // onwards would escape the company, date and client filters.
  std::string cond = "(";
  for (size_t i = 0; i < m.situacoes.size(); ++i)
    cond += (i ? " or " : "") + std::string("Situacao = :Par") + std::to_string(n + static_cast<int>(i));
  q.SQL.Add(cond + ")");
  // The order column comes from the list's own table of columns.
  if (!ordem.empty()) q.SQL.Add("Order By " + ordem);
  // Binding repeats the numbering used to build the text, with n still at the first situation's
  // number. A new condition has to be added in both halves.
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsDate(de);
  q.ParamByName("Par2")->SetAsDate(ate);
  if (cliente > 0) q.ParamByName("Par3")->SetAsInteger(cliente);
  for (size_t i = 0; i < m.situacoes.size(); ++i)
    q.ParamByName("Par" + std::to_string(n + static_cast<int>(i)))->SetAsString(m.situacoes[i]);
}

DocumentoPosicao LeDocumento(const db::Dataset& q) {
  DocumentoPosicao d;
  d.NumeroVenda = db::IntOf(q, "NumeroVenda");
  d.NumeroPedOS = db::IntOf(q, "NumeroPedOS");
  d.NumeroCli = db::IntOf(q, "NumeroCli");
  d.Nome = db::TextOf(q, "Nome");
  d.Situacao = db::TextOf(q, "Situacao");
  d.TotalGeral = db::FloatOf(q, "TotalGeral");
  // A null date leaves DataEmissao at the value the struct starts with.
  if (const auto emissao = db::DateOf(q, "DataEmissao")) d.DataEmissao = *emissao;
  return d;
}

std::vector<ItemPosicao> LeItens(db::Connection& c, int numero_venda) {
  std::vector<ItemPosicao> out;
  for (const sql::Linha& l : sql::Consulta(c,
                                           "SELECT CodGrupo, CodProduto, Descricao, Emissao, Quantidade, "
                                           "ValorTotalItem FROM VendasItens WHERE NumeroVenda = ? Order By Emissao",
                                           {numero_venda})) {
    ItemPosicao i;
    i.CodGrupo = db::TextOf(l[0]);
    i.CodProduto = db::TextOf(l[1]);
    i.Descricao = db::TextOf(l[2]);
    if (!l[3].IsNull()) i.Emissao = l[3].ToDate();
    // A null quantity counts as 0 here, while QuantidadeTexto below takes the same column as text.
    i.Quantidade = l[4].IsNull() ? 0 : l[4].ToDouble();
    i.QuantidadeTexto = db::TextOf(l[4]);
    i.ValorTotalItem = l[5].IsNull() ? 0 : l[5].ToDouble();
    out.push_back(std::move(i));
  }
  return out;
}

std::vector<DocumentoPosicao> DocumentosDoCliente(db::Connection& c, const std::string& situacao, int cod_empresa,
                                                  std::optional<int> cliente) {
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("SELECT * FROM Vendas WHERE CodEmpresa = :Par0 and Situacao = :Par1");
  // The test is for presence, not for a value above 0 as in ProgramaVendas: a client of 0 is a
  // real filter here.
  if (cliente) q.SQL.Add("and NumeroCli = :Par2");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsString(situacao);
  if (cliente) q.ParamByName("Par2")->SetAsInteger(*cliente);
  q.Open();
  std::vector<DocumentoPosicao> out;
  for (q.First(); !q.Eof(); q.Next()) out.push_back(LeDocumento(q));
  // The sales query is read to the end and closed before LeItens sends one more query per document
  // over the same connection.
  q.Close();
  for (DocumentoPosicao& d : out) d.itens = LeItens(c, d.NumeroVenda);
  return out;
}

VisaoValores VisaoDoUsuario(db::Connection& c, const std::string& usuario) {
  // Both texts stay empty when their row is missing, and an empty user skips the Permissoes
  // lookup. RegraValores makes the decision from these inputs.
  std::string administrador;
  if (!usuario.empty())
    if (const auto l = sql::Primeira(c, "SELECT Administrador FROM Permissoes WHERE Usuario = ?", {usuario}))
      administrador = text::Trim(db::TextOf((*l)[0]));
  std::string exibir;
  if (const auto l = sql::Primeira(c, "SELECT FIRST 1 ExibirTotReceitas FROM Customizacao"))
    exibir = text::Trim(db::TextOf((*l)[0]));
  return RegraValores(!usuario.empty(), administrador, exibir);
}

std::optional<double> ValorFatura(db::Connection& c, int cod_cliente) {
  const auto l = sql::Primeira(c, "SELECT ValorFatura FROM CadClientesVale WHERE CodCliente = ?", {cod_cliente});
  // No row and a null value are kept apart: nullopt for the first, 0.0 for the second.
  if (!l) return std::nullopt;
  return (*l)[0].IsNull() ? 0.0 : (*l)[0].ToDouble();
}

void LimpaResumo(db::Connection& local, const std::string& tabela) {
  // A table name cannot be a bound parameter, so it is joined into the text. Unlike GravaResumo,
  // this starts no transaction.
  sql::Executa(local, "DELETE FROM " + tabela);
}

void GravaResumo(db::Connection& local, const std::string& tabela, const ResumoPosicao& r) {
  // The delete and the inserts succeed or fail together, so a failed insert brings the previous
  // rows back.
  local.StartTransaction();
  try {
    sql::Executa(local, "DELETE FROM " + tabela);
    for (const LinhaPosicao& l : r.linhas) {
      auto opt_data = [](const std::optional<Date>& d) { return d ? db::Value(*d) : db::Value(); };
      auto opt_real = [](const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); };
      sql::Executa(local,
                   "INSERT INTO " + tabela +
                       " (CodEmpresa, NumeroCli, Nome, DataLanc1, DataLanc2, Valor, ValorFat) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {l.CodEmpresa, l.NumeroCli, sql::Primeiros(l.Nome, 54), opt_data(l.DataLanc1),
                    opt_data(l.DataLanc2), opt_real(l.Valor), opt_real(l.ValorFat)});
    }
    local.Commit();
  } catch (...) {
    // Rolls back only if a transaction is still open, then passes the original error on to the
    // caller.
    if (local.InTransaction()) local.Rollback();
    throw;
  }
}

// Three outcomes: no CadProdutosComp row returns the defaults; a row whose trimmed Baixar is not
// "S" sets composicao alone; "S" also looks up QtdeAtual, which keeps its default if the product
// has no row.
EstoqueItem EstoqueDoItem(db::Connection& c, const ItemPosicao& i) {
  EstoqueItem e;
  const auto comp =
      sql::Primeira(c, "SELECT Baixar FROM CadProdutosComp WHERE CodGrupo = ? and CodProduto = ?", {i.CodGrupo, i.CodProduto});
  if (!comp) return e;
  e.composicao = true;
  e.baixar = text::Trim(db::TextOf((*comp)[0])) == "S";
  if (!e.baixar) return e;
  if (const auto p = sql::Primeira(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? and CodProduto = ?",
                                   {i.CodGrupo, i.CodProduto}))
    e.qtde_atual = db::TextOf((*p)[0]);
  return e;
}

std::vector<LinhaOSJX> LinhasOSJX(db::Connection& c, int numero_venda) {
  std::vector<LinhaOSJX> out;
  for (const sql::Linha& l : sql::Consulta(
           c, "SELECT NumeroOS, Tratamento, Processo FROM VendasItensOSJX WHERE NumeroVenda = ? Order By NumeroLanc",
           {numero_venda}))
    out.push_back({db::TextOf(l[0]), db::TextOf(l[1]), db::TextOf(l[2])});
  return out;
}

}  // namespace quinvo::sales::prints
