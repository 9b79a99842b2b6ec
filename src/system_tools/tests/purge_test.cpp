/*
 * Checks the purge of old records by period, by invoice number, by order and by purchase order.
 * The fixture creates the tables concerned and replaces the confirmation, the check for other
 * computers, the failure message and the wait window with callbacks whose state the tests set or
 * read. A test writes records, fills the criteria, calls the purge and then counts rows to see
 * what went and what stayed. The criteria object is changed by the purge, so a test that reuses it
 * must fill in again what a finished pass has cleared.
 */
#include <gtest/gtest.h>

#include "core/schema/create_tables.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "system_tools/purge.h"

namespace quinvo::system_tools {
namespace {

using db::testing::FbTest;

// The tables that the fixture creates. A table missing here does not exist in the test database,
// so a test that needs another one must create it itself.
constexpr const char* kTables[] = {
    "Vendas", "VendasCCe", "VendasChaveProtNFe", "VendasCodFiscalOP", "VendasComp", "VendasDadosAdicionais",
    "VendasFatura", "VendasFaturaFormaPagto", "VendasHistorico", "VendasItens", "VendasItensComp",
    "VendasItensImport", "VendasItensInfAdProd", "VendasItensServRec", "VendasItensSTRetAntCompra",
    "VendasItensUnidTrib", "VendasNFSe", "VendasObs", "VendasTransp", "CtrlFaturamento", "ContaCorrente",
    "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteFut", "NFEntradas", "NFEntradasItens",
    "NFEntradasICMS", "PedCompra", "PedCompraHist", "PedCompraProd", "PedCompraProdInfAdProd", "PedCompraProdLote"};

class PurgeTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped()) return;
    // The outer loop runs over the schema, so the tables keep the schema's order whatever the
    // order of the names.
    for (const schema::TableDef& t : schema::AllTables())
      for (const char* n : kTables)
        if (SameText(t.name, n)) model_.push_back(t);
    schema::OpcoesCriacao op;
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
    // Comes after the tables are created and before the query set, which is built from this
    // module's components.
    tb_ = std::make_unique<TMD_Tb>(nullptr, &Conn());
    consultas_.reset(new ConsultasLimpeza{q1_, q2_, q3_, *tb_->ZQyContaCorrente, *tb_->ZTbContaCorrenteDoc,
                                          *tb_->ZTbContaCorrenteDocFut, *tb_->ZTbContaCorrenteFut});
    ui_.confirma = [this] {
      ++confirmations_;
      return answer_;
    };
    // Abort raises EAbort, so the purge sees another computer as an exception and not as a return
    // value.
    ui_.verifica_acesso = [this] {
      if (other_computer_) Abort();
    };
    ui_.falha = [this](const std::string& m) { failures_.push_back(m); };
    // Keeps the last state of the wait window, so a test can tell that it was closed even when the
    // purge ended with an exception.
    ui_.espera = [this](bool on) { waiting_ = on; };
  }
  void Run(const std::string& sql) { Conn().ExecuteDirect(sql); }
  // The argument may carry a where clause after the table name, which lets one helper serve tables
  // and filtered rows alike.
  int64_t Count(const std::string& from) {
    auto st = Conn().Prepare("select count(*) from " + from);
    st->Execute();
    std::vector<db::Value> r;
    st->Fetch(r);
    return r[0].ToInt64();
  }
  // A sale with an item, a billing row and an observation.
  void Sale(int numero, int empresa, const char* data, const char* situacao, int nfe = 0, int nf = 0) {
    // Both invoice numbers are 0 unless the test gives them.
    Run("insert into Vendas (NumeroVenda, CodEmpresa, DataEmissao, Situacao, NumeroNFe, NumeroNF) values (" +
        std::to_string(numero) + ", " + std::to_string(empresa) + ", '" + data + "', '" + situacao + "', " +
        std::to_string(nfe) + ", " + std::to_string(nf) + ")");
    // The rows below a sale hold only its number, so the purge has nothing but NumeroVenda to find
    // them by.
    for (const char* t : {"VendasItens", "CtrlFaturamento", "VendasObs"})
      Run(std::string("insert into ") + t + " (NumeroVenda) values (" + std::to_string(numero) + ")");
  }
  // Not the opposite of SaleGone: a sale that lost only some of its rows fails both, so a
  // half-done delete cannot pass either check.
  bool SaleWhole(int numero) {
    const std::string w = " where NumeroVenda = " + std::to_string(numero);
    return Count("Vendas" + w) == 1 && Count("VendasItens" + w) == 1 && Count("CtrlFaturamento" + w) == 1 &&
           Count("VendasObs" + w) == 1;
  }
  bool SaleGone(int numero) {
    const std::string w = " where NumeroVenda = " + std::to_string(numero);
    return Count("Vendas" + w) == 0 && Count("VendasItens" + w) == 0 && Count("CtrlFaturamento" + w) == 0 &&
           Count("VendasObs" + w) == 0;
  }
  // Writes the same entry to the four ledger tables, so a test can see whether they are cleared
  // together.
  void Entry(int numero, int empresa, const char* vencto, const char* documento) {
    const std::string v = std::to_string(numero) + ", " + std::to_string(empresa) + ", '" + vencto + "', '" +
                          documento + "')";
    for (const char* t : {"ContaCorrente", "ContaCorrenteDoc", "ContaCorrenteDocFut", "ContaCorrenteFut"})
      Run(std::string("insert into ") + t + " (NumLancamento, CodEmpresa, DataVencto, NumDocumento) values (" + v);
  }
  void PurchaseOrder(int numero, int empresa, const char* emissao) {
    const std::string n = std::to_string(numero), e = std::to_string(empresa);
    Run("insert into PedCompra (NumPedido, CodEmpresa, Emissao) values (" + n + ", " + e + ", '" + emissao + "')");
    Run("insert into PedCompraProd (NumPedido, CodEmpresa, Emissao) values (" + n + ", " + e + ", '" + emissao + "')");
    // The history row has no date and can be found only through its order.
    Run("insert into PedCompraHist (NumPedido, CodEmpresa) values (" + n + ", " + e + ")");
  }

  schema::TableList model_;
  db::Query q1_, q2_, q3_;
  // Declared before the query set that uses its components, so it is destroyed after it.
  std::unique_ptr<TMD_Tb> tb_;
  std::unique_ptr<ConsultasLimpeza> consultas_;
  InterfaceLimpeza ui_;
  // By default the user confirms and no other computer is attached, so a test sets only what it
  // wants to differ.
  bool answer_ = true, other_computer_ = false, waiting_ = false;
  int confirmations_ = 0;
  std::vector<std::string> failures_;
};

TEST_P(PurgeTest, PeriodPassKeepsInvoicedSalesAndPurgesEveryModuleOfThePeriod) {
  // The situation NF with its invoice numbers is what keeps this sale, although its date lies
  // inside the period.
  Sale(1, 1, "2020-03-10", "NF", 100, 100);
  Sale(2, 1, "2020-03-11", "VL");
  Sale(3, 1, "2020-03-31", "RC");   // a receipt of the last day
  Sale(4, 1, "2020-04-01", "PD");   // after the period
  Sale(5, 2, "2020-03-11", "VL");   // another company
  // The due date decides: 15 March falls inside the period and goes, 15 May stays.
  Entry(10, 1, "2020-03-15", "100A");
  Entry(11, 1, "2020-05-15", "200A");
  // Two suppliers' invoices numbered 55: only the one of the period loses its items.
  Run("insert into NFEntradas (Sequencial, CodEmpresa, CodFornecedor, NumeroNF, DataEntrada) values (1, 1, 7, 55, "
      "'2020-03-05')");
  Run("insert into NFEntradas (Sequencial, CodEmpresa, CodFornecedor, NumeroNF, DataEntrada) values (2, 1, 8, 55, "
      "'2021-01-05')");
  // The item rows carry no supplier. Both have company 1 and number 55, so only Sequencial tells
  // which invoice they belong to.
  Run("insert into NFEntradasItens (Sequencial, CodEmpresa, NumeroNF) values (1, 1, 55)");
  Run("insert into NFEntradasItens (Sequencial, CodEmpresa, NumeroNF) values (2, 1, 55)");
  // This due date, 5 April, lies after the period, yet the row must go: it follows the invoice
  // entered on 5 March and not its own date.
  Run("insert into NFEntradasICMS (CodEmpresa, CodFornecedor, NumeroNF, DataVencto) values (1, 7, 55, '2020-04-05')");
  Run("insert into NFEntradasICMS (CodEmpresa, CodFornecedor, NumeroNF, DataVencto) values (1, 8, 55, '2021-02-05')");
  PurchaseOrder(30, 1, "2020-03-20");
  PurchaseOrder(31, 1, "2020-06-20");
  // A product row of order 30 under another company: the period pass keeps it.
  Run("insert into PedCompraProd (NumPedido, CodEmpresa, Emissao) values (30, 2, '2020-03-20')");
  // An edition table of this database: its rows of a purged sale go too.
  Run("create table VendasCertQualidade (NumeroVenda integer, NumeroLanc integer)");
  // The table was created by hand and is not in the fixture's list, so the purge has to discover
  // it in the database.
  Run("insert into VendasCertQualidade (NumeroVenda) values (2)");

  CriteriosLimpeza c;
  c.data_de = "01/03/2020";
  c.data_ate = "31/03/2020";
  Limpeza(Conn(), *consultas_, 1, c, ui_);

  // One question covers the sales, ledger, supplier invoice and purchase order records together.
  EXPECT_EQ(confirmations_, 1);
  EXPECT_TRUE(SaleWhole(1));
  EXPECT_TRUE(SaleGone(2));
  EXPECT_TRUE(SaleGone(3));
  EXPECT_TRUE(SaleWhole(4));
  EXPECT_TRUE(SaleWhole(5));
  EXPECT_EQ(Count("VendasCertQualidade"), 0);
  EXPECT_EQ(Count("ContaCorrente where NumLancamento = 10") + Count("ContaCorrenteDoc where NumLancamento = 10"), 0);
  EXPECT_EQ(Count("ContaCorrente where NumLancamento = 11"), 1);
  EXPECT_EQ(Count("NFEntradas"), 2);  // the invoices stay
  EXPECT_EQ(Count("NFEntradasItens where Sequencial = 1"), 0);
  // The item row of the other supplier's invoice 55 survives, as does its tax row below.
  EXPECT_EQ(Count("NFEntradasItens where Sequencial = 2"), 1);
  EXPECT_EQ(Count("NFEntradasICMS where CodFornecedor = 7"), 0);
  EXPECT_EQ(Count("NFEntradasICMS where CodFornecedor = 8"), 1);
  EXPECT_EQ(Count("PedCompra where NumPedido = 30") + Count("PedCompraProd where NumPedido = 30 and CodEmpresa = 1") +
                Count("PedCompraHist where NumPedido = 30"),
            0);
  EXPECT_EQ(Count("PedCompraProd where NumPedido = 30 and CodEmpresa = 2"), 1);
  EXPECT_EQ(Count("PedCompra where NumPedido = 31"), 1);
  // A finished pass puts its dates back to the blank mask, so calling again with the same object
  // would not repeat it.
  EXPECT_EQ(c.data_de, kDataVazia);
  EXPECT_FALSE(waiting_);
}

TEST_P(PurgeTest, TheConfirmationAndTheExclusiveCheckGuardTheWholeModulePasses) {
  Sale(2, 1, "2020-03-11", "VL");
  CriteriosLimpeza c;
  c.data_de = "01/03/2020";
  c.data_ate = "31/03/2020";
  answer_ = false;  // Cancel: the pass is skipped
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_TRUE(SaleWhole(2));

  answer_ = true;
  other_computer_ = true;  // another computer attached: the purge stops before any delete
  // The number range is filled beside the dates, so the stop must hold for more than one pass.
  c.nf_de = "1";
  c.nf_ate = "9";
  // EAbort leaves Limpeza itself instead of being reported as a failure, which ends the remaining
  // passes too.
  EXPECT_THROW(Limpeza(Conn(), *consultas_, 1, c, ui_), EAbort);
  EXPECT_TRUE(SaleWhole(2));
  // The wait window must not stay open after the exception.
  EXPECT_FALSE(waiting_);

  // Only one date filled: no period pass; an impossible date stops the purge.
  other_computer_ = false;
  CriteriosLimpeza half;
  half.data_de = "01/03/2020";
  // The counter is reset so that 0 proves the question was not asked for half a period.
  confirmations_ = 0;
  Limpeza(Conn(), *consultas_, 1, half, ui_);
  EXPECT_EQ(confirmations_, 0);
  // The dates become values after the confirmation: an impossible one is
  // met there; Cancel skips the pass before it.
  CriteriosLimpeza bad;
  bad.data_de = "31/02/2020";
  bad.data_ate = "31/03/2020";
  answer_ = false;
  EXPECT_NO_THROW(Limpeza(Conn(), *consultas_, 1, bad, ui_));
  EXPECT_EQ(confirmations_, 1);
  answer_ = true;
  // The same criteria serve both calls, so this also shows that a cancelled pass leaves its dates
  // in place. Without them there would be no second question.
  EXPECT_ANY_THROW(Limpeza(Conn(), *consultas_, 1, bad, ui_));
  EXPECT_EQ(confirmations_, 2);
  EXPECT_TRUE(SaleWhole(2));
  // So are the NF numbers, which take any text.
  CriteriosLimpeza letras;
  letras.nf_de = "1A";
  letras.nf_ate = "9";
  // 1A cannot become a number, and the count of 3 shows that the question came before the attempt.
  EXPECT_ANY_THROW(Limpeza(Conn(), *consultas_, 1, letras, ui_));
  EXPECT_EQ(confirmations_, 3);
  EXPECT_TRUE(SaleWhole(2));
  EXPECT_FALSE(waiting_);
}

TEST_P(PurgeTest, NumberPassDeletesWhatItsButtonsChoose) {
  // The ledger tables were opened by another screen before the entries were written.
  tb_->ZTbContaCorrenteDoc->Open();
  // The two numbers differ on purpose. The range 500 to 550 selects the sale by NumeroNFe, while
  // its ledger documents are found by NumeroNF plus a letter, here 123A and 123K.
  Sale(1, 1, "2020-03-10", "NF", 500, 123);
  Sale(2, 1, "2020-03-10", "NF", 600, 124);
  // The fourth character picks the entry number: A gives 1 and K gives 2.
  for (const char* doc : {"123A", "123K"}) Entry(doc[3] == 'A' ? 1 : 2, 1, "2020-04-10", doc);
  Entry(3, 1, "2020-04-10", "123L");  // not an installment letter
  Entry(4, 2, "2020-04-10", "123A");  // another company
  // The same entry number under another company: its document rows stay.
  Run("insert into ContaCorrenteDoc (NumLancamento, CodEmpresa, NumDocumento) values (1, 2, '999A')");

  CriteriosLimpeza c;
  c.nf_de = "500";
  c.nf_ate = "550";
  c.conta_corrente = true;
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_TRUE(SaleWhole(1));  // "Limpar Conta Corrente" keeps the sales
  EXPECT_EQ(Count("ContaCorrente where NumDocumento in ('123A', '123K') and CodEmpresa = 1"), 0);
  EXPECT_EQ(Count("ContaCorrenteFut where NumLancamento in (1, 2)"), 0);
  // Entry 3 stays for its letter L and entry 4 for its company, although its document text is also
  // 123A.
  EXPECT_EQ(Count("ContaCorrente where NumLancamento in (3, 4)"), 2);
  EXPECT_EQ(Count("ContaCorrenteDoc where NumLancamento in (1, 2) and CodEmpresa = 1") +
                Count("ContaCorrenteDocFut where NumLancamento in (1, 2)"),
            0);
  EXPECT_EQ(Count("ContaCorrenteDoc where NumLancamento = 1 and CodEmpresa = 2"), 1);
  // The range is cleared after the pass and has to be set again for each of the next runs.
  EXPECT_TRUE(c.nf_de.empty());

  // A document row that cannot go: the component's failure text, and that
  // entry stays whole, also in the component.
  Entry(5, 1, "2020-04-10", "124B");
  Run("create exception e_doc 'doc guarded'");
  // The trigger refuses only entry 5, the ledger document 124B of the sale with NumeroNF 124.
  Run("create trigger ContaCorrenteDoc_guard for ContaCorrenteDoc before delete as begin if (old.NumLancamento = 5) "
      "then exception e_doc; end");
  c.nf_de = "600";
  c.nf_ate = "600";
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_EQ(failures_, std::vector<std::string>{"Falha no DELETE FROM ZTbContaCorrenteDoc"});
  // The sum of 3 means one row in each table. Only the document row is guarded, so the others can
  // remain only if the deletes of that entry stand or fall together.
  EXPECT_EQ(Count("ContaCorrente where NumLancamento = 5") + Count("ContaCorrenteDoc where NumLancamento = 5") +
                Count("ContaCorrenteFut where NumLancamento = 5"),
            3);
  // The component was already open, so its own rows are checked as well as those in the database.
  EXPECT_TRUE(tb_->ZTbContaCorrenteDoc->Locate("NumLancamento", db::Value(5)));
  failures_.clear();
  // The ledger choice carried over from the first run to the second, unlike the number range, so
  // it is switched off by hand before the sales are chosen.
  c.conta_corrente = false;

  // A failing delete names its table and leaves that sale whole; the next sale goes.
  Run("create exception e_guarded 'guarded'");
  Run("create trigger VendasObs_guard for VendasObs before delete as begin if (old.NumeroVenda = 1) then exception "
      "e_guarded; end");
  c.nf_de = "500";
  c.nf_ate = "600";
  c.vendas = true;
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_EQ(failures_, std::vector<std::string>{"Falha no DELETE FROM VendasObs"});
  // Only the observation row is guarded. The items and billing row still there show that the sale
  // is deleted as a unit, and the failure does not keep the next sale from going.
  EXPECT_TRUE(SaleWhole(1));
  EXPECT_TRUE(SaleGone(2));

  // A range given backwards finds nothing; with the order button the pass does not run.
  c.nf_de = "600";
  c.nf_ate = "1";
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_TRUE(SaleWhole(1));
}

TEST_P(PurgeTest, OrderPassTakesQuotesOrdersAndVouchersOfEveryCompanyOnly) {
  Sale(1, 1, "2020-03-10", "PD");
  Sale(2, 2, "2020-03-10", "OS");  // another company: the order pass spans them all
  Sale(3, 1, "2020-03-10", "RC");
  Sale(4, 1, "2020-03-10", "NF", 10, 10);
  Sale(5, 1, "2020-05-10", "VL");
  // A ledger entry inside the period, which would go in the period pass. It must stay here,
  // because this pass takes only sales.
  Entry(1, 1, "2020-03-15", "1A");
  PurchaseOrder(30, 1, "2020-03-20");
  PurchaseOrder(31, 1, "2020-03-21");
  PurchaseOrder(32, 1, "2020-03-22");

  CriteriosLimpeza c;
  c.data_de = "01/03/2020";
  c.data_ate = "31/03/2020";
  // With this choice the same two dates drive the order pass in place of the full period pass,
  // which explains the missing question below.
  c.pedidos = true;
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  EXPECT_EQ(confirmations_, 0);  // no confirmation, no exclusive check
  EXPECT_TRUE(SaleGone(1));
  EXPECT_TRUE(SaleGone(2));
  // A receipt goes in the period pass but stays here. The invoiced sale stays in both, and sale 5
  // is a voucher dated after the period.
  EXPECT_TRUE(SaleWhole(3));
  EXPECT_TRUE(SaleWhole(4));
  EXPECT_TRUE(SaleWhole(5));
  EXPECT_EQ(Count("ContaCorrente"), 1);
  EXPECT_EQ(Count("PedCompra"), 3);
  // The choice is reset after the run, so the next call with the same object does not repeat the
  // order pass.
  EXPECT_FALSE(c.pedidos);

  // The purchase-order pass takes every product row of the order.
  Run("insert into PedCompraProd (NumPedido, CodEmpresa, Emissao) values (31, 2, '2020-03-21')");
  // Order 31 now has product rows under companies 1 and 2, and both must go. The period pass
  // leaves such a row of another company in place.
  c.pedido_de = "31";
  c.pedido_ate = "32";
  c.pedido_compras = true;
  Limpeza(Conn(), *consultas_, 1, c, ui_);
  // Only order 30 is left, since both ends of the range 31 to 32 are included.
  EXPECT_EQ(Count("PedCompra"), 1);
  EXPECT_EQ(Count("PedCompraProd where NumPedido > 30") + Count("PedCompraHist where NumPedido > 30"), 0);
  EXPECT_TRUE(c.pedido_de.empty());
}

QUINVO_FB_TEST_SUITE(PurgeTest);

}  // namespace
}  // namespace quinvo::system_tools
