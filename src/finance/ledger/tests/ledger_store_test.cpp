/*
 * Runs posting, deletion, recomputation, notices, listing and batch payment against the test
 * database. A posting writes the entry and moves the month's row in Saldo, which opens with the
 * closing balance of the month before, or at 0 when that row does not exist. The recomputation
 * rebuilds the same row and the entries' running balances from the entries themselves, so months
 * must be recomputed in order. Future entries go to their own table and touch no month row. Month
 * rows are told apart by company, bank, bank code, month and year.
 */
#include "finance/ledger/data/ledger_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "finance/ledger/tests/ledger_fixture.h"
#include "platform/base/clock.h"
#include "platform/db/error.h"
#include "platform/db/fb_connection.h"
#include "sales/posting/data/receivables.h"

namespace quinvo::finance {
namespace {

using testing::LedgerDb;

class LedgerStore : public LedgerDb {};

// Builds a valid single posting of company 1 whose entry date and due date are the same; each test
// then changes just the fields it is about.
NovoLancamento Entrada(const Razao& r, Date venc, double debito, double credito) {
  NovoLancamento l;
  l.razao = r;
  l.CodEmpresa = 1;
  l.DataLanc = venc;
  l.DataVencto = venc;
  l.Descricao = "ALUGUEL";
  l.Debito = debito;
  l.Credito = credito;
  return l;
}

TEST_F(LedgerStore, FirstEntryEverCreatesTheMonthRowAtZero) {
  const auto g = GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 3, 10}, 100, 0));
  // An assertion and not an expectation, because numeros[0] is read right below and must exist.
  ASSERT_EQ(g.numeros.size(), 1u);
  EXPECT_GT(g.numeros[0], 0);
  // There is no February row, so March opens at 0 and closes at 0 - 100 = -100.
  EXPECT_EQ(Value("SELECT SaldoInicial, Saldo FROM Saldo WHERE NumBanco = 5 AND Mes = 3"), "0|-100");
  // The entry stores the running balance after itself, and ValorPagto already holds the amount
  // although Pago is "N".
  EXPECT_EQ(Value("SELECT Saldo, Pago, Transferido, ValorPagto, CodBanco FROM "
                  "ContaCorrente WHERE NumLancamento = " +
                  std::to_string(g.numeros[0])),
            "-100|N|N|100|001");
}

TEST_F(LedgerStore, MonthRowArithmetic) {
  // January opens from December of the year before.
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
       "VALUES (1, 5, 12, 2024, '001', 0, 1234.56)");
  // 1234.56 - 0.01 = 1234.55; the December row is found although both month and year differ.
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 1, 2}, 0.01, 0));
  EXPECT_EQ(Number("SELECT SaldoInicial FROM Saldo WHERE Mes = 1 AND Ano = 2025"), 1234.56);
  EXPECT_EQ(Number("SELECT Saldo FROM Saldo WHERE Mes = 1 AND Ano = 2025"), 1234.55);
  // A debit and a credit together move the balance by the credit.
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 1, 3}, 50, 0.45));
  // 1234.55 + 0.45 = 1235.00; the debit of 50 leaves no trace in the balance.
  EXPECT_EQ(Number("SELECT Saldo FROM Saldo WHERE Mes = 1 AND Ano = 2025"), 1235.0);
  // December and January: the second posting updated January's row and did not add another.
  EXPECT_EQ(Count("Saldo"), 2);
}

TEST_F(LedgerStore, RepeatedEntriesLandInTheirMonths) {
  auto l = Entrada(Banco5(), {2025, 1, 10}, 10, 0);
  // The count and the interval are texts, as typed; an interval of 15 means days. Two of the three
  // entries fall in January (-20) and one in February (-20 - 10 = -30).
  l.Repetir = true;
  l.QtdeTexto = "3";
  l.IntervaloTexto = "15";
  const auto g = GravarLancamentoConta(Conn(), l);
  EXPECT_EQ(g.numeros.size(), 3u);
  EXPECT_EQ(Column("SELECT DataVencto FROM ContaCorrente ORDER BY NumLancamento"),
            (std::vector<std::string>{"10/01/2025", "25/01/2025", "09/02/2025"}));
  EXPECT_EQ(Column("SELECT Descricao FROM ContaCorrente ORDER BY NumLancamento"),
            (std::vector<std::string>{"ALUGUEL - PARC 1/3", "ALUGUEL - PARC 2/3", "ALUGUEL - PARC 3/3"}));
  // February opens with January's closing balance.
  EXPECT_EQ(Column("SELECT Mes, SaldoInicial, Saldo FROM Saldo ORDER BY Mes"),
            (std::vector<std::string>{"1|0|-20", "2|-20|-30"}));

  // With no interval the step is a calendar month taken from the previous due date, so after 28/02
  // the third falls on 28/03 and not on 31/03.
  auto mensal = Entrada(Razao::Livre(), {2025, 1, 31}, 0, 5);
  mensal.Repetir = true;
  mensal.QtdeTexto = "3";
  GravarLancamentoConta(Conn(), mensal);
  // Bank 5's entries are still in the table, so the free ledger is picked by its number.
  EXPECT_EQ(Column("SELECT DataVencto FROM ContaCorrente WHERE NumBanco = 121128 ORDER BY NumLancamento"),
            (std::vector<std::string>{"31/01/2025", "28/02/2025", "28/03/2025"}));
  EXPECT_EQ(Value("SELECT Banco, CodBanco FROM ContaCorrente WHERE NumBanco = 121128 ROWS 1"),
            "LANCAMENTO LIVRE|");
}

TEST_F(LedgerStore, FutureEntriesWaitWithoutAMonthRow) {
  auto l = Entrada(Banco5(), {2025, 4, 1}, 0, 70);
  l.Futuro = true;
  l.Repetir = true;
  l.QtdeTexto = "2";
  GravarLancamentoConta(Conn(), l);
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_EQ(Count("Saldo"), 0);
  // The entries are stored under 121721 and not under the bank given in the posting. They get no "
  // - PARC" suffix and their balance stays 0.
  EXPECT_EQ(Column("SELECT NumBanco, Descricao, Saldo FROM ContaCorrenteFut ORDER BY DataVencto"),
            (std::vector<std::string>{"121721|ALUGUEL|0", "121721|ALUGUEL|0"}));
}

TEST_F(LedgerStore, TextsLongerThanTheirColumnsAreRefusedNotCut) {
  // A history of exactly 24 characters and a description that ends at 120 with its suffix post whole.
  auto l = Entrada(Razao::Livre(), {2025, 4, 1}, 1, 0);
  l.Historico = "PAGAMENTO EFETUADO NO CA";
  // The suffix " - PARC 1/2" has 11 characters, so 109 + 11 = 120 fills the column exactly.
  l.Descricao = std::string(109, 'X');
  l.Repetir = true;
  l.QtdeTexto = "2";
  GravarLancamentoConta(Conn(), l);
  EXPECT_EQ(Column("SELECT TRIM(Historico) || '|' || CHAR_LENGTH(TRIM(Descricao)) FROM ContaCorrente"),
            (std::vector<std::string>{"PAGAMENTO EFETUADO NO CA|120", "PAGAMENTO EFETUADO NO CA|120"}));
  // One character more and the database refuses the posting: nothing of it is written.
  const int meses = Count("Saldo");
  struct Caso {
    const char* campo;
    bool futuro;
  };
  for (const Caso& caso : {Caso{"Historico", false}, Caso{"Descricao", false}, Caso{"Descricao", true},
                           Caso{"NumDocumento", false}, Caso{"NumDocumento", true}, Caso{"Codigo", true}}) {
    SCOPED_TRACE(std::string(caso.campo) + (caso.futuro ? " futuro" : ""));
    auto m = Entrada(Banco5(), {2025, 5, 1}, 1, 0);
    m.Futuro = caso.futuro;
    const std::string campo = caso.campo;
    if (campo == "Historico") m.Historico = std::string(25, 'H');
    if (campo == "Descricao") {
      // A future entry gets no suffix and needs 121 characters by itself to be too long; a
      // repeated ledger entry gets there with 110 + 11.
      m.Descricao = std::string(caso.futuro ? 121 : 110, 'D');
      m.Repetir = !caso.futuro;
      m.QtdeTexto = "2";
    }
    if (campo == "NumDocumento") m.NumDocumento = std::string(55, 'N');
    if (campo == "Codigo") m.Codigo = std::string(55, 'C');
    EXPECT_ANY_THROW(GravarLancamentoConta(Conn(), m));
    // The two entries are those of the good posting above; a repeated posting that fails must not
    // leave even its first entry.
    EXPECT_EQ(Count("ContaCorrente"), 2);
    EXPECT_EQ(Count("ContaCorrenteFut"), 0);
    EXPECT_EQ(Count("Saldo"), meses);
  }
}

TEST_F(LedgerStore, NothingIsPostedForACountOfZero) {
  auto l = Entrada(Banco5(), {2025, 4, 1}, 1, 0);
  l.Repetir = true;
  l.QtdeTexto = "0";
  // A count of 0 is valid and not an error: no entry number comes back and no month row is
  // created.
  EXPECT_TRUE(GravarLancamentoConta(Conn(), l).numeros.empty());
  EXPECT_EQ(Count("Saldo"), 0);
}

TEST_F(LedgerStore, DeletionDropsThatMonthRowAndTheDocument) {
  // Three postings make three month rows: bank 5 in March and April, and the free ledger in March.
  // Entry n is bank 5's only one in March.
  const int n = GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 3, 10}, 1, 0)).numeros[0];
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 4, 10}, 1, 0));
  GravarLancamentoConta(Conn(), Entrada(Razao::Livre(), {2025, 3, 10}, 1, 0));
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (" +
       std::to_string(n) + ", 1, '2025-03-10', 'X')");
  // The entry is matched on its bank code too.
  EXPECT_FALSE(ExcluirLancamentoConta(Conn(), 1, n, "104", 5));
  EXPECT_EQ(Count("ContaCorrente"), 3);
  EXPECT_TRUE(ExcluirLancamentoConta(Conn(), 1, n, "001", 5));
  // Only the row of the deleted entry's own bank and month goes; the other month and the other
  // ledger keep theirs.
  EXPECT_EQ(Column("SELECT NumBanco, Mes FROM Saldo ORDER BY NumBanco, Mes"),
            (std::vector<std::string>{"5|4", "121128|3"}));
  EXPECT_EQ(Count("ContaCorrenteDoc"), 0);
  EXPECT_EQ(Count("ContaCorrente"), 2);
  // Another station deleted it already: nothing happens.
  EXPECT_FALSE(ExcluirLancamentoConta(Conn(), 1, n, "001", 5));
}

TEST_F(LedgerStore, RecomputationOfAMonth) {
  // Entries written by other modules carry Saldo 0 and no month row.
  for (const char* v : {"(5, 1, '2025-03-02', 'B', 100, 0)", "(5, 1, '2025-03-01', 'A', 0, 30.005)",
                        "(5, 1, '2025-03-20', 'C', 0.015, 0)", "(5, 2, '2025-03-20', 'OUTRA', 9, 0)"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Descricao, Debito, Credito) "
                     "VALUES ") +
         v);
  // No row for February: March opens at 0.
  const auto r = CarregarLancamentosConta(Conn(), 1, Banco5(), {3, 2025}, 5);
  // The fourth row belongs to company 2 and must not be counted or summed.
  EXPECT_EQ(r.lancamentos, 3);
  EXPECT_EQ(r.saldo_inicial, 0.0);
  // 30,005 rounds to 30,00 (tie, even); 0,015 to 0,02 (tie, odd).
  EXPECT_DOUBLE_EQ(r.saldo_final, -70.02);
  // Order 5 is by description, and the running balance follows it: 0 + 30.00 = 30, then - 100 =
  // -70, then - 0.02 = -70.02. Each amount is rounded before it is added.
  EXPECT_EQ(Column("SELECT Descricao, Saldo FROM ContaCorrente WHERE CodEmpresa = 1 ORDER BY Descricao"),
            (std::vector<std::string>{"A|30", "B|-70", "C|-70,02"}));
  EXPECT_EQ(Value("SELECT SaldoInicial, Saldo FROM Saldo WHERE CodEmpresa = 1"), "0|-70,02");
  // Another order gives the same closing balance; the entries follow it.
  EXPECT_DOUBLE_EQ(CarregarLancamentosConta(Conn(), 1, Banco5(), {3, 2025}, 0).saldo_final, -70.02);
  // The second recomputation overwrote the month row and did not add one.
  EXPECT_EQ(Count("Saldo"), 1);
  // April carries March.
  Exec("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Debito, Credito) VALUES (5, 1, '2025-04-01', 0, "
       "100)");
  // April opens from the March row stored above, so March must be recomputed first: -70.02 + 100 =
  // 29.98.
  EXPECT_DOUBLE_EQ(CarregarLancamentosConta(Conn(), 1, Banco5(), {4, 2025}, -1).saldo_final, 29.98);
  // A month without entries loses its row.
  Exec("DELETE FROM ContaCorrente WHERE DataVencto = '2025-04-01'");
  // The row made by the previous call is deleted because no entry is left in April; March's row is
  // not affected.
  EXPECT_TRUE(CarregarLancamentosConta(Conn(), 1, Banco5(), {4, 2025}, -1).linha_removida);
  EXPECT_EQ(Count("Saldo", "Mes = 4"), 0);
  EXPECT_EQ(Count("Saldo", "Mes = 3"), 1);
}

TEST_F(LedgerStore, ListingQueryAndNotices) {
  // With no month row the notice says so in words, and does not show a balance of zero.
  EXPECT_EQ(AvisoSaldo(Conn(), 1, Banco5(), {3, 2025}), "Não existe saldo para este banco");
  // A row under another code of the bank is not its row.
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
       "VALUES (1, 5, 3, 2025, '104', 7, 0)");
  EXPECT_EQ(AvisoSaldo(Conn(), 1, Banco5(), {3, 2025}), "Não existe saldo para este banco");
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco, SaldoInicial, Saldo) "
       "VALUES (1, 5, 3, 2025, '001', 1000, 0)");
  // Both codes now have a row for March; the notice shows the opening balance of code 001, 1000,
  // and not the 7 of code 104.
  EXPECT_EQ(AvisoSaldo(Conn(), 1, Banco5(), {3, 2025}), "Saldo Inicial = R$ 1.000,00");
  EXPECT_EQ(AvisoFuturo(Conn(), 1, 5), "");
  Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa) VALUES (121721, 1)");
  // Future entries posted from the form wait under their own number.
  EXPECT_EQ(AvisoFuturo(Conn(), 1, 5), "");
  // The notice looks for future entries under the bank's own number, as a transfer to the future
  // entries writes them.
  Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa) VALUES (5, 1)");
  EXPECT_EQ(AvisoFuturo(Conn(), 1, 5), "Existe(m) lançamento(s) futuro(s). Pressione a tecla F4 para consultar!");

  FiltroListagem f;
  f.empresa = 1;
  f.num_banco = 5;
  f.de = {2025, 3, 1};
  f.ate = {2025, 3, 31};
  f.ordem = 5;
  f.modo = ModoExibicao::Despesas;
  // With plano on and no idpc chosen, the query asks for entries with IdPC above -1; setting idpc
  // narrows it to that one value.
  f.plano = true;
  const auto q = SqlListagem(f);
  EXPECT_NE(q.sql.find("Debito > 0"), std::string::npos);
  EXPECT_NE(q.sql.find("IdPC > -1"), std::string::npos);
  EXPECT_NE(q.sql.find("ORDER BY Descricao"), std::string::npos);
  f.idpc = 7;
  f.data = FiltroData::Pagamento;
  const auto q2 = SqlListagem(f);
  // The chosen IdPC is bound as a parameter and not written into the text, so it adds a value to
  // the list, which must match the placeholders.
  EXPECT_NE(q2.sql.find("IdPC = :Par4"), std::string::npos);
  EXPECT_NE(q2.sql.find("DataPagto BETWEEN"), std::string::npos);
  EXPECT_EQ(q2.valores.size(), 5u);
}

TEST_F(LedgerStore, BatchPaymentFollowsTheReceivables) {
  Exec("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, NumDocumento, Debito, Credito, Pago) VALUES "
       "(5, 1, '2025-03-15', '77-1', 0, 80, 'N')");
  Exec("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, NumDocumento, Debito, Credito, Pago) VALUES "
       "(5, 1, '2025-04-11', '77-2', 0, 80, 'N')");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (1, '77-1', 'N')");
  OperacaoLote op;
  op.empresa = 1;
  op.num_banco = 5;
  // Both ends of the period count: 77-1 falls on its first day and is paid, while 77-2 falls one
  // day after its end and is left alone.
  op.de = {2025, 3, 15};
  op.ate = {2025, 4, 10};
  op.usuario = "ANA";
  op.computador = "caixa1";
  EXPECT_EQ(AlterarPagamentoLote(Conn(), op), 1);
  // The payment date is the entry's own due date and the amount paid is its credit; with no
  // history given, "PAGTO EM LOTE" is written.
  EXPECT_EQ(Value("SELECT Pago, DataPagto, ValorPagto, Historico, Confirmado FROM "
                  "ContaCorrente WHERE NumDocumento = '77-1'"),
            "S|15/03/2025|80|PAGTO EM LOTE|S");
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '77-2'"), "N");
  // The receivable is reached through its number, NumeroFat, which equals the entry's
  // NumDocumento.
  EXPECT_EQ(Value("SELECT Pago, ValorPagto, Historico FROM CtrlFaturamento"), "S|80|PAGTO EM LOTE");
  const int n = static_cast<int>(Number("SELECT NumLancamento FROM ContaCorrente WHERE NumDocumento = '77-1'"));
  // The log names the entry by its number and stores the computer name in capitals. It is read
  // before the next batch, while this is the only operation done.
  EXPECT_EQ(Value("SELECT Modulo, Operacao, Usuario, NomePC FROM TabOpSistema"),
            "CONTA CORRENTE - OP. LOTE (F7)|MUDOU P/ PAGO " + std::to_string(n) + "|ANA|CAIXA1");

  // The same operation with only pago switched off: it clears the payment date, writes its own
  // history text and brings the receivable back to "N".
  op.pago = false;
  EXPECT_EQ(AlterarPagamentoLote(Conn(), op), 1);
  EXPECT_EQ(Value("SELECT Pago, DataPagto, Historico FROM ContaCorrente WHERE "
                  "NumDocumento = '77-1'"),
            "N||NÃO PAGO");
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento"), "N");

  // A history longer than its column is refused by the database, not cut; nothing changes.
  op.pago = true;
  // The entry is unpaid again by now, so a batch that got through would show as a change. 25
  // characters are one more than the column takes.
  op.historico = std::string(25, 'H');
  EXPECT_ANY_THROW(AlterarPagamentoLote(Conn(), op));
  EXPECT_EQ(Value("SELECT Pago, Historico FROM ContaCorrente WHERE NumDocumento = '77-1'"), "N|NÃO PAGO");
}

TEST_F(LedgerStore, EntriesOfSalePostingJoinTheMonthAtTheRecomputation) {
  // Gives March a row with balance 100 before the sale posts its entry.
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 3, 2}, 0, 100));
  vendas::ContextoFaturamento ctx;
  ctx.NumeroVenda = 77;
  ctx.NumeroCli = 3;
  ctx.CodEmpresa = 1;
  ctx.Emissao = {2025, 3, 1};
  ctx.Nome = "MARIA";
  ctx.LancamentoPorBanco = true;
  ctx.Banco = vendas::BancoContaCorrente{5, "001", "BANCO DO BRASIL"};
  ASSERT_TRUE(vendas::LancarContaCorrente(Conn(), ctx, {"77-1", "20/03/2025", "1.234,56"}, ""));
  // The sale's entry carries Saldo 0 and leaves the month row alone.
  EXPECT_EQ(Number("SELECT Saldo FROM Saldo"), 100.0);
  const auto r = CarregarLancamentosConta(Conn(), 1, Banco5(), {3, 2025}, -1);
  EXPECT_EQ(r.lancamentos, 2);
  // 100 + 1234.56 = 1334.56. The sale's entry, due on the 20th, comes after the one of the 2nd in
  // due date order, so its running balance is also the closing one.
  EXPECT_DOUBLE_EQ(r.saldo_final, 1334.56);
  EXPECT_EQ(Value("SELECT Saldo FROM ContaCorrente WHERE Codigo = 'NF SAIDA'"), "1334,56");
}

TEST_F(LedgerStore, ABankWhoseCodeChangedStartsANewMonthRow) {
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 2, 10}, 0, 50));
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 3, 10}, 20, 0));
  // The registry gives bank 5 another code; its next entries go to rows of the new code.
  Razao novo = Banco5();
  novo.CodBanco = "756";
  // Code 756 has no February row, so its March row opens at 0 and closes at -5; the 50 and the 30
  // stay with code 001.
  GravarLancamentoConta(Conn(), Entrada(novo, {2025, 3, 11}, 5, 0));
  EXPECT_EQ(Column("SELECT Mes, CodBanco, SaldoInicial, Saldo FROM Saldo ORDER BY Mes, CodBanco"),
            (std::vector<std::string>{"2|001|0|50", "3|001|50|30", "3|756|0|-5"}));
  // The free ledger's rows are matched without a code.
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, SaldoInicial, Saldo) VALUES (1, 121128, 3, 2025, 0, 9)");
  GravarLancamentoConta(Conn(), Entrada(Razao::Livre(), {2025, 3, 12}, 0, 1));
  // 9 + 1 = 10: the row inserted without a code was found and updated, so the free ledger still
  // has a single row.
  EXPECT_EQ(Number("SELECT Saldo FROM Saldo WHERE NumBanco = 121128"), 10.0);
  EXPECT_EQ(Count("Saldo", "NumBanco = 121128"), 1);
}

TEST_F(LedgerStore, TwoStationsPostingTheFirstEntryOfAMonthLeaveOneRow) {
  // The month rows' key is the table's own.
  ASSERT_EQ(Count("RDB$INDICES", "RDB$INDEX_NAME = 'SALDO_IDX5' AND RDB$UNIQUE_FLAG = 1"), 1);
  // A second connection with its own transaction plays the other station; from the thread's start
  // until the join, only the thread uses it.
  auto outra = Db().Banco().Attach();
  // The other station has created March's row and not committed yet.
  outra->StartTransaction();
  GaranteSaldoMes(*outra, 1, Banco5(), {3, 2025});
  // The commit is held back for 300 ms so that the posting below starts while the row is still
  // uncommitted.
  std::thread estacao([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    outra->Commit();
  });
  // This station waits for the key, then takes the other's row.
  GravarLancamentoConta(Conn(), Entrada(Banco5(), {2025, 3, 10}, 10, 0));
  // Joined before the checks, so the other connection has finished and is not destroyed while the
  // thread still uses it.
  estacao.join();
  EXPECT_EQ(Count("Saldo"), 1);
  // 0 - 10 = -10: the posting was applied to the row the other station created at zero.
  EXPECT_EQ(Number("SELECT Saldo FROM Saldo"), -10.0);
}

}  // namespace
}  // namespace quinvo::finance
