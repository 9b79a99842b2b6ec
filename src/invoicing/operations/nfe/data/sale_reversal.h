#pragma once
// What a sale posting wrote, undone once SEFAZ registered the cancellation
// of its NF-e: order links, commissions, current-account entries with their
// documents, the stock taken (with the extra products), the receivables,
// the sale's state, the client's purchase summary and the order number.
// All of it runs in one transaction; a mark kept in the fiscal folder from
// before the transaction until its commit lets the next opening of the
// cancellation finish a reversal that a failure interrupted.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::operations {

struct EstornoVenda {
  int cod_empresa = 0;
  int numero_venda = 0;
  std::string numero_nfe;  // as typed on the cancellation form
  Date hoje;
  // Called before each step (1 to 9) and after each item, so that a test
  // can make a step fail; the pump of window messages in the form.
  std::function<void(int etapa)> antes_da_etapa;
};

// Steps 1 to 9 in one transaction. A sale already in "C" or "CPD" was
// reversed before: nothing is done. False when the sale is not on file.
bool EstornaVendaCancelada(db::Connection& conn, const EstornoVenda& e);

// The record of a cancellation without a sale on file: a sale row in "C"
// with its key row, and the release of an order number of the NF-e (which
// such a row never holds) in one transaction. The new NumeroVenda.
struct CancelamentoSemVenda {
  int cod_empresa = 0;
  std::string numero_nfe, chave, protocolo;
  Date hoje;
};
int GravaCancelamentoSemVenda(db::Connection& conn, const CancelamentoSemVenda& c);

// The pending marks, one file per sale in the folder "EstornosPendentes"
// of the company's NF-e folder.
void MarcaEstornoPendente(const EstornoVenda& e);
void LimpaEstornoPendente(const EstornoVenda& e);
std::vector<EstornoVenda> EstornosPendentes(int cod_empresa);
// Finishes every pending reversal of the company (each in its own
// transaction) and removes its mark; the numbers of the NF-e finished. A
// reversal that fails again keeps its mark and raises.
std::vector<std::string> ConcluiEstornosPendentes(db::Connection& conn, int cod_empresa, const Date& hoje);

}  // namespace quinvo::invoicing::operations
