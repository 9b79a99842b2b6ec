// Consistency of the SQLite work tables and of the changes that migrate
// older files to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/sqlite/tables/work_table_def.h"

namespace quinvo::sqlite {
namespace {

// Gives the uppercase form that the sets and maps below use as a key, so two spellings of one name
// that differ only in case collide.
std::string Upper(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char is needed because toupper is undefined for a negative char value.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// Points into the list that AllWorkTables returns by reference. Null means no such table, which is
// a failure for most callers but the wanted result for the obsolete names.
const WorkTableDef* Find(std::string_view name) {
  for (const WorkTableDef& t : AllWorkTables())
    if (SameName(t.name, name)) return &t;
  return nullptr;
}

const WorkColumnDef* FindColumn(const WorkTableDef& t, std::string_view name) {
  for (const WorkColumnDef& c : t.columns)
    if (SameName(c.name, name)) return &c;
  return nullptr;
}

// Integer, Float, Date, DateTime, Char(n) or VarChar(n) with n from 1 to 9999.
bool IsWorkType(std::string_view type) {
  // The comparison is exact, so case and stray blanks count: "Integer " is refused.
  if (type == "Integer" || type == "Float" || type == "Date" || type == "DateTime") return true;
  for (std::string_view kw : {"Char(", "VarChar("}) {
    // An empty type fails the prefix test first, so back() is not reached on it. The closing
    // parenthesis also guarantees one character beyond the keyword, which keeps the length on the
    // next line from wrapping below zero.
    if (type.substr(0, kw.size()) != kw || type.back() != ')') continue;
    // For "VarChar(500)" this takes 12 - 8 - 1 = 3 characters from position 8, giving "500".
    std::string_view n = type.substr(kw.size(), type.size() - kw.size() - 1);
    // At most four digits without a leading zero bounds n to 1..9999; "Char(0)" fails on its first
    // digit.
    return !n.empty() && n.size() <= 4 && n[0] != '0' &&
           std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return false;
}

// Checks the helper itself, since the layout test below relies on it to catch a misspelled type.
TEST(WorkTableTypes, AcceptOnlyTheDeclaredTypesOfTheWorkTables) {
  const struct {
    const char* type;
    bool ok;
  } cases[] = {
      {"Integer", true},    {"Float", true},       {"Date", true},        {"DateTime", true},
      {"Char(54)", true},   {"VarChar(500)", true}, {"Char(0)", false},   {"Char", false},
      {"Text", false},      {"Varchar(500)", false}, {"Integer ", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWorkType(c.type), c.ok) << '"' << c.type << '"';
}

TEST(WorkTables, CountsAndNames) {
  WorkTableList core, staging;
  CoreWorkTables(core);
  SaleStagingTables(staging);
  EXPECT_EQ(core.size(), 32u);
  EXPECT_EQ(staging.size(), 16u);
  EXPECT_EQ(AllWorkTables().size(), 48u);

  // The sale staging holds the tables named Vendas... and NFRef, the others none.
  for (const WorkTableDef& t : core) EXPECT_NE(Upper(t.name).rfind("VENDAS", 0), 0u) << t.name;
  for (const WorkTableDef& t : staging) {
    // rfind with position 0 can match only at the start, so it works as a prefix test.
    EXPECT_TRUE(Upper(t.name).rfind("VENDAS", 0) == 0 || t.name == "NFRef") << t.name;
  }

  std::set<std::string> tables, indexes;
  for (const WorkTableDef& t : AllWorkTables()) {
    EXPECT_TRUE(tables.insert(Upper(t.name)).second) << "table twice: " << t.name;
    EXPECT_FALSE(t.columns.empty()) << t.name;
    std::set<std::string> columns;
    for (const WorkColumnDef& c : t.columns) {
      EXPECT_TRUE(columns.insert(Upper(c.name)).second) << t.name << "." << c.name;
      EXPECT_TRUE(IsWorkType(c.type)) << t.name << "." << c.name << " \"" << c.type << '"';
    }
    for (const WorkIndexDef& i : t.indexes) {
      // The set spans all tables because SQLite index names are unique per database, not per
      // table. With IF NOT EXISTS, a second index of the same name would be skipped without an
      // error.
      EXPECT_TRUE(indexes.insert(Upper(i.name)).second) << "index twice: " << i.name;
      // An index on an unknown column would make its create statement fail, and a failing
      // statement ends the creation steps.
      EXPECT_NE(FindColumn(t, i.column), nullptr) << i.name << " on " << i.column;
    }
  }
}

TEST(WorkTables, ItemTablesAreIndexedOnTheirEntryNumber) {
  const char* items[] = {"VendasItensTMP",          "VendasItensTMP_Copia",
                         "VendasItensIS",           "VendasItensIBSCBS",
                         "VendasItensCredPresOper", "VendasItensCredPresIBS",
                         "VendasItensCredPresCBS",  "VendasItensCompraGov",
                         "VendasItensTransfCred",   "VendasItensCredPresIBSZFM",
                         "VendasItensVLCupom"};
  size_t indexed = 0;
  for (const WorkTableDef& t : AllWorkTables()) indexed += t.indexes.size();
  // Eleven item tables with one index each plus three gives 14; an index added to any other table
  // changes the sum and fails here.
  EXPECT_EQ(indexed, std::size(items) + 3);  // and the three of ComissaoVend
  for (const char* name : items) {
    const WorkTableDef* t = Find(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_EQ(t->indexes.size(), 1u) << name;
    EXPECT_EQ(t->indexes[0].name, std::string(name) + "_idx1");
    EXPECT_EQ(t->indexes[0].column, "NumeroLanc");
    EXPECT_EQ(t->columns.front().name, "NumeroLanc") << name;
  }
}

TEST(WorkTables, SaleItemCopyIsTheItemLayoutWithTheFreightColumnsLast) {
  const WorkTableDef* tmp = Find("VendasItensTMP");
  const WorkTableDef* copy = Find("VendasItensTMP_Copia");
  ASSERT_TRUE(tmp && copy);
  EXPECT_EQ(tmp->columns.size(), 109u);
  // Fatal on a mismatch, because the loop below indexes the copy by position.
  ASSERT_EQ(copy->columns.size(), tmp->columns.size());
  // Position in the copy. It stays put when a freight column of the item table is skipped, so the
  // remaining columns must match one for one: 109 - 2 = 107, leaving 107 and 108 for the freight
  // pair.
  size_t j = 0;
  for (const WorkColumnDef& c : tmp->columns) {
    EXPECT_FALSE(c.added_by_migration) << c.name;
    if (c.name == "AliquotaFreteItem" || c.name == "ValorFreteItem") continue;
    EXPECT_EQ(copy->columns[j].name, c.name);
    EXPECT_EQ(copy->columns[j].type, c.type);
    EXPECT_FALSE(copy->columns[j].added_by_migration);
    ++j;
  }
  ASSERT_EQ(j, 107u);
  EXPECT_EQ(copy->columns[107].name, "AliquotaFreteItem");
  EXPECT_EQ(copy->columns[108].name, "ValorFreteItem");
  EXPECT_TRUE(copy->columns[107].added_by_migration && copy->columns[108].added_by_migration);
  EXPECT_EQ(Find("VendasItensIBSCBS")->columns.size(), 43u);
}

TEST(WorkTables, ColumnChangesLeadToTheLayoutOfANewFile) {
  for (const WorkColumnChange& ch : WorkColumnChanges()) {
    const WorkTableDef* t = Find(ch.table);
    ASSERT_NE(t, nullptr) << ch.table;
    const WorkColumnDef* c = FindColumn(*t, ch.column);
    switch (ch.kind) {
      // The layout must show the added column with the same type spelling, so a migrated file and
      // a new one agree. The column need not be flagged as added: if the create statement already
      // has it, the add finds it present and does nothing.
      case WorkColumnChange::kAdd:
        ASSERT_NE(c, nullptr) << ch.table << "." << ch.column;
        EXPECT_EQ(c->type, ch.arg) << ch.table << "." << ch.column;
        break;
      // Column changes also run on a file just created, so a dropped column still in the layout
      // would be created and then removed again.
      case WorkColumnChange::kDrop:
        EXPECT_EQ(c, nullptr) << ch.table << "." << ch.column;
        break;
      // The old name must be gone and the new one present; otherwise a new file would differ from
      // a migrated one.
      case WorkColumnChange::kRename:
        EXPECT_EQ(c, nullptr) << ch.table << "." << ch.column;
        EXPECT_NE(FindColumn(*t, ch.arg), nullptr) << ch.table << "." << ch.arg;
        break;
    }
  }
  // A column missing from a create statement comes from an add, and only
  // such columns follow it.
  for (const WorkTableDef& t : AllWorkTables()) {
    // ADD COLUMN appends at the end of the table. With a layout of a, b (added), c, the file would
    // hold a, c, b, and the listed order would be wrong.
    bool migrated_seen = false;
    for (const WorkColumnDef& c : t.columns) {
      if (!c.added_by_migration) {
        EXPECT_FALSE(migrated_seen) << t.name << "." << c.name << " follows an added column";
        continue;
      }
      migrated_seen = true;
      // The create statement leaves out flagged columns, so one without a matching add would be in
      // the layout but in no file.
      bool added = std::any_of(WorkColumnChanges().begin(), WorkColumnChanges().end(),
                               [&](const WorkColumnChange& ch) {
                                 return ch.kind == WorkColumnChange::kAdd &&
                                        SameName(ch.table, t.name) && SameName(ch.column, c.name);
                               });
      EXPECT_TRUE(added) << t.name << "." << c.name;
    }
  }
}

TEST(WorkTables, RebuildsAndObsoleteTablesLeaveANewFileAlone) {
  // A new file must not meet a rebuild condition, or its table would be
  // dropped at every connect.
  for (const WorkTableRebuild& r : WorkTableRebuilds()) {
    const WorkTableDef* t = Find(r.table);
    ASSERT_NE(t, nullptr) << r.table;
    const WorkColumnDef* c = FindColumn(*t, r.column);
    switch (r.when) {
      case WorkTableRebuild::kColumnPresent:
        EXPECT_EQ(c, nullptr) << r.table;
        break;
      case WorkTableRebuild::kColumnAbsent:
        EXPECT_NE(c, nullptr) << r.table;
        break;
      case WorkTableRebuild::kDeclaredTypeIs:
        ASSERT_NE(c, nullptr) << r.table;
        EXPECT_FALSE(r.types.empty());
        // Compared without case, as the rebuild does it, so a type differing only in case counts
        // as an old one.
        for (std::string_view type : r.types) EXPECT_FALSE(SameName(c->type, type)) << r.table;
        break;
    }
  }
  EXPECT_EQ(FindColumn(*Find("PedCompras"), "Descricao")->type, "VarChar(500)");
  // Obsolete tables are dropped after the creation steps, so a name in both lists would be created
  // and dropped in the same run.
  for (std::string_view name : ObsoleteWorkTables()) EXPECT_EQ(Find(name), nullptr) << name;
}

TEST(WorkTables, EveryTableHasOneCreationStepAndEveryTestItsTable) {
  // Counts the steps that create each table, keyed by uppercase name.
  std::map<std::string, int> steps;
  for (const WorkCreationStep& step : WorkCreationSteps()) {
    for (std::string_view t : step.tabelas) {
      // Creation returns silently for a name it does not find, so a typo in a step would show only
      // here.
      EXPECT_NE(Find(t), nullptr) << t;
      ++steps[Upper(t)];
    }
    for (std::string_view t : step.testes) {
      // A test name without a rebuild entry is likewise passed over without an error at run time.
      bool known = false;
      for (const WorkTableRebuild& r : WorkTableRebuilds()) known = known || SameName(r.table, t);
      EXPECT_TRUE(known) << t;
    }
  }
  // A table in no step reads as 0 through operator[], so a forgotten table fails just as one
  // listed twice does.
  for (const WorkTableDef& t : AllWorkTables()) EXPECT_EQ(steps[Upper(t.name)], 1) << t.name;
}

}  // namespace
}  // namespace quinvo::sqlite
