/*
 * Reloads into a work item the details that a stored sale keeps in side tables, one row per table.
 * The caller supplies the item with its launch number, group and product already set, since these
 * form the keys of the queries. Each table is read on its own, and a missing row leaves the item's
 * matching fields as they were. Some tables are read only when the caller asks for them or when
 * the tax situation calls for it.
 */
#include "sales/common/stored_item.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::vendas {

namespace {

// Situations with the origin digit 0 to 7 in front, such as "060" or "1500", plus "500" and "900"
// without one. The comparison is on the full text.
constexpr std::string_view kSTRetido[] = {
    "060",  "160",  "260",  "360",  "460",  "560",  "660",  "760",  "500",  "900",  "0500", "0900", "1500",
    "1900", "2500", "2900", "3500", "3900", "4500", "4900", "5500", "5900", "6500", "6900", "7500", "7900",
};

using Linha = std::vector<db::Value>;

// Runs the query and returns its first row, or nullopt when there is none. Values are bound by
// position from 0, so their order must follow the question marks in the SQL.
std::optional<Linha> Primeira(db::Connection& c, const std::string& sql, const Linha& valores) {
  auto st = c.Prepare(sql);
  for (size_t k = 0; k < valores.size(); ++k) st->Bind(static_cast<int>(k), valores[k]);
  st->Execute();
  Linha l;
  if (!st->Fetch(l)) return std::nullopt;
  return l;
}

// These three turn NULL into an empty text, zero or a default date, so a NULL column overwrites
// the item's field, unlike a missing row.
std::string T(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
double N(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
Date D(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }

}  // namespace

bool SituacaoSTRetidoAnterior(std::string_view cod) {
  cod = text::TrimView(cod);
  return std::find(std::begin(kSTRetido), std::end(kSTRetido), cod) != std::end(kSTRetido);
}

// Returns the stored BaixarEstoque, which is also put in the item. nullopt means that
// VendasItensComp has no row for the item; an empty string means the row exists but the column is
// NULL or blank.
std::optional<std::string> LerDetalhesItemGuardado(db::Connection& c, int v, std::string_view sit_tributaria,
                                                   ItemVendaTMP& i, const PartesItemGuardado& partes) {
  const Linha por_lanc = {v, i.NumeroLanc};
  // The two key lists pair with k2 and k4: tables queried by launch alone take two values, those
  // also queried by group and product take four.
  const Linha por_item = {v, i.NumeroLanc, i.CodGrupo, i.CodProduto};
  const std::string k2 = " WHERE NumeroVenda = ? AND NumeroLanc = ?";
  const std::string k4 = " WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?";
  if (partes.unidade_trib) {
    if (auto u = Primeira(c, "SELECT UnidadeTrib, QuantidadeTrib, ValorUnitItemTrib FROM VendasItensUnidTrib" + k2,
                          por_lanc)) {
      i.UnidadeTrib = T((*u)[0]);
      i.QuantidadeTrib = N((*u)[1]);
      i.ValorUnitItemTrib = N((*u)[2]);
    }
  }
  std::optional<std::string> baixar;
  if (auto u = Primeira(c,
                        "SELECT PrazoEntrega, BaixarEstoque, CSTIPI, cEnqIPI, CSTPISCOFINS, modBC, modBCST, Markup "
                        "FROM VendasItensComp" + k4,
                        por_item)) {
    i.PrazoEntrega = T((*u)[0]);
    baixar = T((*u)[1]);
    i.BaixarEstoque = *baixar;
    i.CSTIPI_NFe = T((*u)[2]);
    i.cEnqIPI_NFe = T((*u)[3]);
    i.CSTPISCOFINS_NFe = T((*u)[4]);
    i.modBC_NFe = T((*u)[5]);
    i.modBCST_NFe = T((*u)[6]);
    // Markup is always selected, so the column positions stay fixed, but it replaces the item's
    // value only on request.
    if (partes.markup) i.Markup = N((*u)[7]);
  }
  if (auto u = Primeira(c, "SELECT xPed, nItemPed, InfAdProd FROM VendasItensInfAdProd" + k2, por_lanc)) {
    i.xPed = T((*u)[0]);
    i.nItemPed = T((*u)[1]);
    i.infAdProd = T((*u)[2]);
  }
  // The purchase figures behind tax already withheld are read only for the listed situations; for
  // others the item keeps its current values.
  if (SituacaoSTRetidoAnterior(sit_tributaria)) {
    if (auto u = Primeira(c,
                          "SELECT ValorCompra, AliquotaICMSCompra, AliquotaIPICompra, AliquotaIVACompra, "
                          "ProdutoAdquirido, ValorICMSRetAntComp, AliquotaICMSFCPRetAntComp "
                          "FROM VendasItensSTRetAntCompra" + k2,
                          por_lanc)) {
      const Linha& s = *u;
      i.ValorCompra = N(s[0]);
      i.AliquotaICMSCompra = N(s[1]);
      i.AliquotaIPICompra = N(s[2]);
      i.AliquotaIVACompra = N(s[3]);
      i.ProdutoAdquirido = T(s[4]);
      i.ValorICMSRetAntComp = N(s[5]);
      i.AliquotaICMSFCPRetAntComp = N(s[6]);
    }
  }
  if (auto u = Primeira(c,
                        "SELECT EXTIPI, NumDocImp, DataDocImp, LocalDesembaraco, UFDesembaraco, DataDesembaraco, "
                        "ViaTransporte, FormaImportacao, CodExportador, AliquotaPISImp, ValorPISImp, "
                        "AliquotaCofinsImp, ValorCofinsImp, ValorSiscomex, ValorImpImportacao, ValorTransporte, "
                        "BaseCalcICMSImp, ValorICMSImp, Indice FROM VendasItensImport" + k4,
                        por_item)) {
    // Fields are taken by position, so a column added to or moved in the SELECT must shift these
    // indexes too.
    const Linha& m = *u;
    i.EXTIPI_Imp = T(m[0]);
    i.NumDoc_Imp = T(m[1]);
    i.DataDoc_Imp = D(m[2]);
    i.LocalDesemb_Imp = T(m[3]);
    i.UFDesemb_Imp = T(m[4]);
    i.DataDesemb_Imp = D(m[5]);
    i.ViaTransporte_Imp = T(m[6]);
    i.FormaImportacao_Imp = T(m[7]);
    i.CodExportador_Imp = T(m[8]);
    i.AliquotaPIS_Imp = N(m[9]);
    i.ValorPIS_Imp = N(m[10]);
    i.AliquotaCofins_Imp = N(m[11]);
    i.ValorCofins_Imp = N(m[12]);
    i.ValorSiscomex_Imp = N(m[13]);
    i.ValorII_Imp = N(m[14]);
    i.ValorTransporte_Imp = N(m[15]);
    i.BaseCalcICMS_Imp = N(m[16]);
    i.ValorICMS_Imp = N(m[17]);
    i.Indice_Imp = N(m[18]);
  }
  if (partes.escala_relevante) {
    if (auto u = Primeira(c, "SELECT indEscala, CNPJFab, cBenef FROM VendasItensIndEscRelev" + k4, por_item)) {
      i.indEscala = T((*u)[0]);
      i.CNPJFab = T((*u)[1]);
      i.cBenef = T((*u)[2]);
    }
  }
  return baixar;
}

}  // namespace quinvo::vendas
