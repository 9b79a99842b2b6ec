#pragma once
// The upgrade steps that follow the creation step: the removal of obsolete
// tables and columns, and the fixed sequence of 67 column upgrades and data
// fix-ups (key rebuilds and the reload of products from stored NF-e XML
// included).
#include <string>
#include <vector>

#include "core/schema/upgrade.h"
#include "platform/db/connection.h"

namespace quinvo::upgrades {

inline constexpr int kPosicoesAtualizacao = 67;

// Registers the two removals into their places and appends the 67 column
// steps to the engine's sequence. Safe to call again: the names are replaced
// in place.
void RegistraEtapasAtualizacao();

// Names of the 67 column steps in call order ("AtualizaCadEmpresas", ...,
// "Posicao02" for the positions that only take their turn).
const std::vector<std::string>& NomesEtapasColunas();

// The obsolete tables and columns (the first two places of the sequence).
void RemoveTabelasObsoletas(schema::ContextoAtualizacao& c);
void RemoveColunasObsoletas(schema::ContextoAtualizacao& c);

// Stock trigger of products without fractions: creates
// CadProdutos_float_TO_int when it is missing.
void CriaTriggerQtdeInteira(schema::ContextoAtualizacao& c);
void CriaTriggerQtdeInteira(db::Connection& conn);

}  // namespace quinvo::upgrades
