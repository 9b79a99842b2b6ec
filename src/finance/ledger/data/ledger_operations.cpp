/*
 * Reads and changes ledger entries, future entries, their document rows and their observations.
 * The Sql functions only build a statement with its values for the caller to open; the others
 * write. Moving an entry between tables means inserting the new row, carrying its document row to
 * the new number and deleting the source, all before a single Commit, so the batch is stored as a
 * whole. The due-date batch and the observation functions work on dataset objects owned by the
 * caller and move their cursors; the observation functions open no transaction of their own.
 */
#include "finance/ledger/data/ledger_operations.h"

#include "core/text/utf8.h"
#include "core/audit/audit_log.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/data/ledger_sql.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::finance {

namespace sql = registries::sql;
using sqlx::Linhas;
using sqlx::Opcional;
using sqlx::Roda;

namespace {

// The columns a transferred entry keeps from its source (the ledger, the
// dates, the balance, the transfer flag, the history and the paid flag are
// the transfer's; the payment date, the source label, the entry type, the
// instalments, the sale and the carrier stay behind).
constexpr const char* kColunasCopiadas[] = {"NumDocumento", "Descricao",  "Debito", "Credito",   "ValorPagto",
                                            "Acrescimos",   "Confirmado", "IdPC",   "NumeroCli", "CodFornecedor"};
// Each name here must also be in kColunasCopiadas, because the transfer fetches the values through
// coluna(), which throws for a name not in that list.
constexpr const char* kColunasFuturo[] = {"NumDocumento", "Descricao", "Debito",       "Credito",
                                          "IdPC",         "NumeroCli", "CodFornecedor"};

// A null amount counts as zero, which lets the callers compare and add without testing for null.
double Numero(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

}  // namespace

// Future entries are not kept per bank: every bank ledger of a company sees the same list, and
// only the free ledger has its own. The bank is settled on redemption, by the destination passed
// to ResgatarFuturos.
ConsultaSql SqlFuturos(int empresa, const Razao& r) {
  return {"SELECT * FROM ContaCorrenteFut WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 ORDER BY DataVencto, "
          "NumLancamento",
          {empresa, r.EhLivre() ? BANCO_LANCAMENTO_LIVRE : BANCO_LANCAMENTO_FUTURO}};
}

// The result lists only the entries moved, in the order given, so it can be shorter than numeros
// and does not pair with it by index. A number given twice moves once, as its future row is gone
// the second time.
std::vector<int> ResgatarFuturos(db::Connection& c, int empresa, const Razao& destino,
                                 const std::vector<int>& numeros) {
  std::vector<int> novos;
  sql::Transaction tr(c);
  for (int n : numeros) {
    // A ledger entry holding the future entry's number already: the future
    // entry stays where it is.
    if (sql::First(c, "SELECT 1 FROM ContaCorrente WHERE NumLancamento = ?", {n})) continue;
    auto f = sql::First(c,
                        "SELECT DataLanc, DataVencto, NumDocumento, Codigo, Descricao, Debito, Credito, Transferido, "
                        "IdPC, NumeroCli, CodFornecedor FROM ContaCorrenteFut WHERE NumLancamento = ? AND CodEmpresa = ?",
                        {n, empresa});
    if (!f) continue;
    const auto& v = *f;
    // The v[] indexes follow the SELECT above, so a column added there belongs at the end. The
    // launch date is carried over from the future entry, unlike in TransferirLancamentos, which
    // stamps today's date.
    const int novo = sql::Insert(c, "ContaCorrente",
                                 {{"NumBanco", destino.NumBanco},
                                  {"CodBanco", destino.CodBanco},
                                  {"Banco", destino.Banco},
                                  {"CodEmpresa", empresa},
                                  {"DataLanc", v[0]},
                                  {"DataVencto", v[1]},
                                  {"NumDocumento", v[2]},
                                  {"Codigo", v[3]},
                                  {"Descricao", v[4]},
                                  {"Debito", v[5]},
                                  {"Credito", v[6]},
                                  {"Transferido", v[7]},
                                  {"IdPC", v[8]},
                                  {"NumeroCli", v[9]},
                                  {"CodFornecedor", v[10]},
                                  {"Pago", "N"},
                                  {"Saldo", 0.0}},
                                 "NumLancamento");
    // The program's number of the ledger row just written.
    NumLancamentoPrevisto = novo;
    sql::Run(c, "DELETE FROM ContaCorrenteFut WHERE NumLancamento = ? AND CodEmpresa = ?", {n, empresa});
    // The document row is optional. Its due date comes from the row itself, not from the entry, so
    // the two can differ after ProrrogarFuturos. It is stored under the new entry number, which
    // replaces the future one.
    if (auto d = sql::First(c, "SELECT DataVencto, NumDocumento FROM ContaCorrenteDocFut WHERE NumLancamento = ? AND "
                               "CodEmpresa = ?",
                            {n, empresa})) {
      sql::Run(c,
               "INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (?, ?, ?, ?)",
               {NumLancamentoPrevisto, empresa, (*d)[0], (*d)[1]});
      sql::Run(c, "DELETE FROM ContaCorrenteDocFut WHERE NumLancamento = ? AND CodEmpresa = ?", {n, empresa});
    }
    novos.push_back(novo);
  }
  tr.Commit();
  return novos;
}

// A number with no future row in this company simply updates nothing; the remaining ones still get
// the date.
void ProrrogarFuturos(db::Connection& c, int empresa, const std::vector<int>& numeros, const Date& vencimento) {
  sql::Transaction tr(c);
  for (int n : numeros)
    sql::Run(c, "UPDATE ContaCorrenteFut SET DataVencto = ? WHERE NumLancamento = ? AND CodEmpresa = ?",
             {vencimento, n, empresa});
  tr.Commit();
}

// Entry and document row go in one transaction, so that no document row is left pointing at a
// deleted entry.
void ExcluirFuturo(db::Connection& c, int empresa, int numero) {
  sql::Transaction tr(c);
  sql::Run(c, "DELETE FROM ContaCorrenteFut WHERE NumLancamento = ? AND CodEmpresa = ?", {numero, empresa});
  sql::Run(c, "DELETE FROM ContaCorrenteDocFut WHERE NumLancamento = ? AND CodEmpresa = ?", {numero, empresa});
  tr.Commit();
}

// A column name cannot be a bound parameter, so the sort column comes from ColunaOrdem and is
// joined into the text. NumLancamento as second key gives entries with equal values a fixed order.
// Both period limits are included.
ConsultaSql SqlTransferiveis(int empresa, int num_banco, const Date& de, const Date& ate, int ordem) {
  return {"SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 AND DataVencto BETWEEN :Par2 AND "
          ":Par3 AND Transferido = 'N' ORDER BY " +
              std::string(ColunaOrdem(ordem)) + ", NumLancamento",
          {empresa, num_banco, de, ate}};
}

// For each number: read the source, work out the new due date, insert at the destination, then
// delete the source. One fee entry for the whole batch follows. Any exception leaves before
// Commit. A number that is missing, or repeated and so already moved, is skipped and not counted
// in movidos.
ResultadoTransferencia TransferirLancamentos(db::Connection& c, const Transferencia& t,
                                             const std::vector<int>& numeros) {
  ResultadoTransferencia out;
  const Razao& r = t.destino;
  sql::Transaction tr(c);
  std::string lista;
  // DataVencto stands first in the SELECT, so copied column i is found at v[i + 1] throughout this
  // function.
  for (const char* col : kColunasCopiadas) lista += std::string(", ") + col;
  for (int n : numeros) {
    auto linhas = Linhas(c, "SELECT DataVencto" + lista + " FROM ContaCorrente WHERE NumLancamento = ? AND CodEmpresa = ?",
                         {n, t.empresa});
    if (linhas.empty()) continue;
    const auto& v = linhas.front();
    const Date origem = v[0].ToDate();
    // The day is padded to two digits before the text is joined: an entry due on the 5th, with
    // "03" and "2025" typed, gives "05/03/2025". Parsing comes before this entry's insert and
    // deletes.
    const std::string dia = (origem.day < 10 ? "0" : "") + std::to_string(origem.day);
    const Date destino = convert::ParseDate(dia + "/" + t.mes_texto + "/" + t.ano_texto);
    // Finds a value by column name, so the code below does not depend on positions: "Credito" is
    // at index 3 of the list and therefore v[4].
    auto coluna = [&](std::string_view nome) -> const db::Value& {
      for (size_t i = 0; i < std::size(kColunasCopiadas); ++i)
        if (nome == kColunasCopiadas[i]) return v[i + 1];
      throw Exception("coluna desconhecida");
    };
    const double credito = Numero(coluna("Credito"));
    // Read before the source rows are deleted at the end of the loop; the new document row needs
    // its number.
    const auto doc = sql::First(
        c, "SELECT DataVencto, NumDocumento FROM ContaCorrenteDoc WHERE NumLancamento = ? AND CodEmpresa = ?",
        {n, t.empresa});
    int novo = 0;
    if (!t.futuro) {
      sql::Columns cols = {{"NumBanco", r.NumBanco}, {"CodBanco", r.CodBanco}, {"Banco", r.Banco},
                           {"CodEmpresa", t.empresa}, {"DataLanc", t.hoje},    {"DataVencto", destino},
                           {"Saldo", 0.0},          {"Transferido", "N"},     {"Pago", t.pago ? "S" : "N"}};
      for (size_t i = 0; i < std::size(kColunasCopiadas); ++i) cols.emplace_back(kColunasCopiadas[i], v[i + 1]);
      // The payment state starts again at the destination: a history only
      // for a credit that paid the anticipation.
      if (t.percentual && credito > 0) cols.emplace_back("Historico", "ANTEC. CREDITO");
      novo = sql::Insert(c, "ContaCorrente", cols, "NumLancamento");
      // The new document row takes the new due date but keeps its own document number, which may
      // differ from the entry's.
      if (doc)
        sql::Run(c,
                 "INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (?, ?, ?, ?)",
                 {novo, t.empresa, destino, (*doc)[1]});
    } else {
      // The future table gets fewer columns: no Pago, no Historico, and none of the payment
      // amount, additions or confirmation, which the ledger branch copies.
      sql::Columns cols = {{"NumBanco", r.NumBanco}, {"CodBanco", r.CodBanco}, {"Banco", r.Banco},
                           {"CodEmpresa", t.empresa}, {"DataLanc", t.hoje},    {"DataVencto", destino},
                           {"Saldo", 0.0},          {"Transferido", "N"}};
      for (const char* col : kColunasFuturo) cols.emplace_back(col, coluna(col));
      novo = sql::Insert(c, "ContaCorrenteFut", cols, "NumLancamento");
      if (doc)
        sql::Run(c,
                 "INSERT INTO ContaCorrenteDocFut (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (?, ?, "
                 "?, ?)",
                 {novo, t.empresa, destino, (*doc)[1]});
    }
    // Credits are summed whether or not a percentage was given, since the total is also part of
    // the result.
    out.creditos = AplicaLancamento(out.creditos, 0, credito);
    // The deletes come last, once the copy and its document row exist under the new number.
    sql::Run(c, "DELETE FROM ContaCorrenteDoc WHERE NumLancamento = ? AND CodEmpresa = ?", {n, t.empresa});
    sql::Run(c, "DELETE FROM ContaCorrente WHERE NumLancamento = ? AND CodEmpresa = ?", {n, t.empresa});
    ++out.movidos;
  }
  // A percentage without any credit moved writes no fee, and taxa stays 0. Credits of 1000.00 at
  // 2.5 give a debit of 25.00, in the destination ledger but due today rather than in the chosen
  // month.
  if (t.percentual && out.creditos > 0) {
    out.taxa = out.creditos * *t.percentual / 100.0;
    sql::Columns cols = {{"NumBanco", r.NumBanco},
                         {"CodBanco", r.CodBanco},
                         {"Banco", r.Banco},
                         {"CodEmpresa", t.empresa},
                         {"DataLanc", t.hoje},
                         {"DataVencto", t.hoje},
                         {"NumDocumento", "ANTEC. CREDITO"},
                         {"Descricao", "ANTECIPAÇÃO DE CRÉDITO COBRADO PELO BANCO"},
                         {"Debito", out.taxa},
                         {"Credito", 0.0},
                         {"Saldo", 0.0},
                         {"Transferido", "N"}};
    if (!t.futuro) {
      cols.emplace_back("Historico", "ANTEC. CREDITO");
      cols.emplace_back("Pago", t.pago ? "S" : "N");
    }
    sql::Insert(c, t.futuro ? "ContaCorrenteFut" : "ContaCorrente", cols);
  }
  tr.Commit();
  return out;
}

// Rewrites one entry and brings the linked receivables and the document row into line with it. The
// old row is read first because the receivable has to be found by the document number stored
// before the correction, which this same call may change.
bool CorrigirLancamento(db::Connection& c, const Correcao& k) {
  sql::Transaction tr(c);
  auto atual = sql::First(c,
                          "SELECT Debito, Credito, NumDocumento, NumeroVenda FROM ContaCorrente WHERE NumLancamento = ?",
                          {k.num_lancamento});
  if (!atual) return false;
  // The side comes from the stored amounts, so a correction changes the value but cannot turn a
  // debit into a credit. The 0.001 margin keeps a tiny floating-point remainder from counting as
  // an amount.
  const bool debito = Numero((*atual)[0]) > 0.001, credito = Numero((*atual)[1]) > 0.001;
  // Without a payment date this is a null value, which clears DataPagto in the ledger row.
  const db::Value pagto = k.DataPagto ? db::Value(*k.DataPagto) : db::Value();
  // The receivable of the document is the company's; the one of a sale is
  // found by the sale's number alone.
  auto receber = [&](const std::string& onde, const db::Value& chave, bool data_sempre) {
    const bool da_empresa = onde == "NumeroFat";
    auto f = da_empresa ? sql::First(c, "SELECT FIRST 1 IDPK FROM CtrlFaturamento WHERE CodEmpresa = ? AND " + onde +
                                            " = ? ORDER BY IDPK",
                                     {k.empresa, chave})
                        : sql::First(c, "SELECT FIRST 1 IDPK FROM CtrlFaturamento WHERE " + onde + " = ? ORDER BY IDPK",
                                     {chave});
    if (!f) return;
    // For the document's receivable a missing payment date leaves the stored one alone, although
    // Pago and ValorPagto are still rewritten below.
    if (k.DataPagto || data_sempre)
      sql::Run(c, "UPDATE CtrlFaturamento SET DataPagto = ? WHERE IDPK = ?", {pagto, (*f)[0]});
    sql::Run(c, "UPDATE CtrlFaturamento SET Pago = ?, ValorPagto = ? WHERE IDPK = ?",
             {k.Pago ? "S" : "N", k.Pago ? k.Valor : 0.0, (*f)[0]});
  };
  if (credito) receber("NumeroFat", sql::Text((*atual)[2]), false);
  sql::Columns cols = {{"DataLanc", k.DataLanc},
                       {"DataVencto", k.DataVencto},
                       {"NumDocumento", k.NumDocumento},
                       {"Descricao", k.Descricao},
                       {"Historico", k.Historico},
                       {"DataPagto", pagto},
                       {"ValorPagto", k.ValorPagto},
                       {"Acrescimos", k.Acrescimos},
                       {"Confirmado", k.Confirmado ? "S" : "N"},
                       {"Pago", k.Pago ? "S" : "N"},
                       {"IdPC", Opcional(k.IdPC)},
                       {"NumeroCli", Opcional(k.NumeroCli)},
                       {"CodFornecedor", Opcional(k.CodFornecedor)}};
  if (debito) cols.emplace_back("Debito", k.Valor);
  if (credito) cols.emplace_back("Credito", k.Valor);
  std::string sets;
  sqlx::Valores valores;
  // Assignments and values grow in the same loop, so the n-th placeholder always meets the n-th
  // value. The entry number is added afterwards because its placeholder stands last, in the WHERE
  // clause.
  for (auto& [nome, valor] : cols) {
    sets += (sets.empty() ? "" : ", ") + nome + " = ?";
    valores.push_back(valor);
  }
  valores.push_back(k.num_lancamento);
  Roda(c, "UPDATE ContaCorrente SET " + sets + " WHERE NumLancamento = ?", valores);
  sql::Run(c, "UPDATE ContaCorrenteDoc SET DataVencto = ?, NumDocumento = ? WHERE NumLancamento = ? AND CodEmpresa = ?",
           {k.DataVencto, k.NumDocumento, k.num_lancamento, k.empresa});
  // The sale's receivable is touched only when the correction carries a payment date and the entry
  // belongs to a sale. This does not depend on the credit test that guards the first call.
  if (k.DataPagto && !(*atual)[3].IsNull()) receber("NumeroVenda", (*atual)[3], true);
  GravaLogOperacao("CONTA CORRENTE - MANUTENÇÃO (F6)",
                   "ALTEROU CONTA CORRENTE - NUM. LANÇAMENTO " + std::to_string(k.num_lancamento), k.usuario,
                   text::UpperAscii(k.computador));
  tr.Commit();
  return true;
}

// The transaction is opened on the query's own connection, so that the posts made through that
// query fall inside it.
void AlterarVencimentos(db::Query& contas, int empresa, const std::vector<int>& numeros, const Date& vencimento) {
  // Only the due date moves: documents, payment data and month balances stay as they are.
  // Each row is its own post; the batch commits as one, so a failure moves none.
  sql::Transaction tr(*contas.GetConnection());
  for (int n : numeros) {
    // The query is closed before its SQL changes and reopened for each number, so that Edit works
    // on exactly that entry.
    contas.Close();
    contas.SQL = "SELECT * FROM ContaCorrente WHERE NumLancamento = :Par0 AND CodEmpresa = :Par1";
    contas.ParamByName("Par0")->SetAsInteger(n);
    contas.ParamByName("Par1")->SetAsInteger(empresa);
    contas.Open();
    if (contas.IsEmpty()) continue;  // an entry no longer there is skipped
    contas.Edit();
    contas.FieldByName("DataVencto")->SetAsDate(vencimento);
    contas.Post();
  }
  // The caller gets its query back closed and, if any number was given, with the SELECT above as
  // its text. It must set its own SQL again before reopening its listing.
  contas.Close();
  tr.Commit();
}

// Values are added in the order of the parameters: the company first as Par0, then one or two for
// the chosen search. User text travels only as a value, never as part of the SQL.
ConsultaSql SqlLocalizar(int empresa, Busca tipo, const std::string& texto) {
  ConsultaSql q;
  q.sql = "SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND ";
  q.valores = {empresa};
  switch (tipo) {
    case Busca::Documento:
      q.sql += "NumDocumento LIKE :Par1";
      // The wildcard is only at the end, so this matches beginnings: "12" finds 12, 120 and 1234,
      // but not 512.
      q.valores.emplace_back(texto + "%");
      break;
    case Busca::Descricao:
      q.sql += "Descricao LIKE :Par1";
      q.valores.emplace_back(texto + "%");
      break;
    case Busca::ValorDespesa:
    case Busca::ValorReceita: {
      // The typed amount is the lower limit of the range: "100" finds amounts from 100 to 150,
      // both included.
      const double v = convert::ParseFloat(texto);
      q.sql += std::string(tipo == Busca::ValorDespesa ? "Debito" : "Credito") + " BETWEEN :Par1 AND :Par2";
      q.valores.emplace_back(v);
      q.valores.emplace_back(v + 50);
      break;
    }
    case Busca::Numero:
      // The number is compared as text so that a partial number can be searched. Twelve characters
      // are enough for a 32-bit value with its sign.
      q.sql += "CAST(NumLancamento AS VARCHAR(12)) LIKE :Par1";
      q.valores.emplace_back(texto + "%");
      break;
  }
  q.sql += " ORDER BY DataVencto, NumLancamento";
  return q;
}

// Locate moves the cursor of the caller's table, and it stays on the found row. An empty result
// can mean either no row or an empty observation.
std::string LeObservacao(db::Table& obs, int num_lancamento) {
  if (!obs.Locate("NumLancamento", db::Value(static_cast<long long>(num_lancamento)))) return {};
  return obs.FieldByName("Observacoes")->AsString();
}

// Edits the existing row or appends one, which keeps a single row per entry; the key is written
// only on append. An empty text is stored as such and does not remove the row.
void GravaObservacao(db::Table& obs, int num_lancamento, const std::string& texto) {
  if (obs.Locate("NumLancamento", db::Value(static_cast<long long>(num_lancamento)))) {
    obs.Edit();
  } else {
    obs.Append();
    obs.FieldByName("NumLancamento")->SetAsInteger(num_lancamento);
  }
  obs.FieldByName("Observacoes")->SetAsString(texto);
  obs.Post();
}

}  // namespace quinvo::finance
