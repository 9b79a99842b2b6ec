#include "sales/taxes/discount_spread.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;

// Money of this command: cents by the ABNT rule, kept in ten-thousandths.
N Arredonda(const N& v) { return v.Rounded(2, Rounding::kAbnt); }
N PontoFixo(const N& v) { return v.Rounded(4, Rounding::kHalfEven); }

N LidoOuMenosUm(const std::string& text) {
  auto v = N::TryParse(text);
  return v ? *v : N(-1);
}

// Step of the kind and the value typed: the amount D or the percentage P;
// false (its message shown) when the value is refused or the kind unknown.
bool LeDesconto(const PedidoDesconto& pedido, Prompter& prompter, N& d, N& p) {
  const N zero, cem = 100;
  if (pedido.TipoDescontoVenda == "$") {
    d = PontoFixo(LidoOuMenosUm(pedido.ValorDesconto));
    if (d < zero) {
      prompter.Tell(kValorDescontoInvalido);
      return false;
    }
    return true;
  }
  if (pedido.TipoDescontoVenda == "%") {
    p = LidoOuMenosUm(pedido.PercentualDesconto);
    if (p < zero || p > cem) {
      prompter.Tell(kPercentualDescontoInvalido);
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace

DecimalNumber ValorLinhaDesconto(const ItemDesconto& item) {
  return PontoFixo(Arredonda(item.ValorUnitItem * item.Quantidade));
}

bool PedidoDescontoValido(const PedidoDesconto& pedido, Prompter& prompter) {
  N d, p;
  return LeDesconto(pedido, prompter, d, p);
}

bool AplicarDesconto(std::vector<ItemDesconto>& itens, const PedidoDesconto& pedido, Prompter& prompter) {
  const N zero, cem = 100;
  if (itens.empty() || (!pedido.TodosItens && pedido.ItemAtual >= itens.size())) {
    prompter.Tell(kSemProduto);
    return false;
  }
  const bool valor = pedido.TipoDescontoVenda == "$";
  const bool percentual = pedido.TipoDescontoVenda == "%";
  N d, p;
  if (!LeDesconto(pedido, prompter, d, p)) return false;
  const int limite = valor ? 1 : 2;
  auto linha = [](const ItemDesconto& it) { return ValorLinhaDesconto(it); };

  if (!pedido.TodosItens) {
    ItemDesconto& it = itens[pedido.ItemAtual];
    const N l = linha(it);
    if (percentual) d = PontoFixo(Arredonda(N::Divide(l * p, cem)));
    d = PontoFixo(Arredonda(d));
    if (d > l) {
      prompter.Tell(kDescontoAcimaProduto);
      return false;
    }
    it.AliquotaDescVenda = d;
    it.LimiteDescPermitir = limite;
    return true;
  }

  N total;
  for (const ItemDesconto& it : itens) {
    const N l = linha(it);
    if (l < zero) {
      prompter.Tell(kProdutoNegativo);
      return false;
    }
    total += l;
  }
  if (total <= zero) {
    prompter.Tell(kTotalProdutosZero);
    return false;
  }
  if (percentual) d = PontoFixo(Arredonda(N::Divide(total * p, cem)));
  d = PontoFixo(Arredonda(d));
  if (d > total) {
    prompter.Tell(kDescontoAcimaTotal);
    return false;
  }
  // Each row takes its rounded cumulative share less what the rows before it
  // took, so the shares always add up to the discount.
  N acumulado, dado;
  for (ItemDesconto& it : itens) {
    acumulado += linha(it);
    const N parte = PontoFixo(Arredonda(N::Divide(acumulado * d, total))) - dado;
    it.AliquotaDescVenda = parte;
    it.LimiteDescPermitir = limite;
    dado += parte;
  }
  return true;
}

}  // namespace quinvo::sales
