#pragma once
// Deleting a stored open launch (quote, order, pending NF-e): its stock
// given back with a movement per item, its document number freed for
// reuse, its receivables removed and its header marked "EXC".
#include <functional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::sales::entry {

struct ExclusaoLancamento {
  int numero_venda = 0;
  bool contador_independente = true;  // ContadorIndepPedOS not "2"
  Date hoje;
  std::string usuario;
  std::string computador;
  // The reason of a freed document number ("Motivo da Exclusão").
  std::function<std::string()> motivo;
};

// All of it in one transaction: a failure leaves the launch whole.
void ExcluirLancamento(db::Connection& conn, const ExclusaoLancamento& e);

}  // namespace quinvo::sales::entry
