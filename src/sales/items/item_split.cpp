/*
 * Works out both halves of a split sale item without touching the work table: the source row is
 * reduced first, then the new row is built from a second copy of the unchanged original, so
 * neither half sees the other's new figures. Discount, total, ICMS and IPI are recalculated for
 * each half from its own quantity in decimal arithmetic.
 */
#include "sales/items/item_split.h"

#include "platform/base/decimal_number.h"

namespace quinvo::sales {

ItemDividido DivideItem(const vendas::ItemVendaTMP& f, double quantidade_atual, double q, int linhas) {
  using N = DecimalNumber;
  ItemDividido r;
  const N atual = N::FromDouble(quantidade_atual), parte = N::FromDouble(q);
  const N desconto = N::FromDouble(f.AliquotaDescVenda);
  // The new row's share of the discount in cents; the source keeps the rest.
  const N desconto_novo =
      atual.IsZero() ? N() : N::Divide(desconto * parte, atual, 2, Rounding::kHalfUp);
  // Subtracting instead of dividing a second time leaves no cent over: a discount of 10.00 on 3
  // units with 1 split off gives 3.33 to the new row and 6.67 to the source.
  const N desconto_fonte = desconto - desconto_novo;

  r.fonte = f;
  const N qf = atual - parte;
  r.fonte.Quantidade = qf.ToDouble();
  r.fonte.AliquotaDescVenda = desconto_fonte.ToDouble();
  const N total_fonte = qf * N::FromDouble(f.ValorUnitItem) - desconto_fonte;
  r.fonte.ValorTotalItem = total_fonte.ToDouble();
  // Both taxes are taken on the total after discount; a rate of zero or below gives zero.
  auto taxa = [](const N& total, double aliquota) {
    return aliquota > 0 ? N::Divide(total * N::FromDouble(aliquota), 100).ToDouble() : 0.0;
  };
  r.fonte.ValorICMSVenda = taxa(total_fonte, f.AliquotaICMSVenda);
  r.fonte.ValorIPIVenda = taxa(total_fonte, f.AliquotaIPIVenda);

  vendas::ItemVendaTMP& n = r.novo;
  n = f;
  // The columns that describe only the source row stay empty on the copy.
  n.UnidadeTrib.clear();
  n.QuantidadeTrib.reset();
  n.QtdeAtual = 0;
  n.ValorUnitItemTrib.reset();
  n.AliquotaFCP = 0;
  n.AliquotaICMSFCPRetAntComp = 0;
  n.AliquotaFreteItem = 0;
  n.ValorFreteItem = 0;
  n.nAdicao_Imp = 0;
  n.cFabricante_Imp.clear();
  n.indEscala.clear();
  n.CNPJFab.clear();
  n.cBenef.clear();
  n.vICMSSTDeson.reset();
  n.motDesICMSST.clear();
  n.pFCPDif.reset();
  n.vFCPDif.reset();
  n.vFCPEfet.reset();
  n.Repetido.clear();
  n.LimiteDescPermitir = 0;
  n.ChaveAcessoDFeRef.clear();
  n.ItemDFeRef = 0;
  n.NumeroLanc = linhas + 1;
  n.Quantidade = q;
  n.AliquotaDescVenda = desconto_novo.ToDouble();
  const N total_novo = parte * N::FromDouble(f.ValorUnitItem) - desconto_novo;
  n.ValorTotalItem = total_novo.ToDouble();
  n.ValorIPIVenda = N::Divide(N::FromDouble(f.AliquotaIPIVenda) * total_novo, 100).ToDouble();
  n.ValorICMSVenda = N::Divide(N::FromDouble(f.AliquotaICMSVenda) * total_novo, 100).ToDouble();
  // With 4 rows before the split, "812|2|S" becomes "812|5|N"; a value without a bar is kept whole
  // as the prefix.
  n.NumVendaItem = f.NumVendaItem.substr(0, f.NumVendaItem.find('|')) + "|" + std::to_string(linhas + 1) + "|N";
  return r;
}

}  // namespace quinvo::sales
