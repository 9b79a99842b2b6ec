#pragma once
// The one write-off of a slip payment (from a CNAB return or a bank-API
// query): the slip's ledger entry marked paid with the amount credited and
// a history of on time, early or late, and the receivable marked paid by
// slip ("BP"); the sale behind it found and, in the VQ edition, the payment
// mirrored into that edition's database.
#include <functional>
#include <string>
#include <vector>

#include "finance/billing/data/batch_issue.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::billing {

struct TPagamentoBoletoResultado {
  bool Processado = false;
  // The title had been written off before (its receivable paid, and its
  // ledger entry, when it has one): this write-off changed nothing.
  bool JaBaixado = false;
  int NumeroVenda = 0;
  std::string NumeroFat;
  std::string NomeCliente;
  Date Vencimento;
  DateTime DataPagamento{};
  double ValorPago = 0;
  std::string Mensagem;
};

// "PAGO NO VENCTO", "PAGTO ANTECIPADO" or "PAGO ATRASADO" by the day of the
// payment against the due date.
std::string HistoricoPagamento(DateTime pagamento, const Date& vencimento);

// The sale number of a document: the letters A to J dropped, the digits
// read as an integer ("1234B" -> 1234; 0 when none).
int NumeroDaFatura(const std::string& documento);

// The VQ edition's mirror of a payment (sale, amount, date): set by the
// program while that edition is on; tests put a fake here.
using EspelhoPagamentoVQ = std::function<void(int numero_venda, double valor, DateTime data)>;
void DefinirEspelhoVQ(EspelhoPagamentoVQ espelho);
// The VQ edition's queries closed once a return file's titles are written
// off: set by the program start.
void DefinirFechamentoVQ(std::function<void()> fecha);

// Writes one payment off. Checks first (company, document, date, amount);
// then, in one transaction, the receivable (by company and the document
// without separators) and the ledger entry (by the nosso número read as an
// integer, else the document): nothing is written when the receivable is
// not found. A title written off before is answered true with JaBaixado
// and "Título já baixado." and nothing written. Never raises: the answer's
// Mensagem tells.
bool ProcessarPagamentoBoleto(db::Connection& c, int cod_empresa, const std::string& nosso_numero,
                              const std::string& documento, TPagamentoBoletoResultado& r, double valor_pago,
                              DateTime data_pagamento);

// The write-off report of a CNAB return (70 x 83, 10 cpi).
void CabecalhoRetorno(report::TRDprint& rd, const std::string& nome_empresa);

// One row of the return's review list (the work table Pagamentos): a
// title written off (Pago "S") or one whose write-off failed ("N"), with
// what the return brought.
struct LinhaPagamento {
  int CodEmpresa = 0, NumeroVenda = 0;
  double NumeroCli = 0;
  std::string Nome;
  int NumeroNF = 0;
  std::string NumeroFat;
  Date VencimentoFat;
  double ValorFat = 0;
  Date DataPagto;
  double ValorPagto = 0;
  std::string Pago;
};

// "Total Recebido" (the amounts of the rows paid) and "Total à Receber"
// (the receivables' amounts of the others).
struct TotaisPagamentos {
  double Recebido = 0, AReceber = 0;
};
TotaisPagamentos Totalizar(const std::vector<LinhaPagamento>& linhas);

// "Gravar": each row's DataPagto, ValorPagto and Pago copied into the
// company's receivable of its NumeroFat and into the ledger entry of that
// document (there also Acrescimos = the amount paid less the side above
// zero when something was paid, and Confirmado "N"), all in one
// transaction. The number of rows whose receivable or entry was found.
int GravarPagamentos(db::Connection& c, int cod_empresa, const std::vector<LinhaPagamento>& linhas);

struct ResultadoRetorno {
  std::vector<TPagamentoBoletoResultado> Baixados;  // written off by this run
  // Titles the return brings that had been written off before (the same
  // return posted again, or a posting cut short and repeated): listed
  // apart, counted in no total and not in the review list.
  std::vector<TPagamentoBoletoResultado> JaBaixados;
  std::vector<LinhaPagamento> Revisao;  // the review list
  std::vector<std::string> Falhas;  // "<document>: <message>"
  double Total = 0;                 // paid by this run
  int Titulos = 0;                  // titles read from the file
  // "Retorno recebido com sucesso!", "NENHUM boleto foi pago!" or, when
  // every title paid had been written off before, that it changed nothing;
  // the titles written off before are counted after the first two.
  std::string Mensagem;
};

// Reads a CNAB return of the account's bank through the slip component
// (the reader bounds the file and names a bad line; nothing is written
// then) and writes off every title with an amount received, printing the
// report on `rd`: the titles this run paid with their total, then those
// written off before, apart. Failed write-offs are listed. `fechar_espera`
// closes the caller's wait window once the report is drawn, before its
// preview shows.
ResultadoRetorno ProcessarRetornoCNAB(db::Connection& c, const ContaBoleto& conta, const std::string& arquivo,
                                      boleto::TFiscBoleto& boleto, report::TRDprint& rd, int cod_empresa,
                                      const std::string& nome_empresa, const std::string& campos_empresa,
                                      const std::function<void()>& fechar_espera = {});

// F2 "Tornar PAGO à partir de": every unpaid slip receivable of the company
// due in the period is paid at its due date and amount, with its ledger
// entry; the number of receivables paid.
int TornarPagoPeriodo(db::Connection& c, int cod_empresa, const Date& de, const Date& ate);

}  // namespace quinvo::billing
