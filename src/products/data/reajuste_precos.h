#pragma once
// The price readjustment of chosen products: purchase price from the gross
// value and the readjustment rates, sale prices from the markups and the
// IVA settings, the typed rates remembered per product and, for goods under
// tax substitution, the ICMS retained on purchase. One transaction per
// product.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::products {

// The boxes of the screen as typed; an empty box is nothing.
struct PercentuaisReajuste {
  std::string desconto{}, ipi{}, outros{}, iva{}, atacado{}, varejo{};
  std::string icms_compra{}, ipi_compra{}, iva_compra{};
  enum class Aquisicao { Nenhuma, Dentro, Fora } aquisicao = Aquisicao::Nenhuma;
};

struct ProdutoReajuste {
  std::string grupo, produto;
};

// The new prices of one product (nothing: the price keeps its old value).
struct PrecosReajustados {
  double compra = 0;
  std::optional<double> atacado, varejo;
};

struct ValoresGuardados {
  double bruto = 0;
  std::optional<double> desconto{}, ipi{}, outros{}, markup_atacado{}, markup_varejo{};  // no complement row: none
  std::optional<double> iva{};                                                           // no fiscal row: none
};

// Steps 1 to 3 of the run for one product; `uso_atacado` / `uso_varejo` are
// the settings' texts.
PrecosReajustados CalculaReajuste(const ValoresGuardados& g, const PercentuaisReajuste& p,
                                  const std::string& uso_atacado, const std::string& uso_varejo);

// The whole run; products no longer stored are skipped. Returns the number
// of products readjusted.
int AplicaReajuste(db::Connection& c, const std::vector<ProdutoReajuste>& produtos, const PercentuaisReajuste& p);

}  // namespace quinvo::products
