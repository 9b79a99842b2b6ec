/*
 * Reads and writes the employee tables with SQL assembled from column names and bound values.
 * Typed texts become values through ValorCampo, and stored values become texts again through
 * TextoValor. Run and All carry the statements, and a function that checks or converts its input
 * does so before it opens a Transacao, so bad input stops it with no transaction started. The
 * commit comes last in each writing function, and an exception before it undoes that function's
 * statements. Column names go into the SQL as given, so callers must pass real ones.
 */
#include "employees/data/employee_store.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::employees {

namespace {

using Row = std::vector<db::Value>;

// Values are bound by position from 0, so their order must be that of the question marks in the
// text. The statement is returned still open, for callers that need Fetch or RowsAffected.
std::unique_ptr<db::Statement> Run(db::Connection& conn, const std::string& text, const std::vector<db::Value>& values) {
  auto st = conn.Prepare(text);
  for (std::size_t i = 0; i < values.size(); ++i) st->Bind(static_cast<int>(i), values[i]);
  st->Execute();
  return st;
}

// Copies the whole result into memory, so the statement is already gone when the caller walks the
// rows.
std::vector<Row> All(db::Connection& conn, const std::string& text, const std::vector<db::Value>& values) {
  auto st = Run(conn, text, values);
  std::vector<Row> rows;
  Row r;
  while (st->Fetch(r)) rows.push_back(r);
  return rows;
}

// Ties a transaction to a scope: the constructor starts it, and leaving the scope without a
// successful Commit rolls it back. Declare it after the conversions and before the first write.
class Transacao {
 public:
  explicit Transacao(db::Connection& c) : c_(c) { c_.StartTransaction(); }
  ~Transacao() {
    // The destructor may run while another exception is unwinding, and one escaping from here
    // would end the program. A failed rollback is therefore swallowed and the first error reaches
    // the caller.
    if (!feito_) try {
        c_.Rollback();
      } catch (...) {
      }
  }
  void Commit() {
    c_.Commit();
    // Set only after the commit returns, so a commit that throws is still followed by a rollback.
    feito_ = true;
  }

 private:
  db::Connection& c_;
  bool feito_ = false;
};

std::string Limpo(const db::Value& v) { return v.IsNull() ? std::string() : std::string(db::TrimRight(v.ToText())); }

}  // namespace

// The trimmed copy decides whether the box is blank and feeds the converters, but a text field is
// stored as typed: "   " becomes null, while " AB" keeps its leading blank.
db::Value ValorCampo(const CampoFuncionario& c) {
  const std::string t = text::Trim(c.texto);
  if (t.empty()) return {};
  // A conversion error names the field by its caption, or by its column when there is no caption.
  const std::string& nome = c.legenda.empty() ? c.coluna : c.legenda;
  switch (c.tipo) {
    case TipoCampo::Texto: return c.texto;
    case TipoCampo::Data: return convert::ParseDate(t, nome);
    case TipoCampo::Hora: return convert::ParseTime(t, nome);
    case TipoCampo::Numero: return convert::ParseFloat(t, nome);
  }
  return {};
}

std::string TextoValor(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Null: return "";
    case db::Value::Kind::Date: return convert::FormatDate(v.GetDate());
    case db::Value::Kind::Time: return convert::FormatTime(v.GetTime());
    // Only the day of a timestamp is shown, so the time is lost if this text is later converted
    // and stored.
    case db::Value::Kind::DateTime: return convert::FormatDate(DatePart(v.GetDateTime()));
    case db::Value::Kind::Double: return convert::FormatFloat(v.Dbl());
    default: return Limpo(v);
  }
}

// Rows with a null code are left out, so every code returned can be handed to LeFuncionario.
std::vector<int> CodigosFuncionarios(db::Connection& conn, int empresa) {
  std::vector<int> out;
  for (const auto& r : All(conn, "SELECT CodFuncionario FROM CadFuncionarios WHERE CodEmpresa = ?",
                           {empresa}))
    if (!r[0].IsNull()) out.push_back(static_cast<int>(r[0].ToInt64()));
  return out;
}

std::optional<std::vector<std::string>> LeFuncionario(db::Connection& conn, int cod, int empresa,
                                                      const std::vector<std::string>& colunas) {
  std::string lista;
  for (const auto& c : colunas) lista += (lista.empty() ? "" : ", ") + c;
  // With no columns asked for, the query still needs one to tell whether the employee exists. The
  // result is then an empty list for an existing employee and nullopt for a missing one.
  if (lista.empty()) lista = "CodFuncionario";
  auto rows = All(conn, "SELECT " + lista + " FROM CadFuncionarios WHERE CodFuncionario = ? AND CodEmpresa = ?",
                  {cod, empresa});
  if (rows.empty()) return std::nullopt;
  std::vector<std::string> out;
  // Texts come back in the order of `colunas`, one for each name.
  for (std::size_t i = 0; i < colunas.size(); ++i) out.push_back(TextoValor(rows[0][i]));
  return out;
}

int GravaFuncionario(db::Connection& conn, int cod, int empresa, const CamposFuncionario& campos) {
  // Every value converts before anything is written.
  std::vector<db::Value> valores;
  for (const auto& c : campos) valores.push_back(ValorCampo(c));
  Transacao t(conn);
  if (cod > 0) {
    std::string sets;
    // For the columns Nome and CPF this gives "Nome = ?, CPF = ?". The code and company are
    // appended to the values afterwards, because their marks stand last, in the WHERE. With no
    // columns there is nothing to update and the code is returned as it came.
    for (const auto& c : campos) sets += (sets.empty() ? "" : ", ") + c.coluna + " = ?";
    if (!sets.empty()) {
      valores.push_back(cod);
      valores.push_back(empresa);
      Run(conn, "UPDATE CadFuncionarios SET " + sets + " WHERE CodFuncionario = ? AND CodEmpresa = ?", valores);
    }
  } else {
    std::string nomes = "CodEmpresa", marcas = "?";
    for (const auto& c : campos) {
      nomes += ", " + c.coluna;
      marcas += ", ?";
    }
    // CodEmpresa is the first name in the INSERT, so its value goes in front of those already
    // converted.
    valores.insert(valores.begin(), db::Value(empresa));
    auto st = Run(conn, "INSERT INTO CadFuncionarios (" + nomes + ") VALUES (" + marcas + ") RETURNING CodFuncionario",
                  valores);
    Row back;
    // Without a code read back the new row could not be addressed; the exception leaves before
    // Commit, so the insert is undone.
    if (!st->Fetch(back) || back[0].IsNull()) throw FuncionarioRecusado("Não foi possível gravar o funcionário!");
    cod = static_cast<int>(back[0].ToInt64());
  }
  t.Commit();
  return cod;
}

void ExcluiFuncionario(db::Connection& conn, int cod, int empresa) {
  if (cod <= 0) return;
  Transacao t(conn);
  // The employee row goes last, after the detail rows that carry its code. All six deletes share
  // one transaction: if the third fails, the first two are undone.
  for (const char* tabela : {"CadFuncionariosTotalPagoTransp", "CadFuncionariosValorTransp", "CadFuncionariosFeriasFaltas",
                             "CadFuncionariosFichaCtrlEPIs", "CadFuncionariosTreinamentoEPIs", "CadFuncionarios"})
    Run(conn, std::string("DELETE FROM ") + tabela + " WHERE CodFuncionario = ? AND CodEmpresa = ?", {cod, empresa});
  t.Commit();
}

std::vector<std::pair<int, std::string>> FuncionariosPorDocumento(db::Connection& conn, int empresa,
                                                                  const std::string& coluna, const std::string& valor) {
  std::vector<std::pair<int, std::string>> out;
  // The column name becomes part of the SQL text, so only these two are accepted; another name
  // gives an empty list without a query. `valor` is compared as it comes, with no trimming or
  // change of punctuation.
  if (coluna != "CPF" && coluna != "RG") return out;
  for (const auto& r : All(conn, "SELECT CodFuncionario, Nome FROM CadFuncionarios WHERE CodEmpresa = ? AND " + coluna + " = ?",
                           {empresa, valor}))
    if (!r[0].IsNull()) out.emplace_back(static_cast<int>(r[0].ToInt64()), Limpo(r[1]));
  return out;
}

void InsereDetalhe(db::Connection& conn, const std::string& tabela, int cod, int empresa,
                   const CamposFuncionario& campos) {
  bool conhecida = false;
  // The table name is joined into the SQL text and must be one of kTabelasDetalhe. An unknown name
  // raises the same exception as a code below 1.
  for (const char* t : kTabelasDetalhe) conhecida = conhecida || tabela == t;
  if (!conhecida || cod <= 0) throw FuncionarioRecusado("É necessário cadastrar um funcionário!");
  // The two keys open the value list just as they open the name list; each field then adds a
  // value, a name and a mark together, which keeps the three aligned.
  std::vector<db::Value> valores{cod, empresa};
  std::string nomes = "CodFuncionario, CodEmpresa", marcas = "?, ?";
  for (const auto& c : campos) {
    valores.push_back(ValorCampo(c));
    nomes += ", " + c.coluna;
    marcas += ", ?";
  }
  Transacao t(conn);
  Run(conn, "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + marcas + ")", valores);
  t.Commit();
}

void ExcluiDetalhe(db::Connection& conn, const std::string& tabela, int idpk) {
  bool conhecida = false;
  for (const char* t : kTabelasDetalhe) conhecida = conhecida || tabela == t;
  // Unlike InsereDetalhe, an unknown table is ignored here without an exception.
  if (!conhecida) return;
  Transacao t(conn);
  Run(conn, "DELETE FROM " + tabela + " WHERE IDPK = ?", {idpk});
  t.Commit();
}

void GravaTotalPago(db::Connection& conn, int cod, int empresa, bool debitar, const std::string& total) {
  if (cod <= 0) throw FuncionarioRecusado("É necessário cadastrar um funcionário!");
  db::Value valor = ValorCampo({"TotalPago", TipoCampo::Numero, total, "Total Pago"});
  Transacao t(conn);
  // Only a blank total removes the row. A typed "0" converts to the number zero and is stored, so
  // the row and its DebitarLancHoras flag remain.
  if (valor.IsNull()) {
    Run(conn, "DELETE FROM CadFuncionariosTotalPagoTransp WHERE CodFuncionario = ? AND CodEmpresa = ?", {cod, empresa});
  } else {
    auto st = Run(conn,
                  "UPDATE CadFuncionariosTotalPagoTransp SET DebitarLancHoras = ?, TotalPago = ? "
                  "WHERE CodFuncionario = ? AND CodEmpresa = ?",
                  {std::string(debitar ? "S" : "N"), valor, cod, empresa});
    // No row changed means that the employee has none yet, so one is created. Trying the update
    // first avoids a second row for the same employee.
    if (st->RowsAffected() == 0)
      Run(conn,
          "INSERT INTO CadFuncionariosTotalPagoTransp (CodFuncionario, CodEmpresa, DebitarLancHoras, TotalPago) "
          "VALUES (?, ?, ?, ?)",
          {cod, empresa, std::string(debitar ? "S" : "N"), valor});
  }
  t.Commit();
}

std::optional<TotalPagoTransp> LeTotalPago(db::Connection& conn, int cod, int empresa) {
  auto rows = All(conn,
                  "SELECT DebitarLancHoras, TotalPago FROM CadFuncionariosTotalPagoTransp "
                  "WHERE CodFuncionario = ? AND CodEmpresa = ?",
                  {cod, empresa});
  if (rows.empty()) return std::nullopt;
  // A row with a null total reads as 0, while nullopt means there is no row at all. The flag is
  // true only for "S"; null or another text reads as false.
  return TotalPagoTransp{Limpo(rows[0][0]) == "S", rows[0][1].IsNull() ? 0.0 : rows[0][1].ToDouble()};
}

void ExcluiTarifa(db::Connection& conn, int cod, int empresa, const std::string& linha, double valor) {
  Transacao t(conn);
  Run(conn,
      "DELETE FROM CadFuncionariosValorTransp WHERE CodFuncionario = ? AND CodEmpresa = ? AND Linha = ? AND Valor = ?",
      {cod, empresa, linha, valor});
  t.Commit();
}

// An empty table gives seven empty codes. Position i of the result is the column
// kColunasEventos[i], the same pairing GravaEventos writes with.
CodigosEventos LeEventos(db::Connection& conn) {
  CodigosEventos out;
  std::string lista;
  for (const char* c : kColunasEventos) lista += (lista.empty() ? "" : ", ") + std::string(c);
  auto rows = All(conn, "SELECT " + lista + " FROM CadFuncionariosEventos", {});
  if (!rows.empty())
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Limpo(rows[0][i]);
  return out;
}

void GravaEventos(db::Connection& conn, const CodigosEventos& codigos) {
  std::vector<db::Value> valores;
  std::string sets, nomes, marcas;
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    // The columns hold 16 characters (an accented capital is one of them):
    // a longer code is refused, not cut.
    if (text::Utf8Length(codigos[i]) > 16) throw FuncionarioRecusado(std::string("Código de evento longo demais: ") + kColunasEventos[i]);
    // One value list serves both statements below, since UPDATE and INSERT name the columns in the
    // same order and neither has a key. The length check runs for all seven codes before the
    // transaction starts, so a long last code leaves the stored ones unchanged.
    valores.push_back(codigos[i]);
    sets += (sets.empty() ? "" : ", ") + std::string(kColunasEventos[i]) + " = ?";
    nomes += (nomes.empty() ? "" : ", ") + std::string(kColunasEventos[i]);
    marcas += marcas.empty() ? "?" : ", ?";
  }
  Transacao t(conn);
  // There is no WHERE because the table is meant to hold a single row; with none to change, the
  // INSERT creates it.
  auto st = Run(conn, "UPDATE CadFuncionariosEventos SET " + sets, valores);
  if (st->RowsAffected() == 0) Run(conn, "INSERT INTO CadFuncionariosEventos (" + nomes + ") VALUES (" + marcas + ")", valores);
  t.Commit();
}

}  // namespace quinvo::employees
