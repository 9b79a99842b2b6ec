#pragma once
// The upgrade steps that follow the creation step: the removal of obsolete
// tables and columns, and the fixed sequence of 67 column upgrades and data
// fix-ups (key rebuilds and the reload of products from stored NF-e XML
// included).
#include <functional>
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

// One product line of a received NF-e, as the reload of ManifestacaoProd
// stores it.
struct ReceivedProduct {
  std::string cProd, xProd;
  double qCom = 0, vUnCom = 0, vProd = 0;
  double vICMSUFDest = 0, vFCPUFDest = 0, vIPI = 0, pIPI = 0;
};

// Reads the product lines of one stored NF-e XML (`numero_nfe` names its
// temporary file); throws on a damaged document. The data core knows no
// NF-e reader: the program sets it.
using NFeProductReader =
    std::function<std::vector<ReceivedProduct>(const std::string& xml, const std::string& numero_nfe)>;
void SetNFeProductReader(NFeProductReader reader);

}  // namespace quinvo::upgrades
