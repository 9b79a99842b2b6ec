/*
 * Reads invoiced sales and their items for the sold-products list, completes a sale for export and
 * stores the product totals in a work table. The Programa functions only put SQL and parameters on
 * a query that the caller then opens, and LeVenda and LeItem turn its current row into a struct.
 * ItensDaVenda and ItensDoPeriodo instead run a local query from open to close and return the
 * rows. CompletaExportacao looks up by NumeroCli and NumeroVenda, so it needs a sale that already
 * has both.
 */
#include "reports/data/sold_products_data.h"

#include <QString>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field_reads.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace sql = vendas::sql;

// Leaves the query closed, with SQL and parameters ready. The test on `cliente` appears twice on
// purpose: Par3 exists in the text only when the client line was added, so the binding has to
// depend on the same condition.
void ProgramaVendasNF(db::Query& q, int cod_empresa, const Date& de, const Date& ate, int cliente) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM Vendas");
  q.SQL.Add("WHERE CodEmpresa = :Par0 and DataEmissao >= :Par1 and DataEmissao <= :Par2 and Situacao = 'NF'");
  if (cliente > 0) q.SQL.Add("and NumeroCli = :Par3");
  q.SQL.Add("Order By NumeroNFe");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsDate(de);
  q.ParamByName("Par2")->SetAsDate(ate);
  if (cliente > 0) q.ParamByName("Par3")->SetAsInteger(cliente);
}

VendaVendida LeVenda(const db::Dataset& q) {
  VendaVendida v;
  v.NumeroVenda = db::IntOf(q, "NumeroVenda");
  v.NumeroCli = db::IntOf(q, "NumeroCli");
  v.Nome = db::TextOf(q, "Nome");
  v.NumeroNFe = db::TextOf(q, "NumeroNFe");
  v.TotalGeral = db::FloatOf(q, "TotalGeral");
  // Without a date in the row, DataEmissao keeps the default of the struct.
  if (const auto d = db::DateOf(q, "DataEmissao")) v.DataEmissao = *d;
  return v;
}

ItemVendido LeItem(const db::Dataset& q) {
  ItemVendido i;
  i.NumeroLanc = db::IntOf(q, "NumeroLanc");
  i.CodGrupo = db::TextOf(q, "CodGrupo");
  i.CodProduto = db::TextOf(q, "CodProduto");
  i.Descricao = db::TextOf(q, "Descricao");
  i.Unidade = db::TextOf(q, "Unidade");
  i.SitTributaria = db::TextOf(q, "SitTributaria");
  i.ClasFiscal = db::TextOf(q, "ClasFiscal");
  i.CFOP = db::TextOf(q, "CFOP");
  i.ValorICMSRet = db::TextOf(q, "ValorICMSRet");
  // The same column as the line before, now as a number, so callers have both the text and a value
  // to calculate with.
  i.ValorICMSRetValor = db::FloatOf(q, "ValorICMSRet");
  i.AliquotaIPI = db::FloatOf(q, "AliquotaIPI");
  i.AliquotaICMS = db::FloatOf(q, "AliquotaICMS");
  i.ReducaoICMS = db::FloatOf(q, "ReducaoICMS");
  i.Quantidade = db::FloatOf(q, "Quantidade");
  i.ValorUnitItem = db::FloatOf(q, "ValorUnitItem");
  i.ValorTotalItem = db::FloatOf(q, "ValorTotalItem");
  i.ValorIPI = db::FloatOf(q, "ValorIPI");
  i.ValorICMS = db::FloatOf(q, "ValorICMS");
  i.Desconto = db::FloatOf(q, "Desconto");
  return i;
}

// Any `ordem` other than "CodGrupo" sorts by Emissao, so the caller's text never becomes part of
// the SQL.
void ProgramaItens(db::Query& q, int numero_venda, const std::string& ordem) {
  q.Close();
  q.SQL.Clear();
  // The order is one of the program's own column names.
  q.SQL.Add("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 Order By " +
            std::string(ordem == "CodGrupo" ? "CodGrupo" : "Emissao"));
  q.ParamByName("Par0")->SetAsInteger(numero_venda);
}

// Uses the same SELECT and order rule as ProgramaItens, so a change to one belongs in the other
// too. A sale without items gives an empty vector.
std::vector<ItemVendido> ItensDaVenda(db::Connection& c, int numero_venda, const std::string& ordem) {
  db::Query q;
  q.SetConnection(&c);
  // The order is one of the program's own column names.
  q.SQL.Add("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 Order By " +
            std::string(ordem == "CodGrupo" ? "CodGrupo" : "Emissao"));
  q.ParamByName("Par0")->SetAsInteger(numero_venda);
  q.Open();
  std::vector<ItemVendido> out;
  for (q.First(); !q.Eof(); q.Next()) out.push_back(LeItem(q));
  q.Close();
  return out;
}

std::vector<ItemPeriodo> ItensDoPeriodo(db::Connection& c, int cod_empresa, const Date& de, const Date& ate,
                                        bool por_grupo, const std::string& codigo) {
  db::Query q;
  q.SetConnection(&c);
  // The item's NumeroVenda gets the alias NumeroVendaItem, which keeps it apart from the sale's
  // own column in the joined row.
  q.SQL.Add(
      "SELECT V.NumeroVenda, V.CodEmpresa, V.Nome, V.NumeroNFe, V.DataEmissao, V.Situacao, VI.NumeroVenda AS "
      "NumeroVendaItem, VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorUnitItem, "
      "VI.ValorTotalItem, VI.ValorIPI, VI.ValorICMS, VI.Desconto");
  q.SQL.Add("FROM Vendas V JOIN VendasItens VI ON VI.NumeroVenda = V.NumeroVenda");
  q.SQL.Add("WHERE V.CodEmpresa = :Par0 and V.DataEmissao >= :Par1 and V.DataEmissao <= :Par2 and V.Situacao = 'NF'");
  // Both variants name their parameter Par3, so the single binding below serves a group code as
  // well as a product code.
  q.SQL.Add(por_grupo ? "and VI.CodGrupo = :Par3" : "and VI.CodProduto = :Par3");
  q.SQL.Add("Order By V.DataEmissao, V.NumeroNFe");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.ParamByName("Par1")->SetAsDate(de);
  q.ParamByName("Par2")->SetAsDate(ate);
  // Upper case as the locale has it: an accented letter too.
  q.ParamByName("Par3")->SetAsString(QString::fromStdString(codigo).toUpper().toStdString());
  q.Open();
  std::vector<ItemPeriodo> out;
  for (q.First(); !q.Eof(); q.Next()) {
    // A new struct for each row: a missing date leaves the default and not the date of the row
    // before.
    ItemPeriodo p;
    if (const auto d = db::DateOf(q, "DataEmissao")) p.DataEmissao = *d;
    p.NumeroNFe = db::TextOf(q, "NumeroNFe");
    // The select brings just part of what LeItem asks for. NumeroLanc, Unidade, CFOP and
    // ValorICMSRet, among others, are not in it, so those members of `item` carry no data from the
    // sale here.
    p.item = LeItem(q);
    out.push_back(std::move(p));
  }
  q.Close();
  return out;
}

// Each of the three lookups leaves its fields as they were when it finds no row. The instalments
// are appended to `parcelas`, so call this once per sale.
void CompletaExportacao(db::Connection& c, VendaVendida& v) {
  if (const auto l = sql::Primeira(c, "SELECT CPF_CNPJ FROM CadClientes WHERE CodCliente = ?", {v.NumeroCli}))
    v.CPF_CNPJ = db::TextOf((*l)[0]);
  if (const auto l = sql::Primeira(c, "SELECT Transporte FROM VendasTransp WHERE NumeroVenda = ?", {v.NumeroVenda})) {
    const std::string t = text::Trim(db::TextOf((*l)[0]));
    // These three texts stand in the column in place of a carrier code and are shown as they are.
    if (t == "RETIRA" || t == "O PRÓPRIO" || t == "NOSSO CARRO") {
      v.Transportadora = t;
    } else if (!t.empty()) {
      // Fewer than 10 digits is certain to fit an int, so stoi cannot overflow: "123" looks up
      // carrier 123, while "12A" or "9999999999" looks up code 0.
      const int codigo = text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
      if (const auto n =
              sql::Primeira(c, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?", {codigo}))
        v.Transportadora = db::TextOf((*n)[0]);
    }
  }
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("SELECT NumeroFat, VencimentoFat, ValorFat FROM VendasFatura WHERE NumeroVenda = :Par0 Order By NumeroFat");
  q.ParamByName("Par0")->SetAsInteger(v.NumeroVenda);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    v.parcelas.push_back({db::TextOf(q, "NumeroFat"), db::TextOf(q, "VencimentoFat"), db::TextOf(q, "ValorFat")});
  q.Close();
}

// The delete and the inserts stand or fall together: when one insert fails, the rollback brings
// the former rows back and the caller gets the exception. An empty `totais` just empties the
// table.
void GravaTotalProdutos(db::Connection& local, const std::vector<TotalProduto>& totais) {
  local.StartTransaction();
  try {
    sql::Executa(local, "DELETE FROM TotalProdutos");
    for (const TotalProduto& t : totais)
      sql::Executa(local,
                   "INSERT INTO TotalProdutos (Mes, NumeroNFe, CodGrupo, CodProduto, Descricao, quantidade, "
                   "valorunititem, valortotalitem, valoripi, valoricms, desconto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?)",
                   {t.Mes, t.NumeroNFe, t.CodGrupo, t.CodProduto, t.Descricao, t.quantidade, t.valorunititem,
                    t.valortotalitem, t.valoripi, t.valoricms, t.desconto});
    local.Commit();
  } catch (...) {
    local.Rollback();
    throw;
  }
}

// Starts no transaction of its own, unlike GravaTotalProdutos.
void LimpaTotalProdutos(db::Connection& local) { sql::Executa(local, "DELETE FROM TotalProdutos"); }

}  // namespace quinvo::reports
