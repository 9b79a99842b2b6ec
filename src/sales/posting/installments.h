#pragma once
// The installment grid of a sale: one row per installment with its number
// (document number and letter), due date, value and weekday; due dates kept
// off weekends or moved to the client's billing weekday.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"
#include "sales/common/sale_screen.h"

namespace quinvo::vendas {

struct EntradaGradeParcelas {
  std::string qtde_parcelas;       // "Qtde. Parcelas"
  std::string intervalo_dias;      // "Intervalo de Dias"; empty: intervalo_carregado
  std::string entrada;             // "Entrada em R$"
  Date vencimento;                 // VencimentoParcela: the first due date
  double valor_parcela = 0;        // ValorParcela
  double valor_faturar = 0;        // ValorFaturarVenda
  double diferenca = 0;            // DiferencaParcelas: above 0 when the installments do not add up
  int intervalo_carregado = 0;     // IntervaloDiasCarregado
  std::string numero_documento;    // NumeroDocumentoVenda
  std::string dia_faturamento;     // the client's DiaFaturamento
  std::string vencto_faturas;      // sales setting 4
  bool movimento_nfse = false;     // "NFSe" or "NFSe Nacional"
  std::string descontos;           // "Descontos" of the NF-e calculation page
};

struct GradeParcelas {
  std::vector<ParcelaGrade> parcelas;
  Date vencimento;      // VencimentoParcela afterwards: one interval after the last installment
  double diferenca = 0; // DiferencaParcelas afterwards (the last value when recomputed)
  int linha_parcela = 1;
  int qtde_parcelas = 0;
};

// Throws for an interval that is not a number (the rows built so far are lost
// with the exception).
GradeParcelas MontarGradeParcelas(const EntradaGradeParcelas& e);

// The letter(s) of installment r (from 1): A .. X without W, then AA, AB ...
std::string LetraParcela(int r);

// The days from `data` to the next weekday named by the billing day word
// ("QUARTA-FEIRA"); 0 when the word names no weekday or the date's own.
int DiasAteDiaFaturamento(const Date& data, std::string_view dia_faturamento);

Date SomaDias(const Date& d, int dias);
int DiaDaSemana(const Date& d);  // 0 = Sunday ... 6 = Saturday

}  // namespace quinvo::vendas
