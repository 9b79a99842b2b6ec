/*
 * Reads and sets a company's document numbers, which sit side by side as columns of one row. A
 * ContadorNF value picks the column to write through Descricao and the field to read through
 * Valor, so a new counter has to be added to both and to the SELECT. GravaContadorNF reads the row
 * inside its transaction to choose between update and insert, and reads it again after the commit
 * for its result.
 */
#include "sales/items/data/nf_counters.h"

#include "core/audit/audit_log.h"

namespace quinvo::sales {
namespace {

constexpr DescricaoContador kContadores[] = {
    {ContadorNF::kNFe, "NumeroNF", "Número NFe"},
    {ContadorNF::kNFSe, "NumeroNFSe", "Número NFSe Prefeitura"},
    {ContadorNF::kNFSeNacional, "NumeroNFSeNacional", "Número NFSe Nacional"},
    {ContadorNF::kRecibo, "NumeroRec", "Número Recibo"},
};

// NULL stays nullopt, distinct from a counter at 0. Going through double keeps whole numbers exact
// up to 2^53.
std::optional<int64_t> Inteiro(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return static_cast<int64_t>(v.ToDouble());
}

}  // namespace

const DescricaoContador& Descricao(ContadorNF c) {
  for (const DescricaoContador& d : kContadores) {
    if (d.contador == c) return d;
  }
  // Reached for a value with no entry in the table; it falls back to the NF-e entry, so that one
  // must stay first.
  return kContadores[0];
}

// The reference points into this object and is valid only as long as it lives.
const std::optional<int64_t>& ContadoresNF::Valor(ContadorNF c) const {
  switch (c) {
    case ContadorNF::kNFe: return NumeroNF;
    case ContadorNF::kNFSe: return NumeroNFSe;
    case ContadorNF::kNFSeNacional: return NumeroNFSeNacional;
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case ContadorNF::kRecibo: break;
  }
  return NumeroRec;
}

ContadoresNF LeContadoresNF(db::Connection& conn, int cod_empresa) {
  ContadoresNF r;
  auto st = conn.Prepare(
      "SELECT NumeroNF, NumeroNFSe, NumeroNFSeNacional, NumeroRec FROM NumeroNF WHERE CodEmpresa = ?");
  st->Bind(0, db::Value(cod_empresa));
  st->Execute();
  std::vector<db::Value> row;
  if (st->Fetch(row)) {
    r.existe = true;
    r.NumeroNF = Inteiro(row[0]);
    r.NumeroNFSe = Inteiro(row[1]);
    r.NumeroNFSeNacional = Inteiro(row[2]);
    r.NumeroRec = Inteiro(row[3]);
    std::vector<db::Value> resto;
    while (st->Fetch(resto)) {
    }
  }
  return r;
}

int64_t GravaContadorNF(db::Connection& conn, int cod_empresa, ContadorNF c, int64_t numero,
                        const std::string& usuario, const std::string& computador) {
  const DescricaoContador& d = Descricao(c);
  conn.StartTransaction();
  try {
    const ContadoresNF antes = LeContadoresNF(conn, cod_empresa);
    // The column name comes from the table above, never from input.
    const std::string coluna = d.coluna;
    std::unique_ptr<db::Statement> st;
    if (antes.existe) {
      st = conn.Prepare("UPDATE NumeroNF SET " + coluna + " = ? WHERE CodEmpresa = ?");
    } else {
      // Names just this counter and the company; the row's other counters take whatever default
      // the table gives them. The parameter order matches the UPDATE, so the binds below fit both.
      st = conn.Prepare("INSERT INTO NumeroNF (" + coluna + ", CodEmpresa) VALUES (?, ?)");
    }
    st->Bind(0, db::Value(numero));
    st->Bind(1, db::Value(cod_empresa));
    st->Execute();
    // The audit row names the counter changed, not the numbers.
    GravaLogOperacao(d.modulo, "Alteração do número", usuario, computador);
    conn.Commit();
  } catch (...) {
    if (conn.InTransaction()) conn.Rollback();
    throw;
  }
  // The temporary lives until the end of the statement, and value_or copies the number out before
  // it goes. A NULL column gives 0.
  return LeContadoresNF(conn, cod_empresa).Valor(c).value_or(0);
}

}  // namespace quinvo::sales
