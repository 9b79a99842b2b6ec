#include "sales/taxes/st_rows.h"

#include <algorithm>

#include "sales/taxes/tax_codes.h"

namespace quinvo::sales {

std::vector<LinhaSTTabela> ConstroiLinhasST(const std::vector<ItemLinhaST>& itens,
                                            const std::function<std::string(const std::string& ncm)>& iva_memorizado) {
  std::vector<LinhaSTTabela> linhas;
  for (const ItemLinhaST& it : itens) {
    if (!CarregaST(it.CodSitTrib, true)) continue;
    auto l = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaSTTabela& x) { return x.linha.NCM == it.NCM; });
    if (l != linhas.end()) {
      l->BaseICMSRed += it.BaseICMSRedVenda;
      l->ValorICMSRed += it.ValorICMSRedVenda;
      l->linha.TotalProdutos += it.ValorTotalItem;
      l->linha.TotalICMS += it.ValorICMSVenda;
      l->linha.TotalIPI += it.ValorIPIVenda;
      l->ReducaoICMSProd = it.AliquotaICMSRedVenda;
      continue;
    }
    LinhaSTTabela n;
    n.NumeroLanc = it.NumeroLanc;
    n.CodGrupo = it.CodGrupo;
    n.CodProduto = it.CodProduto;
    n.linha.NCM = it.NCM;
    n.linha.AliquotaICMSVenda = it.AliquotaICMSVenda;
    n.linha.AliquotaICMSOrigem = 18;
    n.linha.IVA = iva_memorizado ? iva_memorizado(it.NCM) : std::string();
    n.BaseICMSRed = it.BaseICMSRedVenda;
    n.ValorICMSRed = it.ValorICMSRedVenda;
    n.linha.TotalProdutos = it.ValorTotalItem;
    n.linha.TotalICMS = it.ValorICMSVenda;
    n.linha.TotalIPI = it.ValorIPIVenda;
    n.ReducaoICMSProd = it.AliquotaICMSRedVenda;
    linhas.push_back(n);
  }
  return linhas;
}

}  // namespace quinvo::sales
