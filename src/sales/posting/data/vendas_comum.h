#pragma once
// The posting's routines as the sales code calls them: they take the sale in
// progress from the program's globals (VendaAtual, the wizard's pages through
// LerTelaVenda, the client row of MD, the two databases) and fill the sale
// slots when the module registers.
#include "platform/base/component.h"
#include "platform/db/connection.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

// The recalculation options of the sale in progress.
OpcoesRecalculo OpcoesDaVenda(const TelaVenda& tela, const ClienteVenda& cliente, const VendaEmCurso& venda);

// Recalculates the work lines of `local` (each line and its tax-reform rows)
// and puts the totals and the last classification into `venda`.
ResultadoRecalculo RecalcularValoresItemNaBase(db::Connection& local, const OpcoesRecalculo& o, VendaEmCurso& venda);

// The context of a conclusion from the program's globals.
ContextoVenda ContextoDoPrograma();

// The slot routines.
void RecalcularValoresItem(TObject* sender);
void ConcluirVenda(TObject* sender);
void LimparItensTMP(TObject* sender);
// Removes the current row of the work table from the sale.
void ExcluirItemVenda(TObject* sender);
// Classifies the current row of the work table by its CFOP.
void ClassificarItemPorCFOP();
// The same for an item whose row the caller is on, by the item's CFOP (the
// NF-e build's item loop).
void ClassificarItemDoCFOP(std::string_view cfop);
// The seller check of the client query's rows (sales setting 51 "Sim"): the
// refusal's message and a silent abort, the client query closed; accepted,
// the query stays on the client that decided.
void VerificarVendedorDoCliente(TObject* sender);

// Fills the sale slots the posting owns (done once at start).
void RegistrarRotinasPostagem();

}  // namespace quinvo::vendas
