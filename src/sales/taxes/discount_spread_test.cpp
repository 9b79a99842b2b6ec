/*
 * Feeds item lists and typed discounts to AplicarDesconto and checks the amounts written, the kind
 * recorded and the messages shown. A scripted prompter, new for each case, collects the messages,
 * so none carries over to the next case.
 */
#include "sales/taxes/discount_spread.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

DecimalNumber D(const char* text) { return DecimalNumber::Parse(text); }

// Quantity is 1, so each text is also the line value.
std::vector<ItemDesconto> Items(std::initializer_list<const char*> values) {
  std::vector<ItemDesconto> items;
  for (const char* v : values) items.push_back({D(v), 1, {}, 0});
  return items;
}

std::vector<std::string> Discounts(const std::vector<ItemDesconto>& items) {
  std::vector<std::string> out;
  for (const auto& it : items) out.push_back(it.AliquotaDescVenda.Format(2));
  return out;
}

// Three items of 10 sharing 10 reach rounded cumulative shares of 3.33, 6.67 and 10.00, whose
// steps are 3.33, 3.34 and 3.33. For two items of 0.05 at 10% the first share is 0.005, which the
// ABNT rule rounds to the even 0.00, leaving the cent to the last.
TEST(DiscountSpreadTest, SharesAddUpToTheDiscount) {
  struct Case {
    std::vector<ItemDesconto> items;
    PedidoDesconto order;
    std::vector<std::string> expected;
    int limit;
  } cases[] = {
      {Items({"10", "10", "10"}), {"$", "10,00", "", true}, {"3,33", "3,34", "3,33"}, 1},
      {Items({"0,05", "0,05"}), {"%", "", "10", true}, {"0,00", "0,01"}, 2},
      {Items({"19,99"}), {"%", "", "100", false}, {"19,99"}, 2},
      // 1,235 is rounded to 1,24 before the checks.
      {Items({"50", "7"}), {"$", "1,235", "", false, 1}, {"0,00", "1,24"}, 1},
      {Items({"50", "7"}), {"$", "0", "", true}, {"0,00", "0,00"}, 1},
  };
  for (auto& c : cases) {
    ScriptedPrompter prompter;
    ASSERT_TRUE(AplicarDesconto(c.items, c.order, prompter));
    EXPECT_EQ(Discounts(c.items), c.expected);
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_EQ(c.items[c.order.ItemAtual].LimiteDescPermitir, c.limit);
  }
}

// Text that is empty or not a number is read as -1, so it meets the same refusal as a negative
// entry.
TEST(DiscountSpreadTest, RefusalsLeaveTheItemsAsTheyWere) {
  struct Case {
    std::vector<ItemDesconto> items;
    PedidoDesconto order;
    const char* message;  // nullptr: silently nothing
  } cases[] = {
      {{}, {"$", "1", "", true}, kSemProduto},
      {Items({"10"}), {"", "1", "", true}, nullptr},
      {Items({"10"}), {"$", "-1", "", true}, kValorDescontoInvalido},
      {Items({"10"}), {"$", "dez", "", true}, kValorDescontoInvalido},
      {Items({"10"}), {"%", "", "100,01", true}, kPercentualDescontoInvalido},
      {Items({"10"}), {"%", "", "", false}, kPercentualDescontoInvalido},
      {Items({"10", "-1"}), {"$", "1", "", true}, kProdutoNegativo},
      {Items({"0", "0"}), {"$", "0", "", true}, kTotalProdutosZero},
      {Items({"10", "5"}), {"$", "15,01", "", true}, kDescontoAcimaTotal},
      {Items({"10", "5"}), {"$", "5,01", "", false, 1}, kDescontoAcimaProduto},
  };
  for (auto& c : cases) {
    // A nonzero amount set beforehand exposes a refusal that comes after a write, even a write of
    // 0.
    for (auto& it : c.items) it.AliquotaDescVenda = D("0,5");
    ScriptedPrompter prompter;
    EXPECT_FALSE(AplicarDesconto(c.items, c.order, prompter));
    if (c.message) {
      EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(prompter.messages().empty());
    }
    for (const auto& it : c.items) EXPECT_EQ(it.AliquotaDescVenda, D("0,5"));
  }
}

}  // namespace
}  // namespace quinvo::sales
