/*
 * Feeds the phone catalogue and the inactive-clients report. The Programa functions only set a
 * query's text and parameters and leave the opening to the caller, while the Le functions turn the
 * current record into a row. For inactive clients, BuscaInativos gathers the rows, GravaInativos
 * puts them in CliInativos, and ProgramaInativosOrdenados with LeInativo reads them back in the
 * chosen order.
 */
#include "reports/data/contact_lists_data.h"

#include <set>
#include <utility>

#include "platform/base/text.h"
#include "platform/db/field.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;

// A column the query lacks reads as empty, just like a null, so a misspelt field name shows up as
// blanks and not as an error.
std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::Trim(f->AsString()) : std::string();
}
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }

// The situation filter of a kind.
std::string FiltroSituacao(TipoInativos tipo) {
  // Each text starts with AND and has no parameter, so it can end either query of BuscaInativos
  // without shifting the values. Nenhum adds no condition, and sales of any Situacao then count.
  switch (tipo) {
    case TipoInativos::Pedidos: return " AND Situacao = 'PD'";
    case TipoInativos::NF: return " AND (Situacao = 'NF' OR Situacao = 'NFSE')";
    case TipoInativos::Nenhum: break;
  }
  return {};
}

// "Ordenar busca por" and its column.
const std::pair<const char*, const char*> kOrdens[] = {
    {"NOME", "Nome"},   {"DT. ÚLT. COMPRA", "DataEmissao"}, {"DDD", "DDD"},        {"FONE 1", "Fone1"},
    {"FONE 2", "Fone2"}, {"E-MAIL", "Email"},                {"CONTATO", "Contato"},
};

}  // namespace

void ProgramaClientesCatalogo(db::Query& q) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM CadClientes WHERE RefereFornec = :Par0 Order By Nome");
  q.ParamByName("Par0")->SetAsBoolean(false);
}

void ProgramaFornecedoresCatalogo(db::Query& q) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM CadFornecedores Order By Nome");
}

LinhaCatalogo LeLinhaCatalogo(const db::Dataset& q, bool fornecedor) {
  // Clients keep these data in columns ending in _NF, suppliers in other ones; the values follow
  // the order of LinhaCatalogo's fields.
  if (fornecedor)
    return {Texto(q, "Nome"), Texto(q, "DDD1"), Texto(q, "Fone1"), Texto(q, "Fone2"), Texto(q, "Fax"),
            Texto(q, "Ramal1")};
  return {Texto(q, "Nome"), Texto(q, "DDD1_NF"), Texto(q, "Fone1_NF"), Texto(q, "Fone2_NF"), Texto(q, "Fax_NF"),
          Texto(q, "Ramal1_NF")};
}

// Runs up to three queries per client. For 01/03/2024 to 31/05/2024, a client with sales on
// 10/01/2024 and 20/06/2024 is listed with 10/01/2024: neither sale is in the period, and the
// later one is past `ate`.
std::vector<ClienteInativo> BuscaInativos(db::Connection& c, int cod_empresa, TipoInativos tipo, const Date& de,
                                          const Date& ate, const std::function<void()>& passo) {
  const std::string filtro = FiltroSituacao(tipo);
  const std::string no_periodo = "SELECT FIRST 1 1 FROM Vendas WHERE NumeroCli = ? AND CodEmpresa = ? AND "
                                 "DataEmissao >= ? AND DataEmissao <= ?" + filtro;
  const std::string ultima =
      "SELECT MAX(DataEmissao) FROM Vendas WHERE NumeroCli = ? AND CodEmpresa = ? AND DataEmissao <= ?" + filtro;
  std::vector<ClienteInativo> out;
  std::set<int> listados;
  for (const sql::Linha& cli : sql::Consulta(
           c, "SELECT CodCliente, Nome, DDD1_NF, Fone1_NF, Fone2_NF FROM CadClientes Order By Nome")) {
    if (passo) passo();
    const int codigo = cli[0].IsNull() ? 0 : static_cast<int>(cli[0].ToInt64());
    if (sql::Primeira(c, no_periodo, {codigo, cod_empresa, de, ate})) continue;
    std::optional<Date> data;
    // MAX returns a row even when no sale matches, with a null in it, so the value is tested too;
    // the date then stays empty.
    if (const auto l = sql::Primeira(c, ultima, {codigo, cod_empresa, ate}); l && !(*l)[0].IsNull())
      data = (*l)[0].ToDate();
    if (!listados.insert(codigo).second) continue;
    std::vector<ContatoExtra> contatos;
    for (const sql::Linha& x : sql::Consulta(
             c, "SELECT Contato, Email FROM CadClientesContatosExt WHERE CodCliente = ? Order By Contato", {codigo}))
      contatos.push_back({TextoValor(x[0]), TextoValor(x[1])});
    out.push_back(LinhaInativo(codigo, TextoValor(cli[1]), data, TextoValor(cli[2]), TextoValor(cli[3]),
                               TextoValor(cli[4]), contatos));
  }
  return out;
}

void GravaInativos(db::Connection& local, const std::vector<ClienteInativo>& linhas) {
  local.StartTransaction();
  try {
    // Delete and inserts share the transaction, so after a failure the previous list is still
    // there.
    sql::Executa(local, "DELETE FROM CliInativos");
    for (const ClienteInativo& l : linhas)
      sql::Executa(local,
                   "INSERT INTO CliInativos (NumeroCli, Nome, DataEmissao, DDD, Fone1, Fone2, Contato, Email) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {l.NumeroCli, l.Nome, l.DataEmissao ? db::Value(*l.DataEmissao) : db::Value(), l.DDD, l.Fone1,
                    l.Fone2, l.Contato, l.Email});
    local.Commit();
  } catch (...) {
    local.Rollback();
    throw;
  }
}

void LimpaInativos(db::Connection& local) { sql::Executa(local, "DELETE FROM CliInativos"); }

void ProgramaInativosOrdenados(db::Query& q, const std::string& ordem) {
  q.Close();
  q.SQL.Clear();
  std::string coluna;
  // The choice is matched against kOrdens and only a column name from there enters the SQL, not
  // the caller's text: "DT. ÚLT. COMPRA" gives Order By DataEmissao.
  for (const auto& [nome, col] : kOrdens)
    if (text::Trim(ordem) == nome) coluna = col;
  q.SQL.Add("SELECT * FROM CliInativos" + (coluna.empty() ? std::string() : " Order By " + coluna));
}

ClienteInativo LeInativo(const db::Dataset& q) {
  ClienteInativo c;
  if (const db::Field* f = q.FindField("NumeroCli"); f && !f->IsNull()) c.NumeroCli = static_cast<int>(f->AsInteger());
  c.Nome = Texto(q, "Nome");
  if (const db::Field* f = q.FindField("DataEmissao"); f && !f->IsNull()) c.DataEmissao = f->AsDate();
  c.DDD = Texto(q, "DDD");
  c.Fone1 = Texto(q, "Fone1");
  c.Fone2 = Texto(q, "Fone2");
  c.Contato = Texto(q, "Contato");
  c.Email = Texto(q, "Email");
  return c;
}

}  // namespace quinvo::reports
