/*
 * Reads and writes the consumption entries of five kinds, each kind in its own table, and the
 * vehicle registry. Colunas gives the column names of a kind; Preenche turns a fetched value into
 * a Lancamento field by that name, and Campo does the reverse for an insert. The readers build
 * their SQL from these lists and from DadosDo, so one set of functions serves all five tables.
 * Inserts run inside EmTransacao, where a refusal is an early return and a failure is an
 * exception. Some reads go through a query handed in by the caller, which is closed, refilled and
 * left open on its rows.
 */
#include "editions/obrelta/data/consumption_data.h"

#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace quinvo::editions::obrelta {

namespace {

// The columns of a kind, in the order Bind and Fetch use them.
std::vector<const char*> Colunas(Consumo tipo) {
  // A name added here also needs a branch in Campo and Preenche, unless it is meant for the shared
  // field `tipo`, where every unmatched name ends up.
  switch (tipo) {
    case Consumo::Refeicoes:
      return {"CodFuncionario", "Funcionario", "DataRefeicao", "CodFornecedor", "Fornecedor", "Refeicao", "Valor"};
    case Consumo::Combustiveis:
      return {"CodFuncionario", "Funcionario",     "DataCombustivel", "CodFornecedor", "Fornecedor", "PlacaVeiculo",
              "Km",             "Volume",          "TipoCombustivel", "Outros",        "Valor"};
    case Consumo::Telefones:
      return {"CodFuncionario", "Funcionario", "DataTelefone", "Valor"};
    case Consumo::ManutVeic:
      return {"CodFuncionario", "Funcionario", "DataManutencao", "CodFornecedor", "Fornecedor", "PlacaVeiculo",
              "Km",             "TipoManutencao", "Valor"};
    case Consumo::Despesas:
      return {"CodFuncionario", "Funcionario", "DataDespesa", "TipoDespesa", "Valor"};
  }
  // Reached only by a value outside the five cases; the empty list then names no columns.
  return {};
}

// The value to store for column `c`. An entry without a supplier code gives a null for both the
// code and the supplier name, even if `fornecedor` holds text.
db::Value Campo(const Lancamento& l, std::string_view c) {
  if (c == "CodFuncionario") return l.cod_funcionario;
  if (c == "Funcionario") return l.funcionario;
  // The prefix covers the date column of each kind, such as DataRefeicao or DataDespesa, so the
  // five names need no branch of their own.
  if (c.substr(0, 4) == "Data") return l.data;
  if (c == "CodFornecedor") return l.cod_fornecedor ? db::Value(*l.cod_fornecedor) : db::Value();
  if (c == "Fornecedor") return l.cod_fornecedor ? db::Value(l.fornecedor) : db::Value();
  if (c == "PlacaVeiculo") return l.placa;
  if (c == "Km") return l.km;
  if (c == "Volume") return l.volume;
  if (c == "Outros") return l.outros;
  if (c == "Valor") return l.valor;
  return l.tipo;  // Refeicao, TipoCombustivel, TipoManutencao, TipoDespesa
}

// The inverse of Campo: puts the value of column `c` into the entry. Null numbers become 0 and a
// null date becomes Date{}, while a null supplier code stays an empty optional, so that "no
// supplier" is not confused with code 0. Texts are trimmed on the way in.
void Preenche(Lancamento& l, std::string_view c, const db::Value& v) {
  if (c == "CodFuncionario") l.cod_funcionario = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
  else if (c == "Funcionario") l.funcionario = text::Trim(v.ToText());
  else if (c.substr(0, 4) == "Data") l.data = v.IsNull() ? Date{} : v.ToDate();
  else if (c == "CodFornecedor") l.cod_fornecedor = v.IsNull() ? std::nullopt : std::optional<int>(static_cast<int>(v.ToInt64()));
  else if (c == "Fornecedor") l.fornecedor = text::Trim(v.ToText());
  else if (c == "PlacaVeiculo") l.placa = text::Trim(v.ToText());
  else if (c == "Km") l.km = v.IsNull() ? 0 : v.ToDouble();
  else if (c == "Volume") l.volume = v.IsNull() ? 0 : v.ToDouble();
  else if (c == "Outros") l.outros = text::Trim(v.ToText());
  else if (c == "Valor") l.valor = v.IsNull() ? 0 : v.ToDouble();
  else l.tipo = text::Trim(v.ToText());
}

// Runs `f` between start and commit. A plain return from `f` commits even if it wrote nothing, so
// a refusal must come before the first write; an exception rolls back and goes on to the caller
// unchanged.
template <class F>
void EmTransacao(db::Connection& conn, F&& f) {
  conn.StartTransaction();
  try {
    f();
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
}

}  // namespace

// Builds one SELECT from the period, the filters and the sort option. Two filters on PlacaVeiculo
// and CodFornecedor append " AND PlacaVeiculo = :Par0 AND CodFornecedor = :Par1"; the values are
// bound afterwards under the same numbers, so both loops must count alike.
std::vector<Lancamento> LeRelatorio(db::Query& consulta, Consumo tipo, Date inicio, Date fim,
                                    const std::vector<FiltroConsumo>& filtros, int ordem) {
  // Indexed by the numeric value of Consumo, so the rows must stay in the order of its
  // enumerators. Each string is one sort option, even where it names two columns: option 2 for
  // fuel is "Km, PlacaVeiculo".
  static const std::vector<std::vector<const char*>> ordens = {
      {"DataRefeicao", "Funcionario", "Fornecedor", "Refeicao"},
      {"Km, DataCombustivel", "Km, PlacaVeiculo", "Km, Funcionario", "Km, TipoCombustivel", "Km, Fornecedor"},
      {"Funcionario", "DataTelefone"},
      {"DataManutencao", "PlacaVeiculo", "Funcionario", "Fornecedor"},
      {"DataDespesa", "Funcionario"}};
  const FatosConsumo& k = DadosDo(tipo);
  std::string sql = std::string("SELECT * FROM ") + k.tabela + " WHERE " + k.coluna_data + " BETWEEN :Inicio AND :Fim";
  // A column name cannot be a bound parameter, so it goes into the text through CheckIdent; the
  // value is bound.
  for (size_t i = 0; i < filtros.size(); ++i)
    sql += std::string(" AND ") + db::CheckIdent(filtros[i].coluna) + " = :Par" + std::to_string(i);
  const auto& lista = ordens[static_cast<size_t>(tipo)];
  // Options count from 1. An option past the kind's list, such as 3 for phones, which have two, is
  // treated like 0: fuel falls back to Km and the other kinds get no ORDER BY.
  if (ordem >= 1 && ordem <= static_cast<int>(lista.size()))
    sql += std::string(" ORDER BY ") + lista[static_cast<size_t>(ordem - 1)];
  else if (tipo == Consumo::Combustiveis)
    sql += " ORDER BY Km";
  // The query may still be open from an earlier report, so it is closed before its text is
  // replaced.
  consulta.Close();
  consulta.SQL.Clear();
  consulta.SQL.Add(sql);
  consulta.ParamByName("Inicio")->SetAsDate(inicio);
  consulta.ParamByName("Fim")->SetAsDate(fim);
  for (size_t i = 0; i < filtros.size(); ++i) consulta.ParamByName("Par" + std::to_string(i))->SetValue(filtros[i].valor);
  consulta.Open();
  const std::vector<const char*> cols = Colunas(tipo);
  std::vector<Lancamento> out;
  for (consulta.First(); !consulta.Eof(); consulta.Next()) {
    Lancamento l;
    // The SELECT * leaves the column order to the table, so the fields are fetched by name here
    // and not by position.
    for (const char* c : cols) Preenche(l, c, consulta.FieldByName(c)->AsVariant());
    out.push_back(std::move(l));
  }
  return out;
}

// Uses a query that lives only for this call, so nothing stays open afterwards.
std::vector<Lancamento> LeRelatorio(db::Connection& conn, Consumo tipo, Date inicio, Date fim,
                                    const std::vector<FiltroConsumo>& filtros, int ordem) {
  db::Query consulta;
  consulta.SetConnection(&conn);
  return LeRelatorio(consulta, tipo, inicio, fim, filtros, ordem);
}

// The comparison with 'OUTROS' also drops fills whose TipoCombustivel is null, since SQL does not
// count a comparison with null as true.
std::pair<double, double> FaixaKm(db::Connection& conn, Date inicio, Date fim) {
  auto st = conn.Prepare(
      "SELECT MIN(Km), MAX(Km) FROM LancCombustiveis WHERE DataCombustivel BETWEEN ? AND ? AND "
      "TipoCombustivel <> 'OUTROS'");
  st->Bind(0, inicio);
  st->Bind(1, fim);
  st->Execute();
  std::vector<db::Value> r;
  // MIN and MAX without GROUP BY return one row even when no fill matches, with nulls in it; that
  // null is what tells the empty period apart.
  if (!st->Fetch(r) || r[0].IsNull()) return {0, 0};
  return {r[0].ToDouble(), r[1].ToDouble()};
}

// The Km of the latest fill in the month before `inicio`, or 0 when there is none or its Km is
// null. On a day with several fills the highest Km comes first.
double KmReferencia(db::Connection& conn, Date inicio) {
  // The month before the start month: December of the year before for January.
  const int ano = inicio.month == 1 ? inicio.year - 1 : inicio.year;
  // For 15 March 2024 the range runs from 1 February up to, but not including, 1 March. For
  // January 2024 it runs from 1 to 31 December 2023 with the end included, so month 13 is never
  // built; the operator in the SQL changes along with `ate`.
  const int mes = inicio.month == 1 ? 12 : inicio.month - 1;
  const Date de{ano, mes, 1};
  const Date ate = mes == 12 ? Date{ano, 12, 31} : Date{ano, mes + 1, 1};
  auto st = conn.Prepare(
      "SELECT FIRST 1 Km FROM LancCombustiveis WHERE DataCombustivel >= ? AND DataCombustivel " +
      std::string(mes == 12 ? "<=" : "<") + " ? ORDER BY DataCombustivel DESC, Km DESC");
  st->Bind(0, de);
  st->Bind(1, ate);
  st->Execute();
  std::vector<db::Value> r;
  return st->Fetch(r) && !r[0].IsNull() ? r[0].ToDouble() : 0;
}

// The select list is written from `cols`, so row[i] belongs to cols[i]; both loops rely on that
// shared order. Kinds other than fuel come in order of NumLancamento.
std::vector<Lancamento> LeLancamentos(db::Connection& conn, Consumo tipo, Date inicio, Date fim) {
  const FatosConsumo& k = DadosDo(tipo);
  const std::vector<const char*> cols = Colunas(tipo);
  std::string sql = "SELECT ";
  for (size_t i = 0; i < cols.size(); ++i) sql += std::string(i ? ", " : "") + cols[i];
  sql += std::string(" FROM ") + k.tabela + " WHERE " + k.coluna_data + " BETWEEN ? AND ?";
  sql += tipo == Consumo::Combustiveis ? " ORDER BY DataCombustivel, Km" : " ORDER BY NumLancamento";
  auto st = conn.Prepare(sql);
  st->Bind(0, inicio);
  st->Bind(1, fim);
  st->Execute();
  std::vector<Lancamento> out;
  std::vector<db::Value> row;
  while (st->Fetch(row)) {
    Lancamento l;
    for (size_t i = 0; i < cols.size(); ++i) Preenche(l, cols[i], row[i]);
    out.push_back(std::move(l));
  }
  return out;
}

// Entries with a null Km are left out, so the result can be shorter than the number of rows; an
// unknown plate gives an empty list.
std::vector<double> KmsManutencao(db::Query& q, const std::string& placa) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM LancManutVeic WHERE PlacaVeiculo = :Placa ORDER BY Km");
  q.ParamByName("Placa")->SetValue(db::Value(placa));
  q.Open();
  std::vector<double> out;
  for (q.First(); !q.Eof(); q.Next())
    if (!q.FieldByName("Km")->IsNull()) out.push_back(q.FieldByName("Km")->AsFloat());
  return out;
}

// Returns true only after the insert has been committed; a database error arrives as an exception,
// not as false.
bool GravaLancamento(db::Connection& conn, Consumo tipo, const Lancamento& l, db::Query& kms) {
  bool gravado = false;
  EmTransacao(conn, [&] {
    // Only maintenance entries are checked. The return leaves the lambda, not the function: the
    // transaction ends without an insert and `gravado` stays false.
    if (tipo == Consumo::ManutVeic && !KmAceito(KmsManutencao(kms, l.placa), l.km)) return;
    const std::vector<const char*> cols = Colunas(tipo);
    std::string sql = std::string("INSERT INTO ") + DadosDo(tipo).tabela + " (";
    std::string marks;
    // Column names and marks grow together, so the phone kind with its four columns gets "?, ?, ?,
    // ?" and the bind loop below fills them in the same order.
    for (size_t i = 0; i < cols.size(); ++i) {
      sql += std::string(i ? ", " : "") + cols[i];
      marks += i ? ", ?" : "?";
    }
    auto st = conn.Prepare(sql + ") VALUES (" + marks + ")");
    for (size_t i = 0; i < cols.size(); ++i) st->Bind(static_cast<int>(i), Campo(l, cols[i]), cols[i]);
    st->Execute();
    gravado = true;
  });
  return gravado;
}

// The five texts are taken by position, so the select list and the order of Veiculo's members must
// match.
std::vector<Veiculo> LeVeiculos(db::Connection& conn) {
  auto st = conn.Prepare("SELECT Veiculo, Placa, Fabricante, Modelo, Ano FROM CadVeiculos ORDER BY IDPK");
  st->Execute();
  std::vector<Veiculo> out;
  std::vector<db::Value> r;
  while (st->Fetch(r))
    out.push_back({text::Trim(r[0].ToText()), text::Trim(r[1].ToText()), text::Trim(r[2].ToText()),
                   text::Trim(r[3].ToText()), text::Trim(r[4].ToText())});
  return out;
}

namespace {

// The server's codes of a key the unique index already holds.
constexpr long kChaveUnicaViolada = 335544665;  // violation of PRIMARY or UNIQUE KEY constraint
constexpr long kChaveRepetida = 335544349;      // attempt to store duplicate value in unique index

// The plate checked and the vehicle inserted in one transaction; false when
// the plate is already recorded.
bool GravaVeiculoNovo(db::Connection& conn, const Veiculo& v) {
  bool gravado = false;
  EmTransacao(conn, [&] {
    // Counting first gives the usual refusal without an error; two stations can still both count
    // 0, which is the case GravaVeiculo handles.
    auto existe = conn.Prepare("SELECT COUNT(*) FROM CadVeiculos WHERE Placa = ?");
    existe->Bind(0, v.placa);
    existe->Execute();
    std::vector<db::Value> r;
    if (existe->Fetch(r) && r[0].ToInt64() > 0) return;
    auto st = conn.Prepare("INSERT INTO CadVeiculos (Veiculo, Placa, Fabricante, Modelo, Ano) VALUES (?, ?, ?, ?, ?)");
    int i = 0;
    // The five texts as typed.
    for (const std::string* s : {&v.veiculo, &v.placa, &v.fabricante, &v.modelo, &v.ano}) st->Bind(i++, *s);
    st->Execute();
    gravado = true;
  });
  return gravado;
}

}  // namespace

// The empty check comes before any transaction is opened. By the time the catch runs, EmTransacao
// has already rolled back, so a duplicate key only has to be turned into a result; other database
// errors go on to the caller.
VeiculoGravado GravaVeiculo(db::Connection& conn, const Veiculo& v) {
  for (const std::string* s : {&v.veiculo, &v.placa, &v.fabricante, &v.modelo, &v.ano})
    if (s->empty()) return VeiculoGravado::Incompleto;
  try {
    return GravaVeiculoNovo(conn, v) ? VeiculoGravado::Sim : VeiculoGravado::PlacaRepetida;
  } catch (const db::DbError& e) {
    // The database's unique index refuses the plate (another computer
    // recorded it in between): the same refusal as the check above.
    if (!e.HasGds(kChaveUnicaViolada) && !e.HasGds(kChaveRepetida)) throw;
    return VeiculoGravado::PlacaRepetida;
  }
}

}  // namespace quinvo::editions::obrelta
