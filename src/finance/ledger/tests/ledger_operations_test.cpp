/*
 * Runs the operations that act on entries already in the cash book: changing due dates,
 * transferring to another ledger, month or the future entries, redeeming future entries and
 * correcting one entry. Each test inserts its rows with raw SQL, calls the operation on the
 * suite's connection and reads the tables back as text joined with "|". Refusals are proved twice,
 * by the return value or exception and by rows that did not change. The fixture empties the tables
 * before each test, so counts start from zero, while entry numbers are read back and not assumed.
 */
#include "finance/ledger/data/ledger_operations.h"

#include <gtest/gtest.h>

#include "finance/ledger/tests/ledger_fixture.h"
#include "platform/base/exception.h"

namespace quinvo::finance {
namespace {

class LedgerOperations : public testing::LedgerDb {
 protected:
  // Inserts one unpaid entry of company 1 under bank 5 and finds its number by looking the
  // document text up again, so doc must be unique within a test. The raw insert bypasses posting:
  // no month row in Saldo is made for it. If the lookup finds no row, the result is Number's
  // -999999.
  int Lanca(const char* venc, double debito, double credito, const char* doc) {
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataVencto, NumDocumento, "
                     "Debito, Credito, Transferido, Pago, NumeroVenda) VALUES (5, '001', 'BANCO DO BRASIL', 1, '") +
         venc + "', '" + doc + "', " + std::to_string(debito) + ", " + std::to_string(credito) + ", 'N', 'N', 9)");
    return static_cast<int>(Number(std::string("SELECT NumLancamento FROM ContaCorrente WHERE NumDocumento = '") +
                                   doc + "'"));
  }
};

TEST_F(LedgerOperations, NewDueDatesChangeOnlyTheDueDateOfTheChosenEntries) {
  const int a = Lanca("2025-03-05", 10, 0, "A");
  const int b = Lanca("2025-03-06", 0, 50, "B");
  Lanca("2025-03-07", 5, 0, "C");
  const int d = Lanca("2025-03-08", 1, 0, "D");
  // Lanca always writes company 1, so D is handed to company 2 afterwards.
  Exec("UPDATE ContaCorrente SET CodEmpresa = 2 WHERE NumDocumento = 'D'");
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (" +
       std::to_string(a) + ", 1, '2025-03-05', 'A')");
  // The recomputation runs first so that month rows and running balances exist to be compared
  // later; with Saldo empty, the "stay as they were" checks would prove nothing.
  CarregarLancamentosConta(Conn(), 1, Banco5(), {3, 2025}, -1);
  const auto linhas = Column("SELECT * FROM ContaCorrente ORDER BY NumLancamento");
  const auto saldos = Column("SELECT * FROM Saldo ORDER BY Ano, Mes");
  const auto docs = Column("SELECT * FROM ContaCorrenteDoc");
  ASSERT_FALSE(saldos.empty());

  // An entry no longer there is skipped; another company's entry is not chosen.
  db::Query contas;
  contas.SetConnection(&Conn());
  AlterarVencimentos(contas, 1, {a, b, 999999, d}, {2025, 4, 10});
  EXPECT_EQ(Column("SELECT NumDocumento, DataVencto FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"A|10/04/2025", "B|10/04/2025", "C|07/03/2025", "D|08/03/2025"}));
  // The month rows, the documents and the running balances stay as they were.
  EXPECT_EQ(Column("SELECT * FROM Saldo ORDER BY Ano, Mes"), saldos);
  EXPECT_EQ(Column("SELECT * FROM ContaCorrenteDoc"), docs);
  // With the two due dates put back by hand, a comparison of whole rows shows that no other column
  // was touched.
  Exec("UPDATE ContaCorrente SET DataVencto = '2025-03-05' WHERE NumDocumento = 'A'");
  Exec("UPDATE ContaCorrente SET DataVencto = '2025-03-06' WHERE NumDocumento = 'B'");
  EXPECT_EQ(Column("SELECT * FROM ContaCorrente ORDER BY NumLancamento"), linhas);
}

TEST_F(LedgerOperations, TransferCarriesTheEntryAndRefusesADayTheMonthLacks) {
  const int a = Lanca("2025-03-15", 0, 10, "A");
  // This UPDATE has no WHERE, so it must run while A is the only entry; B is inserted after it and
  // keeps its plain values.
  Exec("UPDATE ContaCorrente SET Codigo = 'NF SAIDA', QtdeParcelas = 3, Acrescimos = 1.5, DataPagto = '2025-03-15', "
       "Historico = 'PAGO NO VENCTO', TipoLanc = 'S', CodTransportadora = 4");
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (" +
       std::to_string(a) + ", 1, '2025-03-15', 'A')");
  const int b = Lanca("2025-03-31", 7, 0, "B");
  Transferencia t;
  t.empresa = 1;
  t.destino = Razao::Livre();
  t.mes_texto = "02";
  t.ano_texto = "2026";
  t.hoje = {2025, 3, 20};
  // 31 does not exist in February: the converter's error, nothing moves.
  try {
    // A alone would be valid (15/02/2026) and comes first in the list; both entries still being
    // under bank 5 afterwards shows that B's failure leaves A unmoved too.
    TransferirLancamentos(Conn(), t, {a, b});
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "\"31/02/2026\" não é uma data (dd/mm/aaaa) válida");
  }
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 5"), 2);
  const auto r = TransferirLancamentos(Conn(), t, {a});
  EXPECT_EQ(r.movidos, 1);
  // The source label, instalments, entry type, sale and carrier stay behind.
  EXPECT_EQ(Value("SELECT NumBanco, CodBanco, Banco, DataVencto, Codigo, QtdeParcelas, Acrescimos, NumeroVenda, "
                  "TipoLanc, CodTransportadora FROM ContaCorrente WHERE NumDocumento = 'A'"),
            "121128||LANCAMENTO LIVRE|15/02/2026|||1,5|||");
  // Moved as not paid: no payment date and no payment history come along.
  EXPECT_EQ(Value("SELECT Pago, DataPagto, Historico FROM ContaCorrente WHERE NumDocumento = 'A'"), "N||");
  // The join goes through NumLancamento, so it proves that the document still points at the moved
  // entry and took its new date; the count of 1 shows it was not duplicated.
  EXPECT_EQ(Value("SELECT d.DataVencto FROM ContaCorrenteDoc d JOIN ContaCorrente c ON c.NumLancamento = "
                  "d.NumLancamento WHERE c.NumDocumento = 'A'"),
            "15/02/2026");
  EXPECT_EQ(Count("ContaCorrenteDoc"), 1);
}

TEST_F(LedgerOperations, TransferToFutureEntriesAndItsFeeUnrounded) {
  const int a = Lanca("2025-03-15", 0, 10.01, "A");
  Exec("UPDATE ContaCorrente SET Codigo = 'NF SAIDA', TipoLanc = 'S', IdPC = 3, NumeroCli = 8");
  // Day 15 is kept and month 04/2025 applied, giving 15/04/2025. The entry stays under bank 5 in
  // the future table, keeps IdPC and NumeroCli, and loses Codigo and TipoLanc.
  Transferencia t;
  t.empresa = 1;
  t.destino = Banco5();
  t.mes_texto = "04";
  t.ano_texto = "2025";
  t.futuro = true;
  t.percentual = 3;
  t.hoje = {2025, 3, 20};
  TransferirLancamentos(Conn(), t, {a});
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_EQ(Value("SELECT NumBanco, DataVencto, Codigo, TipoLanc, IdPC, NumeroCli FROM ContaCorrenteFut WHERE "
                  "NumDocumento = 'A'"),
            "5|15/04/2025|||3|8");
  // The fee is the total times the percentage, as it comes.
  EXPECT_NEAR(Number("SELECT Debito FROM ContaCorrenteFut WHERE NumDocumento = 'ANTEC. CREDITO'"), 0.3003, 1e-6);
}

TEST_F(LedgerOperations, FutureRedemptionSkipsAnEntryAnotherStationTook) {
  Exec("INSERT INTO ContaCorrenteFut (NumLancamento, NumBanco, CodEmpresa, DataVencto, Descricao, Debito) VALUES "
       "(900, 121721, 1, '2025-03-10', 'F', 5)");
  // 901 has no row and is passed over without an error, so one entry comes back. The second call
  // finds 900 already gone from the future table and must not post it again.
  EXPECT_EQ(ResgatarFuturos(Conn(), 1, Banco5(), {900, 901}).size(), 1u);
  EXPECT_TRUE(ResgatarFuturos(Conn(), 1, Banco5(), {900}).empty());
  EXPECT_EQ(Count("ContaCorrente"), 1);
}

TEST_F(LedgerOperations, FutureEntryWhoseNumberALedgerEntryHoldsStays) {
  // The future entry and its document below get the number n that ledger entry L already holds.
  // Redemption must then leave all four tables alone, documents included.
  const int n = Lanca("2025-03-05", 1, 0, "L");
  Exec("INSERT INTO ContaCorrenteFut (NumLancamento, NumBanco, CodEmpresa, DataVencto, Descricao, Debito) VALUES (" +
       std::to_string(n) + ", 121721, 1, '2025-03-10', 'F', 5)");
  Exec("INSERT INTO ContaCorrenteDocFut (NumLancamento, CodEmpresa, DataVencto, NumDocumento) VALUES (" +
       std::to_string(n) + ", 1, '2025-03-10', 'F')");
  EXPECT_TRUE(ResgatarFuturos(Conn(), 1, Banco5(), {n}).empty());
  EXPECT_EQ(Count("ContaCorrente"), 1);
  EXPECT_EQ(Count("ContaCorrenteFut"), 1);
  EXPECT_EQ(Count("ContaCorrenteDocFut"), 1);
  EXPECT_EQ(Count("ContaCorrenteDoc"), 0);
}

TEST_F(LedgerOperations, CorrectionOfAMissingEntryWritesNothing) {
  Correcao k;
  k.empresa = 1;
  k.num_lancamento = 12345;
  k.DataLanc = k.DataVencto = {2025, 3, 1};
  k.Descricao = "X";
  k.Valor = 1;
  // The table is empty, so no entry 12345 can match; the result is false and no row goes to the
  // operation log.
  EXPECT_FALSE(CorrigirLancamento(Conn(), k));
  EXPECT_EQ(Count("TabOpSistema"), 0);
}

TEST_F(LedgerOperations, CorrectionWithATextLongerThanItsColumnIsRefusedNotCut) {
  const int n = Lanca("2025-03-05", 1, 0, "L");
  for (const char* campo : {"Historico", "Descricao", "NumDocumento"}) {
    SCOPED_TRACE(campo);
    Correcao k;
    k.empresa = 1;
    k.num_lancamento = n;
    k.DataLanc = k.DataVencto = {2025, 3, 1};
    k.Descricao = "NOVA";
    k.Valor = 1;
    const std::string c = campo;
    // One field at a time is made too long while the others stay short, so each column's limit is
    // met on its own; 25 and 121 are one past the 24 and 120 characters that a posting accepts.
    if (c == "Historico") k.Historico = std::string(25, 'H');
    if (c == "Descricao") k.Descricao = std::string(121, 'D');
    if (c == "NumDocumento") k.NumDocumento = std::string(55, 'N');
    EXPECT_ANY_THROW(CorrigirLancamento(Conn(), k));
    // The entry keeps its old document after each refusal, which also lets the next turn of the
    // loop use the same n. TRIM removes column padding before the comparison.
    EXPECT_EQ(Value("SELECT TRIM(NumDocumento) FROM ContaCorrente"), "L");
    EXPECT_EQ(Count("TabOpSistema"), 0);
  }
}

}  // namespace
}  // namespace quinvo::finance
