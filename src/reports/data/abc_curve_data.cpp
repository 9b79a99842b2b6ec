/*
 * Loads a period's sales, optionally with their items, and stores the ABC accumulation and ranking
 * in work tables. VendasCurvaABC reads the sales first and the items in a second query, joining
 * them in memory by sale number. AcumulaCurvaABC writes running rows through an open table,
 * GravaResultadoCurvaABC inserts the finished ranking by SQL, and LimpaCurvaABC empties both
 * tables. No function here opens a transaction.
 */
#include "reports/data/abc_curve_data.h"

#include <unordered_map>

#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;

// A text as stored: only the column's trailing padding goes.
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
double Real(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
db::Value Opcional(const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); }

// The values must stay in the order of the column list. The table name is joined to the text
// because SQL takes no parameter for it; figures that may be absent go in as nulls, not as 0.
void Grava(db::Connection& local, const char* tabela, const std::vector<LinhaABC>& linhas) {
  const std::string s = std::string("INSERT INTO ") + tabela +
                        " (Codigo, Referencia, QtdeConsumida, CustoUnitario, CustoTotal, Percentual, PercAcumulado, "
                        "Classificacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
  for (const LinhaABC& l : linhas)
    sql::Executa(local, s,
                 {l.Codigo, l.Referencia, Opcional(l.QtdeConsumida), Opcional(l.CustoUnitario), l.CustoTotal,
                  Opcional(l.Percentual), Opcional(l.PercAcumulado), l.Classificacao});
}

}  // namespace

std::vector<VendaABC> VendasCurvaABC(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                     bool com_itens, const std::function<void()>& passo) {
  std::vector<VendaABC> out;
  std::unordered_map<int, std::size_t> por_numero;
  for (const sql::Linha& l : sql::Consulta(c,
                                           "SELECT NumeroVenda, NumeroCli, Nome, Situacao, Status, TotalGeral FROM "
                                           "Vendas WHERE CodEmpresa = ? AND DataEmissao >= ? AND DataEmissao <= ? AND "
                                           "Status >= 1 AND TipoNF = 'S' Order By TotalGeral, NumeroVenda",
                                           {cod_empresa, de, ate})) {
    if (passo) passo();
    VendaABC v;
    v.NumeroCli = TextoValor(l[1]);
    v.Nome = TextoValor(l[2]);
    v.Situacao = l[3].IsNull() ? std::string() : text::Trim(l[3].ToText());
    v.Status = l[4].IsNull() ? 0 : static_cast<int>(l[4].ToInt64());
    v.TotalGeral = Real(l[5]);
    // Stored before push_back, so out.size() is the index this sale is about to get; an index
    // stays valid when the vector grows, where a pointer might not. Sales read as 120, 95 give 120
    // -> 0 and 95 -> 1, so the items of 95, though read first, land in out[1].
    por_numero[l[0].IsNull() ? 0 : static_cast<int>(l[0].ToInt64())] = out.size();
    out.push_back(std::move(v));
  }
  if (!com_itens || out.empty()) return out;
  // The items of the same sales in one pass, each sale's by ValorTotalItem.
  for (const sql::Linha& l : sql::Consulta(
           c,
           "SELECT VI.NumeroVenda, VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorUnitItem, "
           "VI.ValorTotalItem FROM VendasItens VI JOIN Vendas V ON V.NumeroVenda = VI.NumeroVenda WHERE V.CodEmpresa = "
           "? AND V.DataEmissao >= ? AND V.DataEmissao <= ? AND V.Status >= 1 AND V.TipoNF = 'S' Order By "
           "VI.NumeroVenda, VI.ValorTotalItem",
           {cod_empresa, de, ate})) {
    if (passo) passo();
    const auto it = por_numero.find(l[0].IsNull() ? 0 : static_cast<int>(l[0].ToInt64()));
    // Items of a sale the first query did not return are dropped; indexing the map with [] would
    // add the number with index 0 and give them to the first sale.
    if (it == por_numero.end()) continue;
    out[it->second].itens.push_back(
        {TextoValor(l[1]), TextoValor(l[2]), TextoValor(l[3]), Real(l[4]), Real(l[5]), Real(l[6])});
  }
  return out;
}

// Overwrites the figures and adds nothing up, so `l` must already hold the running totals of its
// Codigo. When `nova` is false and no row has that Codigo, the table is left unchanged.
void AcumulaCurvaABC(db::Table& t, const LinhaABC& l, bool nova) {
  if (nova) {
    t.Append();
    t.FieldByName("Codigo")->SetAsString(l.Codigo);
    t.FieldByName("Referencia")->SetAsString(l.Referencia);
  } else {
    if (!t.Locate("Codigo", db::Value(l.Codigo))) return;
    t.Edit();
  }
  t.FieldByName("QtdeConsumida")->SetValue(Opcional(l.QtdeConsumida));
  t.FieldByName("CustoUnitario")->SetValue(Opcional(l.CustoUnitario));
  t.FieldByName("CustoTotal")->SetAsFloat(l.CustoTotal);
  t.Post();
}

void GravaResultadoCurvaABC(db::Connection& local, const std::vector<LinhaABC>& resultado) {
  Grava(local, "CurvaABC_1", resultado);
}

void LimpaCurvaABC(db::Connection& local) {
  sql::Executa(local, "DELETE FROM CurvaABC");
  sql::Executa(local, "DELETE FROM CurvaABC_1");
}

}  // namespace quinvo::reports
