#pragma once
// A manual stock adjustment of one product (and, on request, of the
// products lowered with it), recorded as stock movement lines. The stored
// quantity is changed in the database itself, so two workstations adjusting
// at once lose nothing; one transaction per adjustment.
#include <optional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::products {

struct PedidoAjuste {
  std::string grupo, produto;
  std::string quantidade;  // as typed ("4", "2,5")
  bool adicao = true;      // "ADIÇÃO"; false: "SUBTRAÇÃO"
  std::string observacao;  // "Observações": picks the adjustment header
  std::string preco_compra;  // "R$ Compra" as typed; empty: the price stays
  bool subitens = false;
  Date hoje;
};

enum class ResultadoAjuste { Gravado, EstoqueNegativo, SemControle, SemProduto };

// The product's new stock is its stored stock plus or minus the quantity;
// a subtraction below zero is refused unless PermEstNegativo allows it.
// The texts convert where the checks need them: a subtraction's quantity
// first (its guard), an addition's quantity and the price only after the
// guard and the stock-control check, so a refusal comes before their
// conversion error.
ResultadoAjuste GravaAjusteEstoque(db::Connection& conn, const PedidoAjuste& p);

}  // namespace quinvo::products
