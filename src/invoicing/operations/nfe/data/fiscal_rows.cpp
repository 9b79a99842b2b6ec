/*
 * Reads and writes the database rows behind the NF-e operations over the caller's connection,
 * keeping no state of its own. Single-row lookups return no value when the row is absent, so
 * callers can tell that from an empty field. Rows that exist once per sale are written by an
 * UPDATE followed by an INSERT when no row was touched. Functions with several statements open a
 * Transaction and commit at the end, so their writes become visible together. An accepted letter
 * advances the counter that NumeroCCAtual reads and adds to the texts that CorrecoesAnteriores
 * returns.
 */
#include "invoicing/operations/nfe/data/fiscal_rows.h"

#include "invoicing/operations/nfe/fiscal_files.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

using registries::sql::All;
using registries::sql::First;
using registries::sql::Int;
using registries::sql::Run;
using registries::sql::Text;
using registries::sql::Transaction;

namespace {
// NULL is turned into an empty text before ToText is called.
std::string Blob(const db::Value& v) { return v.IsNull() ? std::string() : v.ToText(); }
}  // namespace

namespace {
// LeVenda reads these columns by position, 0 to 10, so a change of order here needs the same
// change there. The blank at the end lets the callers append their WHERE.
constexpr const char* kColunasVenda =
    "SELECT NumeroVenda, NumeroCli, NumeroPedOS, Situacao, Nome, TipoNF, DataEmissao, TotalGeral, NumeroNFe, "
    "NumeroNF, NumeroNFSe FROM Vendas ";

std::optional<VendaNFe> LeVenda(const std::optional<registries::sql::Row>& r) {
  if (!r) return std::nullopt;
  VendaNFe v;
  v.numero_venda = Int((*r)[0]);
  v.numero_cli = Int((*r)[1]);
  v.numero_pedos = Int((*r)[2]);
  v.situacao = Text((*r)[3]);
  v.nome = Text((*r)[4]);
  v.tipo_nf = Text((*r)[5]);
  // A NULL date leaves `emissao` at its default value, while a NULL total becomes 0.
  if (!(*r)[6].IsNull()) v.emissao = (*r)[6].ToDate();
  v.total = (*r)[7].IsNull() ? 0 : (*r)[7].ToDouble();
  v.numero_nfe = Int((*r)[8]);
  v.numero_nf = Int((*r)[9]);
  v.numero_nfse = Int((*r)[10]);
  return v;
}
}  // namespace

std::optional<VendaNFe> VendaPorNFe(db::Connection& c, int cod_empresa, int numero_nfe) {
  // Several sales may carry the same NF-e number; the ordering makes the lowest sale number the
  // one returned.
  return LeVenda(First(c, std::string(kColunasVenda) + "WHERE CodEmpresa = ? AND NumeroNFe = ? ORDER BY NumeroVenda",
                       {cod_empresa, numero_nfe}));
}

std::optional<VendaNFe> ProcuraDocumento(db::Connection& c, int cod_empresa, TipoDocumento tipo, int numero,
                                         bool reenvio) {
  // One attempt: a column to search and the state required. The column name is joined into the SQL
  // because an identifier cannot be a bound parameter; it comes from the literals below, while
  // number and state are bound.
  struct Tentativa {
    const char* coluna;
    const char* situacao;
  };
  const char* coluna = tipo == TipoDocumento::kNFe ? "NumeroNFe" : tipo == TipoDocumento::kNFSe ? "NumeroNFSe" : "NumeroNF";
  const char* propria = tipo == TipoDocumento::kNFe ? "NF" : tipo == TipoDocumento::kNFSe ? "NFSE" : "RC";
  const char* cancelada = tipo == TipoDocumento::kNFe ? "C" : tipo == TipoDocumento::kNFSe ? "CNFSE" : "CRC";
  std::vector<Tentativa> tentativas = {{coluna, propria}};
  // The re-send looks for a complementary NF-e right after an authorised one.
  if (reenvio && tipo == TipoDocumento::kNFe) tentativas.push_back({"NumeroNFe", "NFC"});
  tentativas.push_back({coluna, cancelada});
  for (const char* s : {"NFC", "NFIFD", "NFIFE"}) tentativas.push_back({"NumeroNFe", s});
  // One query per attempt, stopping at the first hit, so the order of the list is the priority.
  // Viewing an NF-e tries NF, C, NFC, NFIFD and NFIFE; the re-send puts NFC ahead of C.
  for (const Tentativa& t : tentativas)
    if (auto v = LeVenda(First(c,
                               std::string(kColunasVenda) + "WHERE CodEmpresa = ? AND " + t.coluna +
                                   " = ? AND Situacao = ? ORDER BY NumeroVenda",
                               {cod_empresa, numero, std::string(t.situacao)})))
      return v;
  return std::nullopt;
}

std::optional<ChaveNFe> ChaveDaVenda(db::Connection& c, int numero_venda) {
  auto r = First(c, "SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {numero_venda});
  if (!r) return std::nullopt;
  return ChaveNFe{Text((*r)[0]), Text((*r)[1])};
}

std::optional<std::string> TransporteDaVenda(db::Connection& c, int numero_venda) {
  auto r = First(c, "SELECT Transporte FROM VendasTransp WHERE NumeroVenda = ?", {numero_venda});
  if (!r) return std::nullopt;
  return Text((*r)[0]);
}

void GuardaXMLCancelamento(db::Connection& c, int cod_empresa, int numero_nfe, const std::string& xml) {
  Transaction tx(c);
  auto v = First(c, "SELECT NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ? ORDER BY NumeroVenda",
                 {cod_empresa, numero_nfe});
  // Without a sale there is nothing to attach the XML to; the transaction has only read so far and
  // is left uncommitted.
  if (!v) return;
  auto u = Run(c, "UPDATE VendasXMLNFeCan SET XML = ? WHERE NumeroVenda = ?", {xml, (*v)[0]});
  // Inserting only when the UPDATE touched no row lets a repeated call replace the XML instead of
  // adding a second row.
  if (u->RowsAffected() == 0) Run(c, "INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (?, ?)", {(*v)[0], xml});
  tx.Commit();
}

void MarcaVendaCancelada(db::Connection& c, int numero_venda) {
  Run(c, "UPDATE Vendas SET Situacao = 'C' WHERE NumeroVenda = ?", {numero_venda});
}

bool NumeroUsado(db::Connection& c, int cod_empresa, int de, int ate) {
  // BETWEEN includes both ends, so equal values test a single number. With `de` above `ate`
  // nothing matches and the answer is false.
  return First(c, "SELECT FIRST 1 1 FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe BETWEEN ? AND ?",
               {cod_empresa, de, ate})
      .has_value();
}

void GravaInutilizacao(db::Connection& c, int de, int ate, const std::string& protocolo, const Date& dia) {
  Run(c, "INSERT INTO NumeroInutil (NumeroDe, NumeroAte, Protocolo, DataInutil) VALUES (?, ?, ?, ?)",
      {de, ate, protocolo, dia});
}

std::optional<int> NumeroCCAtual(db::Connection& c, int numero_venda) {
  auto r = First(c, "SELECT NumeroCC FROM NumeroCC WHERE NumeroVenda = ?", {numero_venda});
  // No value here makes ProximaSequenciaCCe start at 1.
  if (!r) return std::nullopt;
  return Int((*r)[0]);
}

std::vector<std::string> CorrecoesAnteriores(db::Connection& c, int numero_venda) {
  std::vector<std::string> out;
  for (const auto& r : All(c, "SELECT Correcao FROM VendasCCe WHERE NumeroVenda = ?", {numero_venda}))
    out.push_back(Blob(r[0]));
  return out;
}

void GravaCCeAceita(db::Connection& c, int numero_venda, int sequencia, const std::string& correcao,
                    const std::string& xml) {
  Transaction tx(c);
  Run(c, "INSERT INTO VendasCCe (NumeroVenda, SeqEvento, Correcao) VALUES (?, ?, ?)",
      {numero_venda, sequencia, correcao});
  // The counter goes up by one and is not set to `sequencia`: from 2, letter 3 leaves it at 3.
  // COALESCE is needed because NULL + 1 would stay NULL.
  auto u = Run(c, "UPDATE NumeroCC SET NumeroCC = COALESCE(NumeroCC, 0) + 1 WHERE NumeroVenda = ?", {numero_venda});
  if (u->RowsAffected() == 0) Run(c, "INSERT INTO NumeroCC (NumeroVenda, NumeroCC) VALUES (?, 1)", {numero_venda});
  // An empty `xml` leaves the XML of the earlier letter in place; the letter and the counter are
  // still recorded.
  if (!xml.empty()) {
    auto x = Run(c, "UPDATE VendasXMLNFeCCe SET SeqEvento = ?, XML = ? WHERE NumeroVenda = ?",
                 {sequencia, xml, numero_venda});
    if (x->RowsAffected() == 0)
      Run(c, "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (?, ?, ?)",
          {numero_venda, sequencia, xml});
  }
  tx.Commit();
}

void AlteraNumeroCC(db::Connection& c, int numero_venda, int valor) {
  Transaction tx(c);
  auto u = Run(c, "UPDATE NumeroCC SET NumeroCC = ? WHERE NumeroVenda = ?", {valor, numero_venda});
  if (u->RowsAffected() == 0) Run(c, "INSERT INTO NumeroCC (NumeroVenda, NumeroCC) VALUES (?, ?)", {numero_venda, valor});
  tx.Commit();
}

int UltimaSeqCCe(db::Connection& c, int numero_venda) {
  // MAX returns a row even when the sale has no letters, with NULL in it, and that reads as 0. The
  // answer comes from the letters themselves, so a counter changed by AlteraNumeroCC does not
  // affect it.
  auto r = First(c, "SELECT MAX(SeqEvento) FROM VendasCCe WHERE NumeroVenda = ?", {numero_venda});
  return r ? Int((*r)[0]) : 0;
}

}  // namespace quinvo::invoicing::operations
