#pragma once
// The receivables of a stored sale: the receivable (CtrlFaturamento) and the
// current-account entry (ContaCorrente) of one installment, and the loops
// over the installments of a receipt and of an invoice that write them. All
// run in the caller's transaction; a row is not written again when an
// identical one exists.
#include <string>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "sales/common/sale_screen.h"

namespace quinvo::vendas {

struct ContextoFaturamento {
  int NumeroVenda = 0;
  int NumeroCli = 0;   // of the stored header
  int CodEmpresa = 0;
  Date Emissao;        // "Data Emissão" of the installments page, or today
  TipoFaturamento Faturamento = TipoFaturamento::Nenhum;
  bool Servicos = false;  // movement "NFSe" or "NFSe Nacional"
  std::string Fantasia;   // of the client
  std::string Nome;
  bool LancamentoPorBanco = false;
  bool LancamentoLivre = false;
  std::optional<BancoContaCorrente> Banco;
};

// NumeroFatParcela, VencimentoFatParcela, ValorFatParcela as the grid shows them.
struct ParcelaAtual {
  std::string Numero;
  std::string Vencimento;  // day/month/year
  std::string Valor;       // thousands points allowed
};

// "D", "B", "AV", "DP", "DN", "CH", with "SE" for services; empty for no choice.
std::string CodigoCobranca(TipoFaturamento f, bool servicos);

// The due date moved by sales setting 5 ("Data do Crédito na Conta = D+n"):
// n days on, then a Friday, Saturday or Sunday to the following Tuesday.
// "Data do Vencimento" (or a text that is no valid date) keeps the date.
std::string DataCreditoParcela(std::string_view vencimento, std::string_view vencto_boletos);

// The installment value of a grid cell: thousands points dropped, decimal comma.
double ValorParcelaGrade(std::string_view valor);

struct ContextoVenda;
struct VendaEmCurso;

// The receivables (and current-account entries) of the installments of a
// stored receipt: every grid row, the entry whatever the account choice.
void GravarParcelasRecibo(ContextoVenda& ctx, const VendaEmCurso& venda);

// The receivables of the installments of the invoiced sale `numero`, each
// due on its credit date (sales setting 5), with a current-account entry
// when the installments page chose an account and `conta_corrente` allows it.
void GravarReceberDaNota(ContextoVenda& ctx, int numero, bool conta_corrente);

// The sum of the installments of the grid (thousands dots left out).
double SomaParcelas(const PaginaVencimentos& v);

// Writes the receivable; false when an identical one was there.
bool GravarFaturamento(db::Connection& c, const ContextoFaturamento& ctx, const ParcelaAtual& p);

// The payment data text of a deposit or cheque from the answer of its input box.
std::string DadosPagamento(TipoFaturamento f, std::string_view resposta);
// The caption and prompt of the input box of a deposit or cheque; empty for the others.
struct PerguntaPagamento {
  std::string titulo, pergunta;
};
PerguntaPagamento PerguntaDadosPagamento(TipoFaturamento f);

// Whether installment `i` of the grid already has its current-account entry
// (the six keys LancarContaCorrente looks up first), under the sale the
// storing will write: the open launch when its header exists, else none
// (a new sale has no entry). `nota`: an invoice's installment, due on its
// credit date; a receipt's, on its due date. Read before the transaction so
// that the deposit or cheque data is asked only where an entry is written.
bool ParcelaComContaCorrente(const ContextoVenda& ctx, const VendaEmCurso& venda, size_t i, bool nota);

// Writes the current-account entry; false when an identical one was there.
bool LancarContaCorrente(db::Connection& c, const ContextoFaturamento& ctx, const ParcelaAtual& p,
                         std::string_view dados_pagamento);

}  // namespace quinvo::vendas
