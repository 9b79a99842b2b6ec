#pragma once
// Storage of the Obrelta contracts. Every write of one action runs in one
// transaction.
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::editions::obrelta {

struct Contrato {
  int id = 0;
  int cod_empresa = 0;
  int cod_cliente = 0;
  std::string tipo;
  int ano = 0;
  Date inicio, fim;
  std::string numero;
  double valor = 0;
};

// The refusal text, or empty once stored (`c.id` then holds the new key). A
// contract with the number and dates of one of the same provider and taker
// is refused.
std::string LancaContrato(db::Connection& conn, Contrato& c);
// Stores the state, year, dates, number and value of the contract `c.id`;
// the number stays as it is while the contract has detail lines.
void AlteraContrato(db::Connection& conn, const Contrato& c);
bool TemDetalhamento(db::Connection& conn, int id);
// The refusal text, or empty once deleted.
std::string ExcluiContrato(db::Connection& conn, int id);

inline constexpr const char* kContratoRepetido = "Este contrato já foi lançado para este prestador e tomador!";
inline constexpr const char* kContratoComDetalhes =
    "Não será possível excluir este contrato, pois, existe um detalhamento lançado para ele!";

}  // namespace quinvo::editions::obrelta
