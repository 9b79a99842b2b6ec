#pragma once
// "EXCLUIR PRODUTO": a line taken out of the sale in progress, with its
// stored rows in the sale being continued, its stock given back, its voucher
// and tax-reform rows, and the lines numbered 1..n again, in the work table
// and in the stored sale. One transaction on each database: a failure
// leaves both as they were.
#include <functional>

#include "platform/db/connection.h"
#include "sales/common/sale_state.h"

namespace quinvo::vendas {

struct RemocaoItem {
  db::Connection* principal = nullptr;
  db::Connection* local = nullptr;
  int NumeroLanc = 0;              // the line selected in the grid
  int NumeroVendaEmAberto = 0;     // the sale continued, 0 for a new one
  bool gerar_vale = false;         // "Gerar Vale"
  bool complemento = false;        // "Complemento de ICMS e IPI": every line goes, nothing stored is touched
  bool quelvix = false;            // the "Quelvix" edition: the line's certificate rows go too
  // The recalculation of the remaining lines (inside the local transaction).
  std::function<void()> recalcular;
};

// Returns false when there was no such line. Afterwards, with no line left,
// LancamentoCarregado and NumeroVendaJuntada of `venda` are 0.
bool ExcluirItemVenda(const RemocaoItem& r, VendaEmCurso& venda);

}  // namespace quinvo::vendas
