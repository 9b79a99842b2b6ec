#pragma once
// The chart-of-accounts text reports of the current account: by movement
// type, by day and the weekly summary, printed on a text-report component
// from rows already read (one list of entries per movement type).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::finance {

enum class EstadoPago { Pagos, NaoPagos, Todos };
// " - PAGOS", " - NÃO PAGOS", " - PAGOS E NÃO PAGOS".
std::string SufixoPago(EstadoPago e);

// The single-month check of the menu: "" or the refusal.
std::string ChecaPeriodoMesmoMes(const Date& de, const Date& ate);

struct LancamentoPlano {
  int NumLancamento = 0;
  Date DataVencto;
  std::optional<Date> DataPagto;
  std::string NumDocumento, Descricao, Pago;
  double Debito = 0, Credito = 0, ValorPagto = 0;
};
struct TipoMovimentoRel {
  int IdPC = 0;
  std::string Codigo, Descricao;
  std::vector<LancamentoPlano> lancamentos;  // in the order of the date basis
};

// A work row of the day report, as the work table `ContaCorrenteMovDia`
// holds it.
struct LinhaMovDia {
  int NumLancamento = 0, IdPC = 0;
  Date DataVencto;
  std::optional<Date> DataPagto;
  double Valor = 0;
  std::string NumDocumento, Descricao, DescricaoIdPC;
  double ValorOriginal = 0;
  std::string Pago;
};

// A work row of the weekly summary, as `ContaCorrenteMovSem` holds it, and
// a date's totals, as `SemanasPorMes` holds them.
struct LinhaMovSem {
  int NumLancamento = 0;
  Date DataVencto;
  std::optional<Date> DataPagto;
  double Debito = 0, Credito = 0, ValorBaixado = 0;
  int DiaSemana = 0;  // 1 Sunday to 7 Saturday, of the date of the basis
};
struct DiaSemanaRel {
  Date data;
  int semana = 0;  // ISO 8601 week
  double debito = 0, credito = 0, baixado = 0;
};

struct OpcoesRelPlano {
  std::string empresa;        // the company's name
  // Selects a movement type's ledger entries when the report reaches it;
  // unset, the entries the type already holds.
  std::function<std::vector<LancamentoPlano>(const TipoMovimentoRel&)> seleciona;
  bool debitos = true;        // "Débitos" or "Créditos"
  bool data_pagto = false;    // "Utilizar Data Pagto"
  bool todos_movimentos = true;  // "Todos" or "Selecionado"
  bool simples = false;       // "Exibir relatório simples"
  EstadoPago pago = EstadoPago::Todos;
  // The wait window of the run: shown from the step each report names and
  // freed before the preview (or when nothing is printed).
  std::function<void()> mostra_espera, libera_espera;
  // The day report's work table: writes the run's rows and gives them back
  // as the table holds them; then removes them (before the preview).
  std::function<std::vector<LinhaMovDia>(const std::vector<LinhaMovDia>&)> grava_movimento_dia;
  std::function<void()> remove_movimento_dia;
  // The weekly summary's work tables: writes the run's rows, totals them per
  // date and gives the dates back in date order; then removes the run's rows.
  std::function<std::vector<DiaSemanaRel>(const std::vector<LinhaMovSem>&)> grava_movimento_semana;
  std::function<void()> remove_movimento_semana;
};

// Each report sets the component's page, opens it, prints and closes it.
void RelatTipoMovimento(report::TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);
// False when no entry was found (nothing printed: "Não existem dados no período informado!").
bool RelatPorDia(report::TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);
// False when no entry was found (nothing printed, no message).
bool RelatResumoSemanal(report::TRDprint& rd, const OpcoesRelPlano& o, const std::vector<TipoMovimentoRel>& tipos);

// ISO 8601 week of a date (weeks begin on Monday; week 1 holds the first Thursday).
int SemanaIso(const Date& d);
// "sábado, 1 de março de 2025".
std::string DataPorExtenso(const Date& d);

}  // namespace quinvo::finance
