#pragma once
// The purge of old records: sales, current-account entries, incoming
// invoices and purchase orders deleted for good by a period, a range of NF-e
// numbers or a range of order numbers. Each sale goes with its detail rows
// in one transaction, so a failure never leaves a sale without its details
// or details without their sale.
#include <functional>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::system_tools {

inline constexpr const char* kDataVazia = "__/__/____";

// The criteria as the form holds them; the pass that used a criterion
// empties it (and the order pass unselects its buttons).
struct CriteriosLimpeza {
  std::string data_de = kDataVazia, data_ate = kDataVazia;  // "dd/mm/yyyy" edit texts
  std::string nf_de, nf_ate;
  std::string pedido_de, pedido_ate;
  bool vendas_e_conta_corrente = false;  // "Limpar Vendas (NFe) e Conta Corrente"
  bool vendas = false;                   // "Limpar Vendas (NFe)"
  bool conta_corrente = false;           // "Limpar Conta Corrente"
  bool pedidos = false;                  // "Limpar PD, OS, VL"
  bool pedido_compras = false;           // "Limpar Pedido de Compras"
};

// What the purge asks of its window.
struct InterfaceLimpeza {
  // "ATENÇÃO! Feche o programa QUINV de TODAS as máquinas da rede ..."; true
  // for OK. Empty: OK.
  std::function<bool()> confirma;
  // The exclusive-access check: returns when the database may be used alone,
  // raises (EAbort) otherwise, which stops the whole purge.
  std::function<void()> verifica_acesso;
  // A failure text of the NF-number pass ("Falha no DELETE FROM VendasCCe").
  std::function<void(const std::string&)> falha;
  // The progress bar: a loop of `maximo` rows starts (0 resets the bar); one
  // row done (after the GUI processed its pending messages).
  std::function<void(int maximo)> progresso;
  std::function<void()> avanca;
  // The wait window on (true) or off.
  std::function<void(bool)> espera;
};

inline constexpr const char* kConfirmacaoLimpeza =
    "ATENÇÃO! Feche o programa QUINV de TODAS as máquinas da rede e clique em OK para continuar.";

// The datasets the purge runs its statements through: the main data
// module's scratch queries (ZQuery1 for the deletes, ZQuery2 for the rows a
// pass walks, ZQuery3 for the look-ups of one row), all set on the purge's
// connection; and, for the current account of the NF-number pass, MD_Tb's
// ledger query ZQyContaCorrente and its tables ZTbContaCorrenteDoc,
// ZTbContaCorrenteDocFut and ZTbContaCorrenteFut, on the same connection.
struct ConsultasLimpeza {
  db::Query& comandos;
  db::Query& linhas;
  db::Query& consulta;
  db::Query& conta_corrente;
  db::Table& conta_corrente_doc;
  db::Table& conta_corrente_doc_fut;
  db::Table& conta_corrente_fut;
};

// Runs the passes whose criteria are filled, in order: the period pass, the
// NF-number pass, the order and purchase-order passes. Invalid dates and NF
// numbers stop it with the conversion error; database errors of the period,
// order and purchase-order passes stop it with the database's error (the
// sale in progress stays whole).
void Limpeza(db::Connection& conn, const ConsultasLimpeza& consultas, int empresa, CriteriosLimpeza& criterios,
             const InterfaceLimpeza& ui);

}  // namespace quinvo::system_tools
