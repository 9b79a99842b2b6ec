/*
 * Turns items read from an NF-e into rows of the sale's work tables. GravarItensImportados first
 * appends the work lines, which gives each item its launch number, and then inserts the tax rows
 * that LinhasIBSCBSImportadas builds under that number. The builder only reads the reference
 * tables and returns table names with their columns; the writing stays with the caller, inside one
 * transaction on the work database.
 */
#include "sales/entry/data/xml_import_rows.h"

#include <initializer_list>
#include <string>

#include "platform/db/query.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

// The ID of the reference row the select of all its columns finds, run on
// the query `q` (null when there is none).
db::Value IdDaReferencia(db::Query& q, std::initializer_list<const char*> linhas,
                         std::initializer_list<std::string> valores) {
  // The query is shared between look-ups, so the previous result and text must be dropped before
  // new lines are added.
  q.Close();
  q.SQL.Clear();
  for (const char* l : linhas) q.SQL.Add(l);
  int n = 0;
  // Values are bound by position as Par0, Par1 and so on, so their order and count must match the
  // parameters in the SQL lines.
  for (const std::string& v : valores) q.ParamByName("Par" + std::to_string(n++))->SetAsString(v);
  q.Open();
  return q.IsEmpty() ? db::Value() : q.FieldByName("ID")->AsVariant();
}

}  // namespace

std::vector<std::pair<std::string, sql::Columns>> LinhasIBSCBSImportadas(db::Connection& principal,
                                                                          const IBSCBSImportado& b,
                                                                          const sql::Columns& chave) {
  // A query of its own for callers that have only a connection; the rows are built by the other
  // overload.
  db::Query q;
  q.SetConnection(&principal);
  return LinhasIBSCBSImportadas(q, b, chave);
}

std::vector<std::pair<std::string, sql::Columns>> LinhasIBSCBSImportadas(db::Query& consulta,
                                                                          const IBSCBSImportado& b,
                                                                          const sql::Columns& chave) {
  std::vector<std::pair<std::string, sql::Columns>> out;
  const db::Value id_cst =
      IdDaReferencia(consulta, {"SELECT *", "FROM TABELACSTIBSCBS", "WHERE CSTIBSCBS = :Par0"}, {b.CST});
  const db::Value id_class = IdDaReferencia(
      consulta, {"SELECT *", "FROM TABELACLASSTRIB", "WHERE CSTIBSCBS = :Par0 AND CCLASSTRIB = :Par1"},
      {b.CST, b.cClassTrib});
  // Works on a copy, so the key columns come first here and `chave` can start the optional tables
  // below as well.
  sql::Columns cols = chave;
  // Appends to `cols` by reference, so it must not be called once `cols` has been moved into the
  // result.
  auto mais = [&cols](const char* nome, db::Value v) { cols.emplace_back(nome, std::move(v)); };
  mais("CST", b.CST);
  mais("ID_CST", id_cst);
  mais("cClassTrib", sql::OrNull(b.cClassTrib));
  mais("ID_cClassTrib", id_class);
  mais("gIBSCBS_vBC", b.vBC);
  mais("gIBSUF_pIBSUF", b.pIBSUF);
  mais("gIBSUF_gDif_pDif", b.pDifUF);
  mais("gIBSUF_gDif_vDif", b.vDifUF);
  mais("gIBSUF_gDevTrib_vDevTrib", b.vDevTribUF);
  mais("gIBSUF_gRed_pRedAliq", b.pRedAliqUF);
  mais("gIBSUF_gRed_pAliqEfet", b.pAliqEfetUF);
  mais("gIBSUF_vIBSUF", b.vIBSUF);
  mais("gIBSMun_pIBSMun", b.pIBSMun);
  mais("gIBSMun_gDif_pDif", b.pDifMun);
  mais("gIBSMun_gDif_vDif", b.vDifMun);
  mais("gIBSMun_gDevTrib_vDevTrib", b.vDevTribMun);
  mais("gIBSMun_gRed_pRedAliq", b.pRedAliqMun);
  mais("gIBSMun_gRed_pAliqEfet", b.pAliqEfetMun);
  mais("gIBSMun_vIBSMun", b.vIBSMun);
  mais("gCBS_pCBS", b.pCBS);
  mais("gCBS_pDif", b.pDifCBS);
  mais("gCBS_vDif", b.vDifCBS);
  mais("gCBS_vDevTrib", b.vDevTribCBS);
  mais("gCBS_pRedAliq", b.pRedAliqCBS);
  mais("gCBS_pAliqEfet", b.pAliqEfetCBS);
  mais("gCBS_vCBS", b.vCBS);
  // An empty CSTReg leaves the column out of the insert altogether, unlike the other optional
  // codes, whose columns are always listed.
  if (!b.CSTReg.empty()) mais("CSTReg", b.CSTReg);
  mais("cClassTribReg", sql::OrNull(b.cClassTribReg));
  mais("pAliqEfetRegIBSUF", b.pAliqEfetRegIBSUF);
  mais("vTribRegIBSUF", b.vTribRegIBSUF);
  mais("pAliqEfetRegIBSMun", b.pAliqEfetRegIBSMun);
  mais("vTribRegIBSMun", b.vTribRegIBSMun);
  mais("pAliqEfetRegCBS", b.pAliqEfetRegCBS);
  mais("vTribRegCBS", b.vTribRegCBS);
  mais("cAtivSN", sql::OrNull(b.cAtivSN));
  mais("pIBSSN", b.pIBSSN);
  mais("vIBSSN", b.vIBSSN);
  mais("pCBSSN", b.pCBSSN);
  mais("vCBSSN", b.vCBSSN);
  out.emplace_back("VendasItensIBSCBS", std::move(cols));
  // This table and the two below get a row only when the XML item has the group, so the result
  // holds from one to four tables.
  if (const auto& g = b.compra_gov) {
    sql::Columns c = chave;
    const char* nomes[] = {"pIBSUF", "vIBSUF", "pIBSMun", "vIBSMun", "pCBS", "vCBS"};
    // Names and values are paired by position: nomes[0] takes element 0 of the array. Changing the
    // order of either one would store amounts under the wrong column.
    for (int k = 0; k < 6; ++k) c.emplace_back(nomes[k], (*g)[static_cast<size_t>(k)]);
    out.emplace_back("VendasItensCompraGov", std::move(c));
  }
  if (const auto& p = b.cred_pres_ibs) {
    sql::Columns c = chave;
    const char* nomes[] = {"pCredPres", "vCredPres", "vCredPresCondSus"};
    // Paired by position in the same way, here with three values.
    for (int k = 0; k < 3; ++k) c.emplace_back(nomes[k], (*p)[static_cast<size_t>(k)]);
    out.emplace_back("VendasItensCredPresIBS", std::move(c));
  }
  if (const auto& z = b.zfm) {
    sql::Columns c = chave;
    // A year of 0 means no period was read, and a null is stored instead of an invalid date.
    c.emplace_back("competApur", z->competApur.year > 0 ? db::Value(z->competApur) : db::Value());
    c.emplace_back("tpCredPresIBSZFM", z->tpCredPresIBSZFM);
    c.emplace_back("vCredPresIBSZFM", z->vCredPresIBSZFM);
    out.emplace_back("VendasItensCredPresIBSZFM", std::move(c));
  }
  return out;
}

// The list is taken by value because the launch numbers are written into it; the caller's items do
// not receive them.
int GravarItensImportados(db::Query& consulta, db::Connection& local, std::vector<ItemImportado> itens) {
  sql::Transaction tx(local);
  db::Table linhas;
  linhas.SetConnection(&local);
  linhas.SetTableName("VendasItensTMP");
  linhas.Open();
  for (ItemImportado& r : itens) {
    // The number is one more than the lines present, so each item must be appended before the next
    // number is asked for. With 3 lines already there, two imported items get 4 and 5.
    r.item.NumeroLanc = vendas::ProximoNumeroLanc(linhas);
    vendas::AcrescentarItemTMP(linhas, r.item);
  }
  // Runs after the numbering because the launch number is part of the key of the tax rows. Items
  // without IBS/CBS data keep just their work line.
  for (const ItemImportado& r : itens) {
    if (!r.ibscbs) continue;
    const vendas::ItemVendaTMP& i = r.item;
    const sql::Columns chave = {{"NumeroLanc", i.NumeroLanc}, {"CodGrupo", i.CodGrupo}, {"CodProduto", i.CodProduto}};
    for (const auto& [tabela, colunas] : LinhasIBSCBSImportadas(consulta, *r.ibscbs, chave))
      sql::Insert(local, tabela, colunas);
  }
  // An error in a look-up or insert leaves before this point, so the work lines are not committed
  // without their tax rows.
  tx.Commit();
  return static_cast<int>(itens.size());
}

}  // namespace quinvo::sales::entry
