#include "invoicing/nfe_issue/data/documentos_referenciados.h"

#include "platform/db/query.h"

namespace quinvo::invoicing {

std::vector<DocumentoReferenciado> LerNFRef(db::Connection& trabalho) {
  db::Query q;
  q.SetConnection(&trabalho);
  q.SQL.SetText("SELECT NumeroNF, ChaveAcesso FROM NFRef ORDER BY rowid");
  q.Open();
  std::vector<DocumentoReferenciado> out;
  for (; !q.Eof(); q.Next())
    out.emplace_back(q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger(), q.Fields(1)->AsString());
  return out;
}

void GravarNFRef(db::Connection& trabalho, const std::vector<DocumentoReferenciado>& documentos) {
  const bool propria = !trabalho.InTransaction();
  if (propria) trabalho.StartTransaction();
  try {
    db::Query q;
    q.SetConnection(&trabalho);
    q.SQL.SetText("DELETE FROM NFRef");
    q.ExecSQL();
    q.SQL.SetText("INSERT INTO NFRef (NumeroNF, ChaveAcesso) VALUES (:n, :c)");
    for (const auto& [numero, chave] : documentos) {
      q.ParamByName("n")->SetAsInteger(numero);
      q.ParamByName("c")->SetAsString(chave);
      q.ExecSQL();
    }
    if (propria) trabalho.Commit();
  } catch (...) {
    if (propria && trabalho.InTransaction()) trabalho.Rollback();
    throw;
  }
}

}  // namespace quinvo::invoicing
