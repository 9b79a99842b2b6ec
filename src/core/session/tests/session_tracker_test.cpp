// The tracker on an embedded database: which key it remembers and where the
// datasets are after a reopening.
#include "core/session/session_tracker.h"

#include <gtest/gtest.h>

#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::core {
namespace {

class Tracker : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<db::testing::FbTestDatabase>();
    conn_ = &db_->Connection();
    for (const char* sql : {"create table CadClientes (CODCLIENTE integer not null primary key, NOME varchar(30))",
                            "create table Itens (IDPK integer, CODIGO integer)",
                            "insert into CadClientes values (1, 'ANA')", "insert into CadClientes values (2, 'BIA')",
                            "insert into CadClientes values (3, 'CAIO')", "insert into Itens values (10, 1)",
                            "insert into Itens values (20, 2)"})
      conn_->ExecuteDirect(sql);
    dm_ = std::make_unique<db::TDataModule>(nullptr, "DM");
    t_ = TDBSessionTracker::Init(conn_);
  }
  void TearDown() override {
    TDBSessionTracker::ResetForTests();
    dm_.reset();
    db_.reset();
  }
  db::Query* Q(const std::string& name, const std::string& sql) {
    auto* q = new db::Query(dm_.get(), name);
    q->SetConnection(conn_);
    q->SQL.SetText(sql);
    return q;
  }
  std::unique_ptr<db::testing::FbTestDatabase> db_;
  db::FbConnection* conn_ = nullptr;
  std::unique_ptr<db::TDataModule> dm_;
  TDBSessionTracker* t_ = nullptr;
};

TEST_F(Tracker, GuessesTheKeyFromThePrimaryKeyOrTheScores) {
  const struct {
    const char* sql;
    const char* chave;
  } casos[] = {
      {"select * from CadClientes", "CODCLIENTE"},
      {"select NOME, CODCLIENTE as C from CadClientes", "C"},  // found through the column's origin
      // no table: the scores (IDPK 70, NUMERO 38, NOME 20)
      {"select cast('x' as varchar(10)) as NOME, 5 as IDPK, 7 as NUMERO from rdb$database", "IDPK"},
      // CODIGO and CODCLIENTE both 45: the first wins
      {"select 1 as CODIGO, 2 as CODCLIENTE from rdb$database", "CODIGO"},
      // a table without a primary key also scores
      {"select CODIGO, IDPK from Itens", "IDPK"},
      // nulls, blobs and time-only fields never score
      {"select cast(null as integer) as IDPK, current_time as HORA from rdb$database", ""},
  };
  int n = 0;
  for (const auto& c : casos) {
    db::Query* q = Q("Q" + std::to_string(n++), c.sql);
    t_->Scan();
    ASSERT_TRUE(t_->Registered(q));
    q->Open();
    EXPECT_EQ(t_->KeyFieldOf(q), c.chave) << c.sql;
  }
}

TEST_F(Tracker, KeepsEarlierHandlersAndFollowsTheRow) {
  db::Query* q = Q("ZQyCadClientes", "select * from CadClientes order by CODCLIENTE");
  int proprios = 0;
  q->AfterScroll = [&](db::Dataset*) { ++proprios; };
  db::Query outro(nullptr, "SemModulo");  // not in a data module: not tracked
  outro.SetConnection(conn_);
  t_->Scan();
  t_->Scan();  // registered once
  EXPECT_FALSE(t_->Registered(&outro));
  q->Open();
  const int ao_abrir = proprios;
  q->Next();
  EXPECT_EQ(proprios, ao_abrir + 1);
  EXPECT_EQ(t_->KeyValueOf(q).ToInt64(), 2);
  delete q;  // a destroyed dataset leaves the registry
  EXPECT_FALSE(t_->Registered(q));
}

TEST_F(Tracker, ReopensEachDatasetOnItsRowAndLeavesPendingChangesAlone) {
  db::Query* a = Q("A", "select * from CadClientes order by CODCLIENTE");
  db::Query* b = Q("B", "select * from CadClientes order by CODCLIENTE");
  db::Query* c = Q("C", "select * from CadClientes order by CODCLIENTE");
  db::Query* vazio = Q("Vazio", "select * from CadClientes where CODCLIENTE < 0");
  auto* tab = new db::Table(dm_.get(), "T");
  tab->SetConnection(conn_);
  tab->SetTableName("CadClientes");
  t_->Scan();
  for (db::Dataset* d : std::initializer_list<db::Dataset*>{a, b, c, vazio, tab}) d->Open();
  a->Last();
  b->Locate("CODCLIENTE", db::Value(2));
  b->Edit();
  b->FieldByName("NOME")->SetAsString("EDITANDO");
  c->Locate("CODCLIENTE", db::Value(2));
  tab->Locate("CODCLIENTE", db::Value(3));
  conn_->ExecuteDirect("delete from CadClientes where CODCLIENTE = 2");
  conn_->ExecuteDirect("insert into CadClientes values (0, 'ZERO')");

  t_->ReopenAllWithRestore();
  EXPECT_EQ(a->FieldByName("CODCLIENTE")->AsInteger(), 3);
  EXPECT_EQ(a->RecordCount(), 3) << "reopened: the new row is there";
  EXPECT_EQ(b->State(), db::DataSetState::Edit);
  EXPECT_EQ(b->FieldByName("NOME")->AsString(), "EDITANDO");
  EXPECT_EQ(c->FieldByName("CODCLIENTE")->AsInteger(), 0) << "its row is gone: the first row";
  EXPECT_TRUE(vazio->Active());
  EXPECT_EQ(tab->FieldByName("CODCLIENTE")->AsInteger(), 3);
  EXPECT_FALSE(a->ControlsDisabled());
  b->Cancel();
}

// The key is learnt at the event itself, while the database answers: a row
// posted into an empty result is remembered by the table's primary key, not
// by the scores a lookup on a dropped link would fall back to.
TEST_F(Tracker, APostedRowIsRememberedByItsPrimaryKeyWhileTheDatabaseAnswers) {
  conn_->ExecuteDirect("create table Nomes (NOME varchar(20) not null primary key, IDX integer)");
  db::Query* q = Q("ZQyNomes", "select * from Nomes");
  t_->Scan();
  q->Open();
  ASSERT_TRUE(q->IsEmpty());
  q->Append();
  q->FieldByName("NOME")->SetAsString("ANA");
  q->FieldByName("IDX")->SetAsInteger(7);
  q->Post();
  conn_->Disconnect();  // the link goes before the reconnection asks for the key
  EXPECT_EQ(t_->KeyFieldOf(q), "NOME");  // the scores would take IDX (55 against 20)
  EXPECT_EQ(t_->KeyValueOf(q).ToText(), "ANA");
}

TEST(TrackerNames, Normalisation) {
  const std::pair<const char*, const char*> casos[] = {
      {" \"CadClientes\" ", "CADCLIENTES"}, {"'x'", "X"}, {"\"a'", "\"A'"}, {"\" b \"", "B"}, {"", ""}};
  for (auto [in, out] : casos) EXPECT_EQ(TDBSessionTracker::Normaliza(in), out) << in;
}

}  // namespace
}  // namespace quinvo::core
