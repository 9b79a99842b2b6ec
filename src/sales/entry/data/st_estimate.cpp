/*
 * Groups the staged items of a sale by NCM into VendasCalcSBTrib, then computes the ST of those
 * rows and carries the result back to the items and the sale's totals. The table is the link
 * between the two public calls: MontaLinhasEstimativaST refills it, and CalculaEstimativaST reads
 * back whatever rates and IVA it holds by then. The same TotaisEstimativaST has to pass through
 * both, because the row calculation takes the ICMS total set by the first call. The arithmetic
 * itself is left to CalculaLinhaST and CalculaItemST.
 */
#include "sales/entry/data/st_estimate.h"

#include <map>
#include <vector>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"
#include "sales/common/work_item.h"
#include "sales/entry/sale_math.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

// A null number counts as 0, so a caller that must tell blank from zero has to test IsNull itself,
// as LeLinhas does for the origin rate.
double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }

// The rate is returned as text because the IVA column of the work table is text that may be blank.
// No remembered rate gives a blank, which LeLinhas later takes as a row not to compute.
std::string IvaLembrado(db::Connection& principal, const std::string& ncm, const std::string& uf) {
  auto r = sql::First(principal, "SELECT AliquotaIVA FROM TabelaIVAUF WHERE NCM = ? AND UF = ?", {ncm, uf});
  if (!r || (*r)[0].IsNull()) return {};
  return convert::FormatFloat((*r)[0].ToDouble());
}

// One row of VendasCalcSBTrib in memory. The IVA is kept twice: as text, to tell blank from zero
// and to report a bad number, and as a number inside `linha` for the calculation.
struct LinhaTrabalho {
  int64_t rowid = 0;
  std::string ncm;
  LinhaST linha;
  bool calcula = true;  // origin rate and IVA filled
  std::string iva;
  // Start as the stored results and are replaced when the row is computed, so a skipped row still
  // brings its earlier values to the totals.
  double base = 0, valor = 0;
};

std::vector<LinhaTrabalho> LeLinhas(db::Connection& trabalho, double frete, double desconto) {
  std::vector<LinhaTrabalho> linhas;
  for (const sql::Row& r : sql::All(trabalho,
                                    "SELECT rowid, NCM, AliquotaICMSVenda, AliquotaICMSOrigem, IVA, ReducaoICMS, "
                                    "TotalProdutos, TotalIPI, BaseCalcICMSSB, TotalICMSSB FROM VendasCalcSBTrib "
                                    "ORDER BY rowid")) {
    LinhaTrabalho l;
    l.rowid = r[0].ToInt64();
    l.ncm = sql::Text(r[1]);
    l.iva = text::Trim(sql::Text(r[4]));
    // Tested on the raw column, since after Num a null origin rate would look like a real 0.
    l.calcula = !r[3].IsNull() && !l.iva.empty();
    l.linha.aliquota_venda = Num(r[2]);
    l.linha.aliquota_origem = Num(r[3]);
    // Text that is not a number becomes 0 here without an error; the row still counts as filled,
    // and the error comes later, when the IVA is remembered.
    l.linha.iva = convert::TryParseFloat(l.iva).value_or(0);
    l.linha.reducao = Num(r[5]);
    l.linha.total_produtos = Num(r[6]);
    l.linha.ipi = Num(r[7]);
    // Each row receives the freight and discount of the whole sale; no share per row is worked out
    // here.
    l.linha.frete = frete;
    l.linha.desconto = desconto;
    l.base = Num(r[8]);
    l.valor = Num(r[9]);
    linhas.push_back(l);
  }
  return linhas;
}

}  // namespace

int MontaLinhasEstimativaST(db::Connection& trabalho, db::Connection& principal, const std::string& uf,
                            TotaisEstimativaST& totais) {
  const std::vector<vendas::ItemVendaTMP> itens = vendas::LerItensTMP(trabalho);
  sql::Transaction tx(trabalho);
  sql::Run(trabalho, "DELETE FROM VendasCalcSBTrib");
  totais = {};
  // The NCMs that already have a row. The first item of an NCM inserts it and later ones only add
  // their sums: totals of 100 and 50 under one NCM leave one row with TotalProdutos 150 and the
  // first item's rate.
  std::map<std::string, int> feitas;
  for (const auto& i : itens) {
    if (!SituacaoLinhaST(text::Trim(i.CodSitTrib))) continue;
    if (feitas.count(i.NCM)) {
      sql::Run(trabalho,
               "UPDATE VendasCalcSBTrib SET BaseICMSRed = COALESCE(BaseICMSRed, 0) + ?, "
               "ValorICMSRed = COALESCE(ValorICMSRed, 0) + ?, TotalProdutos = COALESCE(TotalProdutos, 0) + ?, "
               "TotalICMS = COALESCE(TotalICMS, 0) + ?, TotalIPI = COALESCE(TotalIPI, 0) + ? WHERE NCM = ?",
               {i.BaseICMSRedVenda, i.ValorICMSRedVenda, i.ValorTotalItem, i.ValorICMSVenda, i.ValorIPIVenda, i.NCM});
      continue;
    }
    feitas[i.NCM] = 1;
    sql::Insert(trabalho, "VendasCalcSBTrib",
                {{"NumeroLanc", i.NumeroLanc},
                 {"CodGrupo", i.CodGrupo},
                 {"CodProduto", i.CodProduto},
                 {"AliquotaICMSVenda", i.AliquotaICMSVenda},
                 {"NCM", i.NCM},
                 {"AliquotaICMSOrigem", 18.0},
                 {"IVA", IvaLembrado(principal, i.NCM, uf)},
                 {"BaseICMSRed", i.BaseICMSRedVenda},
                 {"ValorICMSRed", i.ValorICMSRedVenda},
                 {"ReducaoICMS", 0.0},
                 {"TotalProdutos", i.ValorTotalItem},
                 {"TotalICMS", i.ValorICMSVenda},
                 {"TotalIPI", i.ValorIPIVenda}});
  }
  // Runs over the whole item list, including items that got no row above. An item "070" with
  // reduced base 60 and an item "000" with total 100 give an ICMS base of 160.
  for (const auto& i : itens) {
    const bool reduzido = text::Trim(i.CodSitTrib) == "070";
    totais.base_icms += reduzido ? i.BaseICMSRedVenda : i.ValorTotalItem;
    totais.icms += reduzido ? i.ValorICMSRedVenda : i.ValorICMSVenda;
  }
  tx.Commit();
  return static_cast<int>(feitas.size());
}

ResultadoEstimativaST CalculaEstimativaST(db::Connection& trabalho, db::Connection& principal,
                                          const EntradaEstimativaST& e, TotaisEstimativaST& totais) {
  ResultadoEstimativaST res;
  const std::vector<vendas::ItemVendaTMP> itens = vendas::LerItensTMP(trabalho);
  int com_st = 0;
  // Counts by the item list (SituacaoItemST), which is a different test from the one that made the
  // rows (SituacaoLinhaST). With a count of 0 no row or item is computed, but the IPI rates and
  // the totals below are still handled.
  for (const auto& i : itens) com_st += SituacaoItemST(text::Trim(i.CodSitTrib)) ? 1 : 0;

  sql::Transaction tx_trabalho(trabalho);
  sql::Transaction tx_principal(principal);
  double soma_base = 0, soma_valor = 0;
  std::vector<LinhaTrabalho> linhas = LeLinhas(trabalho, e.frete, e.desconto);
  if (com_st > 0) {
    ParametrosST p;
    p.diferencial = e.diferencial;
    p.credito_sn = convert::TryParseFloat(e.credito_sn).value_or(0);
    p.icms_total_venda = totais.icms;
    // The IVA typed for the row's NCM is remembered for the client's state,
    // whether or not the row is computed; a text that is not a number stops
    // with the converter's error.
    auto lembra_iva = [&](const LinhaTrabalho& l) {
      // A blank IVA leaves the remembered rate as it was instead of overwriting it.
      if (l.iva.empty()) return;
      const double iva = convert::ParseFloat(l.iva, "IVA");
      if (sql::First(principal, "SELECT 1 FROM TabelaIVAUF WHERE NCM = ? AND UF = ?", {l.ncm, e.uf}))
        sql::Run(principal, "UPDATE TabelaIVAUF SET AliquotaIVA = ? WHERE NCM = ? AND UF = ?", {iva, l.ncm, e.uf});
      else
        sql::Insert(principal, "TabelaIVAUF", {{"NCM", l.ncm}, {"UF", e.uf}, {"AliquotaIVA", iva}});
    };
    for (LinhaTrabalho& l : linhas) {
      if (!l.calcula) {
        lembra_iva(l);
        continue;
      }
      // IVA -3 is a mode and not a rate. The margin is asked again for each such row; no callback,
      // a cancelled question or text that is not a number all give 1.
      if (p.diferencial && l.linha.reducao == 0 && l.linha.iva == -3) {
        const std::optional<std::string> m = e.pede_iva ? e.pede_iva() : std::nullopt;
        p.iva_modo3 = convert::TryParseFloat(m.value_or("")).value_or(1);
      }
      const ResultadoLinhaST r = CalculaLinhaST(l.linha, p);
      if (r.falta_credito_sn) {
        // What was computed stays; the items and totals are left alone.
        tx_trabalho.Commit();
        tx_principal.Commit();
        res.falta_credito_sn = true;
        return res;
      }
      // Keeps the copy in memory equal to the table, because the totals below may be summed from
      // `linhas`.
      l.base = r.base;
      l.valor = r.valor;
      if (r.total_icms_calculado)
        sql::Run(trabalho, "UPDATE VendasCalcSBTrib SET TotalICMS = ? WHERE rowid = ?", {r.total_icms, l.rowid});
      sql::Run(trabalho, "UPDATE VendasCalcSBTrib SET BaseCalcICMSSB = ?, TotalICMSSB = ? WHERE rowid = ?",
               {r.base, r.valor, l.rowid});
      // Only rows with a reduction feed these sums, and a sum other than 0 later decides where the
      // ST totals come from.
      if (l.linha.reducao > 0) {
        soma_base += r.base;
        soma_valor += r.valor;
      }
      lembra_iva(l);
    }
    for (const auto& i : itens) {
      if (!SituacaoItemST(text::Trim(i.CodSitTrib))) continue;
      const LinhaTrabalho* linha = nullptr;
      for (const auto& l : linhas)
        if (l.ncm == i.NCM) {
          linha = &l;
          break;
        }
      // The negative IVA modes and an IVA of 0 leave the item's ST columns as they are.
      if (!linha || !(linha->linha.iva > 0)) continue;
      const ResultadoItemST r = CalculaItemST(
          ItemST{i.ValorTotalItem, i.ValorIPIVenda, i.ValorICMSVenda, i.AliquotaICMSRedVenda, i.ValorICMSRedVenda},
          linha->linha);
      sql::Run(trabalho,
               "UPDATE VendasItensTMP SET AliquotaICMSST = ?, BaseICMSST = ?, ValorICMSST = ? WHERE NumeroLanc = ?",
               {r.aliquota, r.base, r.valor, i.NumeroLanc});
    }
  }
  // Not limited to ST items. When several items share an NCM, the rate of the last one is what
  // stays remembered.
  for (const auto& i : itens) {
    if (i.NCM.empty()) continue;
    if (sql::First(principal, "SELECT 1 FROM TabelaTIPI WHERE NCM = ?", {i.NCM}))
      sql::Run(principal, "UPDATE TabelaTIPI SET AliquotaIPI = ? WHERE NCM = ?", {i.AliquotaIPIVenda, i.NCM});
    else
      sql::Insert(principal, "TabelaTIPI", {{"NCM", i.NCM}, {"AliquotaIPI", i.AliquotaIPIVenda}});
  }
  // With no base from reduced rows, the totals come from the rows when the rate differential is
  // on, otherwise from the items. The item sum is read inside the open transaction, so it includes
  // the ST just written above.
  if (soma_base == 0) {
    totais.base_st = 0;
    totais.valor_st = 0;
    if (e.diferencial) {
      for (const auto& l : linhas) {
        totais.base_st += l.base;
        totais.valor_st += l.valor;
      }
    } else {
      for (const sql::Row& r : sql::All(trabalho, "SELECT BaseICMSST, ValorICMSST FROM VendasItensTMP")) {
        totais.base_st += Num(r[0]);
        totais.valor_st += Num(r[1]);
      }
    }
  } else {
    totais.base_st = soma_base;
    totais.valor_st = soma_valor;
  }
  tx_trabalho.Commit();
  tx_principal.Commit();
  // Products 1000, ST 80 and IPI 50 give 1130; the freight and the discount are not part of this
  // sum.
  res.valor_total = e.produtos + totais.valor_st + e.ipi;
  return res;
}

}  // namespace quinvo::sales::entry
