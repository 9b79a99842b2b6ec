#pragma once
// The rules of the current account (cash book): the ledger numbers, the
// month-balance arithmetic in ten-thousandths, the due dates of repeated
// entries, the listing order and the texts the ledger writes. Plain C++: no
// database, no widgets.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::finance {

// The free ledger (entries of no registered bank) and the waiting place of
// future entries not yet tied to a bank. Fixed numbers, not generator values.
inline constexpr int BANCO_LANCAMENTO_LIVRE = 121128;
inline constexpr int BANCO_LANCAMENTO_FUTURO = 121721;
inline constexpr std::string_view kNomeLancamentoLivre = "LANCAMENTO LIVRE";

// ---- money -----------------------------------------------------------------

// a + b and a - b of amounts in ten-thousandths.
int64_t SomaMoeda(int64_t a, int64_t b);
int64_t SubtraiMoeda(int64_t a, int64_t b);
// The amount in ten-thousandths, rounded to the nearest integer (ties to even).
int64_t DezMilesimos(double valor);
double DeDezMilesimos(int64_t unidades);

// Two decimals by ABNT NBR 5891 (the rounding of the month recomputation).
double ArredondaAbnt2(double valor);

// The balance after one entry: + credit when it is above zero, otherwise
// - debit when that is above zero, otherwise unchanged; in ten-thousandths.
double AplicaLancamento(double saldo, double debito, double credito);

// "###,##0.00": "1.234,56", "-0,01".
std::string FormataValor(double valor);

// ---- months and dates ------------------------------------------------------

struct MesAno {
  int mes = 0;
  int ano = 0;
  bool operator==(const MesAno&) const = default;
};

MesAno MesAnterior(MesAno m);
MesAno MesAnoDe(const Date& d);
// Characters 4-5 and 7-10 of a day/month/year text; nullopt when they are no
// numbers or no month.
std::optional<MesAno> MesAnoDeTexto(std::string_view data);

// A date typed in a day/month/year box; nullopt when blank or invalid.
std::optional<Date> DataDigitada(std::string_view texto);
// True when the masked box holds nothing ("__/__/____", blanks or empty).
bool DataEmBranco(std::string_view texto);

// The next due date of a repeated entry: with an interval text, that many
// days on (30 when the text is not a number); without one, the same day of
// the next month, clamped to its last day.
Date ProximoVencimento(const Date& atual, std::string_view intervalo);

// The number of entries of "Qtde Lançamentos": 1 when empty or not a number.
int QtdeLancamentos(std::string_view texto);

// " - PARC 2/3" (the count as typed: empty stays empty).
std::string SufixoParcela(int parcela, std::string_view qtde_texto);

// The whole month as period texts, month with two digits: {"01/03/2025", "31/03/2025"}.
struct Periodo {
  std::string inicio, fim;
};
Periodo PeriodoDoMes(MesAno m);

// ---- listing ---------------------------------------------------------------

// "Ordenar por" by the item's position; -1 (nothing chosen) or any other
// position orders by due date. Never built from the combo's text.
inline constexpr std::array<std::string_view, 6> kItensOrdem = {
    "Nº Lançamento", "Data Lançamento", "Data Vencimento", "Data Pagamento", "Nº Documento", "Descrição"};
std::string_view ColunaOrdem(int indice);

enum class ModoExibicao { Consolidados, Despesas, Receitas };
enum class FiltroData { Vencimento, Pagamento };

// The four totals of a listing.
struct Totais {
  double debitos_pagos = 0, debitos_nao_pagos = 0, creditos_pagos = 0, creditos_nao_pagos = 0;
};
// "S" counts as paid, "N" or empty as unpaid, anything else as neither.
void SomaTotais(Totais& t, std::string_view pago, double debito, double credito);

// ---- histories -------------------------------------------------------------

inline constexpr std::array<std::string_view, 10> kHistoricos = {
    "PAGTO ANTECIPADO", "PAGO NO VENCTO", "PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO",
    "NÃO PAGO",         "PROTESTADO",     "RISCO SACADO", "AGUARDANDO",    "BOLETO"};
// What leaving "Histórico" does to "Lançamento PAGO?": ticks it, unticks it
// or (nullopt) leaves it; the text is compared as it stands.
std::optional<bool> HistoricoMarcaPago(std::string_view historico);

// ---- files -----------------------------------------------------------------

// One line of the bank-reconciliation file (Contimatic), without its line
// end. An entry without a chart row has no reduced-code field (one field
// fewer than the header) and an empty chart code.
struct LinhaConciliacao {
  Date vencimento;
  std::optional<int> cod_reduzido;  // of the chart row
  std::string cod_banco;
  double debito = 0, credito = 0;
  std::string descricao, documento;
  std::string codigo_plano;  // of the chart row
  bool tem_plano = false;    // the entry's chart row exists
};
inline constexpr std::string_view kCabecalhoConciliacao =
    "||DATA|COD REDUZIDO|COD BANCO|VALOR||NOME CONTA E NUMERO DOCUMENTO|CODIGO|";
std::string LinhaContimatic(const LinhaConciliacao& l);

// One partner of the receivables and payables summaries.
struct SomaParceiro {
  int codigo = 0;  // NumeroCli or CodFornecedor
  std::string documentos;
  double valor = 0;
};

// ---- accumulated entries ---------------------------------------------------

// The printed balance's colour: black at 0, red below 0, green above 1; a
// balance above 0 and up to 1 keeps the colour of the line before.
enum class CorSaldo { Preto, Vermelho, Verde };
std::vector<CorSaldo> CoresSaldo(const std::vector<double>& saldos);

// A bank name as one file-name component: no separators, no dots alone.
std::string ComponenteArquivo(std::string_view nome);

}  // namespace quinvo::finance
