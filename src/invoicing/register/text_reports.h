#pragma once
// The register's text-mode reports: the history of the listed sales until
// they became invoices, the PIS/COFINS totals per outgoing CFOP and the
// totals of one product group under one CFOP. Pages of 70 lines; the line
// counter is the caller's and moves on here.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::invoicing::registro {

inline constexpr int kLinhasPagina = 70;

// Sets the engine as the register's reports use it: 70 lines of `colunas`,
// 10 cpp, preview on, plain pages, the print button on; then opens it.
void PreparaRelatorioTexto(report::TRDprint& rd, int colunas);

struct HistoricoVenda {
  Date Data;
  std::string Situacao;
};

// The page heading of "Histórico até ser NF" (lines 1 to 3); the counter
// goes to 4.
void CabecalhoHistorico(report::TRDprint& rd, const std::string& empresa, int& linha);
// One sale's block from line `linha` on, new pages after line 70; the
// separator is printed without moving the counter. `mensagens` runs before
// each history line (the pending window messages).
void ImprimirHistoricoVenda(report::TRDprint& rd, int& linha, const std::string& nome, int numero_venda,
                            const std::string& numero_nf, const std::vector<HistoricoVenda>& historico,
                            const std::function<void()>& mensagens = {});

// The totals of one CFOP of the PIS/COFINS report; an amount no item gave
// stays empty.
struct TotalCFOP {
  std::string CFOP;
  std::optional<double> ValorPIS{}, ValorCOFINS{}, ValorPISST{}, ValorCOFINSST{}, ValorTotal{};
};
struct ItemCFOP {
  std::string CFOP, CodGrupo, CodProduto;
  std::optional<double> ValorPIS, ValorCOFINS, ValorPISST, ValorCOFINSST, ValorUnitItem, ValorTotalItem;
};
void ImprimirTotalPISCOFINS(report::TRDprint& rd, const std::string& empresa, const std::string& periodo,
                            const std::vector<TotalCFOP>& totais);

// Per product of the group under the CFOP: the sum of its items.
struct TotalProduto {
  std::string CodGrupo, CodProduto, CFOP;
  double ValorUnit = 0, ValorTotal = 0;
};
void ImprimirTotalGrupos(report::TRDprint& rd, const std::string& empresa, const std::string& periodo,
                         const std::string& grupo, const std::string& cfop, const std::vector<TotalProduto>& totais);

}  // namespace quinvo::invoicing::registro
