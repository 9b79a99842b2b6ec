#pragma once
// The acting steps of the column-upgrade sequence, one routine each.
#include "core/schema/upgrade.h"

namespace quinvo::upgrades {

void AtualizaCadEmpresas(schema::ContextoAtualizacao& c);
void AtualizaCadClientes(schema::ContextoAtualizacao& c);
void AtualizaCustomizacao(schema::ContextoAtualizacao& c);
void AtualizaManifestacaoProd(schema::ContextoAtualizacao& c);
void AtualizaMovEstoqueItens(schema::ContextoAtualizacao& c);
void AtualizaVendasFatura(schema::ContextoAtualizacao& c);

// Rebuilds MovEstoqueItens / VendasFatura with their generated key when the
// table has none (and finishes a rebuild that an earlier run left half-way).
void ReconstroiMovEstoqueItens(schema::ContextoAtualizacao& c);
void ReconstroiVendasFatura(schema::ContextoAtualizacao& c);

// Fills the products of received NF-e documents from the stored XML.
void RecarregaProdutosManifestacao(schema::ContextoAtualizacao& c);

}  // namespace quinvo::upgrades
