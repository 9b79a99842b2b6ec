#pragma once
// Giving back the stock a staged item of the sale took: when the sale is
// cancelled, when the user goes back to the client page and when a staged
// item is removed.
#include <functional>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// The product gets back the item's quantity (or the difference to its
// stored line when the item belongs to a stored sale); only products whose
// stock row has Baixar "S". With `completa` (a cancelled sale) also "B"
// products, and each extra component gets QtdeBaixar x the staged quantity;
// without it (the way back to the client page) the product alone. The stock
// moves by
// "QtdeAtual = QtdeAtual + d", so a change made meanwhile by another
// connection is kept; all of one item in one transaction. Returns whether
// any stock moved.
bool DevolveEstoqueItem(db::Connection& conn, const vendas::ItemVendaTMP& item, int numero_venda_aberto,
                        bool completa = true);

// Sets the quantity of every staged item of `trabalho` (VendasItensTMP) to
// the current stock (QtdeAtual) of its product in `principal`; nothing else
// of the item changes, items whose product is gone keep theirs. One
// transaction; `entre_linhas` runs after each item (the window repaints).
void AjustaQuantidadesAoEstoque(db::Connection& principal, db::Connection& trabalho,
                                const std::function<void()>& entre_linhas = {});

}  // namespace quinvo::sales::entry
