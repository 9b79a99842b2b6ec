#pragma once
// The rules of the incoming-invoice register without a database: the
// installment letters and the installment calculation of the manual entry,
// the order clauses of the register, the consolidation of the month's
// invoices with the company's own entry invoices, and the summary captions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::purchases {

// The 23 installment letters "A" to "V" and "X" (no "W").
inline constexpr std::string_view SufixosParcela = "ABCDEFGHIJKLMNOPQRSTUVX";
inline constexpr int kMaxParcelas = 23;

// Installment i (from 1) of document `numero`: "123A"; empty beyond the 23rd.
std::string NumeroParcela(std::string_view numero, int i);

// The inputs of "Calcular" as the form holds them.
struct EntradaParcelas {
  std::string numero_nf;       // "N° NF"
  std::string valor_nf;        // "Valor NF" (regional decimal text)
  std::string entrada;         // "Entrada em R$"
  std::string qtde;            // "Qtde. Parcelas"
  std::string segundo_dias;    // "2° Vencimento" (days)
  std::string intervalo_dias;  // "Intervalo de Dias"
  std::string primeiro;        // "1° Vencimento" as typed ("__/__/____" blank)
};

struct LinhaParcela {
  std::string parcela, numero, vencimento, valor;  // the four grid columns
};

struct ResultadoParcelas {
  std::string erro;  // a refusal, shown and nothing else changes
  std::vector<LinhaParcela> linhas;  // the rows written
  // "Calcular" of the manual entry: the grid's installments (it gets one
  // row more for its header; -1 when the calculation stopped before it was
  // resized) and the conversion error that stopped it after `linhas`.
  int parcelas = -1;
  std::string falha;
};

// "Calcular": the installments of (V − E) over P from the first due date;
// the last one takes the rounding difference. A first due date that is no
// date stops it before the rows; a "Intervalo de Dias" that is no number
// after the second row.
ResultadoParcelas CalculaParcelas(const EntradaParcelas& e);

// "Calcular" of the billing dialog: the total less the down payment over
// the count, the first due date `primeiro_dias` after the base date, then
// every `intervalo_dias`; a count that is empty, zero or not a number, or an
// interval that is not a number, is refused.
ResultadoParcelas CalculaFaturamento(std::string_view numero, const Date& base, double total,
                                     std::string_view entrada, std::string_view qtde, std::string_view primeiro_dias,
                                     std::string_view intervalo_dias);

// True when a mask edit's text is the blank date.
bool DataEmBranco(std::string_view texto);

// " Order By ..." for the text of an "ORDENAR LISTA POR" box (empty for
// any other text), and the work table's order column.
std::string OrdemRegistro(std::string_view escolha);
std::string OrdemConsolidada(std::string_view escolha);

// A key typed into an amount field: the key to keep ("," for "." and ",",
// digits and backspace), or nullopt when it is refused (the field shows the
// message and empties); Enter and Escape are refused too.
inline constexpr const char* kSomenteNumeros = "Não digite LETRAS e/ou ESPAÇOS nesse campo!";
std::optional<wchar_t> FiltraTeclaValor(wchar_t key);

// A register row (an invoice of NFEntradas).
struct NotaRegistro {
  int CodEmpresa = 0, CodFornecedor = 0, NumeroNF = 0;
  std::string Fornecedor, Especie;
  std::optional<Date> DataVencto, DataEntrada;
  double ValorICMS = 0, ValorIPI = 0, ValorVencto = 0, ValorNF = 0;
  std::optional<int> TipoNF;
};

// One item row of an own entry invoice (sale joined with its items).
struct NotaPropria {
  int CodEmpresa = 0, NumeroCli = 0, NumeroNFe = 0, NumeroVenda = 0;
  std::string Nome, Situacao, CFOP;
  Date DataEmissao;
  double TotalGeral = 0, TotalICMS = 0, TotalIPI = 0;
};

// A row of the consolidated work table.
struct LinhaConsolidada {
  NotaRegistro nota;
  char Tipo = 'F';  // 'F' register, 'P' own entry invoice
  int NumeroVenda = 0;
};

struct Totais {
  double valor = 0, icms = 0, ipi = 0;                         // supplier invoices
  double valor_proprio = 0, icms_proprio = 0, ipi_proprio = 0;  // own entry invoices
};

struct Consolidacao {
  std::vector<LinhaConsolidada> linhas;
  Totais totais;
};

// Consolidates the register rows and the own entry invoices: one row per
// (company, issuer, number), the first wins; own rows other than "NF" are
// skipped; an import CFOP (first digit 3) adds the ICMS to the value.
Consolidacao Consolida(const std::vector<NotaRegistro>& registro, const std::vector<NotaPropria>& proprias);

// The summary captions of the register and consolidated pages.
struct Rotulos {
  std::string mes, total, icms, ipi, qtde;                    // register page
  std::string mes_c, total_c, icms_c, ipi_c, qtde_c;          // consolidated page
};
Rotulos RotulosResumo(const Totais& t, int mes, int ano, int qtde_registro, int qtde_consolidada,
                      std::string_view regime_tributario, std::string_view tipo_empresa);

}  // namespace quinvo::purchases
