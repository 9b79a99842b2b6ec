/*
 * Moves the work lines of a sale from the local database into the item tables of the main one.
 * ItensDaVenda numbers and reads the lines, OpcoesItens settles how they are stored, and
 * GravarItensVenda writes each line with its details, stock movement, certificate and tax rows.
 * FecharLancamentosJuntados belongs after that: it closes a merged launch only once
 * GravarItensVenda has taken its last line away. DevolverEstoqueDosItens puts stock quantities
 * back. No function here opens or commits a transaction; the caller holds it.
 */
#include "sales/posting/data/sale_items_storing.h"

#include <map>

#include <algorithm>

#include "core/audit/audit_log.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/generator.h"
#include "sales/common/status_codes.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {

// ---- The work lines made ready ----

std::vector<ItemVendaTMP> ItensDaVenda(ContextoVenda& ctx) {
  // Lines numbered 1..n before they are stored, so every row of a line
  // carries the same number.
  RenumerarItensTMP(*ctx.local);
  return LerItensTMP(*ctx.local);
}

bool RenumerarItensTMP(db::Connection& local) {
  const auto linhas = sql::Consulta(local, "SELECT rowid, NumeroLanc FROM VendasItensTMP ORDER BY NumeroLanc, rowid");
  bool mudou = false;
  // A first pass that only compares: lines already numbered 1..n cause no write at all.
  for (size_t n = 0; n < linhas.size(); ++n)
    if (linhas[n][1].IsNull() || linhas[n][1].ToInt64() != static_cast<int64_t>(n + 1)) mudou = true;
  if (!mudou) return false;
  // Each old number first goes negative, so no two lines ever share a number on the way.
  std::vector<std::string_view> tabelas(TabelasTributosRT());
  // The voucher lines refer to a work line by NumeroLanc too, and would point to another line if
  // they were left out.
  tabelas.push_back("VendasItensVLCupom");
  for (size_t n = 0; n < linhas.size(); ++n) {
    const int novo = static_cast<int>(n + 1);
    const db::Value antigo = linhas[n][1];
    sql::Executa(local, "UPDATE VendasItensTMP SET NumeroLanc = ? WHERE rowid = ?", {-novo, linhas[n][0]});
    // A line that never had a number has no dependent rows to carry along.
    if (antigo.IsNull()) continue;
    for (std::string_view t : tabelas)
      sql::Executa(local, "UPDATE " + std::string(t) + " SET NumeroLanc = ? WHERE NumeroLanc = ?", {-novo, antigo});
  }
  // The sign turns only after all lines have moved. Turning it inside the loop could give a line
  // the number that a later one still holds, and their dependent rows would mix.
  sql::Executa(local, "UPDATE VendasItensTMP SET NumeroLanc = -NumeroLanc WHERE NumeroLanc < 0");
  for (std::string_view t : tabelas)
    sql::Executa(local, "UPDATE " + std::string(t) + " SET NumeroLanc = -NumeroLanc WHERE NumeroLanc < 0");
  return true;
}

// Gathers what differs between a document and an invoice, so that the writing functions need not
// look at the screen. The edition's name is the first "|" field of TextoCustomizacao.
OpcoesGravacaoItens OpcoesItens(const ContextoVenda& ctx, const VendaEmCurso& venda, bool documento, int numero) {
  OpcoesGravacaoItens o;
  // Quantities and values of a document are stored as they stand; those of an invoice are rounded
  // to the sale's decimal places.
  o.arredondar = !documento;
  o.casas_qtde = venda.CasasDecQtdePDOS;
  o.casas_unit = venda.CasasDecVlUnitPDOS;
  o.casas_total = venda.CasasDecVlTotPDOS;
  // The issue date goes to the item rows only; the stock movement is dated with `hoje`, whichever
  // case applies here.
  o.emissao = ctx.tela.Itens.GerarNotaFiscal ? DataEmissaoVenda(ctx) : ctx.hoje;
  o.hoje = ctx.hoje;
  o.observacao_estoque =
      documento ? "Numero Venda: " + std::to_string(numero) : "NFe " + venda.NumeroDocumentoVenda;
  o.gravar_tributos_rt = ctx.gravar_tributos_rt;
  o.ordem_servico_jx = documento && ExtraiCampo(1, "|", ctx.TextoCustomizacao) == "JX";
  // Every line's certificate in the "Quelvix" edition, a document's too
  // (an entry document included).
  o.certificados_quelvix = ExtraiCampo(1, "|", ctx.TextoCustomizacao) == "Quelvix";
  o.processa_mensagens = ctx.processa_mensagens;
  return o;
}

// ---- The item rows ----

namespace {

// Listed with and without the point because Em compares the whole text exactly; a code added in
// one form only would miss lines written in the other.
constexpr std::string_view kCFOPSemPIS[] = {"5.929", "6.929", "5929", "6929"};

template <size_t N>
bool Em(const std::string_view (&l)[N], std::string_view v) {
  return std::find(std::begin(l), std::end(l), v) != std::end(l);
}

db::Value Txt(const std::string& s) { return sql::TextoOuNulo(s); }
// A date that is not valid is stored as an empty value rather than as a wrong day.
db::Value Dt(const Date& d) { return d.Valid() ? db::Value(d) : db::Value(); }

// The stored line of this sale that the edition "JX" edits: the one its
// origin mark names, unless the line was merged from another launch.
std::optional<int> LinhaDeOrigemJX(db::Connection& c, int venda, const ItemVendaTMP& i) {
  // Three things must hold: the mark is readable, it names this sale without a merge, and the
  // stored line still exists. Otherwise the caller inserts a new row.
  const auto v = LerVinculoItem(i.NumVendaItem);
  if (!v || v->Juntado || v->NumeroVenda != venda) return std::nullopt;
  if (!sql::Primeira(c, "SELECT 1 FROM VendasItens WHERE NumeroVenda = ? AND NumeroLanc = ?", {venda, v->NumeroLanc}))
    return std::nullopt;
  return v->NumeroLanc;
}

void GravaLinhaItem(db::Connection& c, int venda, const ItemVendaTMP& i, const OpcoesGravacaoItens& o) {
  // Rounds only when the options ask for it: 1.236 with 2 places is stored as 1.24, or as 1.236
  // for a document. It covers the quantity, unit value and total; the tax values pass through as
  // calculated.
  const auto r = [&](double v, int casas) { return o.arredondar ? number::RoundAbnt(v, casas) : v; };
  const bool sem_pis = Em(kCFOPSemPIS, i.CFOP);
  const sql::Campos colunas = {{"Emissao", o.emissao},
                   {"CodBarras", Txt(i.CodBarras)},
                   {"Descricao", Txt(sql::Primeiros(i.Descricao, 240))},
                   {"Unidade", Txt(i.Unidade)},
                   {"SitTributaria", Txt(RemoveCaracteresEspeciais(i.CodSitTrib))},
                   {"ValorICMSRet", i.ValorICMSRetAntComp},
                   {"ClasFiscal", Txt(i.NCM)},
                   {"CEST", Txt(i.CEST)},
                   {"CFOP", Txt(i.CFOP)},
                   {"Quantidade", r(i.Quantidade, o.casas_qtde)},
                   {"Desconto", i.AliquotaDescVenda},
                   {"AliquotaIPI", i.AliquotaIPIVenda},
                   {"AliquotaICMS", i.AliquotaICMSVenda},
                   {"ReducaoICMS", i.AliquotaICMSRedVenda},
                   {"ValorUnitItem", r(i.ValorUnitItem, o.casas_unit)},
                   {"ValorTotalItem", r(i.ValorTotalItem, o.casas_total)},
                   {"ValorIPI", i.ValorIPIVenda},
                   {"ValorICMS", i.ValorICMSVenda},
                   {"ValorPIS", sem_pis ? 0.0 : i.ValorPISVenda},
                   {"ValorCofins", sem_pis ? 0.0 : i.ValorCOFINSVenda}};
  // The product is part of the key here, so the same line number with another product is another
  // row.
  const sql::Campos chave = {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}, {"CodGrupo", i.CodGrupo},
                             {"CodProduto", i.CodProduto}};
  if (!o.ordem_servico_jx) {
    sql::GravaLinha(c, "VendasItens", chave, colunas);
    return;
  }
  // The edition "JX" finds a line by its origin; any other line is a new row.
  if (const auto origem = LinhaDeOrigemJX(c, venda, i)) {
    // Found by sale and line alone, the row takes the group and product as plain columns: the
    // product of a line can change while the row keeps its stored number.
    sql::Campos todas = colunas;
    todas.emplace_back("CodGrupo", i.CodGrupo);
    todas.emplace_back("CodProduto", i.CodProduto);
    sql::GravaLinha(c, "VendasItens", {{"NumeroVenda", venda}, {"NumeroLanc", *origem}}, todas);
  } else {
    sql::InsereLinha(c, "VendasItens", chave, colunas);
  }
}

// Spreads the optional data of a line over side tables, writing to one only when the line has data
// for it; otherwise that table is left untouched. Some are keyed by sale and line, others by the
// product as well.
void GravaDetalhes(db::Connection& c, int venda, const ItemVendaTMP& i) {
  const sql::Campos por_lanc = {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}};
  const sql::Campos por_item = {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}, {"CodGrupo", i.CodGrupo},
                                {"CodProduto", i.CodProduto}};
  // The taxable unit is kept only when it differs from the selling unit: "CX" sold and "UN" taxed
  // gives a row, "UN" for both gives none.
  if (!i.UnidadeTrib.empty() && i.UnidadeTrib != i.Unidade)
    sql::GravaLinha(c, "VendasItensUnidTrib", por_lanc,
                    {{"UnidadeTrib", i.UnidadeTrib}, {"QuantidadeTrib", i.QuantidadeTrib.value_or(0)},
                     {"ValorUnitItemTrib", i.ValorUnitItemTrib.value_or(0)}});
  // A stock flag of "S" is stored as "B". The work line itself keeps its "S", which
  // GravarItensVenda tests right after this call.
  if (!i.PrazoEntrega.empty() || !i.BaixarEstoque.empty() || !i.CSTIPI_NFe.empty() || !i.cEnqIPI_NFe.empty() ||
      !i.CSTPISCOFINS_NFe.empty() || !i.modBC_NFe.empty() || !i.modBCST_NFe.empty())
    sql::GravaLinha(c, "VendasItensComp", por_item,
                    {{"PrazoEntrega", Txt(i.PrazoEntrega)},
                     {"BaixarEstoque", Txt(i.BaixarEstoque == "S" ? std::string("B") : i.BaixarEstoque)},
                     {"modBC", Txt(i.modBC_NFe)},
                     {"modBCST", Txt(i.modBCST_NFe)},
                     {"CSTIPI", Txt(i.CSTIPI_NFe)},
                     {"cEnqIPI", Txt(i.cEnqIPI_NFe)},
                     {"CSTPISCOFINS", Txt(i.CSTPISCOFINS_NFe)},
                     {"Markup", i.Markup.value_or(0)}});
  if (!i.xPed.empty() || !i.nItemPed.empty() || !i.infAdProd.empty())
    sql::GravaLinha(c, "VendasItensInfAdProd", por_lanc,
                    {{"xPed", Txt(i.xPed)}, {"nItemPed", Txt(i.nItemPed)}, {"infAdProd", Txt(i.infAdProd)}});
  // Needs the tax situation and both amounts above zero; a purchase value without the tax withheld
  // earlier writes nothing.
  if (SituacaoSTRetidoAnterior(i.CodSitTrib) && i.ValorCompra > 0 && i.ValorICMSRetAntComp > 0)
    sql::GravaLinha(c, "VendasItensSTRetAntCompra", por_lanc,
                    {{"ValorCompra", i.ValorCompra},
                     {"AliquotaICMSCompra", i.AliquotaICMSCompra},
                     {"AliquotaIPICompra", i.AliquotaIPICompra},
                     {"AliquotaIVACompra", i.AliquotaIVACompra},
                     {"ProdutoAdquirido", Txt(i.ProdutoAdquirido)},
                     {"ValorICMSRetAntComp", i.ValorICMSRetAntComp},
                     {"AliquotaICMSFCPRetAntComp", i.AliquotaICMSFCPRetAntComp}});
  // EXTIPI_Imp alone decides: the other import fields are stored only when it is filled.
  if (!i.EXTIPI_Imp.empty())
    sql::GravaLinha(c, "VendasItensImport", por_item,
                    {{"EXTIPI", i.EXTIPI_Imp},
                     {"NumDocImp", Txt(i.NumDoc_Imp)},
                     {"DataDocImp", Dt(i.DataDoc_Imp)},
                     {"LocalDesembaraco", Txt(i.LocalDesemb_Imp)},
                     {"UFDesembaraco", Txt(i.UFDesemb_Imp)},
                     {"DataDesembaraco", Dt(i.DataDesemb_Imp)},
                     {"ViaTransporte", Txt(i.ViaTransporte_Imp)},
                     {"FormaImportacao", Txt(i.FormaImportacao_Imp)},
                     {"CodExportador", Txt(i.CodExportador_Imp)},
                     {"AliquotaPISImp", i.AliquotaPIS_Imp},
                     {"ValorPISImp", i.ValorPIS_Imp},
                     {"AliquotaCofinsImp", i.AliquotaCofins_Imp},
                     {"ValorCofinsImp", i.ValorCofins_Imp},
                     {"ValorSiscomex", i.ValorSiscomex_Imp},
                     {"ValorImpImportacao", i.ValorII_Imp},
                     {"ValorTransporte", i.ValorTransporte_Imp},
                     {"Indice", i.Indice_Imp},
                     {"BaseCalcICMSImp", i.BaseCalcICMS_Imp},
                     {"ValorICMSImp", i.ValorICMS_Imp}});
  if (!i.indEscala.empty() || !i.cBenef.empty())
    sql::GravaLinha(c, "VendasItensIndEscRelev", por_item,
                    {{"indEscala", Txt(i.indEscala)}, {"CNPJFab", Txt(i.CNPJFab)}, {"cBenef", Txt(i.cBenef)}});
}

// A product has one outgoing movement (Tipo 'S') shared by its sales, and one row per sale below
// it. If movement 70 exists for the product, sales 100 and 101 each add their row under 70.
void GravaMovimentoEstoque(db::Connection& c, int venda, const ItemVendaTMP& i, const OpcoesGravacaoItens& o) {
  int64_t mov = 0;
  if (auto l = sql::Primeira(c, "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? "
                                "AND Tipo = 'S'",
                             {i.CodGrupo, i.CodProduto})) {
    mov = (*l)[0].ToInt64();
  } else {
    // A generator number is taken only for a product's first outgoing movement. Firebird
    // generators stand outside transactions, so a number taken is not given back by a rollback.
    mov = db::NextGeneratorValue(c, "gen_movestoque_id");
  }
  // The movement's description and note are written anew with each sale, so they show the latest
  // one; both are cut to a fixed length first.
  sql::GravaLinha(c, "MovEstoque", {{"CodMovimento", mov}},
                  {{"CodGrupo", i.CodGrupo},
                   {"CodProduto", i.CodProduto},
                   {"Descricao", Txt(sql::Primeiros(i.Descricao, 54))},
                   {"Tipo", "S"},
                   {"Observacao", Txt(sql::Primeiros(o.observacao_estoque, 35))}});
  // Keyed by movement and sale, so a second write for the same sale addresses the same row.
  // GravarItensVenda relies on this when it passes a growing sum.
  sql::GravaLinha(c, "MovEstoqueItens", {{"CodMovimento", mov}, {"NumeroVenda", venda}},
                  {{"DataMov", o.hoje},
                   {"QtdeMov", i.Quantidade},
                   {"QtdeAtual", i.QtdeAtual},
                   {"ValorUnitItem", i.ValorUnitItem},
                   {"ValorTotalItem", i.ValorTotalItem}});
}

// The service-order data of a JX line: its own order number, or the next
// one of the edition's counter, taken under the storing's transaction.
void GravaOrdemServicoJX(db::Connection& c, int venda, const ItemVendaTMP& i) {
  // With all six texts empty no row is written and, more to the point, no number is taken from the
  // counter.
  if (i.Tratamento_JX.empty() && i.Camada_JX.empty() && i.Processo_JX.empty() && i.TempoAproximado_JX.empty() &&
      i.NumeroNFCli_JX.empty() && i.NumeroPedidoCli_JX.empty())
    return;
  int os = i.NumeroOS_JX;
  if (os == 0) {
    // Raises and reads the counter in one statement, so two postings cannot read the same number:
    // 41 becomes 42 and 42 comes back. The row stays locked until the transaction ends.
    const auto l = AtualizaComEspera(c, "UPDATE NumeroOSJX SET NumeroOS = COALESCE(NumeroOS, 0) + 1 RETURNING NumeroOS",
                                     {}, "contador NumeroOS da edição JX");
    if (l && !(*l)[0].IsNull()) {
      os = static_cast<int>((*l)[0].ToInt64());
    } else {
      // The update touched no row because the counter table is still empty: this order takes
      // number 1 and creates the row for the next.
      os = 1;
      sql::Executa(c, "INSERT INTO NumeroOSJX (NumeroOS) VALUES (1)");
    }
  }
  sql::GravaLinha(c, "VendasItensOSJX",
                  {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}, {"CodGrupo", i.CodGrupo},
                   {"CodProduto", i.CodProduto}},
                  {{"Tratamento", Txt(i.Tratamento_JX)},
                   {"Camada", Txt(i.Camada_JX)},
                   {"Processo", Txt(i.Processo_JX)},
                   {"TempoAproximado", Txt(i.TempoAproximado_JX)},
                   {"NumeroNFCli", Txt(i.NumeroNFCli_JX)},
                   {"NumeroPedidoCli", Txt(i.NumeroPedidoCli_JX)},
                   {"NumeroOS", os}});
}

// Takes a merged line out of the launch it came from, found by sale and line number whatever its
// product. The detail rows go before the item row they belong to.
void RetiraDaOrigem(db::Connection& c, const VinculoItemVenda& v, bool tem_osjx) {
  const sql::Campos k = {{"NumeroVenda", v.NumeroVenda}, {"NumeroLanc", v.NumeroLanc}};
  for (std::string_view t : {"VendasItensUnidTrib", "VendasItensComp", "VendasItensInfAdProd", "VendasItensImport"})
    sql::ApagaLinhas(c, t, k);
  if (tem_osjx) sql::ApagaLinhas(c, "VendasItensOSJX", k);
  sql::ApagaLinhas(c, "VendasItens", k);
}

}  // namespace

// Gives callers outside the same list GravaLinhaItem uses to store PIS and COFINS as zero.
bool CFOPSemPISCOFINSGravado(std::string_view cfop) { return Em(kCFOPSemPIS, cfop); }

void GravarItensVenda(db::Connection& principal, db::Connection& local, int numero_venda,
                      const std::vector<ItemVendaTMP>& itens, const OpcoesGravacaoItens& o) {
  // Looked up once for the whole pass; a statement on the table where it does not exist would fail
  // and stop the storing.
  const bool tem_osjx = sql::ExisteTabela(principal, "VendasItensOSJX");
  // A missing certificate table fails like any other statement of the
  // storing: the sale is not stored without its certificates.
  const bool certificados = o.certificados_quelvix;
  ColunasTributosRT colunas_rt;
  // A product has one movement row per sale: several lines of it in the
  // sale add up there (the last line alone would record only its own
  // quantity). Summed over this pass only, so storing again rewrites the
  // same figures.
  std::map<std::pair<std::string, std::string>, ItemVendaTMP> movimentos;
  for (const ItemVendaTMP& i : itens) {
    if (o.processa_mensagens) o.processa_mensagens();
    GravaLinhaItem(principal, numero_venda, i, o);
    GravaDetalhes(principal, numero_venda, i);
    if (o.ordem_servico_jx && tem_osjx) GravaOrdemServicoJX(principal, numero_venda, i);
    if (i.BaixarEstoque == "S") {
      // The first line of a product starts the sum as a copy, so adding to it leaves the caller's
      // items alone. Lines of 2 for 20.00 and 3 for 45.00 give quantity 5, total 65.00 and unit
      // value 13.00.
      auto [m, novo] = movimentos.try_emplace({i.CodGrupo, i.CodProduto}, i);
      if (!novo) {
        ItemVendaTMP& soma = m->second;
        soma.Quantidade += i.Quantidade;
        soma.ValorTotalItem += i.ValorTotalItem;
        // A balance, not an amount to add up: the last line's figure replaces the earlier one.
        soma.QtdeAtual = i.QtdeAtual;
        // The average is weighted by quantity; a sum of zero would divide by zero, so the line's
        // own unit value is used then.
        soma.ValorUnitItem = soma.Quantidade != 0 ? soma.ValorTotalItem / soma.Quantidade : i.ValorUnitItem;
      }
      // Written once per line with the sum so far, so the last write for a product holds the full
      // quantity.
      GravaMovimentoEstoque(principal, numero_venda, m->second, o);
    }
    if (certificados) GravarCertificadoQuelvixDaLinha(principal, local, numero_venda, i);
    // Only a line merged from another sale leaves its origin. Without the comparison with
    // numero_venda, a mark naming this same sale would delete rows just stored.
    if (const auto v = LerVinculoItem(i.NumVendaItem); v && v->Juntado && v->NumeroVenda != numero_venda)
      RetiraDaOrigem(principal, *v, tem_osjx);
    if (o.gravar_tributos_rt)
      GravarTributosRTItem(principal, local, numero_venda, {i.NumeroLanc, i.CodGrupo, i.CodProduto}, &colunas_rt);
  }
}

// ---- After the storing of a sale with items: the stock of a denied NF-e
// and the launches merged into the sale ----

void DevolverEstoqueDosItens(db::Connection& c, const std::vector<ItemVendaTMP>& itens) {
  // Adds a line's quantity back to the product when the line is marked "S", the product's own
  // setting is "S" or "B" and the product exists; other lines are passed over.
  for (const ItemVendaTMP& i : itens) {
    if (i.BaixarEstoque != "S") continue;
    const auto comp = sql::Primeira(c, "SELECT FIRST 1 Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ?",
                                    {i.CodGrupo, i.CodProduto});
    if (!comp) continue;
    // Trailing blanks, as a fixed-width column returns them, would make the comparison below fail.
    const std::string baixar = (*comp)[0].IsNull() ? "" : text::TrimRight((*comp)[0].ToText());
    if (baixar != "S" && baixar != "B") continue;
    const auto prod = sql::Primeira(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                                    {i.CodGrupo, i.CodProduto});
    if (!prod) continue;
    // The balance is read again for each line, so lines of the same product build on one another:
    // 10 with lines of 2 and 3 goes to 12, then to 15. A null balance counts as 0.
    const double atual = (*prod)[0].IsNull() ? 0 : (*prod)[0].ToDouble();
    const double nova = number::RoundAbnt(atual, 6) + number::RoundAbnt(i.Quantidade, 6);
    sql::Executa(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {nova, i.CodGrupo, i.CodProduto});
  }
}

// Closes the launches whose lines all went into this sale: their dependent rows are deleted, while
// the header stays with the excluded status.
void FecharLancamentosJuntados(db::Connection& c, const std::vector<ItemVendaTMP>& itens, int numero_venda,
                               const std::function<void()>& processa_mensagens) {
  const bool tem_osjx = sql::ExisteTabela(c, "VendasItensOSJX");
  for (const ItemVendaTMP& i : itens) {
    if (processa_mensagens) processa_mensagens();
    // A merged line's origin that is no number ends the conclusion with the
    // conversion error (the storing's transaction is undone).
    if (const std::string origem = ExtraiCampo(1, "|", i.NumVendaItem);
        ExtraiCampo(3, "|", i.NumVendaItem) == "S" && !origem.empty())
      convert::ParseInteger(origem);
    const auto v = LerVinculoItem(i.NumVendaItem);
    if (!v || !v->Juntado || v->NumeroVenda == numero_venda) continue;
    // A launch with lines left stays open: if 2 of its 3 lines were merged, the third keeps it
    // alive along with its receivables.
    if (sql::Primeira(c, "SELECT FIRST 1 1 FROM VendasItens WHERE NumeroVenda = ?", {v->NumeroVenda})) continue;
    for (std::string_view t : {"VendasNFSe", "VendasTransp", "VendasComp", "VendasFatura", "CtrlFaturamento"})
      sql::ApagaLinhas(c, t, {{"NumeroVenda", v->NumeroVenda}});
    if (tem_osjx) sql::ApagaLinhas(c, "VendasItensOSJX", {{"NumeroVenda", v->NumeroVenda}, {"NumeroLanc", v->NumeroLanc}});
    const auto h = sql::Primeira(c, "SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {v->NumeroVenda});
    if (!h) continue;
    // Read before the update below, so the log entry names the status the launch had until now.
    const std::string situacao = (*h)[0].IsNull() ? "" : text::TrimRight((*h)[0].ToText());
    GravaLogOperacao("VENDASCOMUM",
                     "EXCLUSÃO JUNTAR LANÇAMENTOS - De: " + situacao + " " + std::to_string(v->NumeroVenda) +
                         " Para: " + std::to_string(numero_venda),
                     UsuarioLogado, text::UpperAscii(NomeComputador()));
    sql::Executa(c, "UPDATE Vendas SET Situacao = ? WHERE NumeroVenda = ?",
                 {std::string(kSituacaoExcluida), v->NumeroVenda});
  }
}

}  // namespace quinvo::vendas
