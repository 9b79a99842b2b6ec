#pragma once
// The operations of the current account's dialogs on the database: future
// entries (redeem, postpone, delete), transfer to another month and ledger,
// the correction of one entry, the batch change of due dates, the search and
// the observations. Each user action is one transaction.
#include <optional>
#include <string>
#include <vector>

#include "finance/ledger/data/ledger_store.h"
#include "platform/db/query.h"

namespace quinvo::finance {

// The future entries listed for a ledger: under 121721 for a bank, 121128
// for the free ledger.
ConsultaSql SqlFuturos(int empresa, const Razao& r);

// Turns the future entries into ledger entries of `destino` (Pago "N",
// Saldo 0) with their document rows; a future entry no longer there (another
// station redeemed or deleted it), or whose number a ledger entry already
// holds, is skipped. The new entry numbers.
std::vector<int> ResgatarFuturos(db::Connection& c, int empresa, const Razao& destino, const std::vector<int>& numeros);
// The new due date of the future entries (their document rows keep theirs).
void ProrrogarFuturos(db::Connection& c, int empresa, const std::vector<int>& numeros, const Date& vencimento);
void ExcluirFuturo(db::Connection& c, int empresa, int numero);

// The entries open for transfer: of the ledger, due in the period, Transferido "N".
ConsultaSql SqlTransferiveis(int empresa, int num_banco, const Date& de, const Date& ate, int ordem);
struct Transferencia {
  int empresa = 0;
  Razao destino;
  std::string mes_texto, ano_texto;  // "Mês desejado", "Ano desejado" as typed
  bool futuro = false;       // "Lançar para lançamentos futuros"
  bool pago = false;         // "Transferir Lançamento(s) PAGO?"
  std::optional<double> percentual;  // "% para Antecipação"
  Date hoje;
};
struct ResultadoTransferencia {
  int movidos = 0;
  double creditos = 0;
  double taxa = 0;  // the anticipation fee written (0: none)
};
// Moves the entries: the amounts, document, description, payment amount,
// additions, confirmation, chart id, client and supplier go with them, and
// the document row; the payment date, source label, entry type,
// instalments, sale, carrier and history stay behind (the destination's paid
// tick and the anticipation decide the payment state);
// the due date is the source's day + "/" + the month text + "/" + the year
// text, read by the converter, whose error (a day the month lacks, a text
// that is no date) moves nothing.
ResultadoTransferencia TransferirLancamentos(db::Connection& c, const Transferencia& t, const std::vector<int>& numeros);

// The correction of one entry (maintenance, F6).
struct Correcao {
  int empresa = 0;
  int num_lancamento = 0;
  Date DataLanc, DataVencto;
  std::optional<Date> DataPagto;
  std::string NumDocumento, Descricao, Historico;
  double Valor = 0, ValorPagto = 0, Acrescimos = 0;
  bool Confirmado = false, Pago = false;
  std::optional<int> IdPC, NumeroCli, CodFornecedor;
  std::string usuario, computador;
};
// False when the entry is no longer there (nothing written).
bool CorrigirLancamento(db::Connection& c, const Correcao& k);

// The new due date of the chosen entries (an entry no longer there is
// skipped); nothing else of the ledger changes.
void AlterarVencimentos(db::Query& contas, int empresa, const std::vector<int>& numeros, const Date& vencimento);

// The search of "Localizar": kind 0 description, 1 document, 2 debit, 3
// credit, 4 entry number; the amounts from v to v + 50.
enum class Busca { Descricao, Documento, ValorDespesa, ValorReceita, Numero };
ConsultaSql SqlLocalizar(int empresa, Busca tipo, const std::string& texto);

// The observation of an entry ("" when none) and its recording (one row per entry).
std::string LeObservacao(db::Table& obs, int num_lancamento);
void GravaObservacao(db::Table& obs, int num_lancamento, const std::string& texto);

}  // namespace quinvo::finance
