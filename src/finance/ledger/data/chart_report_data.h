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

// The movement-type list of a run: the chart entries of the kind (or the
// chosen one's code) in code order, without their entries.
std::vector<TipoMovimentoRel> ListaTiposMovimento(db::Connection& c, const SelecaoPlano& s);
// The ledger entries of one movement type, in the order of the date basis.
std::vector<LancamentoPlano> SelecionaLancamentosTipo(db::Connection& c, const SelecaoPlano& s, int idpc);

}  // namespace quinvo::finance
