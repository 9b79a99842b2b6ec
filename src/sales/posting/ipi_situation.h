#pragma once
// The IPI tax situation and framing code of a work line, asked or set by
// rule, and the pick lists of the item entry page (CFOPs, NCMs, units).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/sale_screen.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

// The situations the IPI dialog offers for the sale's movement.
const std::vector<std::string>& SituacoesIPI(std::string_view movimento);
// A CFOP of goods coming back (as written in the CFOP combo, "5.202").
bool CFOPDevolucao(std::string_view cfop);

struct EntradaCSTIPI {
  PaginaClienteVenda cliente;
  int CRTEmpresa = 3;
  std::string TipoEmpresa;   // company setting 42: "1 - INDÚSTRIA" or "2 - COMÉRCIO"
  std::string ExibirCSTIPI;  // company setting 47: "SIM" or "NÃO"
  std::string cfop;          // the CFOP of the item page
};

// Shows the dialog with the situations offered, preset with the two values
// given (empty: not preset); answers the situation and the framing code.
using EscolherCSTIPI = std::function<std::pair<std::string, std::string>(
    const std::vector<std::string>& situacoes, const std::string& cst, const std::string& enquadramento)>;

// Sets CSTIPI_NFe and cEnqIPI_NFe of the line by the rules, asking when they call for it.
void SelecionarCSTIPI(const EntradaCSTIPI& e, ItemVendaTMP& linha, const EscolherCSTIPI& escolher);

// The CFOPs of an operation type (TipoOperacaoCFOP), by CodFiscalOP; none for
// an empty type (the service movements).
std::vector<std::string> CarregarCFOPs(db::Connection& c, const std::string& tipo);
std::vector<std::string> CarregarNCMs(db::Connection& c);
// The registered units; rows whose unit is null are deleted.
std::vector<std::string> CarregarUnidades(db::Connection& c);

// The Simples Nacional credit rate the company grants for a CFOP (0: none).
double AliquotaCredSNPorCFOP(db::Connection& c, int cod_empresa, std::string_view cfop);

}  // namespace quinvo::vendas
