#pragma once
// "Relatório de Movimentação do Estoque": the period's stock movements, one
// page each, with the purchase receipts or production-order consumptions
// behind them and the product's current stock at the end.
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/report/text_grid.h"

namespace quinvo::reports {

struct OpcoesMovimentacao {
  std::string empresa;   // the main window's company label
  std::string de, ate;   // the dates as typed
  Date inicio, fim;
  int cod_empresa = 0;
  // "Todos os Produtos"; otherwise only the movements of `grupo`/`produto`.
  bool todos = true;
  std::string grupo, produto;
  // The marker file of the production orders is there: their consumptions
  // print instead of the movement's own quantity.
  bool ordens_producao = false;
};

// Sets `r` up (70 x 117), opens the job and prints every movement of the
// period; the number of movements printed. The caller closes or aborts.
int MovimentacaoEstoque(db::Connection& c, report::TRDprint& r, const OpcoesMovimentacao& o);

}  // namespace quinvo::reports
