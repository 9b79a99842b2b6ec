#pragma once
// Splitting a sale item in two: the source row keeps its quantity less the
// part split off, a new row (a copy without the columns that describe only
// the source) takes that part. The discount of the item is shared by
// quantity, so the two discounts add up to the one the item had.
#include <string_view>

#include "sales/common/work_item.h"

namespace quinvo::sales {

struct ItemDividido {
  vendas::ItemVendaTMP fonte;
  vendas::ItemVendaTMP novo;
};

inline constexpr const char* kQuantidadeDividirInvalida =
    "A quantidade a dividir não pode ser maior ou igual que a quantidade atual!";

// The columns of the source row the new row does not receive: they stay
// empty on the new row.
inline constexpr std::string_view kColunasNaoCopiadas[] = {
    "UnidadeTrib",   "QuantidadeTrib", "QtdeAtual",         "ValorUnitItemTrib", "AliquotaFCP",
    "AliquotaICMSFCPRetAntComp",       "AliquotaFreteItem", "ValorFreteItem",    "nAdicao_Imp",
    "cFabricante_Imp", "indEscala",    "CNPJFab",           "cBenef",            "vICMSSTDeson",
    "motDesICMSST",  "pFCPDif",        "vFCPDif",           "vFCPEfet",          "Repetido",
    "LimiteDescPermitir",              "ChaveAcessoDFeRef", "ItemDFeRef"};

// `quantidade_atual` as the dialog showed it, `q` the part split off (above
// zero and below the current quantity), `linhas` the rows of the work table
// before the split.
ItemDividido DivideItem(const vendas::ItemVendaTMP& fonte, double quantidade_atual, double q, int linhas);

}  // namespace quinvo::sales
