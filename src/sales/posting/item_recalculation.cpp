/*
 * Recomputes the lines of a sale in one pass and builds the sale's totals from them.
 * RecalcularItens classifies each line's CFOP, lets CalculaLinha write the line's amounts, then
 * lets SomaLinha add them to the shared TotaisVenda. That order matters, because SomaLinha reads
 * what CalculaLinha has just stored. CalculaLinha itself adds to the PIS, COFINS and article-based
 * reduction totals. Once the lines are done, freight, expenses, withheld ICMS and discounts from
 * the calculation page close the invoice total.
 */
#include "sales/posting/item_recalculation.h"

#include <algorithm>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"

namespace quinvo::vendas {

namespace {

// The first digit of the three-digit codes is the origin of the goods, 0 to 7, joined to situation
// 10, 30 or 70. The CSOSN codes 201, 202, 203 and 900 appear both bare and with an origin digit.
// Em compares whole strings, so each spelling needs its own entry.
constexpr std::string_view kListaST[] = {
    "010",  "030",  "070",  "110",  "130",  "170",  "210",  "230",  "270",  "310",  "330",  "370",
    "410",  "430",  "470",  "510",  "530",  "570",  "610",  "630",  "670",  "710",  "730",  "770",
    "201",  "202",  "203",  "0201", "0202", "0203", "1201", "1202", "1203", "2201", "2202", "2203",
    "3201", "3202", "3203", "4201", "4202", "4203", "5201", "5202", "5203", "6201", "6202", "6203",
    "7201", "7202", "7203", "900",  "0900", "1900", "2900", "3900", "4900", "5900", "6900", "7900",
};
// Their ICMS stays out of the ICMS totals.
constexpr std::string_view kSemICMS[] = {"030", "130", "230", "330", "430", "530", "630", "730"};
constexpr std::string_view kCSOSN101[] = {"101", "0101", "1101", "2101"};
constexpr std::string_view kCSOSN201[] = {"201", "0201", "1201", "2201"};
// Compared with the first "|" field of CSTPISCOFINS_NFe, not with the whole text.
constexpr std::string_view kCSTSemPISCOFINS[] = {"06", "07", "08", "09", "71", "72", "73"};

template <size_t N>
bool Em(const std::string_view (&l)[N], std::string_view v) {
  return std::find(std::begin(l), std::end(l), v) != std::end(l);
}

bool Servico(const ItemVendaTMP& i) { return i.Servico(); }

// The share of the freight and accessory expenses that falls on one line.
double Rateio(const OpcoesRecalculo& o, size_t linhas) {
  // The test for zero lines also guards the division below.
  if (!o.calculo.existe || linhas == 0) return 0;
  const double n = static_cast<double>(linhas);
  // The split is equal per line, whatever the line's value: freight 30 and expenses 10 over 4
  // lines give 10 each.
  return NumeroTexto(o.calculo.ValorFrete) / n + NumeroTexto(o.calculo.Despesas) / n;
}

void CalculaLinha(ItemVendaTMP& i, const OpcoesRecalculo& o, const ClassificacaoCFOP& c, double rateio,
                  TotaisVenda& t) {
  // A. total
  i.ValorTotalItem = i.Quantidade * i.ValorUnitItem;
  const double T = i.ValorTotalItem;
  // Despite its name the field holds an amount of money, not a rate: it is subtracted directly
  // from the line total.
  const double D = i.AliquotaDescVenda;
  // A zero rate clears its amount even in a complement sale. With a nonzero rate, a complement
  // line keeps the IPI it arrived with, since section B is skipped for it.
  if (i.AliquotaIPIVenda == 0) i.ValorIPIVenda = 0;
  if (i.AliquotaICMSVenda == 0) i.ValorICMSVenda = 0;
  // A reduced base left from an earlier run must go, because SomaLinha prefers any positive
  // BaseICMSRedVenda to the line's net value.
  if (i.AliquotaICMSRedVenda == 0) {
    i.BaseICMSRedVenda = 0;
    i.ValorICMSRedVenda = 0;
  }
  const double pIPI = i.AliquotaIPIVenda;
  const double pICMS = i.AliquotaICMSVenda;
  const double pRed = i.AliquotaICMSRedVenda;

  // B. IPI
  if (!o.complemento) {
    if (pIPI > 0.001) {
      // The decimal mode takes the IPI from inside a grossed-up price, the other mode from the net
      // value. With T - D = 90 and a rate of 10, the first gives 90 / 0.9 - 90 = 10 and the second
      // gives 9.
      i.ValorIPIVenda = o.usar_decimal_ipi ? (T - D) / ((100 - pIPI) / 100) - (T - D) : pIPI * (T - D) / 100;
    } else {
      i.ValorIPIVenda = 0;
    }
  }

  // C. base reduction
  const bool consumidor_final = o.calculo.existe && (o.calculo.ConsumidorFinal || o.calculo.STConsumo);
  if (pRed > 0) {
    // The text must equal one of the five constants exactly; with any other text the line keeps
    // the base and ICMS it arrived with.
    const std::string& lei = o.calc_reducao_icms;
    if (lei == kReducaoArtigo12AnexoIII || lei == kReducaoArtigo12Convenio) {
      // Here the reduction rate is the final tax load, and the base is worked back from it. With T
      // = 1000, load 9 and ICMS 18, x is 90, the base is 90 / 0.18 = 500, and 18% of that is 90
      // again.
      const double x = pRed * T / 100;
      // With no ICMS rate there is no base to go back to: the load itself is the base.
      i.BaseICMSRedVenda = pICMS > 0 ? x / (pICMS / 100) : 0;
      i.ValorICMSVenda = i.BaseICMSRedVenda * pICMS / 100;
      i.ValorICMSRedVenda = lei == kReducaoArtigo12AnexoIII ? i.BaseICMSRedVenda * pICMS / 100 : x;
    } else if (lei == kReducaoArtigo51) {
      // The rate is the share taken off the base. With T = 1000, no discount and a rate of 40, the
      // base is 600; for a final consumer with 10% IPI, 60 is added and the base becomes 660.
      const double r = pRed * (T - D) / 100;
      double b = T - r;
      if (consumidor_final && pIPI > 0.001) {
        const double ipi = pIPI * b / 100;
        t.TotalIPINaBaseReduzidaVenda += ipi;
        b += ipi;
      }
      i.BaseICMSRedVenda = b;
      i.ValorICMSVenda = pICMS * b / 100;
      i.ValorICMSRedVenda = pICMS * b / 100;
      t.TotalBaseICMSRedArtigosVenda += b;
    } else if (lei == kReducaoArtigo52) {
      // Unlike Artigo 51, the rate is the share that remains: 40 on a net value of 1000 gives a
      // base of 400, not 600.
      const double b = pRed * (T - D) / 100;
      double v = pICMS * b / 100;
      if (consumidor_final && pIPI > 0.001) {
        const double ipi = pIPI * b / 100;
        t.TotalIPINaBaseReduzidaVenda += ipi;
        v = pICMS * (b + ipi) / 100;
      }
      i.BaseICMSRedVenda = b;
      i.ValorICMSVenda = v;
      i.ValorICMSRedVenda = pICMS * b / 100;
      t.TotalBaseICMSRedArtigosVenda += b;
    } else if (lei == kReducaoAlimentos) {
      // The rate is taken off as in Artigo 51, but no IPI enters the base and the article-based
      // totals are not touched.
      const double x = pRed * T / 100;
      i.BaseICMSRedVenda = T - x;
      i.ValorICMSVenda = pICMS * i.BaseICMSRedVenda / 100;
      i.ValorICMSRedVenda = i.ValorICMSVenda;
    }
  } else if (pICMS > 0 && !o.complemento) {
    // D. plain ICMS
    i.BaseICMSRedVenda = 0;
    i.ValorICMSVenda = pICMS * (T - D) / 100;
    i.ValorICMSRedVenda = 0;
    // A negative reduction rate also reaches this branch and is reset to zero here.
    i.AliquotaICMSRedVenda = 0;
  }

  // E. PIS and COFINS
  const std::string cst = ExtraiCampo(1, "|", i.CSTPISCOFINS_NFe);
  bool calculado = false;
  if (c.CalcularPISCOFINSItem != "S" || o.complemento || Em(kCSTSemPISCOFINS, cst)) {
    i.ValorPISVenda = 0;
    i.ValorCOFINSVenda = 0;
  } else {
    const std::string f2 = ExtraiCampo(2, "|", i.CSTPISCOFINS_NFe);
    const std::string f3 = ExtraiCampo(3, "|", i.CSTPISCOFINS_NFe);
    double p = o.pis_empresa, q = o.cofins_empresa;
    // Situation 02 may carry its own rates in the next two fields, replacing the company's. Both
    // "PIS=2" and "PIS2" read as 2: the number starts after the "=" or, without one, after the
    // 3-letter or 6-letter prefix.
    if (cst == "02" && f2.starts_with("PIS") && f3.starts_with("COFINS")) {
      p = NumeroTexto(f2.substr(f2.find('=') == std::string::npos ? 3 : f2.find('=') + 1));
      q = NumeroTexto(f3.substr(f3.find('=') == std::string::npos ? 6 : f3.find('=') + 1));
    }
    i.ValorPISVenda = (T - D) * p / 100;
    i.ValorCOFINSVenda = (T - D) * q / 100;
    calculado = true;
  }
  const std::string cfop = RemoveCaracteresEspeciais(i.CFOP);
  // Lines of CFOP 5933 keep their own PIS and COFINS but stay out of these totals; SomaLinha
  // gathers their ISSQN amounts separately.
  if (calculado && cfop != "5933") {
    if (o.calculo.existe && o.calculo.FreteDespesasNoPISCOFINS) {
      t.TotalPISVenda += o.pis_empresa * (T + rateio) / 100;
      t.TotalCOFINSVenda += o.cofins_empresa * (T + rateio) / 100;
    } else {
      t.TotalPISVenda += i.ValorPISVenda;
      t.TotalCOFINSVenda += i.ValorCOFINSVenda;
    }
  }
}

// Only reads the line, so the line's amounts must be final before the call.
void SomaLinha(const ItemVendaTMP& i, const OpcoesRecalculo& o, const ClassificacaoCFOP& c, TotaisVenda& t) {
  const double T = i.ValorTotalItem;
  const double D = i.AliquotaDescVenda;
  t.TotalIPIVenda += i.ValorIPIVenda;
  if (SituacaoComST(i.CodSitTrib)) t.TotalIPIItensSTVenda += i.ValorIPIVenda;
  if (i.AliquotaIPIVenda > 0) ++t.QtdeItensComIPI;
  if (!Em(kSemICMS, i.CodSitTrib)) {
    if (!o.importacao && (i.AliquotaICMSVenda > 0 || i.AliquotaICMSRedVenda > 0))
      t.TotalBaseICMSVenda += i.BaseICMSRedVenda > 0 ? i.BaseICMSRedVenda : (i.BaseICMSRedVenda == 0 ? T - D : 0);
    // One source per line: the import value, the reduced ICMS or the plain ICMS, in that order of
    // precedence.
    if (o.importacao) t.TotalICMSVenda += i.ValorICMS_Imp;
    else if (i.AliquotaICMSRedVenda > 0) t.TotalICMSVenda += i.ValorICMSRedVenda;
    else t.TotalICMSVenda += i.ValorICMSVenda;
  }
  if (!((o.crt == 2 || o.crt == 3) && o.complemento) && !Servico(i)) t.TotalProdutosVenda += T;
  t.TotalBaseICMSRedLiquidaVenda += i.BaseICMSRedVenda - D;
  t.TotalDescontoItensVenda += D;
  if (i.AliquotaIPIVenda > 0) t.TotalBaseIPIVenda += T - D;
  if (Servico(i)) t.TotalServicosVenda += T - D;
  if (Em(kCSOSN101, i.CodSitTrib)) t.TotalBaseCSOSN101Venda += T - D;
  if (Em(kCSOSN201, i.CodSitTrib)) t.TotalBaseCSOSN201Venda += T - D;
  if (c.CFOPSemFinanceiro == "S") t.TotalCFOPSemFinanceiroVenda += T;
  if (T > t.MaiorValorItemVenda) t.MaiorValorItemVenda = T;
  // Looks at the second and third characters, so "000" and "100" both count. The size test comes
  // first because compare raises an exception when the start position lies beyond the text.
  if (i.CodSitTrib.size() >= 3 && i.CodSitTrib.compare(1, 2, "00") == 0) ++t.QtdeItensCST00;
  if (RemoveCaracteresEspeciais(i.CFOP) == "5933") {
    t.TotalPISISSQNVenda += i.ValorPISISSQN;
    t.TotalCOFINSISSQNVenda += i.ValorCOFINSISSQN;
    t.TotalServicosISSQNVenda += T;
    t.TotalISSQNVenda += i.ValorISSQN;
  }
  if (o.calculo.existe && o.calculo.UsarFreteProduto) t.TotalFreteItensVenda += i.ValorFreteItem;
}

}  // namespace

double NumeroTexto(std::string_view texto) { return convert::TryParseFloat(texto).value_or(0); }

bool SituacaoComST(std::string_view cod_sit_trib) { return Em(kListaST, cod_sit_trib); }

ResultadoRecalculo RecalcularItens(std::vector<ItemVendaTMP>& itens, const OpcoesRecalculo& o,
                                   const std::function<void(ItemVendaTMP&)>& apos_linha) {
  ResultadoRecalculo r;
  TotaisVenda& t = r.totais;
  const double rateio = Rateio(o, itens.size());
  r.classificacao.CFOPItemAtual = o.cfop_anterior;
  for (ItemVendaTMP& i : itens) {
    if (o.antes_linha) o.antes_linha();
    // Each line receives the CFOPItemAtual left by the line before it, so the lines must be walked
    // in order.
    r.classificacao = ClassificarCFOP({.nota_fiscal = o.nota_fiscal,
                                       .cfop = i.CFOP,
                                       .pis_empresa = o.pis_empresa,
                                       .cofins_empresa = o.cofins_empresa,
                                       .cliente_desonerado = o.cliente_desonerado,
                                       .cfop_anterior = r.classificacao.CFOPItemAtual});
    CalculaLinha(i, o, r.classificacao, rateio, t);
    SomaLinha(i, o, r.classificacao, t);
    // The line has already been summed: changes made here miss the running totals, though the
    // closing discount loop still reads AliquotaDescVenda. The callback must not add or remove
    // items, which could invalidate this loop.
    if (apos_linha) apos_linha(i);
  }

  t.TotalNotaVenda = t.TotalProdutosVenda + t.TotalServicosVenda + t.TotalIPIVenda;
  if (o.calculo.existe) {
    if (!o.calculo.ValorICMSST.empty()) t.TotalNotaVenda += NumeroTexto(o.calculo.ValorICMSST);
    std::string frete = o.calculo.ValorFrete;
    if (o.calculo.UsarFreteProduto) {
      // The sum of the lines' freight replaces the page's text, and the invoice total reads this
      // two-decimal text back rather than the raw sum.
      frete = number::FixedDecimal(t.TotalFreteItensVenda, 2, ',');
      r.valor_frete = frete;
    }
    if (!frete.empty()) t.TotalNotaVenda += NumeroTexto(frete);
    if (!o.calculo.Despesas.empty()) t.TotalNotaVenda += NumeroTexto(o.calculo.Despesas);
  }
  // Services are skipped below because TotalServicosVenda is already net of discount, while
  // TotalProdutosVenda is gross. A product of 100 less 10 and a service of 50 less 5 give 100 + 45
  // - 10 = 135 before IPI.
  if (t.TotalDescontoItensVenda > 0) {
    for (const ItemVendaTMP& i : itens)
      if (!Servico(i)) t.TotalNotaVenda -= i.AliquotaDescVenda;
  } else if (o.calculo.existe && !o.calculo.Descontos.empty()) {
    // The page's overall discount counts only when the line discounts do not add up to more than
    // zero, so the two are not deducted together.
    t.TotalNotaVenda -= NumeroTexto(o.calculo.Descontos);
  }
  return r;
}

}  // namespace quinvo::vendas
