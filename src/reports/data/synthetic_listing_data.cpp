/*
 * Collects the figures of the synthetic listing in two independent ways, by invoice and by
 * product. NotasSinteticas walks the invoices and queries the CFOP and items of each;
 * ProdutosSinteticos adds up the period's items in a map and then walks the product registry to
 * pick out those found. Both turn nulls into empty text or 0, so the callers see plain values.
 */
#include "reports/data/synthetic_listing_data.h"

#include <map>
#include <utility>

#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {
namespace sql = vendas::sql;
// A text as stored: only the column's trailing padding goes.
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
// A null quantity or value counts as 0 and leaves the sums unchanged.
double Real(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
}  // namespace

// The LEFT JOIN keeps an invoice whose client is not registered; its CPF_CNPJ is then empty.
std::vector<NotaSintetica> NotasSinteticas(db::Connection& c, int cod_empresa, const Date& de, const Date& ate) {
  std::vector<NotaSintetica> out;
  for (const sql::Linha& l : sql::Consulta(
           c,
           "SELECT V.NumeroVenda, V.Nome, V.NumeroNFe, C.CPF_CNPJ FROM Vendas V LEFT JOIN CadClientes C ON "
           "C.CodCliente = V.NumeroCli WHERE V.CodEmpresa = ? AND V.DataEmissao >= ? AND V.DataEmissao <= ? AND "
           "V.Situacao = 'NF' AND V.TipoNF = 'S' Order By V.NumeroNFe",
           {cod_empresa, de, ate})) {
    NotaSintetica n;
    // Kept as the database value, since it goes back unchanged as the parameter of both lookups
    // below.
    const db::Value numero = l[0];
    n.Nome = TextoValor(l[1]);
    n.NumeroNFe = TextoValor(l[2]);
    n.CPF_CNPJ = l[3].IsNull() ? std::string() : text::Trim(l[3].ToText());
    // The note carries a single CFOP even if the invoice has several rows; with no row it stays
    // empty.
    if (const auto f = sql::Primeira(c, "SELECT FIRST 1 CodFiscalOP FROM VendasCodFiscalOP WHERE NumeroVenda = ?",
                                     {numero}))
      n.CFOP = (*f)[0].IsNull() ? std::string() : text::Trim((*f)[0].ToText());
    for (const sql::Linha& i :
         sql::Consulta(c, "SELECT Descricao, Quantidade, ValorTotalItem FROM VendasItens WHERE NumeroVenda = ?", {numero}))
      n.itens.push_back({TextoValor(i[0]), Real(i[1]), Real(i[2])});
    out.push_back(std::move(n));
  }
  return out;
}

std::vector<ProdutoSintetico> ProdutosSinteticos(db::Connection& c, int cod_empresa, const Date& de, const Date& ate) {
  // Keyed by group and product code together, so code "100" of group "01" and code "100" of group
  // "02" are totalled apart.
  std::map<std::pair<std::string, std::string>, ProdutoSintetico> vendidos;
  // Every item of the period: the product's line shows the code and the
  // description of its last item read, counted or not; only the items of
  // the company's outgoing invoices under a sale CFOP add to the totals.
  for (const sql::Linha& l : sql::Consulta(
           c,
           "SELECT VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorTotalItem, VI.CFOP, "
           "(SELECT COUNT(*) FROM Vendas V WHERE V.NumeroVenda = VI.NumeroVenda AND V.CodEmpresa = ? AND "
           "V.Situacao = 'NF' AND V.TipoNF = 'S') FROM VendasItens VI WHERE VI.Emissao >= ? AND VI.Emissao <= ? "
           "Order By VI.NumeroLanc",
           {cod_empresa, de, ate})) {
    // The entry is created before the test below, so a product whose items all fail it still gets
    // a line, with nothing added to its totals.
    ProdutoSintetico& p = vendidos[{TextoValor(l[0]), TextoValor(l[1])}];
    p.CodProduto = TextoValor(l[1]);
    p.Descricao = TextoValor(l[2]);
    // The subquery counts the matching invoices of the item's sale, so 0 means the sale is of
    // another company, situation or type. Such an item of 2 units still updates the description
    // but adds nothing to Quantidade.
    if (l[6].IsNull() || l[6].ToInt64() == 0 || !CfopDeVenda(TextoValor(l[5]))) continue;
    p.Quantidade += Real(l[3]);
    p.Valor += Real(l[4]);
  }
  std::vector<ProdutoSintetico> out;
  // The registry decides what comes out and in which order: an item whose product is not in
  // CadProdutos is dropped, and a product without items in the period gets no line.
  for (const sql::Linha& l : sql::Consulta(c, "SELECT CodGrupo, CodProduto FROM CadProdutos"))
    if (const auto it = vendidos.find({TextoValor(l[0]), TextoValor(l[1])}); it != vendidos.end())
      out.push_back(it->second);
  return out;
}

}  // namespace quinvo::reports
