/*
 * Finds a client's open launches and rebuilds a chosen one as work lines. The codes from
 * SituacoesEmAberto feed LancamentosEmAberto, and one of its results goes to CarregarLancamento.
 * The load builds its lines in memory from the main database, then writes them to the local one,
 * and changes the sale in progress only after those writes succeed, so an error leaves that state
 * as it was. If the caller already has a local transaction open, commit and rollback remain the
 * caller's.
 */
#include "sales/posting/data/open_launches.h"

#include "core/text/text_routines.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/sale_items_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {

namespace {

// Trailing blanks are cut so that a padded fixed-width column compares equal to its bare text.
std::string T(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
double N(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
Date D(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }
double R(const db::Value& v, int casas) { return number::RoundAbnt(N(v), casas); }

}  // namespace

std::vector<std::string> SituacoesEmAberto(const PaginaClienteVenda& c, std::string_view gerar_nf_apos_pedido) {
  // The first flag set wins. Only the exact text "Não" selects PNF; any other setting, an empty
  // one included, selects PNFPD.
  if (c.LancamentoNotaFiscal) return {gerar_nf_apos_pedido == "Não" ? "PNF" : "PNFPD"};
  if (c.LancamentoOrcamento) return {"OS"};
  if (c.LancamentoPedido) return {"PD", "PDC"};
  if (c.LancamentoVale) return {"VL"};
  return {};
}

std::vector<LancamentoAberto> LancamentosEmAberto(db::Connection& c, int cod_cliente, int cod_empresa,
                                                  const std::vector<std::string>& situacoes,
                                                  std::string_view contador_indep) {
  std::vector<LancamentoAberto> r;
  // An empty list would produce "IN ()", which is not valid SQL, so no query is run.
  if (situacoes.empty()) return r;
  std::string em;
  sql::Linha args = {cod_cliente, cod_empresa};
  for (const std::string& s : situacoes) {
    // One placeholder per code keeps the values bound: PD and PDC give "?, ?", with arguments
    // client, company, PD, PDC in that order.
    em += em.empty() ? "?" : ", ?";
    args.emplace_back(s);
  }
  // A column name cannot be a bound parameter, so it is joined to the SQL, but only from these two
  // literals.
  const std::string ordem = contador_indep == "2" ? "NumeroVenda" : "NumeroPedOS";
  for (const sql::Linha& l : sql::Consulta(c, "SELECT NumeroVenda, NumeroPedOS, Situacao FROM Vendas WHERE NumeroCli = ? "
                                              "AND CodEmpresa = ? AND Situacao IN (" + em + ") ORDER BY " + ordem,
                                           args))
    r.push_back({static_cast<int>(l[0].ToInt64()), l[1].IsNull() ? 0 : static_cast<int>(l[1].ToInt64()), T(l[2])});
  return r;
}

void CarregarLancamento(db::Connection& c, db::Connection& local, const LancamentoAberto& lanc, bool tributos_rt,
                        VendaEmCurso& venda, bool jx) {
  const int v = lanc.NumeroVenda;
  // The table names are read once for the whole load.
  const bool osjx = jx && sql::ExisteTabela(c, "VendasItensOSJX");
  std::vector<ItemVendaTMP> itens;
  double produtos = 0;
  for (const sql::Linha& l :
       sql::Consulta(c, "SELECT NumeroLanc, Emissao, CodGrupo, CodProduto, CodBarras, Descricao, Unidade, CEST, CFOP, "
                        "SitTributaria, ValorICMSRet, ClasFiscal, Quantidade, AliquotaIPI, AliquotaICMS, ReducaoICMS, "
                        "ValorUnitItem, Desconto, ValorTotalItem, ValorIPI, ValorICMS FROM VendasItens WHERE "
                        "NumeroVenda = ? ORDER BY NumeroLanc",
                     {v})) {
    ItemVendaTMP i;
    i.NumeroLanc = static_cast<int>(l[0].ToInt64());
    i.DataEmissao = D(l[1]);
    i.CodGrupo = T(l[2]);
    i.CodProduto = T(l[3]);
    i.CodBarras = T(l[4]);
    i.Descricao = T(l[5]);
    i.Unidade = T(l[6]);
    i.CEST = T(l[7]);
    i.CFOP = T(l[8]);
    i.CodSitTrib = RemoveCaracteresEspeciais(T(l[9]));
    i.ValorICMSRetAntComp = N(l[10]);
    i.NCM = T(l[11]);
    // A line stored without ClasFiscal takes the NCM of the product's fiscal registry; when that
    // has no row either, it stays empty.
    if (i.NCM.empty()) {
      if (const auto f = sql::Primeira(c, "SELECT FIRST 1 NCM FROM CadProdutosFiscal WHERE CodGrupo = ? AND CodProduto = ?",
                                       {i.CodGrupo, i.CodProduto}))
        i.NCM = T((*f)[0]);
    }
    // The decimals for quantity, unit price and line total come from the sale in progress, so they
    // must be set before the load. With 2 decimals a stored 1.239 becomes 1.24.
    i.Quantidade = R(l[12], venda.CasasDecQtdePDOS);
    i.AliquotaIPIVenda = R(l[13], 2);
    i.AliquotaICMSVenda = R(l[14], 2);
    i.AliquotaICMSRedVenda = R(l[15], 2);
    i.ValorUnitItem = R(l[16], venda.CasasDecVlUnitPDOS);
    i.AliquotaDescVenda = R(l[17], 2);
    i.ValorTotalItem = R(l[18], venda.CasasDecVlTotPDOS);
    i.ValorIPIVenda = R(l[19], 2);
    i.ValorICMSVenda = R(l[20], 2);
    // Receives the tax situation as stored, not the version in CodSitTrib that had its special
    // characters removed.
    LerDetalhesItemGuardado(c, v, T(l[9]), i, {.escala_relevante = true});
    if (osjx) {
      // The match needs the product codes as well as sale and line number; a line without such a
      // row keeps the default values in these fields.
      if (const auto o = sql::Primeira(c,
                                       "SELECT Tratamento, Camada, Processo, TempoAproximado, NumeroNFCli, "
                                       "NumeroPedidoCli, NumeroOS FROM VendasItensOSJX WHERE NumeroVenda = ? AND "
                                       "NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
                                       {v, i.NumeroLanc, i.CodGrupo, i.CodProduto})) {
        i.Tratamento_JX = T((*o)[0]);
        i.Camada_JX = T((*o)[1]);
        i.Processo_JX = T((*o)[2]);
        i.TempoAproximado_JX = T((*o)[3]);
        i.NumeroNFCli_JX = T((*o)[4]);
        i.NumeroPedidoCli_JX = T((*o)[5]);
        i.NumeroOS_JX = (*o)[6].IsNull() ? 0 : static_cast<int>((*o)[6].ToInt64());
      }
    }
    i.NumVendaItem = VinculoItemVenda{v, i.NumeroLanc, false, lanc.Situacao}.Texto();
    // Adds the rounded line totals, so lines of 10.00 and 5.25 give 15.25, the sum of what the
    // work table holds.
    produtos += i.ValorTotalItem;
    itens.push_back(std::move(i));
  }
  const auto h = sql::Primeira(c, "SELECT TotalDesc, TotalIPI, TotalServ, TotalICMS FROM Vendas WHERE NumeroVenda = ?", {v});
  // A transaction is opened only when none is running, since the caller's own must not be
  // committed or rolled back here.
  const bool propria = !local.InTransaction();
  if (propria) local.StartTransaction();
  try {
    // Lines and tax-reform rows share the transaction, so a failure in the second write also
    // undoes the first when the transaction was opened here.
    GravarItensTMP(local, itens);
    if (tributos_rt) CarregarTributosRTVenda(c, local, v);
    if (propria) local.Commit();
  } catch (...) {
    // Tested again because the transaction may already have ended when the error arrives; the
    // error itself still goes on to the caller.
    if (propria && local.InTransaction()) local.Rollback();
    throw;
  }
  venda.NumeroVendaEmAberto = v;
  venda.LancamentoCarregado = 1;
  venda.Totais.TotalProdutosVenda = produtos;
  // Without a header row these totals keep their previous values, whereas a null column in an
  // existing row sets its total to 0.
  if (h) {
    venda.Totais.TotalDescontoItensVenda = N((*h)[0]);
    venda.TotalDescontoVenda = N((*h)[0]);
    venda.Totais.TotalIPIVenda = N((*h)[1]);
    venda.Totais.TotalServicosVenda = N((*h)[2]);
    venda.Totais.TotalICMSVenda = N((*h)[3]);
  }
}

}  // namespace quinvo::vendas
