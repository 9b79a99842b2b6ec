// Connection, query and posting behaviour against a real database: embedded,
// and again on the loopback server when QUINVO_TEST_FB_HOST is set.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/exception.h"
#include "platform/db/datamodule.h"
#include "platform/db/fb_connection.h"
#include "platform/db/generator.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

using testing::FbTest;

// Each test starts from a CadClientes table that SetUp has just created and whose keys a trigger
// fills in. Tests take datasets from NewQuery, work through Conn(), and check the stored result
// with Count, a reopened query or a second attachment, so that a value only held in a dataset's
// buffer is not mistaken for a written one. owner_ holds the datasets until TearDown deletes them,
// ahead of the base class's own clean-up.
class FbDatasetTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so without this
    // check the DDL below would run with no usable database.
    if (IsSkipped() || HasFailure()) return;
    // The trigger fills each key only when it is null, and from a separate generator. A test may
    // therefore insert its own CodCliente while IDPK, the primary key, still comes from the
    // server. The widths matter to later tests: Nome is a blank-padded CHAR(20), Cidade a
    // VARCHAR(30).
    Exec({"CREATE TABLE CadClientes (CodCliente INTEGER, Nome CHAR(20), Cidade VARCHAR(30), "
          "Limite FLOAT, Saldo NUMERIC(15,2), DataCad DATE, IDPK INTEGER NOT NULL, "
          "CONSTRAINT PK_CADCLIENTES PRIMARY KEY (IDPK))",
          "CREATE GENERATOR gen_cadclientes_id", "CREATE GENERATOR gen_cadclientes_idpk",
          "CREATE TRIGGER CadClientes_bi FOR CadClientes ACTIVE BEFORE INSERT POSITION 0 AS\n"
          "BEGIN\n"
          "  if (new.codcliente is null) then\n"
          "    new.codcliente = gen_id(gen_cadclientes_id,1);\n"
          "  if (new.idpk is null) then\n"
          "    new.idpk = gen_id(gen_cadclientes_idpk,1);\n"
          "END"});
  }
  // The query belongs to owner_ and is deleted in TearDown, so callers keep the pointer without
  // freeing it. It comes back closed; with no SQL given, its text is left unset.
  Query* NewQuery(const char* sql = nullptr) {
    auto* q = new Query(&owner_, "");
    q->SetConnection(&Conn());
    if (sql) q->SQL.SetText(sql);
    return q;
  }
  // The table name is pasted into the SQL as it stands, so a caller can add a condition, as in
  // "CadClientes WHERE Nome = 'D'". COUNT(*) returns one row even for an empty table, so a single
  // Fetch is enough. Passing the connection lets a test count from another attachment.
  int64_t Count(Connection& c, const char* table) {
    auto st = c.Prepare(std::string("SELECT COUNT(*) FROM ") + table);
    st->Execute();
    std::vector<Value> row;
    st->Fetch(row);
    return row[0].ToInt64();
  }
  void TearDown() override {
    // The loop walks a copy of the list, so it stays valid even if deleting a component changes
    // owner_'s own list. Left to owner_'s destructor, the datasets would live on past
    // FbTest::TearDown.
    for (auto* c : std::vector<TComponent*>(owner_.ComponentList())) delete c;
    FbTest::TearDown();
  }
  TComponent owner_;
};

TEST_P(FbDatasetTest, TriggerKeyVisibleAfterAppendPost) {
  Query* q = NewQuery("select * from CadClientes");
  q->Open();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_EQ(q->FieldByName("NOME")->DataType(), FieldType::FixedChar);
  EXPECT_EQ(q->FieldByName("Nome")->Origin(), "CADCLIENTES.NOME");
  q->Append();
  q->FieldByName("Nome")->SetAsString("Maria");
  q->Post();
  EXPECT_EQ(q->State(), DataSetState::Browse);
  // Only Nome was set, so both numbers come from the trigger: each generator starts at 0 and its
  // first step gives 1. Post has to bring them back into the current record, or the Edit below
  // would have no key to find the row by.
  EXPECT_EQ(q->FieldByName("CodCliente")->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName("IDPK")->AsInteger(), 1);
  // and the row can be edited at once, by the key the server gave it
  q->Edit();
  q->FieldByName("Cidade")->SetAsString("Curitiba");
  q->Post();
  // Reopening reads the row from the server again, so the checks below see what was stored and not
  // what the edit left in the buffer.
  q->Close();
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("Cidade")->AsString(), "Curitiba");
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "Maria");
}

TEST_P(FbDatasetTest, GeneratorPreviewDoesNotMoveIt) {
  SetGeneratorValue(Conn(), "gen_cadclientes_id", 41);
  // A step of 0 reads the generator without moving it. From 41 the preview shows 41 + 1 = 42, the
  // generator still stands at 41, and only NextGeneratorValue takes it to 42.
  Query* gen = NewQuery("select gen_id(gen_cadclientes_id, 0) from rdb$database");
  gen->Open();
  EXPECT_EQ(gen->FieldByName("gen_id")->AsInteger() + 1, 42);
  gen->Close();
  EXPECT_EQ(GeneratorValue(Conn(), "gen_cadclientes_id"), 41);
  EXPECT_EQ(NextGeneratorValue(Conn(), "gen_cadclientes_id"), 42);
  EXPECT_EQ(GeneratorValue(Conn(), "gen_cadclientes_id"), 42);
  EXPECT_EQ(GeneratorNameFor("CadClientes"), "gen_cadclientes_id");
  // gen_id takes the generator's name as part of the SQL and not as a parameter, so text that is
  // not a plain name has to end in DbError.
  EXPECT_THROW(GeneratorValue(Conn(), "gen_x); drop table x; --"), DbError);
}

TEST_P(FbDatasetTest, TextParamsConvertedOnTheClient) {
  Query* ins = NewQuery("insert into CadClientes (Nome, DataCad, Saldo, Limite) values (:n, :d, :s, :l)");
  ins->ParamByName("n")->SetAsString("Ana");
  ins->ParamByName("d")->SetAsString("15/03/2025");
  // The dot groups thousands and the comma starts the decimals, so "1.234,56" becomes the digits
  // 123456 with scale 2. Reading it back as text gives "1234,56", without the grouping dot.
  ins->ParamByName("s")->SetAsString("1.234,56");
  ins->ParamByName("l")->SetAsString("");
  ins->ExecSQL();
  EXPECT_EQ(ins->RowsAffected(), 1);
  Query* q = NewQuery("select * from CadClientes where DataCad = :d");
  q->ParamByName("d")->SetAsString("15/03/2025");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("DataCad")->AsDate(), (Date{2025, 3, 15}));
  EXPECT_EQ(q->FieldByName("Saldo")->AsBCD(), (Decimal{123456, 2}));
  EXPECT_EQ(q->FieldByName("Saldo")->AsString(), "1234,56");
  EXPECT_TRUE(q->FieldByName("Limite")->IsNull());

  struct Bad {
    const char* param;
    const char* text;
  } bad[] = {{"d", "31/02/2025"}, {"s", "1.5"}, {"s", "12,3,4"}, {"d", "2025-03-15x"}};
  // Each round first sets three good values and then spoils one, so the error can only come from
  // that text: a day that February lacks, a dot that does not group three digits, a second decimal
  // comma, or a stray character after a date.
  for (const auto& b : bad) {
    ins->ParamByName("n")->SetAsString("X");
    ins->ParamByName("d")->SetAsString("01/01/2024");
    ins->ParamByName("s")->SetAsString("1");
    ins->ParamByName(b.param)->SetAsString(b.text);
    try {
      ins->ExecSQL();
      ADD_FAILURE() << b.text << " accepted";
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(b.param), std::string::npos) << e.what();
    }
  }
  // Only Ana's row is there: none of the four refused inserts left anything behind.
  EXPECT_EQ(Count(Conn(), "CadClientes"), 1);
}

// A text wider than its column never reaches the server (whose error is
// English): a search pattern is cut to the narrowest column it meets, any
// other text is refused in Portuguese and nothing is written.
TEST_P(FbDatasetTest, TextsWiderThanTheirColumnAreCutOrRefusedInPortuguese) {
  Exec({"insert into CadClientes (Nome, Cidade) values ('Ana Maria', 'Curitiba')"});
  const std::string longo(10000, 'a');
  struct Caso {
    std::string padrao;
    int achados;
  } casos[] = {
      {"%" + longo + "%", 0},  // cut to "%aaa…%": searched, nothing found
      {"Ana" + longo + "%", 0},
      {"%Maria%", 1},
      {"Ana%", 1},
  };
  // The same :p meets Nome (20 characters) and Cidade (30), so the limit is 20. The second
  // pattern, once cut, still asks for "Ana" followed directly by more letters "a", while the
  // stored name has a blank there, so it finds nothing.
  for (const Caso& c : casos) {
    Query* q = NewQuery("select * from CadClientes where Nome like :p or Cidade like :p");
    q->ParamByName("p")->SetAsString(c.padrao);
    ASSERT_NO_THROW(q->Open()) << c.padrao.substr(0, 20);
    EXPECT_EQ(q->RecordCount(), c.achados) << c.padrao.substr(0, 20);
  }
  // An exact value longer than the column: refused with the limit named.
  Query* busca = NewQuery("select * from CadClientes where Nome = :nome");
  // This parameter is compared with "=", not LIKE. Cutting the value could make it match a row
  // that the full text does not, so the 10000 characters are refused against the 20 of Nome.
  busca->ParamByName("nome")->SetAsString(longo);
  try {
    busca->Open();
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "o texto informado tem 10000 caracteres; o limite para o parâmetro nome é de 20 caracteres");
  }
  Query* ins = NewQuery("insert into CadClientes (Nome, Cidade) values (:n, :c)");
  ins->ParamByName("n")->SetAsString("Bia");
  // The text looks like a search pattern, but it goes into a column: its 42 characters exceed the
  // 30 of Cidade, and the insert must fail instead of storing a shortened value.
  ins->ParamByName("c")->SetAsString("%" + std::string(40, 'x') + "%");  // a written value is never cut
  EXPECT_THROW(ins->ExecSQL(), ConversionError);
  // Blanks at the end do not count; accented letters are one character each.
  ins->ParamByName("n")->SetAsString("Bia" + std::string(30, ' '));
  // This city name has exactly 30 characters, the full width of Cidade, but 32 bytes in UTF-8
  // because each "ã" takes two. A limit counted in bytes would refuse it.
  ins->ParamByName("c")->SetAsString("São João dos Pinhais do Sul-PR");
  EXPECT_NO_THROW(ins->ExecSQL());
  EXPECT_EQ(Count(Conn(), "CadClientes"), 2);
}

TEST_P(FbDatasetTest, RepeatedParamBindsEveryPlace) {
  Exec({"insert into CadClientes (Nome, Cidade) values ('A', 'X')",
        "insert into CadClientes (Nome, Cidade) values ('X', 'B')",
        "insert into CadClientes (Nome, Cidade) values ('C', 'D')"});
  Query* q = NewQuery(
      "select Nome from CadClientes where Nome = :P2 or Cidade = :P2 -- :ignored\n"
      "/* :also */ and ':lit' = ':lit' order by Nome");
  // Only P2 counts, and once, although it stands in two places. The names after "--", inside the
  // block comment and inside the quoted literals are not parameters. Bound to "X", it finds one
  // row by Cidade and another by Nome.
  EXPECT_EQ(q->ParamCount(), 1);
  q->ParamByName("P2")->SetAsString("X");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->Fields(0)->AsString(), "A");
  q->Next();
  EXPECT_EQ(q->Fields(0)->AsString(), "X");
  // an optional filter: the same name where the server knows no type
  Query* opt = NewQuery("select count(*) from CadClientes where (:c is null or Cidade = :c)");
  // A null value makes ":c is null" true and lets all three rows through, while "B" leaves only
  // the row with that Cidade. The one value has to reach both places, including the first, where
  // no column gives it a type.
  for (auto [value, n] : {std::pair<Value, int>{Value(), 3}, {Value("B"), 1}, {Value(""), 0}}) {
    opt->Close();
    opt->ParamByName("c")->SetValue(value);
    opt->Open();
    EXPECT_EQ(opt->Fields(0)->AsInteger(), n) << value.ToText();
  }
}

TEST_P(FbDatasetTest, CharBlanksOnReadLocateAndLike) {
  Exec({"insert into CadClientes (Nome, Cidade) values ('Jose', 'Rio ')"});
  Query* q = NewQuery("select * from CadClientes");
  q->Open();
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "Jose");     // CHAR(20): blanks gone
  EXPECT_EQ(q->FieldByName("Cidade")->AsString(), "Rio ");   // VARCHAR as stored
  EXPECT_TRUE(q->Locate("Nome", Value("Jose")));
  // Locate ignores blanks at the end on either side: "Jose   " finds the CHAR value read as
  // "Jose", and "Rio" finds the VARCHAR stored as "Rio ". Lookup, by contrast, returns the value
  // with its blank.
  EXPECT_TRUE(q->Locate("Nome", Value("Jose   ")));
  EXPECT_FALSE(q->Locate("Nome", Value("jose")));  // case-sensitive
  EXPECT_TRUE(q->Locate("Cidade", Value("Rio")));
  EXPECT_EQ(q->Lookup("Nome", Value("Jose"), "Cidade").ToText(), "Rio ");
  // LIKE sees the padding of CHAR: a prefix search needs the "%"
  Query* like = NewQuery("select count(*) from CadClientes where Nome like :p");
  // The column holds "Jose" and 16 blanks. LIKE compares those blanks too, so the bare name
  // matches no row, although "=" would.
  like->ParamByName("p")->SetAsString("Jose");
  like->Open();
  EXPECT_EQ(like->Fields(0)->AsInteger(), 0);
  like->Close();
  like->ParamByName("p")->SetAsString("Jose%");
  like->Open();
  EXPECT_EQ(like->Fields(0)->AsInteger(), 1);
}

TEST_P(FbDatasetTest, Win1254RoundTripAndEmojiRefused) {
  const std::string text = "ÇÃÕçãõáéíóúâêô";
  Query* q = NewQuery("select * from CadClientes");
  q->Open();
  q->Append();
  q->FieldByName("Nome")->SetAsString(text);
  q->Post();
  q->Refresh();
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), text);
  // The name must also be found when it is sent as a parameter, so parameter text needs the same
  // conversion to the database's character set as a posted field.
  Query* f = NewQuery("select count(*) from CadClientes where Nome = :n");
  f->ParamByName("n")->SetAsString(text);
  f->Open();
  EXPECT_EQ(f->Fields(0)->AsInteger(), 1);

  q->Append();
  // The field accepts the text, since this call stands outside the try block; the refusal comes
  // from Post, which converts it to a character set without this character. The message must quote
  // the character and name the column.
  q->FieldByName("Nome")->SetAsString("Oi 😀");
  try {
    q->Post();
    ADD_FAILURE() << "emoji accepted";
  } catch (const ConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("😀"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("NOME"), std::string::npos) << e.what();
  }
  // The failed Post leaves the new record open, so the user can correct the text or give up. Here
  // Cancel drops it, and only the first row remains.
  EXPECT_EQ(q->State(), DataSetState::Insert);
  q->Cancel();
  EXPECT_EQ(Count(Conn(), "CadClientes"), 1);
}

TEST_P(FbDatasetTest, FloatNumericAndOtherTypesRoundTrip) {
  Exec({"CREATE TABLE Tipos (ID INTEGER NOT NULL PRIMARY KEY, F FLOAT, D DOUBLE PRECISION, "
        "N NUMERIC(18,4), S SMALLINT, B BOOLEAN, T TIME, TS TIMESTAMP, M BLOB SUB_TYPE 1, "
        "BIN BLOB SUB_TYPE 0, M80 BLOB SUB_TYPE 1 SEGMENT SIZE 80)"});
  Query* q = NewQuery("select * from Tipos");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  // A FLOAT holds 1.1 as about 1.10000002. The exact comparison with 1.1 further down therefore
  // fails if the read merely widens the single-precision value to double.
  q->FieldByName("F")->SetAsFloat(1.1);
  q->FieldByName("D")->SetAsString("12,3456789");
  q->FieldByName("N")->SetAsString("123.456.789,1234");
  q->FieldByName("S")->SetAsInteger(-7);
  q->FieldByName("B")->SetAsBoolean(true);
  q->FieldByName("T")->SetAsString("08:30:15");
  q->FieldByName("TS")->SetAsString("15/03/2025 10:20");
  // The text is longer than 65535 bytes, the most one blob segment can hold, so it has to be
  // written and read in several pieces. The accented ending shows that the tail arrives whole.
  q->FieldByName("M")->SetAsString(std::string(70000, 'x') + "ção");
  // The length is given because the bytes start with a zero; built from the literal alone, the
  // string would be empty.
  q->FieldByName("BIN")->SetAsBytes(std::string("\0\x01\xFF", 3));
  q->FieldByName("M80")->SetAsString("linha 1\r\nlinha 2");
  q->Post();
  q->Close();
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("F")->AsFloat(), 1.1);
  EXPECT_EQ(q->FieldByName("F")->AsString(), "1,1");
  EXPECT_EQ(q->FieldByName("D")->AsFloat(), 12.3456789);
  EXPECT_EQ(q->FieldByName("N")->AsBCD(), (Decimal{1234567891234, 4}));
  EXPECT_EQ(q->FieldByName("S")->AsInteger(), -7);
  EXPECT_TRUE(q->FieldByName("B")->AsBoolean());
  EXPECT_EQ(q->FieldByName("T")->AsTime(), (Time{8, 30, 15, 0}));
  EXPECT_EQ(q->FieldByName("TS")->AsDateTime(), EncodeDateTime(2025, 3, 15, 10, 20));
  EXPECT_EQ(q->FieldByName("M")->AsString().size(), 70000u + 5u);  // "ção" is 5 bytes
  EXPECT_EQ(q->FieldByName("M")->DataType(), FieldType::Memo);
  EXPECT_EQ(q->FieldByName("BIN")->AsBytes(), std::string("\0\x01\xFF", 3));
  EXPECT_EQ(q->FieldByName("M80")->AsString(), "linha 1\r\nlinha 2");
  // a float column found by the typed value (bound as single precision)
  Query* f = NewQuery("select count(*) from Tipos where F = :f");
  f->ParamByName("f")->SetAsFloat(1.1);
  f->Open();
  EXPECT_EQ(f->Fields(0)->AsInteger(), 1);
  // Locate must match the FLOAT column both by number and by text with a decimal comma, though the
  // stored value is not exactly 1.1.
  EXPECT_TRUE(q->Locate("F", Value(1.1)));
  EXPECT_TRUE(q->Locate("F", Value("1,1")));
}

TEST_P(FbDatasetTest, AbortInBeforePostKeepsEditAndWritesNothing) {
  Exec({"insert into CadClientes (Nome) values ('Antes')"});
  Query* q = NewQuery("select * from CadClientes");
  q->Open();
  int calls = 0;
  // Abort leaves Post as EAbort, before anything is sent. The dataset stays in Edit with the typed
  // value, and Cancel brings back "Antes". The counter shows that the handler ran once.
  q->BeforePost = [&](Dataset*) {
    ++calls;
    Abort();
  };
  q->Edit();
  q->FieldByName("Nome")->SetAsString("Depois");
  EXPECT_THROW(q->Post(), EAbort);
  EXPECT_EQ(q->State(), DataSetState::Edit);
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "Depois");
  q->Cancel();
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "Antes");
  auto other = Db().Attach();
  // A second attachment sees committed data only, so it would show a write that had slipped
  // through. r is declared after other and is thus destroyed first, while its connection still
  // exists.
  Query r(nullptr, "r");
  r.SetConnection(other.get());
  r.SQL.SetText("select Nome from CadClientes");
  r.Open();
  EXPECT_EQ(r.Fields(0)->AsString(), "Antes");
  EXPECT_EQ(calls, 1);
  r.Close();
}

TEST_P(FbDatasetTest, FailedWriteKeepsInsertWithServerError) {
  Exec({"CREATE TABLE Curto (ID INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(3))"});
  Query* q = NewQuery("select * from Curto");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  q->FieldByName("Nome")->SetAsString("longo demais");
  // Too long for the column: refused before the server, in Portuguese.
  try {
    q->Post();
    ADD_FAILURE() << "truncation accepted";
  } catch (const ConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("o limite para"), std::string::npos) << e.what();
  }
  EXPECT_EQ(q->State(), DataSetState::Insert);
  // The refused record is still open with its ID set, so correcting the one field is enough for
  // the next Post to succeed.
  q->FieldByName("Nome")->SetAsString("ok");
  q->Post();
  EXPECT_EQ(Count(Conn(), "Curto"), 1);
  // a duplicate key: the server's error, still in Insert, nothing written
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  try {
    q->Post();
    ADD_FAILURE() << "duplicate accepted";
  } catch (const DbError& e) {
    // A duplicate key must not look like a lost link, or a caller could reconnect for nothing.
    // SQLSTATE 23000 is the standard class for a broken integrity constraint, and a negative SQL
    // code marks an error.
    EXPECT_FALSE(e.isConnectionLost());
    EXPECT_FALSE(e.GdsCodes().empty());
    EXPECT_LT(e.SqlCode(), 0);
    EXPECT_EQ(e.SqlState(), "23000");
  }
  EXPECT_EQ(q->State(), DataSetState::Insert);
  q->Cancel();
  EXPECT_EQ(Count(Conn(), "Curto"), 1);
}

TEST_P(FbDatasetTest, AutoCommitSeenFromSecondAttachmentAndRollbackUndoes) {
  auto other = Db().Attach();
  Query* q = NewQuery("select * from CadClientes");
  q->Open();
  q->Append();
  q->FieldByName("Nome")->SetAsString("Um");
  q->Post();
  // With no transaction started, Post commits its own work, so the other attachment sees the row
  // at once.
  EXPECT_EQ(Count(*other, "CadClientes"), 1);

  Conn().StartTransaction();
  EXPECT_TRUE(Conn().InTransaction());
  q->Append();
  q->FieldByName("Nome")->SetAsString("Dois");
  q->Post();
  // The row posted a moment ago is not committed yet, but it can be edited by its key within the
  // same transaction. The rollback undoes both the insert and this edit.
  q->Edit();
  q->FieldByName("Nome")->SetAsString("Dois!");
  q->Post();
  EXPECT_EQ(Count(Conn(), "CadClientes"), 2);    // own transaction sees it
  EXPECT_EQ(Count(*other, "CadClientes"), 1);    // the other does not
  Conn().Rollback();
  EXPECT_FALSE(Conn().InTransaction());
  EXPECT_EQ(Count(Conn(), "CadClientes"), 1);
  EXPECT_EQ(Count(*other, "CadClientes"), 1);

  // nested starts are savepoints
  Conn().StartTransaction();
  Conn().ExecuteDirect("insert into CadClientes (Nome) values ('A')");
  Conn().StartTransaction();
  EXPECT_EQ(Conn().TransactionDepth(), 2);
  Conn().ExecuteDirect("insert into CadClientes (Nome) values ('B')");
  Conn().Rollback();  // undoes B only
  Conn().StartTransaction();
  Conn().ExecuteDirect("insert into CadClientes (Nome) values ('C')");
  Conn().Commit();    // keeps C in the outer one
  // The inner Commit only releases a savepoint, so others still see one row. The outer Commit then
  // publishes A and C together: 1 + 2 = 3, with B gone.
  EXPECT_EQ(Count(*other, "CadClientes"), 1);
  Conn().Commit();
  EXPECT_EQ(Count(*other, "CadClientes"), 3);
  // Every start has been matched by now, so one more Commit has no transaction to end and must
  // raise an error.
  EXPECT_THROW(Conn().Commit(), DbError);

  // The savepoint commands are kept prepared for the attachment: a later
  // transaction, and one after a reconnect, nest the same way.
  for (int vez = 0; vez < 2; ++vez) {
    Conn().StartTransaction();
    Conn().StartTransaction();
    Conn().ExecuteDirect("insert into CadClientes (Nome) values ('D')");
    Conn().Rollback();
    Conn().StartTransaction();
    Conn().ExecuteDirect("insert into CadClientes (Nome) values ('E')");
    Conn().Commit();
    Conn().Commit();
    // Each pass adds E and undoes D: the count goes from 3 to 4 in the first pass and to 5 in the
    // second, which runs on a new attachment.
    EXPECT_EQ(Count(*other, "CadClientes"), 4 + vez);
    EXPECT_EQ(Count(*other, "CadClientes WHERE Nome = 'D'"), 0);
    Conn().Disconnect();
    Conn().Connect();
  }
}

TEST_P(FbDatasetTest, AnExplicitTransactionWaitsForARowAnotherHoldsAndWithoutWaitReportsTheConflict) {
  Conn().ExecuteDirect("insert into CadClientes (Nome, Limite) values ('Um', 1)");
  auto other = Db().Attach();
  other->StartTransaction();
  other->ExecuteDirect("update CadClientes set Limite = 2");  // holds the row
  // The row has to be released from another thread because this one is blocked in its update.
  // Until the join, only that thread may use other, which the second half of the test needs again.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->Rollback();
  });
  // The default wait outlasts the other's work: the update goes through.
  Conn().StartTransaction();
  EXPECT_NO_THROW(Conn().ExecuteDirect("update CadClientes set Limite = 3"));
  Conn().Commit();
  release.join();

  // No wait at all (the property names the seconds): the conflict at once.
  Conn().Disconnect();
  // The setting is read when connecting, so the connection is closed first and opened again
  // afterwards. For the same reason the invalid "x" further down shows up as an error from
  // Connect.
  Conn().Properties.SetValue("isc_tpb_lock_timeout", "0");
  Conn().Connect();
  EXPECT_EQ(Conn().LockTimeout, 0);
  other->StartTransaction();
  other->ExecuteDirect("update CadClientes set Limite = 4");
  Conn().StartTransaction();
  try {
    Conn().ExecuteDirect("update CadClientes set Limite = 5");
    ADD_FAILURE() << "no conflict";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.IsLockConflict()) << e.what();
    EXPECT_TRUE(IsLockConflict(e));
  }
  Conn().Rollback();
  other->Rollback();
  Conn().Properties.SetValue("isc_tpb_lock_timeout", "x");
  Conn().Disconnect();
  EXPECT_THROW(Conn().Connect(), DbError);
  Conn().Properties.SetValue("isc_tpb_lock_timeout", "5");
  Conn().Connect();
}

TEST_P(FbDatasetTest, UpdateAndDeleteWithoutPrimaryKeyUseTheWholeRow) {
  // The two B rows differ only in the blob Obs, and still the test counts them as the same row:
  // the comparison goes by Cod and Valor and leaves the blob out.
  Exec({"CREATE TABLE SemChave (Cod CHAR(5), Valor FLOAT, Obs BLOB SUB_TYPE 1)",
        "insert into SemChave values ('A', 1.1, 'x')", "insert into SemChave values ('B', 2.5, 'y')",
        "insert into SemChave values ('B', 2.5, 'z')"});
  Query* q = NewQuery("select * from SemChave");
  q->Open();
  ASSERT_TRUE(q->Locate("Cod", Value("A")));
  q->Edit();
  // The row is found by its old values, so the FLOAT 1.1 has to match itself when sent back. The
  // Delete further down relies in the same way on the new 3.3.
  q->FieldByName("Valor")->SetAsString("3,3");
  q->Post();
  // two identical rows: the update would change both, so it is refused
  ASSERT_TRUE(q->Locate("Cod", Value("B")));
  q->Edit();
  q->FieldByName("Valor")->SetAsFloat(9);
  EXPECT_THROW(q->Post(), DbError);
  EXPECT_EQ(q->State(), DataSetState::Edit);
  q->Cancel();
  ASSERT_TRUE(q->Locate("Cod", Value("A")));
  q->Delete();
  Query* r = NewQuery("select Cod, Valor from SemChave order by Cod");
  r->Open();
  EXPECT_EQ(r->RecordCount(), 2);
  EXPECT_FALSE(r->Locate("Cod", Value("A")));
  // The refused update must have changed neither B row, so Valor is still 2.5 and not 9.
  EXPECT_EQ(r->Lookup("Cod", Value("B"), "Valor").ToDouble(), 2.5);
}

TEST_P(FbDatasetTest, TableComponentSortsAndPostsByKey) {
  Exec({"insert into CadClientes (Nome, Cidade) values ('Carla', 'B')",
        "insert into CadClientes (Nome, Cidade) values ('Ana', 'C')",
        "insert into CadClientes (Nome, Cidade) values ('Bia', 'A')"});
  auto* t = new Table(&owner_, "ZTbCadClientes");
  t->SetConnection(&Conn());
  t->SetTableName("CADCLIENTES");
  t->SetIndexFieldNames("Nome");
  t->Open();
  std::vector<std::string> names;
  for (t->First(); !t->Eof(); t->Next()) names.push_back(t->FieldByName("Nome")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Ana", "Bia", "Carla"}));
  // The loop ended on the last name, Carla, and she stays current although the order is now Bia
  // (A), Carla (B), Ana (C).
  t->SetIndexFieldNames("Cidade");  // at run time, same record stays current
  EXPECT_EQ(t->FieldByName("Nome")->AsString(), "Carla");
  t->First();
  EXPECT_EQ(t->FieldByName("Nome")->AsString(), "Bia");
  t->Edit();
  t->FieldByName("Cidade")->SetAsString("Z");
  t->Post();
  EXPECT_EQ(t->FieldByName("Nome")->AsString(), "Bia");
  // With Cidade changed from "A" to "Z", the order becomes Carla, Ana, Bia. Post moves the record
  // to its new place and the cursor goes with it, from 1 to 3.
  EXPECT_EQ(t->RecNo(), 3);
  EXPECT_THROW(t->SetTableName("CadClientes; drop table x"), DbError);
  EXPECT_THROW(t->SetIndexFieldNames("Nope"), DbError);
  Query* r = NewQuery("select Cidade from CadClientes where Nome = 'Bia'");
  r->Open();
  EXPECT_EQ(r->Fields(0)->AsString(), "Z");
  // closed datasets hold no statements: the table can change shape
  t->Close();
  r->Close();
  Conn().ExecuteDirect("alter table CadClientes add Extra integer");
  t->Open();
  EXPECT_NE(t->FindField("EXTRA"), nullptr);
  t->Close();
  Conn().ExecuteDirect("drop trigger CadClientes_bi");
  Conn().ExecuteDirect("drop table CadClientes");
  EXPECT_EQ(Conn().GetTableNames("CADCLI%").size(), 0u);
}

TEST_P(FbDatasetTest, CatalogueAndScripts) {
  ScriptRunner run(nullptr, "ZSQLProcessor1");
  run.SetConnection(&Conn());
  run.Script.SetText(
      "CREATE TABLE Atualizacao (Versao CHAR(10), \"Nota\" VARCHAR(5));\n"
      "-- a comment; with a semicolon\n"
      "INSERT INTO Atualizacao (Versao) VALUES ('a;b');\n"
      "SET TERM ^ ;\n"
      "CREATE TRIGGER Atualizacao_bi FOR Atualizacao ACTIVE BEFORE INSERT POSITION 0 AS\n"
      "BEGIN\n  new.Versao = 'x';\nEND^\n"
      "SET TERM ; ^\n"
      "INSERT INTO Atualizacao (Versao) VALUES ('c');\n");
  run.Execute();
  // The four are two CREATEs and two INSERTs. The SET TERM lines only change the separator and are
  // not counted, and the semicolons in the comment, in 'a;b' and in the trigger body must not
  // split a statement.
  EXPECT_EQ(run.StatementCount(), 4);
  auto tables = Conn().GetTableNames();
  EXPECT_NE(std::find(tables.begin(), tables.end(), "ATUALIZACAO"), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "CADCLIENTES"), tables.end());
  auto cols = Conn().GetColumns("Atualizacao");
  ASSERT_EQ(cols.size(), 2u);
  // Names written without quotes are stored in upper case, while "Nota" keeps its case. Statements
  // built for this table must therefore quote that column.
  EXPECT_EQ(cols[0].name, "VERSAO");
  EXPECT_EQ(cols[0].declared_type, "CHAR(10)");
  EXPECT_EQ(cols[1].name, "Nota");
  Table t(nullptr, "ZTbAtualizacao");
  t.SetConnection(&Conn());
  t.SetTableName("Atualizacao");
  t.Open();
  t.Append();
  t.FieldByName("Nota")->SetAsString("ok");  // a quoted mixed-case column
  t.Post();
  t.Close();
  EXPECT_EQ(Conn().PrimaryKey("cadclientes"), (std::vector<std::string>{"IDPK"}));
  EXPECT_TRUE(Conn().PrimaryKey("Atualizacao").empty());
  EXPECT_EQ(Conn().GetColumnNames("CadClientes").size(), 7u);
  // Two rows come from the script and one from the Table component above.
  EXPECT_EQ(Count(Conn(), "Atualizacao"), 3);
  EXPECT_TRUE(Conn().Ping());
  Query* db = NewQuery("select m.mon$page_size, trim(d.rdb$character_set_name) from mon$database m, rdb$database d");
  db->Open();
  EXPECT_EQ(db->Fields(0)->AsInteger(), 16384);
  EXPECT_EQ(db->Fields(1)->AsString(), "WIN1254");
}

TEST_P(FbDatasetTest, DataModuleOwnsComponentsByName) {
  TDataModule md(nullptr, "MD");
  auto* conn = new FbConnection(&md, "ZConnection1");
  Db().Configure(*conn);
  // the old settings: names outside the DPB are accepted and ignored
  conn->Properties.Add("RawStringEncoding=DB_CP");
  conn->Properties.Add("codepage=WIN1254");
  conn->Connect();
  EXPECT_EQ(conn->ClientCodepage, "WIN1254");
  auto* q1 = new Query(&md, "ZQuery1");
  q1->SetConnection(conn);
  // Find goes by component type and ignores case in the name, so "zquery1" finds ZQuery1.
  EXPECT_EQ(md.Find<Query>("zquery1"), q1);
  EXPECT_EQ(md.Find<FbConnection>("ZConnection1"), conn);
  EXPECT_NE(std::find(TDataModule::All().begin(), TDataModule::All().end(), &md), TDataModule::All().end());
  q1->SQL.SetText("select count(*) from rdb$database");
  q1->Open();
  EXPECT_EQ(q1->Fields(0)->AsInteger(), 1);
  conn->Disconnect();
  EXPECT_FALSE(q1->Active());  // a disconnect closes the datasets
}

TEST_P(FbDatasetTest, ConnectionErrorsAreClear) {
  FbConnection c(nullptr, "c");
  Db().Configure(c);
  c.Database += ".missing";
  try {
    c.Connect();
    ADD_FAILURE() << "connected to a missing file";
  } catch (const DbError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
    // The server answered and refused the file, so this is not a lost link. A later Ping on the
    // unopened connection returns false instead of throwing.
    EXPECT_FALSE(e.isConnectionLost());
  }
  EXPECT_FALSE(c.Connected());
  EXPECT_FALSE(c.Ping());
  FbConnection bad(nullptr, "bad");
  Db().Configure(bad);
  // An unknown name that starts with isc_dpb_ is an error when connecting, unlike names without
  // that prefix, which the data module test shows being ignored.
  bad.Properties.Add("isc_dpb_no_such_thing=1");
  EXPECT_THROW(bad.Connect(), DbError);
}

TEST_P(FbDatasetTest, UpdateWritesOnlyChangedFieldsOfTheFirstTable) {
  Exec({"CREATE TABLE Grupos (CodGrupo INTEGER NOT NULL PRIMARY KEY, Descricao CHAR(20))",
        "insert into Grupos values (1, 'Ferragens')",
        "insert into CadClientes (CodCliente, Nome, Cidade) values (1, 'Ana', 'Lapa')"});
  // IDPK is in the select list so that the update can find its row in CadClientes, the first table
  // of the join.
  Query* q = NewQuery(
      "select c.Nome, c.Cidade, c.IDPK, g.Descricao from CadClientes c join Grupos g on g.CodGrupo = c.CodCliente");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("Descricao")->Origin(), "GRUPOS.DESCRICAO");
  // another workstation changes the city meanwhile
  auto other = Db().Attach();
  other->ExecuteDirect("update CadClientes set Cidade = 'Mooca'");
  q->Edit();
  // The dataset still holds "Lapa" for the city. An update that wrote every field would put it
  // back over "Mooca"; sending only the changed Nome keeps the other workstation's value.
  q->FieldByName("Nome")->SetAsString("Ana Maria");
  q->FieldByName("Descricao")->SetAsString("ignorada");  // another table: not written
  q->Post();
  q->Refresh();
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "Ana Maria");
  EXPECT_EQ(q->FieldByName("Cidade")->AsString(), "Mooca");
  EXPECT_EQ(q->FieldByName("Descricao")->AsString(), "Ferragens");
}

TEST_P(FbDatasetTest, RefreshStaysOnTheRecordByKey) {
  Exec({"insert into CadClientes (Nome) values ('B')", "insert into CadClientes (Nome) values ('C')"});
  Query* q = NewQuery("select * from CadClientes order by Nome");
  q->Open();
  ASSERT_TRUE(q->Locate("Nome", Value("C")));
  // The new "A" sorts ahead of the others and moves "C" from position 2 to 3. Staying at the old
  // position would land on "B", so Refresh has to find the record by its key.
  Db().Attach()->ExecuteDirect("insert into CadClientes (Nome) values ('A')");
  q->Refresh();
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->FieldByName("Nome")->AsString(), "C");
  EXPECT_EQ(q->RecNo(), 3);
}

TEST_P(FbDatasetTest, PsqlBodiesKeepTheirVariables) {
  Query* q = NewQuery(
      "EXECUTE BLOCK AS DECLARE VARIABLE n INTEGER = 3; BEGIN\n"
      "  WHILE (:n > 0) DO BEGIN\n"
      "    INSERT INTO CadClientes (Nome) VALUES ('x');\n"
      "    n = :n - 1;\n"
      "  END\n"
      "END");
  // In a PSQL body ":n" is the block's own variable and must reach the server untouched. The loop
  // runs for n = 3, 2 and 1 and inserts three rows, which is why the next CodCliente is 4.
  EXPECT_EQ(q->ParamCount(), 0);
  q->ExecSQL();
  EXPECT_EQ(Count(Conn(), "CadClientes"), 3);
  Query* r = NewQuery("insert into CadClientes (Nome) values (:nome) returning CodCliente");
  r->ParamByName("nome")->SetAsString("y");
  r->Open();  // a statement that returns a row opens like a select
  EXPECT_EQ(r->Fields(0)->AsInteger(), 4);
}

// gtest runs TEST_P bodies only for the parameters that an instantiation supplies, so the suite
// needs this line after its tests.
QUINVO_FB_TEST_SUITE(FbDatasetTest);

}  // namespace
}  // namespace quinvo::db
