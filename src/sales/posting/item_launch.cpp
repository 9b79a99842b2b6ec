/*
 * Turns the typed fields of an item into a work line, either in full with taxes or in the short
 * form. Both paths take identity from the registered product when there is one and otherwise treat
 * the item as a free entry under kGrupoLancamentoLivre. The full path runs in a fixed order:
 * substitution calculator, rounded amounts, discount, IPI, ICMS, base reduction, and last the
 * product-only data. Later steps read what earlier ones wrote into the line. Dialogs arrive as
 * callbacks, and those left unset are skipped.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "sales/posting/item_launch.h"

#include <algorithm>
#include <array>

#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

namespace {

// The situation codes that open the tax-substitution calculator, by regime.
bool AbreCalculadoraST(int crt, std::string_view cst) {
  // These are the origins 0 to 7 combined with 41 or 60, matched against the code exactly as
  // typed.
  static const std::array<std::string_view, 16> kCST = {"041", "141", "241", "341", "441", "541", "641", "741",
                                                        "060", "160", "260", "360", "460", "560", "660", "760"};
  static const std::array<std::string_view, 18> kCSOSN = {"500",  "900",  "0500", "0900", "1500", "1900",
                                                          "2500", "2900", "3500", "3900", "4500", "4900",
                                                          "5500", "5900", "6500", "6900", "7500", "7900"};
  if (crt == 2 || crt == 3) return std::find(kCST.begin(), kCST.end(), cst) != kCST.end();
  if (crt == 1) return std::find(kCSOSN.begin(), kCSOSN.end(), cst) != kCSOSN.end();
  return false;
}

// The codes that ask for the base modalities: origin 0..7 followed by one of `finais`.
bool CodigoComOrigem(std::string_view c, std::initializer_list<std::string_view> finais) {
  return c.size() >= 2 && c[0] >= '0' && c[0] <= '7' &&
         std::find(finais.begin(), finais.end(), c.substr(1)) != finais.end();
}
bool PedeModalidades(int crt, std::string_view cst) {
  if (crt == 1) {
    // Under regime 1 the code counts with or without its origin digit: "202" and "1202" both ask,
    // "8202" does not.
    for (std::string_view b : {"201", "202", "203", "900"})
      if (cst == b) return true;
    return cst.size() == 4 && CodigoComOrigem(cst, {"201", "202", "203", "900"});
  }
  return cst.size() == 3 && CodigoComOrigem(cst, {"00", "10", "20", "30", "51", "70", "90"});
}

// A text written into a number column: empty is null (0), anything else must be a number.
double Coluna(const std::string& texto) { return texto.empty() ? 0 : text::NumeroDeTexto(texto); }

int Casas(const std::string& campo) {
  double n = 0;
  // The comma test refuses "2,0" even though its value is whole, so the setting must be written as
  // a plain integer.
  if (!text::ParseNumero(campo, n) || n != static_cast<int>(n) || campo.find(',') != std::string::npos)
    throw Exception(convert::InvalidValueMessage(campo, convert::Expected::Integer));
  return static_cast<int>(n);
}

std::string CodBarrasValido(const std::string& c) {
  // Only the length is judged; a code of any other length is stored as empty.
  const size_t n = c.size();
  return n == 8 || n == 12 || n == 13 || n == 14 ? c : std::string();
}

void Desconto(bool aplicar, const DialogosLancamento& d, ItemVendaTMP& l) {
  // Despite its name the field receives an amount: "%" with 10 on a total of 200 stores 20, and
  // "$" stores the typed value itself. ValorTotalItem must already be set, and a cancelled dialog
  // leaves 0.
  l.AliquotaDescVenda = 0;
  if (!aplicar || !d.desconto) return;
  const auto r = d.desconto();
  if (!r) return;
  if (r->first == '$') l.AliquotaDescVenda = text::NumeroDeTexto(r->second);
  if (r->first == '%') l.AliquotaDescVenda = text::NumeroDeTexto(r->second) * l.ValorTotalItem / 100;
}

// Finds the tax that makes up r percent of the grossed-up total: for 100 at 10 it gives 11.11,
// where a plain percentage gives 10. It needs a rate below 100.
double IPIPorDentro(double total, double r) { return total / ((100 - r) / 100) - total; }

LinhaLancada Completa(const GrupoItemCompleto& g, const ContextoLancamento& ctx, const DialogosLancamento& d,
                      int numero_lanc) {
  LinhaLancada r;
  ItemVendaTMP& l = r.linha;
  const ProdutoLancamento* p = ctx.produto;
  // Null both for a free entry and for a product without a fiscal row, so later steps test f apart
  // from p.
  const FiscalProduto* f = p && p->fiscal ? &*p->fiscal : nullptr;
  l.NumeroLanc = numero_lanc;
  if (!p) {
    l.CodGrupo = kGrupoLancamentoLivre;
    l.CodBarras = g.CodBarras;
    l.CodProduto = g.CodProduto;
  } else {
    l.CodGrupo = p->CodGrupo;
    l.CodProduto = p->CodProduto;
    l.CodBarras = CodBarrasValido(p->CodBarras);
  }
  l.DataEmissao = ctx.hoje;
  l.Descricao = g.Descricao;
  l.Unidade = g.Unidade;
  l.CodSitTrib = RemoveCaracteresEspeciais(g.CST);
  l.ValorICMSRetAntComp = 0;

  if (AbreCalculadoraST(ctx.CRTEmpresa, g.CST) && d.calculadora_st) {
    CalculadoraST c;
    if (!p) {
      // For a free entry the calculator's fields go straight into the line, even when the retained
      // value is 0, since there is no product to hold them.
      const double retido = d.calculadora_st(c);
      l.ValorCompra = Coluna(c.ValorCompra);
      l.AliquotaICMSCompra = Coluna(c.AliquotaICMSCompra);
      l.AliquotaIPICompra = Coluna(c.AliquotaIPICompra);
      l.AliquotaIVACompra = Coluna(c.AliquotaIVACompra);
      l.ProdutoAdquirido = c.Aquisicao;
      l.ValorICMSRetAntComp = retido;
      l.AliquotaICMSFCPRetAntComp = NumeroTexto(c.FCP);
    } else {
      c.ValorCompra = number::FixedDecimal(p->PrecoCompra, 4, ',');
      if (f) {
        c.AliquotaICMSCompra = f->AliquotaICMSComp;
        c.AliquotaIPICompra = f->AliquotaIPIComp;
        c.AliquotaIVACompra = f->AliquotaIVAComp;
        // Only "D" and "F" are handed to the calculator; any other acquisition code starts it
        // empty.
        c.Aquisicao = f->Aquisicao == "D" || f->Aquisicao == "F" ? f->Aquisicao : "";
        if (ctx.CRTEmpresa == 1) c.FCP = f->AliquotaICMSFCPRetAntComp;
      }
      const double retido = d.calculadora_st(c);
      // For a registered product a result of 0 or less changes nothing. A positive one is written
      // to the line, and the purchase data is returned in r.produto for the caller to apply to the
      // product.
      if (retido > 0) {
        l.ValorICMSRetAntComp = number::RoundHalfAway(retido, 4);
        l.AliquotaICMSFCPRetAntComp = NumeroTexto(c.FCP);
        r.produto = AtualizacaoProduto{Coluna(c.ValorCompra), c, l.ValorICMSRetAntComp};
      }
    }
  }

  l.NCM = g.NCM;
  if (!p) l.CEST = g.CEST;
  l.CFOP = g.CFOP;
  l.AliquotaIPIVenda = Coluna(g.AliquotaIPI);
  l.AliquotaICMSVenda = Coluna(g.AliquotaICMS);
  l.AliquotaFCP = NumeroTexto(g.FCP);

  // The three figures are rounded separately from what was typed. The total is not recomputed from
  // quantity and unit value, so it may differ from their product.
  l.Quantidade = number::RoundAbnt(NumeroTexto(g.Quantidade), Casas(ctx.CasasQtde));
  l.ValorUnitItem = number::RoundAbnt(NumeroTexto(g.ValorUnitario), Casas(ctx.CasasVlUnit));
  l.ValorTotalItem = number::RoundAbnt(NumeroTexto(g.ValorTotal), Casas(ctx.CasasVlTot));

  Desconto(g.aplicar_desconto, d, l);

  const double ipi = NumeroTexto(g.AliquotaIPI);
  // A rate up to 0.001 counts as none. Otherwise "Sim" selects the grossed-up formula, and any
  // other setting takes a plain percentage of the total.
  if (g.AliquotaIPI.empty() || ipi <= 0.001)
    l.ValorIPIVenda = 0;
  else
    l.ValorIPIVenda = ctx.UsarDecimalIPI != "Sim" ? ipi * l.ValorTotalItem / 100 : IPIPorDentro(l.ValorTotalItem, ipi);

  const bool zero_digitado = !g.ReducaoICMS.empty() && g.ReducaoICMS == "0";
  // Plain ICMS is computed only when no reduction is in play: a free entry needs a typed "0", a
  // product needs a fiscal row and either a stored reduction of 0 or a typed "0". A null stored
  // reduction does not count as 0.
  const bool calcula_icms =
      !p ? zero_digitado : f && ((f->AliquotaICMSRedVenda && *f->AliquotaICMSRedVenda == 0) || zero_digitado);
  if (calcula_icms && !g.AliquotaICMS.empty() && NumeroTexto(g.AliquotaICMS) > 0.001) {
    l.ValorICMSVenda = NumeroTexto(g.AliquotaICMS) * l.ValorTotalItem / 100;
    l.AliquotaICMSRedVenda = 0;
  }

  // Cleared first because the call below writes these fields only when a reduction applies, and it
  // reads ValorICMSRedVenda to choose the relief reasons. ValorICMSVenda is not cleared, so the
  // plain value computed above survives unless a reduction overwrites it.
  l.ValorICMSRedVenda = 0;
  l.BaseICMSRedVenda = 0;
  l.AliquotaICMSRedVenda = 0;
  // The reduction works on the total as typed, not on the rounded ValorTotalItem.
  AplicarReducaoBaseICMS({p != nullptr, g.ReducaoICMS, f ? f->AliquotaICMSRedVenda : std::nullopt, g.ValorTotal,
                          g.AliquotaICMS, ctx.CalcReducaoICMS},
                         l, d.motivo_desoneracao);
  l.PrazoEntrega = g.PrazoEntrega;
  // A free entry ends here, as everything below draws on the registered product.
  if (!p) return r;

  if (ctx.CRTEmpresa == 1 || ctx.CRTEmpresa == 2 || ctx.CRTEmpresa == 3) {
    // The user is asked only when the product has neither modality. If just one is registered, it
    // is copied below and the other is left as it was.
    if (f && f->modBC_NFe.empty() && f->modBCST_NFe.empty() && PedeModalidades(ctx.CRTEmpresa, g.CST) &&
        d.modalidades) {
      const auto [bc, bcst] = d.modalidades();
      l.modBC_NFe = bc;
      l.modBCST_NFe = bcst;
    }
    if (f && !f->modBC_NFe.empty()) l.modBC_NFe = f->modBC_NFe;
    if (f && !f->modBCST_NFe.empty()) l.modBCST_NFe = f->modBCST_NFe;
  }
  if (ctx.CRTEmpresa == 2 || ctx.CRTEmpresa == 3) {
    if (f) l.AliquotaIVAVenda = f->AliquotaIVAVenda;
    // A product without a fiscal row gets no markup either.
    if (f && l.ValorTotalItem > 0 && p->PrecoCompra > 0) l.Markup = (l.ValorUnitItem / p->PrecoCompra - 1) * 100;
  }
  return r;
}

}  // namespace

LinhaLancada MontarLinhaCompleta(const GrupoItemCompleto& g, const ContextoLancamento& ctx,
                                 const DialogosLancamento& d, int numero_lanc) {
  // Any failure in the build, including one thrown by a dialog, reaches the caller as one
  // exception type with a common prefix before the original message.
  try {
    return Completa(g, ctx, d, numero_lanc);
  } catch (const std::exception& e) {
    throw Exception(std::string(kErroLancaItens) + e.what());
  }
}

ItemVendaTMP MontarLinhaSimples(const GrupoItemSimples& g, const ContextoLancamento& ctx, const DialogosLancamento& d,
                                bool venda_com_saida, int numero_lanc) {
  ItemVendaTMP l;
  l.NumeroLanc = numero_lanc;
  l.DataEmissao = ctx.hoje;
  l.Descricao = g.Descricao;
  l.Unidade = g.Unidade;
  const ProdutoLancamento* p = ctx.produto;
  // The short form stores the amounts without rounding them to the configured decimal places.
  l.Quantidade = Coluna(g.Quantidade);
  l.ValorUnitItem = Coluna(g.ValorUnitario);
  l.ValorTotalItem = Coluna(g.ValorTotal);
  if (!p) {
    l.CodGrupo = kGrupoLancamentoLivre;
    l.CodProduto = g.CodProduto;
    // A free entry takes only its discount and returns before any tax data is filled in.
    Desconto(g.aplicar_desconto, d, l);
    return l;
  }
  const FiscalProduto* f = p->fiscal ? &*p->fiscal : nullptr;
  l.CodGrupo = p->CodGrupo;
  l.CodProduto = p->CodProduto;
  l.CodBarras = CodBarrasValido(p->CodBarras);
  // Here the tax data comes from the fiscal row and not from typed fields; without that row these
  // columns stay as a new line has them.
  if (f) {
    l.CodSitTrib = RemoveCaracteresEspeciais(f->CodSitTrib);
    l.ValorICMSRetAntComp = f->ValorICMSRetAntComp > 0 ? f->ValorICMSRetAntComp : 0;
    l.NCM = f->NCM;
    l.AliquotaIPIVenda = f->AliquotaIPIVenda.value_or(0);
    l.AliquotaICMSVenda = f->AliquotaICMSVenda;
  }
  Desconto(g.aplicar_desconto, d, l);
  // Unlike the full form, this one computes IPI only under "Sim"; otherwise the rate is stored but
  // no value is calculated.
  if (ctx.UsarDecimalIPI == "Sim" && f && f->AliquotaIPIVenda && *f->AliquotaIPIVenda > 0.001)
    l.ValorIPIVenda = IPIPorDentro(l.ValorTotalItem, *f->AliquotaIPIVenda);
  if (f && !f->modBC_NFe.empty()) l.modBC_NFe = f->modBC_NFe;
  if (f && !f->modBCST_NFe.empty()) l.modBCST_NFe = f->modBCST_NFe;
  // Stock is marked for withdrawal only when the sale takes goods out and the product itself is
  // stock controlled.
  if (venda_com_saida && p->baixa_estoque) l.BaixarEstoque = "S";
  return l;
}

}  // namespace quinvo::vendas
