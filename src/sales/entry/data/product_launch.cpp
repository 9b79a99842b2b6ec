/*
 * Turns a product chosen in the picker into a posted work line and lowers its stock in the
 * database. LerProdutoPicker reads the list row into a ProdutoPicker, and LancarProdutoGrade joins
 * it with the fiscal row, the price of the chosen mode and the detailed description. The stock
 * movement is committed before the line is written, so a later failure is answered with an
 * opposite movement, not a rollback. BaixarEstoqueNaTransacao and SomaEstoqueArredondado open no
 * transaction and rely on the caller's.
 */
#include "sales/entry/data/product_launch.h"

#include <set>
#include <string_view>

#include <cmath>

#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

void AbreListaPicker(db::Query& q) {
  const int antes = q.FetchOnDemand;
  q.FetchOnDemand = kProdutosPorBloco;
  // The destructor puts the old setting back even when Open throws, so the shared query does not
  // keep the block size.
  struct Volta {
    db::Query& q;
    int antes;
    ~Volta() { q.FetchOnDemand = antes; }
  } volta{q, antes};
  q.Open();
}

namespace {

// A list without the column gives an empty text here and 0 in Numero, so LerProdutoPicker accepts
// lists with fewer columns. Only trailing blanks are cut; leading ones stay part of a code.
std::string Texto(const db::Dataset& ds, std::string_view campo) {
  const db::Field* f = ds.FindField(campo);
  return f ? text::TrimRight(f->AsString()) : std::string();
}
double Numero(const db::Dataset& ds, std::string_view campo) {
  const db::Field* f = ds.FindField(campo);
  return f ? f->AsFloat() : 0;
}

// A query on one product's row of a companion table (by group and code).
void ConsultaProduto(db::Query& q, db::Connection& conn, const std::string& sql, const std::string& grupo,
                     const std::string& produto) {
  // `sql` must end before its WHERE, and q must come in with no SQL text, because the lines are
  // added to what it holds. Callers then read the columns by their position in the SELECT.
  q.SetConnection(&conn);
  q.SQL.Add(sql);
  q.SQL.Add("WHERE CodGrupo = :Par0 AND CodProduto = :Par1");
  q.ParamByName("Par0")->SetAsString(grupo);
  q.ParamByName("Par1")->SetAsString(produto);
  q.Open();
}

// A rate as the line keeps it: two decimals when above 0, else 0.
double Taxa(double v) { return v > 0 ? number::RoundHalfAway(v, 2) : 0; }

}  // namespace

void CopiarParaVale(db::Dataset& vale, const db::Dataset& linha) {
  const db::Value lanc = linha.FieldByName("NumeroLanc")->AsVariant();
  // Locating by NumeroLanc first keeps one voucher row per work line when the same line is copied
  // again. A column missing on either side is skipped, so an edited row keeps its former value
  // there.
  if (vale.Locate("NumeroLanc", lanc))
    vale.Edit();
  else {
    vale.Append();
    vale.FieldByName("NumeroLanc")->SetValue(lanc);
  }
  // Each value as the work row holds it: an empty column stays empty.
  for (const char* campo : {"CodGrupo", "CodProduto", "Descricao", "Quantidade", "ValorUnitItem", "ValorTotalItem",
                            "Unidade", "CodSitTrib", "NCM", "CEST", "CFOP", "AliquotaIPIVenda", "AliquotaICMSVenda",
                            "AliquotaDescVenda"})
    if (db::Field* f = vale.FindField(campo))
      if (const db::Field* o = linha.FindField(campo)) f->SetValue(o->AsVariant());
  vale.Post();
}

ProdutoPicker LerProdutoPicker(const db::Dataset& ds) {
  ProdutoPicker p;
  if (const db::Field* f = ds.FindField("IdProduto")) p.IdProduto = static_cast<int>(f->AsInteger());
  p.CodGrupo = Texto(ds, "CodGrupo");
  p.CodProduto = Texto(ds, "CodProduto");
  p.Descricao = Texto(ds, "Descricao");
  p.CodBarras = Texto(ds, "CodBarras");
  p.Unidade = Texto(ds, "Unidade");
  p.QtdeAtual = Numero(ds, "QtdeAtual");
  p.ValorBrutoUnit = Numero(ds, "ValorBrutoUnit");
  p.PrecoAtacado = Numero(ds, "PrecoAtacado");
  p.PrecoVarejo = Numero(ds, "PrecoVarejo");
  return p;
}

std::optional<double> PrecoDoProduto(const ProdutoPicker& p, PrecoAplicar modo) {
  switch (modo) {
    case PrecoAplicar::Bruto:
      return number::RoundHalfAway(p.ValorBrutoUnit, 4);
    case PrecoAplicar::Atacado:
      return number::RoundHalfAway(p.PrecoAtacado, 4);
    case PrecoAplicar::Varejo:
      return number::RoundHalfAway(p.PrecoVarejo, 4);
    // Nenhum and Aberto both land here. No price differs from a price of zero: a Varejo price of 0
    // is written as 0, while nullopt makes LancarProdutoGrade clear ValorUnitItem.
    default:
      return std::nullopt;
  }
}

// For example, 12.5 gives "12,5000", the same four decimals PrecoDoProduto rounds to.
std::string TextoPreco(double preco) { return number::FixedDecimal(preco, 4, ','); }

std::optional<FiscalProduto> LerFiscalProduto(db::Connection& conn, const std::string& grupo,
                                              const std::string& produto) {
  db::Query q;
  ConsultaProduto(q, conn, "SELECT CodSitTrib, NCM, AliquotaIPIVenda, AliquotaICMSVenda FROM CadProdutosFiscal",
                  grupo, produto);
  // A missing row must stay distinct from a row with zero rates: LancarProdutoGrade empties the
  // rate columns only for the former.
  if (q.IsEmpty()) return std::nullopt;
  return FiscalProduto{text::TrimRight(q.Fields(0)->AsString()), text::TrimRight(q.Fields(1)->AsString()),
                       q.Fields(2)->AsFloat(), q.Fields(3)->AsFloat()};
}

std::string LembreteVendasProduto(db::Connection& conn, const std::string& grupo, const std::string& produto) {
  db::Query q;
  ConsultaProduto(q, conn, "SELECT LembreteVendas FROM CadProdutosComp", grupo, produto);
  return q.IsEmpty() ? std::string() : text::TrimRight(q.Fields(0)->AsString());
}

bool EstoqueControlado(db::Connection& conn, const std::string& grupo, const std::string& produto) {
  db::Query q;
  ConsultaProduto(q, conn, "SELECT Baixar FROM CadProdutosComp", grupo, produto);
  // One row with "S" is enough, whatever the others hold; no row at all means the stock is not
  // controlled.
  for (q.First(); !q.Eof(); q.Next())
    if (text::Trim(q.Fields(0)->AsString()) == "S") return true;
  return false;
}

bool EstoqueSuficiente(db::Connection& conn, const std::string& grupo, const std::string& produto,
                       double quantidade) {
  db::Query q;
  ConsultaProduto(q, conn, "SELECT QtdeAtual FROM CadProdutos", grupo, produto);
  // A product without a row counts as stock 0, so a quantity of 1 fails and a quantity of 0
  // passes. Equal values are enough: 2.0000001 against a stock of 2 compares as 2 against 2.
  const double estoque = q.IsEmpty() ? 0 : q.Fields(0)->AsFloat();
  return !(number::RoundAbnt(quantidade, 6) > number::RoundAbnt(estoque, 6));
}

void BaixarEstoqueProduto(db::Connection& conn, const std::string& grupo, const std::string& produto, double d) {
  // The commit makes the movement final at once; undoing it takes another call with the sign
  // reversed.
  registries::sql::Transaction tx(conn);
  BaixarEstoqueNaTransacao(conn, grupo, produto, d);
  tx.Commit();
}

void BaixarEstoqueNaTransacao(db::Connection& conn, const std::string& grupo, const std::string& produto, double d) {
  db::Query q;
  q.SetConnection(&conn);
  // The subtraction runs in the database on the current value, so movements from two stations add
  // up. A null QtdeAtual counts as 0: lowering it by 3 stores -3. Nothing here stops at zero; that
  // check is EstoqueSuficiente's and must come before.
  q.SQL.Add("UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) - :Par0");
  q.SQL.Add("WHERE CodGrupo = :Par1 AND CodProduto = :Par2");
  q.ParamByName("Par0")->SetAsFloat(d);
  q.ParamByName("Par1")->SetAsString(grupo);
  q.ParamByName("Par2")->SetAsString(produto);
  q.ExecSQL();
}

void SomaEstoqueArredondado(db::Connection& conn, const std::string& grupo, const std::string& produto, double soma,
                            int casas) {
  db::Query q;
  q.SetConnection(&conn);
  q.SQL.Add("SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = :Par0 AND CodProduto = :Par1 WITH LOCK");
  q.ParamByName("Par0")->SetAsString(grupo);
  q.ParamByName("Par1")->SetAsString(produto);
  q.Open();
  if (q.IsEmpty()) return;
  // Only the stored value is rounded, not the sum: 10.126 with 2 decimals and `soma` -3 gives
  // 10.13 - 3 = 7.13. The row lock lasts until the caller's transaction ends, beyond the Close
  // below, so the value read is still current at the UPDATE.
  const double novo = number::RoundAbnt(q.Fields(0)->AsFloat(), casas) + soma;
  q.Close();
  db::Query u;
  u.SetConnection(&conn);
  u.SQL.Add("UPDATE CadProdutos SET QtdeAtual = :Par0 WHERE CodGrupo = :Par1 AND CodProduto = :Par2");
  u.ParamByName("Par0")->SetAsFloat(novo);
  u.ParamByName("Par1")->SetAsString(grupo);
  u.ParamByName("Par2")->SetAsString(produto);
  u.ExecSQL();
}

vendas::ItemVendaTMP LancarProdutoGrade(db::Connection& conn, db::Dataset& itens, db::Dataset* vale,
                                        const LancamentoGrade& l) {
  const ProdutoPicker& p = l.produto;
  vendas::ItemVendaTMP i;
  i.NumeroLanc = vendas::ProximoNumeroLanc(itens);
  i.CodGrupo = p.CodGrupo;
  i.CodProduto = p.CodProduto;
  if (l.copiar_cod_barras) i.CodBarras = p.CodBarras;
  i.DataEmissao = l.hoje;
  i.Descricao = p.Descricao;
  i.Unidade = p.Unidade;
  if (l.quantidade) i.Quantidade = *l.quantidade;
  const std::optional<FiscalProduto> fiscal = LerFiscalProduto(conn, p.CodGrupo, p.CodProduto);
  if (fiscal) {
    i.CodSitTrib = fiscal->CodSitTrib;
    i.NCM = fiscal->NCM;
    i.AliquotaIPIVenda = Taxa(fiscal->AliquotaIPIVenda);
    i.AliquotaICMSVenda = Taxa(fiscal->AliquotaICMSVenda);
  }
  const std::optional<double> preco = PrecoDoProduto(p, l.preco);
  if (preco) i.ValorUnitItem = *preco;
  {
    db::Query d;
    d.SetConnection(&conn);
    d.SQL.Add("SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = :Par0");
    d.ParamByName("Par0")->SetAsInteger(p.IdProduto);
    d.Open();
    if (!d.IsEmpty() && !d.Fields(1)->IsNull() && d.Fields(1)->AsBoolean()) i.infAdProd = d.Fields(0)->AsString();
  }
  // A launch without quantity moves no stock, even for a controlled product. This one flag governs
  // the "S" mark, the lowering and the giving back, which must agree.
  const bool baixar = l.quantidade && EstoqueControlado(conn, p.CodGrupo, p.CodProduto);
  if (baixar) i.BaixarEstoque = "S";

  // Kept outside the try: if the lowering itself fails there is nothing to give back, and the
  // handler must not raise the stock.
  if (baixar) BaixarEstoqueProduto(conn, p.CodGrupo, p.CodProduto, *l.quantidade);
  // Tells the handler whether the line was already posted and so has to be deleted, not just
  // cancelled.
  bool gravada = false;
  try {
    itens.Append();
    vendas::EscreverItemTMP(itens, i);
    // The launch fills these columns only; the others stay empty (the
    // totals and tax amounts are the recalculation's).
    static const std::set<std::string_view> kPreenchidas = {
        "NumeroLanc",       "CodGrupo",          "CodProduto",        "Descricao",        "Unidade",
        "CodBarras",        "DataEmissao",       "Quantidade",        "CodSitTrib",       "NCM",
        "AliquotaIPIVenda", "AliquotaICMSVenda", "AliquotaDescVenda", "ValorICMSRedVenda", "BaseICMSRedVenda",
        "AliquotaICMSRedVenda", "BaixarEstoque", "ValorUnitItem",     "infAdProd"};
    for (const vendas::ColunaItemTMP& c : vendas::ColunasItemTMP())
      if (!kPreenchidas.count(c.nome))
        if (db::Field* f = itens.FindField(c.nome)) f->Clear();
    // These columns are in kPreenchidas, so the loop above left them as EscreverItemTMP wrote
    // them; without a source value they must end up empty.
    if (!l.quantidade) itens.FieldByName("Quantidade")->Clear();
    if (!preco) itens.FieldByName("ValorUnitItem")->Clear();
    if (!fiscal) {
      itens.FieldByName("AliquotaIPIVenda")->Clear();
      itens.FieldByName("AliquotaICMSVenda")->Clear();
    }
    itens.Post();
    gravada = true;
    // Reads the current row of `itens`, which is the line just posted.
    if (l.gerar_vale && vale) CopiarParaVale(*vale, itens);
  } catch (...) {
    // Undoes in reverse: the pending edit is cancelled, a line posted before the voucher copy
    // failed is found by its number and deleted, then the stock is returned. For a quantity of 5
    // the call passes -5, and QtdeAtual - (-5) restores the 5.
    if (itens.State() != db::DataSetState::Browse) itens.Cancel();
    if (gravada && itens.Locate("NumeroLanc", db::Value(i.NumeroLanc))) itens.Delete();
    if (baixar) BaixarEstoqueProduto(conn, p.CodGrupo, p.CodProduto, -*l.quantidade);
    throw;
  }
  return i;
}

}  // namespace quinvo::sales::entry
