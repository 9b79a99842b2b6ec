#pragma once
// The cash book in the database: posting, future entries, deletion, the
// batch change of the paid state, the period listing with its notices and
// totals, and the recomputation of a month's running balance. Every user
// action is one transaction; month rows of `Saldo` are found by company,
// ledger number, month and year, a registered bank's also by its code (one
// row each, kept by a unique key).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finance/ledger/ledger_rules.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace quinvo::finance {

// A ledger: a registered bank or the free ledger.
struct Razao {
  int NumBanco = 0;
  std::string CodBanco;
  std::string Banco;
  static Razao Livre() { return {BANCO_LANCAMENTO_LIVRE, "", std::string(kNomeLancamentoLivre)}; }
  bool EhLivre() const { return NumBanco == BANCO_LANCAMENTO_LIVRE; }
};

// The bank of the registry by its number; nullopt when it is not there.
std::optional<Razao> BancoCadastrado(db::Connection& c, int num_banco);

// The values of the new-entry tab, checked by the form.
struct NovoLancamento {
  Razao razao;
  int CodEmpresa = 0;
  Date DataLanc;
  Date DataVencto;  // the first due date
  std::string NumDocumento, Codigo, Descricao, Historico;
  double Debito = 0, Credito = 0;
  bool Pago = false;
  bool Futuro = false;   // "Lançar para lançamentos futuros"
  bool Repetir = false;  // "Repetir o Lançamento"
  std::string QtdeTexto, IntervaloTexto;  // of the repeat dialog
  std::optional<int> IdPC, NumeroCli, CodFornecedor;
};

struct Gravacao {
  std::vector<int> numeros;  // of ContaCorrente, or of ContaCorrenteFut for future entries
  Date proximo_vencimento;   // the due date after the last one posted
};

// Posts the entry n times (one transaction): ledger rows with their month
// rows, or future rows under BANCO_LANCAMENTO_FUTURO.
Gravacao GravarLancamentoConta(db::Connection& c, const NovoLancamento& l);

// The month row's closing balance, creating the row (opening and closing
// balance = the previous month's closing balance, or 0) when it is missing.
// Runs in the caller's transaction.
double GaranteSaldoMes(db::Connection& c, int empresa, const Razao& r, MesAno m);

// Deletes the entry (found by number, company and its bank code), the month
// row of its due month in the ledger shown (`num_banco`) and its document row
// (one transaction); false when the entry was no longer there.
bool ExcluirLancamentoConta(db::Connection& c, int empresa, int num_lancamento, const std::string& cod_banco,
                            int num_banco);

// F7: marks every entry of the ledger due in the period paid or not paid.
struct OperacaoLote {
  bool pago = true;  // "Tornar PAGO" or "Tornar NÃO PAGO"
  std::string historico = "PAGTO EM LOTE";
  int empresa = 0;
  int num_banco = 0;
  Date de, ate;
  ModoExibicao modo = ModoExibicao::Consolidados;
  int ordem = -1;
  std::string usuario, computador;
  std::function<void()> entre_linhas;  // run after each entry (the window keeps painting)
};
// The entries changed.
int AlterarPagamentoLote(db::Connection& c, const OperacaoLote& op);

// The period listing.
struct FiltroListagem {
  int empresa = 0;
  int num_banco = 0;
  Date de, ate;
  FiltroData data = FiltroData::Vencimento;
  ModoExibicao modo = ModoExibicao::Consolidados;
  bool plano = false;            // "Baseado no Plano de Contas"
  std::optional<int> idpc;       // the chosen chart entry
  int ordem = -1;                // position in "Ordenar por"
};
struct ConsultaSql {
  std::string sql;                 // parameters :Par0, :Par1, ...
  std::vector<db::Value> valores;  // in that order
};
ConsultaSql SqlListagem(const FiltroListagem& f);
// Every ContaCorrente row of one month of a ledger, in the listing order.
ConsultaSql SqlMes(int empresa, int num_banco, MesAno m, int ordem);
// Every ContaCorrente row of the company due in the period, of all ledgers,
// by due date: the listing the bank-reconciliation file is written from.
ConsultaSql SqlConciliacao(int empresa, const Date& de, const Date& ate);

// "Existe(m) lançamento(s) futuro(s). Pressione a tecla F4 para consultar!" or "".
std::string AvisoFuturo(db::Connection& c, int empresa, int num_banco);
// "Saldo Inicial = R$ 1.000,00" or "Não existe saldo para este banco".
std::string AvisoSaldo(db::Connection& c, int empresa, const Razao& r, MesAno m);

// F2: recomputes the month (one transaction).
struct Recalculo {
  int lancamentos = 0;
  double saldo_inicial = 0, saldo_final = 0;
  bool linha_removida = false;  // the month had no entries
};
Recalculo CarregarLancamentosConta(db::Connection& c, int empresa, const Razao& r, MesAno m, int ordem,
                                    const std::function<void()>& entre_linhas = {});

}  // namespace quinvo::finance
