#pragma once
// Giving back the stock a staged item of the sale took: when the sale is
// cancelled, when the user goes back to the client page and when a staged
// item is removed.
#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// The product gets back the item's quantity (or the difference to its
// stored line when the item belongs to a stored sale), and, with
// `com_componentes`, each extra component QtdeBaixar x the staged quantity;
// only products whose stock row has Baixar "S" (or "B" with `aceita_b`).
// The stock moves by "QtdeAtual = QtdeAtual + d", so a change made
// meanwhile by another connection is kept; all of one item in one
// transaction. Returns whether any stock moved.
bool DevolveEstoqueItem(db::Connection& conn, const vendas::ItemVendaTMP& item, int numero_venda_aberto,
                        bool aceita_b = true, bool com_componentes = true);

// Sets the quantity of every staged item of `trabalho` (VendasItensTMP) to
// the current stock (QtdeAtual) of its product in `principal`; nothing else
// of the item changes, items whose product is gone keep theirs. One
// transaction.
void AjustaQuantidadesAoEstoque(db::Connection& principal, db::Connection& trabalho);

}  // namespace quinvo::sales::entry
