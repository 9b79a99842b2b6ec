#pragma once
// F5 of the register: a sale taken out of the register, either deleted with
// every row stored for its invoice, or turned back into a quote ("OS") so it
// can be invoiced again. Each runs in one transaction.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

enum class OpcaoExclusao { Nenhuma, ExcluirNF, GerarOS };

// The tables cleared by sale number, in order, for an edition ("Dremvat"
// adds VendasCertQualidade, "JX" VendasItensOSJX); CtrlFaturamento and
// Vendas itself come first and last and are not in the list.
std::vector<std::string> TabelasDaVenda(const std::string& exibir_modulos);

// Runs the choice on the sale, whatever its situation; nothing when it does
// not exist.
void ExcluirNotaFiscal(db::Connection& fb, OpcaoExclusao opcao, int cod_empresa, int numero_venda,
                       const std::string& exibir_modulos);

}  // namespace quinvo::invoicing::registro
