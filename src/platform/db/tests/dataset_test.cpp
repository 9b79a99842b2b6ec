// Dataset behaviour without a database: a memory table.
#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/db/script.h"

namespace quinvo::db {
namespace {

// Three rows in which neither key field is unique alone: "01" and "A" each occur twice, so only
// the pair identifies a row. Filling by Append leaves the cursor on the third record, which is
// where each test starts.
class MemTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddFieldDef("CodGrupo", FieldType::FixedChar, 16);
    t.AddFieldDef("CodProduto", FieldType::FixedChar, 30);
    t.AddFieldDef("Preco", FieldType::Single);
    t.AddFieldDef("Qtde", FieldType::Integer);
    t.AddFieldDef("Data", FieldType::Date);
    t.CreateDataSet();
    Add("01", "A", 1.5, 10);
    Add("01", "B", 2.5, 20);
    Add("02", "A", 3.5, 30);
  }
  void Add(const char* g, const char* p, double preco, int q) {
    t.Append();
    t.FieldByName("CodGrupo")->SetAsString(g);
    t.FieldByName("CodProduto")->SetAsString(p);
    t.FieldByName("Preco")->SetAsFloat(preco);
    t.FieldByName("Qtde")->SetAsInteger(q);
    t.Post();
  }
  MemTable t{nullptr, "TbItens"};
};

TEST_F(MemTableTest, NavigationEofBofAndRecordCount) {
  EXPECT_EQ(t.RecordCount(), 3);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  int seen = 0;
  for (t.First(); !t.Eof(); t.Next()) ++seen;
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(t.RecNo(), 3);  // Eof stays on the last record
  t.Prior();
  EXPECT_EQ(t.RecNo(), 2);
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), 30);
  // From record 3 only two steps back exist, so the result is the distance really moved, -2, and
  // not the -10 asked for.
  EXPECT_EQ(t.MoveBy(-10), -2);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.FindField("nope"), nullptr);
  EXPECT_THROW(t.FieldByName("nope"), DbError);
  t.EmptyDataSet();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof() && t.Bof());
}

TEST_F(MemTableTest, LocateAndLookupOnSeveralFields) {
  struct Case {
    std::vector<Value> key;
    bool found;
    int qtde;
  } cases[] = {
      {{"01", "B"}, true, 20},     {{"02", "A"}, true, 30},  {{"02 ", "A  "}, true, 30},
      {{"02", "a"}, false, 0},     {{"03", "A"}, false, 0},  {{"01", Value()}, false, 0},
  };
  // The cases show that trailing blanks do not count ("02 " finds "02"), that letter case does
  // ("a" misses "A"), and that a null key value does not match a filled field.
  for (const auto& c : cases) {
    // Starting from record 1 gives the not-found cases a known position to stay on; the wanted
    // rows are 2 and 3, so a hit has to move.
    t.First();
    EXPECT_EQ(t.Locate("CodGrupo;CodProduto", c.key), c.found) << c.key[0].ToText() << c.key[1].ToText();
    if (c.found) {
      EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), c.qtde);
    } else {
      EXPECT_EQ(t.RecNo(), 1);  // not found: stays
    }
  }
  t.First();
  EXPECT_EQ(t.Lookup("CodGrupo;CodProduto", {"02", "A"}, "Preco").ToDouble(), 3.5);
  EXPECT_EQ(t.RecNo(), 1);  // Lookup does not move
  EXPECT_TRUE(t.Lookup("CodGrupo", Value("99"), "Preco").IsNull());
  EXPECT_TRUE(t.Locate("Qtde", Value("20")));          // text key for a number field
  EXPECT_FALSE(t.Locate("Qtde", Value("vinte")));      // not a number: no match
  EXPECT_TRUE(t.Locate("Preco", Value(2.5)));
  // The second option allows a partial key, so "0" matches the start of "01".
  EXPECT_TRUE(t.Locate("CodGrupo", Value("0"), LocateOptions{false, true}));  // partial
  EXPECT_THROW(t.Locate("CodGrupo;CodProduto", Value("01")), DbError);        // one value, two fields
}

TEST_F(MemTableTest, FieldConversionsFollowTheLocalFormat) {
  t.First();
  // Fields refuse a value outside Edit or Insert, so one edit stays open for the whole table of
  // cases.
  t.Edit();
  struct Case {
    const char* field;
    const char* text;
    bool ok;
  } cases[] = {
      {"Preco", "1.234,56", true}, {"Preco", "1.5", false},     {"Preco", "12,3,4", false},
      {"Qtde", "1.000", true},     {"Qtde", "1,5", false},      {"Data", "15/03/2025", true},
      {"Data", "31/02/2025", false}, {"Data", "2025-03-15", true}, {"Qtde", "", true},
  };
  // The comma is the decimal mark and the dot groups thousands, so "1.000" is fine for an integer
  // while "1.5" is refused even for Preco. Dates must exist in the calendar, which rules out
  // 31/02, and may also come in ISO order. Empty text is accepted and, as checked below, makes the
  // field null.
  for (const auto& c : cases) {
    if (c.ok) {
      EXPECT_NO_THROW(t.FieldByName(c.field)->SetAsString(c.text)) << c.field << " " << c.text;
    } else {
      try {
        t.FieldByName(c.field)->SetAsString(c.text);
        ADD_FAILURE() << c.text << " accepted";
      } catch (const ConversionError& e) {
        // The message has to name the field, so that a user can tell which input was refused.
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      }
    }
  }
  t.FieldByName("Preco")->SetAsString("1.234,56");
  // The comparison is exact on purpose: 1234.56 held as a 32-bit float and widened again reads
  // about 1234.56006, so plain narrowing of this Single field would fail here.
  EXPECT_EQ(t.FieldByName("Preco")->AsFloat(), 1234.56);
  EXPECT_EQ(t.FieldByName("Preco")->AsString(), "1234,56");
  t.FieldByName("Qtde")->SetAsString("");
  EXPECT_TRUE(t.FieldByName("Qtde")->IsNull());
  t.FieldByName("Data")->SetAsString("15/03/2025");
  EXPECT_EQ(t.FieldByName("Data")->AsString(), "15/03/2025");
  // DisplayFormat affects DisplayText, which gains the thousands dot; AsString above gave the same
  // value without grouping.
  t.FieldByName("Preco")->DisplayFormat = "#,##0.00";
  EXPECT_EQ(t.FieldByName("Preco")->DisplayText(), "1.234,56");
  // Cancel drops every assignment made since Edit, bringing back the 1.5 from SetUp.
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Preco")->AsFloat(), 1.5);
}

TEST_F(MemTableTest, EventsRunInOrderAndChainOldThenNew) {
  std::vector<std::string> log;
  // The log is captured by reference and must outlive the handlers' last call; the name is a
  // pointer to a literal, which stays valid.
  auto rec = [&](const char* s) { return [&log, s](Dataset*) { log.push_back(s); }; };
  t.BeforeInsert = rec("BeforeInsert");
  // Defaults are set here, after BeforeInsert and before AfterInsert, so the new record already
  // holds Qtde 1 when Append returns.
  t.OnNewRecord = [&](Dataset* d) {
    log.push_back("OnNewRecord");
    d->FieldByName("Qtde")->SetAsInteger(1);
  };
  t.AfterInsert = rec("AfterInsert");
  t.BeforePost = rec("BeforePost");
  t.AfterPost = rec("AfterPost");
  // a manager chains itself: the old handler first, then its own
  auto old = t.AfterPost;
  // The old handler is captured by value. Calling t.AfterPost from inside the lambda instead would
  // call the lambda itself without end.
  t.AfterPost = [old, &log](Dataset* d) {
    if (old) old(d);
    log.push_back("manager");
  };
  t.Append();
  EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), 1);
  t.Post();
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost",
                                           "AfterPost", "manager"}));
}

TEST_F(MemTableTest, AbortInBeforeHandlersLeavesTheDatasetAsItWas) {
  t.First();
  t.BeforeEdit = [](Dataset*) { Abort(); };
  // Abort raises EAbort, which passes through Edit to the caller; the state must still be Browse,
  // as if Edit had not been called.
  EXPECT_THROW(t.Edit(), EAbort);
  EXPECT_EQ(t.State(), DataSetState::Browse);
  // A handler is cleared where a later step needs the operation it blocks: Edit is used again
  // further down.
  t.BeforeEdit = nullptr;
  t.BeforeDelete = [](Dataset*) { Abort(); };
  EXPECT_THROW(t.Delete(), EAbort);
  EXPECT_EQ(t.RecordCount(), 3);
  t.BeforeInsert = [](Dataset*) { Abort(); };
  EXPECT_THROW(t.Append(), EAbort);
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(t.RecordCount(), 3);
  t.BeforeScroll = [](Dataset*) { Abort(); };
  EXPECT_THROW(t.Next(), EAbort);
  EXPECT_EQ(t.RecNo(), 1);
  t.BeforeScroll = nullptr;
  t.Edit();
  t.FieldByName("Qtde")->SetAsInteger(99);
  t.BeforePost = [](Dataset*) { Abort(); };
  EXPECT_THROW(t.Post(), EAbort);
  // An aborted Post keeps the record in Edit with the typed 99, so the input can be corrected;
  // only Cancel brings back the stored 10.
  EXPECT_EQ(t.State(), DataSetState::Edit);
  EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), 99);
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), 10);
  t.BeforeClose = [](Dataset*) { Abort(); };
  EXPECT_THROW(t.Close(), EAbort);
  EXPECT_TRUE(t.Active());
}

TEST_F(MemTableTest, InsertCancelDeleteAndBookmarks) {
  t.SetRecNo(2);
  // The bookmark is taken on product B while it is record 2. The insert below pushes B to record
  // 3, so going back to it proves that a bookmark follows the record and not its number.
  Bookmark b = t.GetBookmark();
  t.Insert();  // before the current record
  EXPECT_EQ(t.State(), DataSetState::Insert);
  t.FieldByName("CodProduto")->SetAsString("N");
  t.Post();
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(t.FieldByName("CodProduto")->AsString(), "N");
  t.Append();
  // Cancelling an append returns to the record that was current before it, N, and not to the last
  // one.
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(t.FieldByName("CodProduto")->AsString(), "N");
  t.GotoBookmark(b);
  EXPECT_EQ(t.FieldByName("CodProduto")->AsString(), "B");
  t.Delete();
  // Deleting the record makes its bookmark invalid, and going to it raises an error instead of
  // landing on a neighbour.
  EXPECT_FALSE(t.BookmarkValid(b));
  EXPECT_THROW(t.GotoBookmark(b), DbError);
  EXPECT_EQ(t.RecordCount(), 3);
  // moving away from an edited record posts it
  t.First();
  t.Edit();
  t.FieldByName("Qtde")->SetAsInteger(7);
  t.Next();
  t.First();
  EXPECT_EQ(t.FieldByName("Qtde")->AsInteger(), 7);
  EXPECT_THROW(t.FieldByName("Qtde")->SetAsInteger(1), DbError);  // not editing
  // CodGrupo only orders the two A rows between themselves; N was posted without a group and still
  // comes last, because the product is compared first.
  t.SortRows("CodProduto;CodGrupo");
  std::vector<std::string> order;
  for (t.First(); !t.Eof(); t.Next()) order.push_back(t.FieldByName("CodProduto")->AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A", "N"}));
}

// Turns each notification into a line of text, so a test can compare both the kind and the order
// of calls. A null field in RecordChanged is written as "*".
class RecordingLink : public DataLink {
 public:
  std::vector<std::string> log;
 protected:
  void ActiveChanged() override { log.push_back("active"); }
  void DataSetChanged() override { log.push_back("changed"); }
  void DataSetScrolled(int d) override { log.push_back("scrolled " + std::to_string(d)); }
  void RecordChanged(Field* f) override { log.push_back("record " + (f ? f->FieldName() : std::string("*"))); }
  void EditingChanged() override { log.push_back("state"); }
};

TEST_F(MemTableTest, DataLinksFollowTheDataset) {
  DataSource ds(nullptr, "DataSource1");
  ds.SetDataSet(&t);
  int data_changes = 0;
  ds.OnDataChange = [&](DataSource*, Field*) { ++data_changes; };
  RecordingLink link;
  link.SetDataSource(&ds);
  EXPECT_TRUE(link.Active());
  // Attaching the link has logged its own notifications; clearing them leaves only what the next
  // steps cause.
  link.log.clear();
  t.First();
  t.Next();
  EXPECT_EQ(link.log, (std::vector<std::string>{"scrolled -2", "scrolled 1"}));  // from the last appended
  link.log.clear();
  t.Edit();
  t.FieldByName("Qtde")->SetAsInteger(5);
  t.Post();
  // The first "state" comes from entering Edit and the second from Post leaving it; "changed"
  // follows once the dataset is back in Browse.
  EXPECT_EQ(link.log, (std::vector<std::string>{"state", "record Qtde", "state", "changed"}));
  link.log.clear();
  // The three moves up to EnableControls reach no link. Enabling then sends one "state" and one
  // "changed" in place of a line for each move, which lets a long loop run without redrawing.
  t.DisableControls();
  t.First();
  t.Next();
  t.Next();
  EXPECT_TRUE(link.log.empty());
  t.EnableControls();
  EXPECT_EQ(link.log, (std::vector<std::string>{"state", "changed"}));
  link.log.clear();
  t.Close();
  EXPECT_EQ(link.log, (std::vector<std::string>{"active"}));
  EXPECT_FALSE(link.Active());
  EXPECT_GT(data_changes, 0);
}

TEST(DataLinkTest, DestroyedDatasetOrSourceLeavesLinksSafe) {
  RecordingLink link;
  {
    // The nested scopes destroy the dataset first and the source second, while the link outlives
    // both. Each must clear the pointers held to it as it goes, or the checks after each scope
    // would read freed objects.
    DataSource ds(nullptr, "ds");
    {
      MemTable m(nullptr, "m");
      m.AddFieldDef("A", FieldType::Integer);
      m.CreateDataSet();
      ds.SetDataSet(&m);
      link.SetDataSource(&ds);
    }
    EXPECT_EQ(ds.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
  }
  EXPECT_EQ(link.GetDataSource(), nullptr);
}

TEST(SqlParamsTest, NamesOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* out;
    std::vector<std::string> names;
  } cases[] = {
      {"select * from t where a = :P2 or b = :P2", "select * from t where a = ? or b = ?", {"P2", "P2"}},
      {"select ':x', \":y\" from t where c = :Par0", "select ':x', \":y\" from t where c = ?", {"Par0"}},
      {"select 1 -- :no\nfrom t /* :nor */ where d=:d1", "select 1 -- :no\nfrom t /* :nor */ where d=?", {"d1"}},
      {"select 'it''s :no' from t where e = :E_", "select 'it''s :no' from t where e = ?", {"E_"}},
      {"select a::int, '12:30' from t", "select a::int, '12:30' from t", {}},
  };
  // A name is listed once for every placeholder, so P2 used twice gives two entries and the n-th
  // "?" belongs to the n-th name. Colons in quotes, in comments and in the "::" cast are left
  // alone, and the doubled quote in 'it''s :no' does not end the literal.
  for (const auto& c : cases) {
    std::vector<std::string> names;
    EXPECT_EQ(ParseSqlParams(c.sql, names), c.out);
    EXPECT_EQ(names, c.names) << c.sql;
  }
}

TEST(ScriptTest, SplitsOutsideQuotesCommentsAndFollowsSetTerm) {
  // SET TERM makes "^" the terminator, which lets the semicolons inside the trigger body stay in
  // one statement. The two SET TERM lines steer the splitter and are not returned, leaving five
  // parts.
  auto parts = SplitScript(
      "create table a (x char(1));\n"
      "insert into a values (';');\n"
      "-- ; comment\n"
      "/* ; */ insert into a values ('b');\n"
      "SET TERM ^ ;\n"
      "create trigger t for a before insert as begin new.x = 'c'; end^\n"
      "set term ; ^\n"
      "commit;");
  // ASSERT stops the test on a wrong count, before parts[4] could be read out of range.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[1], "insert into a values (';')");
  EXPECT_EQ(parts[3], "create trigger t for a before insert as begin new.x = 'c'; end");
  EXPECT_EQ(parts[4], "commit");
}

}  // namespace
}  // namespace quinvo::db

namespace quinvo::db {
namespace {
TEST(GridAccessTest, ValueAtFollowsEditAndInsertWithoutMoving) {
  MemTable t(nullptr, "t");
  t.AddFieldDef("N", FieldType::Integer);
  t.CreateDataSet();
  for (int i : {10, 20, 30}) {
    t.Append();
    t.Fields(0)->SetAsInteger(i);
    t.Post();
  }
  // Inserting at record 2 places the new row before 20, so a grid sees 10, 15, 20, 30 although 15
  // has not been posted.
  t.SetRecNo(2);
  t.Insert();
  t.Fields(0)->SetAsInteger(15);
  EXPECT_EQ(t.RowCountWithInsert(), 4);
  std::vector<int64_t> seen;
  for (int r = 0; r < t.RowCountWithInsert(); ++r) seen.push_back(t.ValueAt(r, 0).ToInt64());
  EXPECT_EQ(seen, (std::vector<int64_t>{10, 15, 20, 30}));
  // CurrentIndex counts from 0 where RecNo counts from 1.
  EXPECT_EQ(t.CurrentIndex(), 1);
  t.Cancel();
  // After Cancel the cursor is back on 20, so the pending 21 shows at index 1 and the other rows
  // keep their stored values.
  t.Edit();
  t.Fields(0)->SetAsInteger(21);
  EXPECT_EQ(t.ValueAt(1, 0).ToInt64(), 21);
  EXPECT_EQ(t.ValueAt(2, 0).ToInt64(), 30);
  EXPECT_TRUE(t.ValueAt(9, 0).IsNull());
  t.Fields(0)->DisplayFormat = "#,##0.00";
  // FormatValue applies the field's format to a value passed in, here the 30 of a row that is not
  // current, so a grid can draw other rows without moving the cursor.
  EXPECT_EQ(t.Fields(0)->FormatValue(t.ValueAt(2, 0)), "30,00");
}
}  // namespace
}  // namespace quinvo::db
