#pragma once
// The sold-products reports: the general and the individual listing of the
// invoiced sales ("Listagem Geral", "Listagem Individual"), the month-by-month
// totals of one group or product ("Listagem Prod. Vendidos") and the two
// spreadsheet exports of the listed sales. Plain values in, the page grid or
// the sheet's cells out; the screen reads the database and shows the result.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"
#include "sales/prints/status_lists.h"

namespace quinvo::reports {

using sales::prints::VisaoValores;

struct ItemVendido {
  int NumeroLanc = 0;
  std::string CodGrupo, CodProduto, Descricao, Unidade, SitTributaria, ClasFiscal, CFOP;
  std::string ValorICMSRet;  // the field's own text
  double ValorICMSRetValor = 0;
  double AliquotaIPI = 0, AliquotaICMS = 0, ReducaoICMS = 0;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0, ValorIPI = 0, ValorICMS = 0, Desconto = 0;
};

struct ParcelaVenda {
  std::string NumeroFat, VencimentoFat, ValorFat;  // as the fields show them
};

struct VendaVendida {
  int NumeroVenda = 0, NumeroCli = 0;
  std::string Nome, NumeroNFe;
  Date DataEmissao;
  double TotalGeral = 0;
  std::vector<ItemVendido> itens;
  // For the complete export only.
  std::string CPF_CNPJ, Transportadora;
  std::vector<ParcelaVenda> parcelas;
};

// What every heading of the three reports reads.
struct CabecalhoVendidos {
  std::string empresa;       // "Razão | Fantasia"
  bool periodo = false;      // "Selecionar Período" ticked
  std::string de, ate;       // the period boxes' texts as they stand ("  /  /    " when empty)
  int mes = 0, ano = 0;      // the month the list was opened in
  bool administrador = false;  // the logged user's Administrador is "Sim"
};

// The report settings of each listing (lines, columns, pitch, preview).
void PreparaListagemGeral(report::TRDprint& r);
void PreparaListagemIndividual(report::TRDprint& r);

// F3: every listed sale with its items (ordered by group), on 70 x 84.
// Opens and fills `r`; the caller ends it (preview, file).
void ListagemGeral(report::TRDprint& r, const CabecalhoVendidos& c, const std::vector<VendaVendida>& vendas,
                   VisaoValores visao);
// F4: one sale item by item, on 50 x 117; `bomba` runs for each item (the
// screen pumps its window messages there).
void ListagemIndividual(report::TRDprint& r, const CabecalhoVendidos& c, const VendaVendida& venda,
                        VisaoValores visao, const std::function<void()>& bomba);

// One row of the work table TotalProdutos.
struct TotalProduto {
  int Mes = 0;
  std::string NumeroNFe, CodGrupo, CodProduto, Descricao;
  double quantidade = 0, valorunititem = 0, valortotalitem = 0, valoripi = 0, valoricms = 0, desconto = 0;
};
// A sale item of the F5 search (items joined with their sales, ordered by
// DataEmissao and NumeroNFe).
struct ItemPeriodo {
  Date DataEmissao;
  std::string NumeroNFe;
  ItemVendido item;
};
// The totals by month, group, product and unit value: each NF-e number once
// in a row's list, in order of first appearance.
std::vector<TotalProduto> AgregaTotalProdutos(const std::vector<ItemPeriodo>& itens);
// One row of the totals at line `l` (a new page with the column heading when
// `l` has reached 50); `l` moves past the row and its NF-e list.
void ImprimeProdutos(report::TRDprint& r, int& l, const TotalProduto& t, VisaoValores visao);
// F5: the months 1 to 12 of the totals, on 50 x 117.
void ListagemProdVendidos(report::TRDprint& r, const CabecalhoVendidos& c, const std::vector<TotalProduto>& totais,
                          VisaoValores visao);

// "ACME S/A - Filial" -> "ACMESAFilial": the client word of the file names,
// without ".", "/", blanks, "_" and "-", and without the backslash, which
// would split the path; every other character stays.
std::string PalavraCliente(const std::string& nome);
// The text files of F3 and F4 ("C:\Quinvo\TXT\..."). `cliente`: "Clientes
// Selecionados" chosen; `nome` the current sale's client.
std::string ArquivoListagemGeral(const CabecalhoVendidos& c, bool cliente, const std::string& nome);
std::string ArquivoListagemIndividual(const CabecalhoVendidos& c, bool cliente, const std::string& nome);

// The cells of a sheet, rows and columns from 1.
struct CelulaPlanilha {
  int linha = 0, coluna = 0;
  std::string texto;
  // A number cell instead of a text.
  std::optional<double> numero{};
};
// The complete export: one row per item and instalment of each sale.
std::vector<CelulaPlanilha> ExportacaoCompleta(const std::vector<VendaVendida>& vendas);
// The grouped export: the items of all sales summed by group, product and
// description, ordered by description.
std::vector<CelulaPlanilha> ExportacaoAgrupada(const std::vector<VendaVendida>& vendas);
// "C:\Quinvo\XLS\ListaProdVendidos_" [+ "Agrupado_"] + first + "_" + last + ".xlsx",
// from the issue dates of the first and the last listed sale.
std::string ArquivoExportacao(const std::vector<VendaVendida>& vendas, bool agrupado);

}  // namespace quinvo::reports
