#pragma once
// The client's open launches (quotes, orders, vouchers, pre-invoices) and the
// load of one of them back into the work lines, so that concluding the sale
// updates the stored launch.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/sale_screen.h"
#include "sales/common/sale_state.h"
#include "sales/common/stored_item.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

struct LancamentoAberto {
  int NumeroVenda = 0;
  int NumeroPedOS = 0;
  std::string Situacao;
};

// The Situacao codes searched for the launch type of the client page; empty
// for receipts and complements (never searched).
std::vector<std::string> SituacoesEmAberto(const PaginaClienteVenda& cliente, std::string_view gerar_nf_apos_pedido);

// The client's open launches of those codes, by NumeroVenda when the
// independent counter is off ("2"), else by NumeroPedOS.
std::vector<LancamentoAberto> LancamentosEmAberto(db::Connection& c, int cod_cliente, int cod_empresa,
                                                  const std::vector<std::string>& situacoes,
                                                  std::string_view contador_indep);

// Loads the stored lines of `lancamento` into the (empty) work table with
// their details, marked "<venda>|<lanc>|N|<situacao>"; the sale in progress
// becomes its continuation (NumeroVendaEmAberto, LancamentoCarregado, the
// stored totals). With `tributos_rt` the tax-reform rows come along too;
// with `jx` (the JX edition's data module exists) and a VendasItensOSJX table
// in the database, each line's service-order data.
// One local transaction: a failure leaves the work tables empty.
void CarregarLancamento(db::Connection& principal, db::Connection& local, const LancamentoAberto& lancamento,
                        bool tributos_rt, VendaEmCurso& venda, bool jx = false);

}  // namespace quinvo::vendas
