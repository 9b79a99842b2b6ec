#pragma once
// Salesperson commissions: the rows of a search, their recalculation, the
// totals, the banded list and the text list of a salesperson's clients.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"

namespace quinvo::reports {

struct LinhaComissao {
  int CodEmpresa = 0, CodVendedor = 0, NumeroVenda = 0, NumeroCli = 0;
  std::optional<int> NumeroNFe;
  std::string Nome;
  std::optional<Date> DataVenda, DataPagto;
  double ValorVenda = 0, ValorComissao = 0;
  std::string Pago, Tipo;
  std::string Descricao;
  std::optional<double> ValorUnitItem;
  std::string PesoBruto;
};

// A stored value as the list keeps it: formatted "0.00" and read back.
double DuasCasas(double v);
// ValorVenda x percentage / 100, unrounded.
double Comissao(double valor_venda, double percentual);

struct TotaisComissao {
  double a_pagar = 0;  // ValorComissao of the rows with Pago "N"
  double vendas = 0;   // ValorVenda of every row
};
TotaisComissao SomaComissoes(const std::vector<LinhaComissao>& linhas);
// "Total à pagar de comissões: R$ 1.234,50".
std::string RotuloAPagar(double total);

// The banded list (A4 landscape): `nfe` puts NumeroNFe in the first column.
report::Document RelatorioComissoes(const std::string& linha_vendedor, const std::vector<LinhaComissao>& linhas,
                                    bool nfe, const TotaisComissao& t);

// F2: 70 x 84; names from line 7 on page 1 (64), from line 3 on the next (68).
void ListagemClientesVendedor(report::TRDprint& r, const std::string& empresa, const std::string& vendedor,
                              const std::vector<std::string>& clientes);
// "C:\Quinvo\TXT\Listagem_Clientes_Vendedor" + ddmmyyyy + hhnnss + ".TXT".
std::string ArquivoClientesVendedor(const DateTime& agora);

}  // namespace quinvo::reports
