#pragma once
// The working rows of the tax substitution (one per NCM of the sale's ST
// items, table VendasCalcSBTrib), built when the user chooses "Substituição
// Tributária"; the user then completes the rates and the IVA of each row.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/substitution.h"

namespace quinvo::sales {

struct ItemLinhaST {
  int NumeroLanc = 0;
  std::string CodGrupo;
  std::string CodProduto;
  std::string NCM;
  std::string CodSitTrib;
  DecimalNumber AliquotaICMSVenda;
  DecimalNumber AliquotaICMSRedVenda;
  DecimalNumber BaseICMSRedVenda;
  DecimalNumber ValorICMSRedVenda;
  DecimalNumber ValorTotalItem;
  DecimalNumber ValorICMSVenda;
  DecimalNumber ValorIPIVenda;
};

// A row with the columns the calculation does not use.
struct LinhaSTTabela {
  LinhaST linha;
  int NumeroLanc = 0;  // of the NCM's first item
  std::string CodGrupo;
  std::string CodProduto;
  DecimalNumber BaseICMSRed;
  DecimalNumber ValorICMSRed;
  DecimalNumber ReducaoICMSProd;  // of the NCM's last item
};

// Items visited in table order; those whose code carries ST (CSOSN 500
// included) are summed into the row of their NCM, a new row starting with
// origin rate 18, reduction 0 and the IVA remembered for the NCM (empty when
// none). `iva_memorizado` gives that IVA.
std::vector<LinhaSTTabela> ConstroiLinhasST(const std::vector<ItemLinhaST>& itens,
                                            const std::function<std::string(const std::string& ncm)>& iva_memorizado);

inline constexpr const char* kSemItemST =
    "Não existe nenhum produto lançado com\rCST = 10, 30, 70, 90 ou\rCSOSN = 201, 202, 203, 500 e 900";

}  // namespace quinvo::sales
