#pragma once
// The rows of the chart-of-accounts reports: the movement types of a kind
// (all, or the one chosen) with their ledger entries of the period.
#include <optional>
#include <vector>

#include "finance/ledger/chart_reports.h"
#include "platform/db/connection.h"

namespace quinvo::finance {

struct SelecaoPlano {
  int empresa = 0;
  bool debitos = true;
  bool todos_lancamentos = false;  // every ledger, or only `num_banco`
  int num_banco = 0;
  Date de, ate;
  bool data_pagto = false;
  EstadoPago pago = EstadoPago::Todos;
  std::optional<int> idpc;  // "Selecionado": the chosen chart entry
};

// The types in code order, each with its entries in the order of the date basis.
std::vector<TipoMovimentoRel> CarregaTiposMovimento(db::Connection& c, const SelecaoPlano& s);

}  // namespace quinvo::finance
