#pragma once
// What the source files of the items page (TVendasLancProdutosForm1: the
// form, its controls and its field rules) share: the page's layout, the
// sales settings it reads and the tax-code tests of its boxes.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/types.h"
#include "sales/common/customization.h"
#include "sales/common/sale_screen.h"
#include "sales/common/sale_slots.h"

namespace quinvo::sales::lanc_produtos {

using ui::TColor;

inline constexpr TColor kFundoGrupo = 16382457;
// The grid's unit, NCM, CFOP and delivery-term columns.
inline constexpr int kColunaUnidade = 3;
inline constexpr int kColunaNCM = 5;
inline constexpr int kColunaCFOP = 7;
inline constexpr int kColunaPrazo = 18;
// The page and its groups (header, entry groups, grid) share one width.
inline constexpr int kLarguraPagina = 992;
inline constexpr int kLarguraGrupo = kLarguraPagina - 8;
inline constexpr int kTopoGrade = 246;
inline constexpr int kAlturaGrade = 250;
inline constexpr int kAlturaPagina = kTopoGrade + kAlturaGrade + 30;

inline std::string Ajuste(std::string_view coluna) {
  const auto &colunas = vendas::ColunasCustomizacao();
  for (size_t i = 0; i < colunas.size(); ++i)
    if (colunas[i] == coluna)
      return text::Trim(vendas::CampoCustomizacao(static_cast<int>(i) + 1));
  return {};
}

inline vendas::TelaVenda Tela() {
  const auto &ler = vendas::Slots().LerTelaVenda;
  return ler ? ler() : vendas::TelaVenda{};
}

inline bool Em(std::string_view c, std::initializer_list<std::string_view> l) {
  return std::find(l.begin(), l.end(), c) != l.end();
}

// CSOSN 201, 202, 203, 500 or 900, in three digits or four with an origin 0..7
// first.
inline bool CSOSNComST(std::string_view c) {
  if (Em(c, {"201", "202", "203", "500", "900"}))
    return true;
  return c.size() == 4 && c[0] >= '0' && c[0] <= '7' &&
         Em(c.substr(1), {"201", "202", "203", "500", "900"});
}
// A CST of origin 0..7 whose situation is one of `situacoes`.
inline bool CSTCom(std::string_view c,
            std::initializer_list<std::string_view> situacoes) {
  return c.size() == 3 && c[0] >= '0' && c[0] <= '7' &&
         Em(c.substr(1), situacoes);
}

// The return and remittance CFOPs that open the IPI and reduction boxes under
// CRT 1.
inline bool CFOPAbreIPI(std::string_view cfop) {
  static const std::initializer_list<std::string_view> k = {
      "201", "202", "208", "209", "210", "410", "411", "412", "413", "503",
      "553", "555", "556", "660", "661", "662", "918", "919", "921", "949"};
  if (cfop.size() != 5 || cfop[1] != '.' || (cfop[0] != '5' && cfop[0] != '6'))
    return false;
  return Em(cfop.substr(2), k);
}

inline std::string Formato(double v, int casas) {
  return number::FixedDecimal(v, casas, ',');
}

}  // namespace quinvo::sales::lanc_produtos
