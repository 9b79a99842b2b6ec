/*
 * Reads and writes the daily hours entries of employees, always by way of the db::Connection the
 * caller passes in. Storing a day runs the refusal checks, the insert and the fare debit inside
 * one transaction, so they stand or fall together. The export adds up the entries of a period per
 * employee and event code and also returns the keys it read, which is the list MarcaExportados
 * takes to turn their state to 'S'. Each writing function opens its own transaction and ends it
 * before it returns.
 */
#include "employees/data/hours_store.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::employees {

namespace {

// Values are bound by position, counted from 0, in the order of the question marks. The whole
// result is copied into memory before returning, so a caller can run other statements while it
// loops over the rows.
std::vector<std::vector<db::Value>> All(db::Connection& conn, const std::string& text,
                                        const std::vector<db::Value>& values) {
  auto st = conn.Prepare(text);
  for (std::size_t i = 0; i < values.size(); ++i) st->Bind(static_cast<int>(i), values[i]);
  st->Execute();
  std::vector<std::vector<db::Value>> rows;
  std::vector<db::Value> r;
  while (st->Fetch(r)) rows.push_back(r);
  return rows;
}

// The five duration columns are written as a time of day, and MontaExportacao reads two of them
// back with ToTime, so every duration has to pass through this conversion.
db::Value Duracao(long s) { return ComoHoraDoDia(s); }

bool Duplicado(db::Connection& conn, int cod, int empresa, const Date& dia) {
  return !All(conn,
              "SELECT 1 FROM CadFuncionariosLancHoras WHERE CodFuncionario = ? AND CodEmpresa = ? AND DiaTrabalho = ?",
              {cod, empresa, dia})
              .empty();
}

}  // namespace

// Gravado is the one value without a case of its own; it reaches the default and gives the empty
// text.
std::string MensagemLancamento(ResultadoLancamento r) {
  switch (r) {
    case ResultadoLancamento::Duplicado: return "Já existe um lançamento feito para este funcionário nesta data!";
    case ResultadoLancamento::SaldoZerado:
      return "Não será possível lançar as horas para este funcionário. O total pago de vale transporte esta zerado!";
    case ResultadoLancamento::TarifaMaior: return "O valor selecionado é maior que o valor disponível para o funcionário!";
    default: return "";
  }
}

// The duplicate test comes first, so a day already entered is reported as such even when the
// balance is zero too. An employee without a balance row passes. Gravado here means only that the
// day may be stored, and the fare is not looked at.
ResultadoLancamento VerificaLancamento(db::Connection& conn, int cod, int empresa, const Date& dia) {
  if (Duplicado(conn, cod, empresa, dia)) return ResultadoLancamento::Duplicado;
  if (auto saldo = LeTotalPago(conn, cod, empresa); saldo && saldo->total == 0) return ResultadoLancamento::SaldoZerado;
  return ResultadoLancamento::Gravado;
}

// All four times in d.horas must be present, because they are dereferenced without a test. Without
// a fare the day is stored and the balance stays as it is.
ResultadoLancamento GravaLancamento(db::Connection& conn, int cod, int empresa, const DiaLancado& d,
                                    std::optional<double> tarifa) {
  conn.StartTransaction();
  try {
    // The checks run again inside the transaction, so a day that was entered after the caller's
    // own check is still refused.
    ResultadoLancamento r = VerificaLancamento(conn, cod, empresa, d.dia);
    if (r != ResultadoLancamento::Gravado) {
      conn.Rollback();
      return r;
    }
    // A fare above the balance debits nothing; the day is stored all the same.
    auto saldo = LeTotalPago(conn, cod, empresa);
    // The small margin keeps rounding in the doubles from refusing a fare equal to the balance.
    // With a balance of 4.50, a fare of 4.50 is debited and leaves 0, so the next day is refused
    // as SaldoZerado; a fare of 5.00 leaves the 4.50 alone and gives TarifaMaior.
    const bool maior = saldo && tarifa && *tarifa > saldo->total + 1e-9;
    auto st = conn.Prepare(
        "INSERT INTO CadFuncionariosLancHoras (CodEmpresa, CodFuncionario, DiaTrabalho, HoraEntrada, HoraSaida, "
        "SaidaAlmoco, RetornoAlmoco, HorasTrabalhada, HorasAlmoco, HorasExtra, TotalHoras, TotalAtrasos, CodEvento, "
        "Tipo, Observacoes, Exportado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')");
    // The order must follow the column list above, company before employee, since binding goes by
    // position. Empty event code, type and remarks are stored as NULL, not as empty text.
    const std::vector<db::Value> v{empresa,
                                   cod,
                                   d.dia,
                                   *d.horas.entrada,
                                   *d.horas.saida,
                                   *d.horas.saida_almoco,
                                   *d.horas.retorno_almoco,
                                   Duracao(d.calculo.trabalhado),
                                   Duracao(d.calculo.almoco),
                                   Duracao(d.decisao.horas_extra),
                                   Duracao(d.calculo.trabalhado),
                                   Duracao(d.decisao.total_atrasos),
                                   d.decisao.cod_evento.empty() ? db::Value() : db::Value(d.decisao.cod_evento),
                                   d.decisao.tipo.empty() ? db::Value() : db::Value(d.decisao.tipo),
                                   d.observacoes.empty() ? db::Value() : db::Value(d.observacoes)};
    for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
    st->Execute();
    if (saldo && tarifa && !maior) {
      auto up = conn.Prepare(
          "UPDATE CadFuncionariosTotalPagoTransp SET TotalPago = ? WHERE CodFuncionario = ? AND CodEmpresa = ?");
      up->Bind(0, db::Value(saldo->total - *tarifa));
      up->Bind(1, db::Value(cod));
      up->Bind(2, db::Value(empresa));
      up->Execute();
    }
    conn.Commit();
    return maior ? ResultadoLancamento::TarifaMaior : ResultadoLancamento::Gravado;
  } catch (...) {
    // A rollback that fails as well is swallowed, so that the caller receives the error that
    // stopped the store.
    try {
      conn.Rollback();
    } catch (...) {
    }
    throw;
  }
}

// A NULL line becomes an empty text and a NULL value becomes 0, so each stored row gives one pair,
// in IDPK order.
std::vector<std::pair<std::string, double>> TarifasFuncionario(db::Connection& conn, int cod, int empresa) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& r : All(conn,
                           "SELECT Linha, Valor FROM CadFuncionariosValorTransp WHERE CodFuncionario = ? AND "
                           "CodEmpresa = ? ORDER BY IDPK",
                           {cod, empresa}))
    out.emplace_back(r[0].IsNull() ? std::string() : std::string(db::TrimRight(r[0].ToText())),
                     r[1].IsNull() ? 0.0 : r[1].ToDouble());
  return out;
}

// Only the entry is removed; the balance row is not touched here.
void ExcluiLancamento(db::Connection& conn, int idpk) {
  conn.StartTransaction();
  try {
    auto st = conn.Prepare("DELETE FROM CadFuncionariosLancHoras WHERE IDPK = ?");
    st->Bind(0, db::Value(idpk));
    st->Execute();
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
}

}  // namespace quinvo::employees

namespace quinvo::employees {

// A state other than "S" or "N" returns an empty result at once, before any callback runs.
ExportacaoHoras MontaExportacao(db::Connection& conn, int empresa, const Date& de, const Date& ate,
                                const std::string& exportado, const std::function<void(int, int)>& progresso,
                                const std::function<void()>& a_cada_linha) {
  ExportacaoHoras e;
  if (exportado != "S" && exportado != "N") return e;
  const auto codigos = CodigosFuncionarios(conn, empresa);
  e.funcionarios = static_cast<int>(codigos.size());
  int feitos = 0;
  if (progresso) progresso(0, e.funcionarios);
  for (int cod : codigos) {
    // One total for each row of kEventosPNT, declared inside the loop so that every employee
    // starts with new ones.
    TotalHoras totais[std::size(kEventosPNT)];
    for (const auto& r : All(conn,
                             "SELECT IDPK, CodEvento, HorasExtra, TotalAtrasos FROM CadFuncionariosLancHoras "
                             "WHERE CodFuncionario = ? AND CodEmpresa = ? AND DiaTrabalho BETWEEN ? AND ? AND "
                             "Exportado = ? ORDER BY DiaTrabalho",
                             {cod, empresa, de, ate, exportado})) {
      if (a_cada_linha) a_cada_linha();
      // The key is kept before the event code is compared, so an entry whose code is not in
      // kEventosPNT adds to no total but still counts as read.
      e.lidos.push_back(static_cast<int>(r[0].ToInt64()));
      const std::string evento = r[1].IsNull() ? std::string() : text::Trim(r[1].ToText());
      for (std::size_t i = 0; i < std::size(kEventosPNT); ++i) {
        if (evento != kEventosPNT[i].codigo) continue;
        // The table row decides which duration counts for its code: HorasExtra when its extra flag
        // is set, otherwise TotalAtrasos.
        const db::Value& v = kEventosPNT[i].extra ? r[2] : r[3];
        // An entry without the time cannot be read as hours and minutes.
        if (v.IsNull()) convert::ParseTime("", kEventosPNT[i].extra ? "HorasExtra" : "TotalAtrasos");
        const Time t = v.ToTime();
        totais[i].Soma(t.hour, t.minute);
      }
    }
    // Lines are made after all the employee's entries are summed, so there is at most one per
    // table row and none for a zero total.
    for (std::size_t i = 0; i < std::size(kEventosPNT); ++i)
      if (totais[i].horas > 0 || totais[i].minutos > 0)
        e.linhas.push_back({std::to_string(cod), kEventosPNT[i].codigo, totais[i]});
    if (progresso) progresso(++feitos, e.funcionarios);
  }
  return e;
}

// FIRST 1 ends the search at the first match. The state is bound before the two dates here, unlike
// in MontaExportacao.
bool HaLancamentosNoPeriodo(db::Connection& conn, int empresa, const Date& de, const Date& ate,
                            const std::string& exportado) {
  return !All(conn,
              "SELECT FIRST 1 1 FROM CadFuncionariosLancHoras WHERE CodEmpresa = ? AND Exportado = ? AND "
              "DiaTrabalho BETWEEN ? AND ?",
              {empresa, exportado, de, ate})
              .empty();
}

// An empty list opens no transaction. One prepared statement is bound again for each key, and an
// error at any key rolls back the marks already made.
void MarcaExportados(db::Connection& conn, const std::vector<int>& idpks) {
  if (idpks.empty()) return;
  conn.StartTransaction();
  try {
    auto st = conn.Prepare("UPDATE CadFuncionariosLancHoras SET Exportado = 'S' WHERE IDPK = ?");
    for (int id : idpks) {
      st->Bind(0, db::Value(id));
      st->Execute();
    }
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
}

}  // namespace quinvo::employees
