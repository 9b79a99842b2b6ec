/*
 * Carries the tax rows of sale items between the local work tables and the main database, for the
 * tables TabelasTributosRT names. Work rows are addressed by line, group and product; stored rows
 * need the sale number as well. Storing goes from local to main, loading and copying go from main
 * to local, and recalculating touches the work rows only, so its results reach the main database
 * when the item is stored afterwards. The columns carried are those both databases have.
 * Transactions are left to the caller.
 */
#include "sales/posting/data/tax_reform_rows.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

// These columns identify a row and are kept out of the copied data: the sale, line, group and
// product are written separately as keys, and an ID is not carried from one database to the other.
// Letting one through would name it twice in the INSERT statements.
bool Chave(std::string_view c) {
  const std::string l = text::LowerAscii(c);
  return l == "id" || l == "numerovenda" || l == "numerolanc" || l == "codgrupo" || l == "codproduto";
}

// The data columns both forms of a table have, in the work table's order.
std::vector<std::string> ColunasCarregadas(db::Connection& principal, db::Connection& local, std::string_view t) {
  std::vector<std::string> guardadas;
  for (const std::string& c : principal.GetColumnNames(t)) guardadas.push_back(text::LowerAscii(c));
  std::vector<std::string> r;
  // The comparison ignores case but the local spelling is what is returned: local columns
  // NumeroLanc, vIS and Extra against a main table with NUMEROLANC and VIS give {vIS}. The order
  // matters, because the same list builds the SELECT and later pairs names with values by
  // position.
  for (const std::string& c : local.GetColumnNames(t)) {
    if (Chave(c)) continue;
    if (std::find(guardadas.begin(), guardadas.end(), text::LowerAscii(c)) != guardadas.end()) r.push_back(c);
  }
  return r;
}

std::string Lista(const std::vector<std::string>& colunas) {
  std::string s;
  for (const std::string& c : colunas) s += (s.empty() ? "" : ", ") + db::CheckIdent(c);
  return s;
}

// Rows of a select with ":ParN" parameters, typed by the dataset's fields.
std::vector<sql::Linha> Linhas(db::Connection& c, const std::string& sql, const sql::Linha& valores) {
  db::Query q;
  q.SetConnection(&c);
  q.SQL.SetText(sql);
  // The first value fills :Par0, the second :Par1 and so on, so the numbers in the text must
  // follow the order of the list.
  for (size_t i = 0; i < valores.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetValue(valores[i]);
  q.Open();
  std::vector<sql::Linha> linhas;
  for (q.First(); !q.Eof(); q.Next()) {
    sql::Linha l;
    for (int f = 0; f < q.FieldCount(); ++f) {
      const db::Field* campo = q.Fields(f);
      // Fixed-width texts travel without their padding.
      if (campo->DataType() == db::FieldType::FixedChar && !campo->IsNull())
        l.emplace_back(campo->AsString());
      else
        l.push_back(campo->AsVariant());
    }
    linhas.push_back(std::move(l));
  }
  q.Close();
  return linhas;
}

// Pairs nomes[i] with valores[desde + i], so the row must hold at least desde + nomes.size()
// values. The result keeps views of the names, not copies, so the vector of names has to outlive
// it.
sql::Campos Juntos(const std::vector<std::string>& nomes, const sql::Linha& valores, size_t desde = 0) {
  sql::Campos campos;
  for (size_t i = 0; i < nomes.size(); ++i) campos.emplace_back(nomes[i], valores[desde + i]);
  return campos;
}

// The stored row takes the table keys of the chosen codes as integers (an
// empty one is stored as 0) and the codes themselves as texts (an empty one
// is stored as an empty text).
sql::Campos ComChavesInteiras(sql::Campos campos) {
  static const std::set<std::string> kChaves = {"id_cstis", "id_cst", "id_cclasstrib"};
  static const std::set<std::string> kCodigos = {"cstis", "cclasstribis", "cst", "cclasstrib", "cstreg", "cclasstribreg"};
  // Names are compared in lower case because the column list keeps the table's own spelling. A
  // null or blank ID_CSTIS becomes 0 and a null CSTIS becomes an empty text, while columns in
  // neither set pass unchanged.
  for (auto& [nome, valor] : campos) {
    const std::string n = text::LowerAscii(nome);
    if (kChaves.count(n) && (valor.IsNull() || text::Trim(valor.ToText()).empty())) valor = db::Value(0);
    if (kCodigos.count(n) && valor.IsNull()) valor = db::Value(std::string());
  }
  return campos;
}

// Inserts without looking for an existing row, so the caller must clear the table or use a line
// number not yet taken there. The values must match colunas one for one; callers cut the leading
// key columns off the row they read.
void InsereLocal(db::Connection& local, std::string_view t, const ChaveItemRT& k,
                 const std::vector<std::string>& colunas, const sql::Linha& valores) {
  std::string nomes = "NumeroLanc, CodGrupo, CodProduto", marcas = "?, ?, ?";
  sql::Linha args = {k.NumeroLanc, k.CodGrupo, k.CodProduto};
  for (size_t i = 0; i < colunas.size(); ++i) {
    nomes += ", " + db::CheckIdent(colunas[i]);
    marcas += ", ?";
    args.push_back(valores[i]);
  }
  sql::Executa(local, "INSERT INTO " + std::string(t) + " (" + nomes + ") VALUES (" + marcas + ")", args);
}

}  // namespace

void GravarTributosRTItem(db::Connection& principal, db::Connection& local, int numero_venda,
                          const ChaveItemRT& item, ColunasTributosRT* cache) {
  for (std::string_view t : TabelasTributosRT()) {
    // Declared outside the branch because colunas_p may point into it until the end of the turn.
    std::vector<std::string> lidas;
    const std::vector<std::string>* colunas_p = nullptr;
    if (cache) {
      // With a cache the column names of a table are read from both databases only once, then
      // reused for the following items. The cache therefore holds only as long as the tables keep
      // their columns.
      auto it = cache->por_tabela.find(t);
      if (it == cache->por_tabela.end())
        it = cache->por_tabela.emplace(std::string(t), ColunasCarregadas(principal, local, t)).first;
      colunas_p = &it->second;
    } else {
      lidas = ColunasCarregadas(principal, local, t);
      colunas_p = &lidas;
    }
    const std::vector<std::string>& colunas = *colunas_p;
    const auto linhas = Linhas(local,
                               "SELECT " + Lista(colunas) + " FROM " + std::string(t) +
                                   " WHERE NumeroLanc = :Par0 AND CodGrupo = :Par1 AND CodProduto = :Par2",
                               {item.NumeroLanc, item.CodGrupo, item.CodProduto});
    // An item without a work row in this table leaves the main database as it is, including a row
    // stored earlier.
    if (linhas.empty()) continue;
    // The stored row is found by sale and line; the first one stands for the line.
    const auto id = sql::Primeira(principal,
                                  "SELECT FIRST 1 ID FROM " + std::string(t) +
                                      " WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
                                  {numero_venda, item.NumeroLanc, item.CodGrupo, item.CodProduto});
    if (id) {
      // Updating by ID touches just the row found, even if others share the same sale, line, group
      // and product.
      sql::GravaLinha(principal, t, {{"ID", (*id)[0]}}, ComChavesInteiras(Juntos(colunas, linhas.front())));
    } else {
      // GravaLinha searches by the same four columns, finds nothing to update and inserts the row
      // with them as its key.
      sql::GravaLinha(principal, t,
                      {{"NumeroVenda", numero_venda},
                       {"NumeroLanc", item.NumeroLanc},
                       {"CodGrupo", item.CodGrupo},
                       {"CodProduto", item.CodProduto}},
                      ComChavesInteiras(Juntos(colunas, linhas.front())));
    }
  }
}

void CarregarTributosRTVenda(db::Connection& principal, db::Connection& local, int numero_venda) {
  for (std::string_view t : TabelasTributosRT()) {
    const std::vector<std::string> colunas = ColunasCarregadas(principal, local, t);
    const auto linhas = Linhas(principal,
                               "SELECT NumeroLanc, CodGrupo, CodProduto, " + Lista(colunas) + " FROM " +
                                   std::string(t) + " WHERE NumeroVenda = :Par0 ORDER BY NumeroLanc",
                               {numero_venda});
    // Empties the whole work table, even when the sale has no stored rows. Work rows are addressed
    // without a sale number, so rows left by another sale would be taken for lines of this one.
    sql::Executa(local, "DELETE FROM " + std::string(t));
    for (const sql::Linha& l : linhas) {
      // The first three selected columns are the key and the data starts at position 3. A null
      // group or product turns into an empty text: a row starting 2, null, "15" gets the key (2,
      // "", "15").
      const ChaveItemRT k{static_cast<int>(l[0].ToInt64()), l[1].IsNull() ? "" : l[1].ToText(),
                          l[2].IsNull() ? "" : l[2].ToText()};
      InsereLocal(local, t, k, colunas, sql::Linha(l.begin() + 3, l.end()));
    }
  }
}

// The work rows go by line number alone, whatever their group and product, while a stored row must
// match the sale, line, group and product. Both deletions belong to the caller's transactions, one
// on each connection.
void ExcluirTributosRTItem(db::Connection& principal, db::Connection& local, int numero_venda,
                           const ChaveItemRT& item) {
  for (std::string_view t : TabelasTributosRT())
    sql::ApagaLinhas(local, t, {{"NumeroLanc", item.NumeroLanc}});
  for (std::string_view t : TabelasTributosRT())
    sql::ApagaLinhas(principal, t,
                     {{"NumeroVenda", numero_venda},
                      {"NumeroLanc", item.NumeroLanc},
                      {"CodGrupo", item.CodGrupo},
                      {"CodProduto", item.CodProduto}});
}

// T is the new base and the rates stay as they are; each amount is rate times T over 100. With T =
// 200 and pIS = 1.5, vBCIS becomes 200 and vIS becomes 3. COALESCE makes a null rate give an
// amount of 0 instead of null. An item without a work row is simply not touched.
void RecalcularTributosRTItem(db::Connection& local, const ChaveItemRT& item, double T) {
  sql::Executa(local,
               "UPDATE VendasItensIS SET vBCIS = ?, vIS = COALESCE(pIS, 0) * ? / 100 "
               "WHERE NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
               {T, T, item.NumeroLanc, item.CodGrupo, item.CodProduto});
  // The municipal IBS follows the same base as the state IBS and the CBS.
  sql::Executa(local,
               "UPDATE VendasItensIBSCBS SET gIBSCBS_vBC = ?, gIBSUF_vIBSUF = COALESCE(gIBSUF_pIBSUF, 0) * ? / 100, "
               "gCBS_vCBS = COALESCE(gCBS_pCBS, 0) * ? / 100, gIBSMun_vIBSMun = COALESCE(gIBSMun_pIBSMun, 0) * ? / 100 "
               "WHERE NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
               {T, T, T, T, item.NumeroLanc, item.CodGrupo, item.CodProduto});
}

void CopiarTributosRTItemParaTMP(db::Connection& principal, db::Connection& local, int numero_venda,
                                 const ChaveItemRT& origem, int novo_lanc) {
  for (std::string_view t : TabelasTributosRT()) {
    const std::vector<std::string> colunas = ColunasCarregadas(principal, local, t);
    const auto linhas = Linhas(principal,
                               "SELECT CodGrupo, CodProduto, " + Lista(colunas) + " FROM " + std::string(t) +
                                   " WHERE NumeroVenda = :Par0 AND NumeroLanc = :Par1 AND CodGrupo = :Par2 AND "
                                   "CodProduto = :Par3",
                               {numero_venda, origem.NumeroLanc, origem.CodGrupo, origem.CodProduto});
    for (const sql::Linha& l : linhas) {
      const ChaveItemRT k{novo_lanc, l[0].IsNull() ? "" : l[0].ToText(), l[1].IsNull() ? "" : l[1].ToText()};
      InsereLocal(local, t, k, colunas, sql::Linha(l.begin() + 2, l.end()));
    }
  }
}

// Copies only the VendasItensIBSCBS row of an item to a new work line, where
// CopiarTributosRTItemParaTMP copies all the tables.
void CopiarIBSCBSItemParaTMP(db::Connection& principal, db::Connection& local, int numero_venda,
                             const ChaveItemRT& origem, int novo_lanc) {
  std::vector<std::string> colunas;
  for (const std::string& c : ColunasCarregadas(principal, local, "VendasItensIBSCBS")) {
    const std::string l = text::LowerAscii(c);
    // These four columns are left out of both the SELECT and the INSERT, so the new work row does
    // not take over their stored values.
    if (l != "pibssn" && l != "vibssn" && l != "pcbssn" && l != "vcbssn") colunas.push_back(c);
  }
  const auto linhas = Linhas(principal,
                             "SELECT CodGrupo, CodProduto, " + Lista(colunas) +
                                 " FROM VendasItensIBSCBS WHERE NumeroVenda = :Par0 AND NumeroLanc = :Par1 AND "
                                 "CodGrupo = :Par2 AND CodProduto = :Par3",
                             {numero_venda, origem.NumeroLanc, origem.CodGrupo, origem.CodProduto});
  // Without a stored row no work row is created; with several, only the first one read is copied.
  if (linhas.empty()) return;
  const sql::Linha& l = linhas.front();
  InsereLocal(local, "VendasItensIBSCBS",
              {novo_lanc, l[0].IsNull() ? "" : l[0].ToText(), l[1].IsNull() ? "" : l[1].ToText()}, colunas,
              sql::Linha(l.begin() + 2, l.end()));
}

}  // namespace quinvo::vendas
