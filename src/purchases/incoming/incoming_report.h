#pragma once
// "Relatório de NF Entradas": the incoming invoices of a period on the text
// report, either every partner with the period's tax assessment or one
// supplier with its totals. Pages of 50 lines of 119 columns.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::purchases {

struct LinhaRelatorioEntrada {
  int CodFornecedor = 0, NumeroNF = 0;
  std::string Fornecedor, Especie;
  std::optional<Date> DataEntrada, DataVencto;
  double ValorICMS = 0, ValorIPI = 0, ValorNF = 0;
  std::optional<double> ValorVencto;
};

struct RelatorioEntradas {
  std::string empresa;              // the main form's company caption
  Date de, ate;
  std::optional<std::string> fornecedor;  // the supplier report: its name
  std::vector<LinhaRelatorioEntrada> notas;  // in the register's order
  double icms_emitidas = 0, ipi_emitidas = 0;  // of the company's own NF-e of the period
  std::string regime_tributario;
};

// The printed rows: one per (issuer, number) in the complete report, one per
// number in the supplier report.
std::vector<LinhaRelatorioEntrada> LinhasRelatorio(const RelatorioEntradas& r);

// Draws the report on `rd` (opened here). With `antes_de_fechar` the report
// is closed too (its preview opens), right after that runs.
void ImprimirRelatorioNFEntradas(report::TRDprint& rd, const RelatorioEntradas& r,
                                 const std::function<void()>& antes_de_fechar = {});

}  // namespace quinvo::purchases
