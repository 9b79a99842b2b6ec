#pragma once
// The item discount command: an amount or a percentage given to the current
// item or spread over all items, as discount amounts (AliquotaDescVenda) that
// add up exactly to the discount asked for.
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

struct ItemDesconto {
  DecimalNumber ValorUnitItem;
  DecimalNumber Quantidade;
  // results
  DecimalNumber AliquotaDescVenda;  // the discount amount of the item
  int LimiteDescPermitir = 0;       // 1: given as an amount, 2: as a percentage
};

struct PedidoDesconto {
  std::string TipoDescontoVenda;  // "$", "%" or empty (the dialog was closed)
  std::string ValorDesconto;      // the amount typed ("Desconto em R$")
  std::string PercentualDesconto; // the percentage typed ("Desconto em %")
  bool TodosItens = false;        // "Aplicar em todos os itens"
  size_t ItemAtual = 0;
};

inline constexpr const char* kSemProduto = "É necessário lançar um produto!";
inline constexpr const char* kValorDescontoInvalido = "Valor de desconto inválido!";
inline constexpr const char* kPercentualDescontoInvalido = "Percentual de desconto inválido!";
inline constexpr const char* kProdutoNegativo = "Existe produto com valor negativo!";
inline constexpr const char* kTotalProdutosZero = "O total dos produtos deve ser maior que zero!";
inline constexpr const char* kDescontoAcimaTotal = "O desconto não pode ser superior ao total dos produtos!";
inline constexpr const char* kDescontoAcimaProduto = "O desconto não pode ser superior ao valor do produto!";

// The kind and the value typed, before any item is read: false (its message
// shown) for a refused value or an unknown kind (the dialog closed by "X").
bool PedidoDescontoValido(const PedidoDesconto& pedido, Prompter& prompter);

// The line value of an item: unit value times quantity, to the cent.
DecimalNumber ValorLinhaDesconto(const ItemDesconto& item);

// True when the items were written (the caller then recalculates them); a
// refusal shows its message and leaves every item as it was.
bool AplicarDesconto(std::vector<ItemDesconto>& itens, const PedidoDesconto& pedido, Prompter& prompter);

}  // namespace quinvo::sales
