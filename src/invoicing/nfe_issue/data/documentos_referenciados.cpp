/*
 * Keeps two work tables as whole lists and finds one access key in the company database. Both
 * writers go through the same transaction helper, which empties the table and inserts the list in
 * its order; the readers sort by rowid, so the list comes back in the order it was given. The key
 * lookup takes two steps, from the NF-e number to the sale and from the sale to its stored key.
 */
#include "invoicing/nfe_issue/data/documentos_referenciados.h"

#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::invoicing {

std::vector<DocumentoReferenciado> LerNFRef(db::Connection& trabalho) {
  db::Query q;
  q.SetConnection(&trabalho);
  q.SQL.SetText("SELECT NumeroNF, ChaveAcesso FROM NFRef ORDER BY rowid");
  q.Open();
  std::vector<DocumentoReferenciado> out;
  // A row without a number reads as 0, so a document known only by its key still comes back.
  for (; !q.Eof(); q.Next())
    out.emplace_back(q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger(), q.Fields(1)->AsString());
  return out;
}

std::string ChaveDaNFeDaEmpresa(db::Connection& empresa, int cod_empresa, int64_t numero) {
  db::Query venda;
  venda.SetConnection(&empresa);
  venda.SQL.SetText("SELECT NumeroVenda FROM Vendas WHERE CodEmpresa = :e AND NumeroNFe = :n");
  venda.ParamByName("e")->SetAsInteger(cod_empresa);
  venda.ParamByName("n")->SetAsInteger(numero);
  venda.Open();
  // No sale, or a sale row with a null number, ends the search before the key table is asked.
  if (venda.IsEmpty() || venda.Fields(0)->IsNull()) return {};
  db::Query chave;
  chave.SetConnection(&empresa);
  chave.SQL.SetText("SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = :v");
  chave.ParamByName("v")->SetAsInteger(venda.Fields(0)->AsInteger());
  chave.Open();
  return chave.IsEmpty() ? std::string() : text::TrimRight(chave.Fields(0)->AsString());
}

namespace {

// Runs `corpo` in the caller's transaction when one is open, else in its own.
template <typename F>
void NaTransacao(db::Connection& trabalho, F&& corpo) {
  // Only the call that opened the transaction commits or rolls it back. Inside a caller's
  // transaction the exception just passes through, and undoing the delete is left to that caller.
  const bool propria = !trabalho.InTransaction();
  if (propria) trabalho.StartTransaction();
  try {
    corpo();
    if (propria) trabalho.Commit();
  } catch (...) {
    // Tested again because a failure may already have ended the transaction.
    if (propria && trabalho.InTransaction()) trabalho.Rollback();
    throw;
  }
}

}  // namespace

void GravarNFRef(db::Connection& trabalho, const std::vector<DocumentoReferenciado>& documentos) {
  NaTransacao(trabalho, [&] {
    db::Query q;
    q.SetConnection(&trabalho);
    // An empty list stops after this delete and leaves the table empty.
    q.SQL.SetText("DELETE FROM NFRef");
    q.ExecSQL();
    q.SQL.SetText("INSERT INTO NFRef (NumeroNF, ChaveAcesso) VALUES (:n, :c)");
    for (const auto& [numero, chave] : documentos) {
      q.ParamByName("n")->SetAsInteger(numero);
      q.ParamByName("c")->SetAsString(chave);
      q.ExecSQL();
    }
  });
}

std::vector<std::string> LerNFAntecPagto(db::Connection& trabalho) {
  db::Query q;
  q.SetConnection(&trabalho);
  q.SQL.SetText("SELECT ChaveAcesso FROM VendasNFAntecPagto ORDER BY rowid");
  q.Open();
  std::vector<std::string> out;
  for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0)->AsString());
  return out;
}

void GravarNFAntecPagto(db::Connection& trabalho, const std::vector<std::string>& chaves) {
  NaTransacao(trabalho, [&] {
    db::Query q;
    q.SetConnection(&trabalho);
    q.SQL.SetText("DELETE FROM VendasNFAntecPagto");
    q.ExecSQL();
    q.SQL.SetText("INSERT INTO VendasNFAntecPagto (ChaveAcesso) VALUES (:c)");
    for (const std::string& chave : chaves) {
      q.ParamByName("c")->SetAsString(chave);
      q.ExecSQL();
    }
  });
}

}  // namespace quinvo::invoicing
