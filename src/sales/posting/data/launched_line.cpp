/*
 * Appends a launched line to the local work table and, when product data comes with it, updates
 * that product's purchase price and tax fields in the main database. The main transaction is
 * opened only for that data, the local one only if the caller has none open, and only what was
 * opened here is committed or rolled back.
 */
#include "sales/posting/data/launched_line.h"

#include "core/text/number_text.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {
// A box written into a number column: empty is null, anything else must be a number.
db::Value NumeroOuNulo(const std::string& texto) {
  return texto.empty() ? db::Value() : db::Value(text::NumeroDeTexto(texto));
}
}  // namespace

// The argument is a copy, so the number set on it reaches the caller only as the return value.
int GravarLinhaLancada(db::Connection& c, db::Connection& local, LinhaLancada lancada) {
  ItemVendaTMP& l = lancada.linha;
  const bool propria = !local.InTransaction();
  if (lancada.produto) c.StartTransaction();
  if (propria) local.StartTransaction();
  try {
    if (const auto& p = lancada.produto) {
      sql::Executa(c, "UPDATE CadProdutos SET PrecoCompra = ? WHERE CodGrupo = ? AND CodProduto = ?",
                   {p->PrecoCompra, l.CodGrupo, l.CodProduto});
      const CalculadoraST& k = p->calculo;
      sql::Executa(c, "UPDATE CadProdutosFiscal SET AliquotaICMSComp = ?, AliquotaIPIComp = ?, AliquotaIVAComp = ?, "
                      "ValorICMSRetAntComp = ?, AliquotaICMSFCPRetAntComp = ?, Aquisicao = ? WHERE CodGrupo = ? AND "
                      "CodProduto = ?",
                   {NumeroOuNulo(k.AliquotaICMSCompra), NumeroOuNulo(k.AliquotaIPICompra),
                    NumeroOuNulo(k.AliquotaIVACompra), p->ValorICMSRetAntComp, NumeroOuNulo(k.FCP),
                    sql::TextoOuNulo(k.Aquisicao), l.CodGrupo, l.CodProduto});
    }
    std::vector<ItemVendaTMP> linhas = LerItensTMP(local);
    l.NumeroLanc = static_cast<int>(linhas.size()) + 1;
    linhas.push_back(l);
    GravarItensTMP(local, linhas);
    // Local first: if this commit fails, the product update can still be rolled back.
    if (propria) local.Commit();
    if (lancada.produto) c.Commit();
  } catch (...) {
    if (propria && local.InTransaction()) local.Rollback();
    if (lancada.produto && c.InTransaction()) c.Rollback();
    throw;
  }
  return l.NumeroLanc;
}

}  // namespace quinvo::vendas
