// Consistency of the data model as data: names, types, keys and indexes of
// every table, checked without a database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/schema/table_def.h"

namespace quinvo::schema {
namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for bytes outside ASCII. In the default "C" locale such bytes pass through
// unchanged, so the accented letter in 'Não' does no harm here.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Firebird folds unquoted names to upper case, so names differing only in case are one name to the
// database. The lookups below rely on this, and "IdDFe" finds a column written "idDFe".
bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// ---------------------------------------------------------------------------
// A small grammar of the column types the schema uses:
//   type        := CHAR(n) | VARCHAR(n) | NUMERIC(p,s) | INTEGER | SMALLINT | FLOAT
//                | DOUBLE PRECISION | DATE | TIME | TIMESTAMP | BOOLEAN
//                | BLOB SUB_TYPE (TEXT | BINARY | 0 | 1) [SEGMENT SIZE n]
//   constraints := [DEFAULT literal] [NOT NULL] [[CONSTRAINT name] PRIMARY KEY]
// Keywords are case-insensitive, as Firebird reads them.

std::vector<std::string> Tokens(std::string_view s) {
  // Splits a type into words, quoted literals and single punctuation marks, so "Numeric(5,2)"
  // becomes Numeric, (, 5, comma, 2, ). Only the space character separates words; a tab would
  // become part of a word. Every branch moves i forward, which is what ends the loop.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ') {
      ++i;
    } else if (c == '(' || c == ')' || c == ',') {
      out.emplace_back(1, c);
      ++i;
    } else if (c == '\'') {  // quoted literal, '' inside stands for one quote
      size_t j = i + 1;
      for (;;) {
        // The tokens gathered so far are dropped and one marker token is returned instead.
        // BaseType knows no such type, so "Char(3) Default 'open" is rejected although its Char(3)
        // part is valid.
        if (j >= s.size()) return {"<unterminated>"};
        if (s[j] == '\'') {
          // A doubled quote is skipped as a pair, so 'it''s' stays one token. The bounds test on j
          // + 1 lets a literal close on the last character of the text.
          if (j + 1 < s.size() && s[j + 1] == '\'') {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // The token keeps its quotes, which is how Check tells a literal from a keyword: 'NULL' in
      // quotes is text, while a bare NULL is the null value.
      out.emplace_back(s.substr(i, j - i + 1));
      i = j + 1;
    } else {
      // The current character is no delimiter, so j moves at least one step and the word is never
      // empty.
      size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '(' && s[j] != ')' && s[j] != ',' &&
             s[j] != '\'')
        ++j;
      out.emplace_back(s.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

bool Number(const std::string& t, int& v) {
  // The leading digit test turns away signs, which from_chars would otherwise accept in "-5".
  // Comparing p with the end rejects trailing characters as in "5x", and a value too large for int
  // comes back as an error. v means something only when the result is true.
  if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size();
}

bool Identifier(std::string_view s) {
  // Names longer than 31 characters are refused, the limit of Firebird before 4.0. The empty test
  // must come first because s[0] is read right after it. A name starts with a letter; digits,
  // underscore and dollar may follow.
  if (s.empty() || s.size() > 31 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
  });
}

// A recursive-descent parser over the tokens, with i_ as the index of the next unread one. Check
// moves i_ and never resets it, so an object serves for a single call; CheckType therefore builds
// a new one for each text.
class TypeParser {
 public:
  explicit TypeParser(std::string_view text) : t_(Tokens(text)) {}

  // Empty when the text is a valid column type; otherwise what is wrong.
  std::string Check() {
    // The clauses are tried once each in a fixed order, so order errors surface as leftovers: in
    // "Integer Primary Key Not Null" the key is consumed last and "Not" remains, giving
    // "unexpected Not".
    std::string err = BaseType();
    if (!err.empty()) return err;
    if (Accept("DEFAULT")) {
      if (i_ >= t_.size()) return "DEFAULT without a value";
      const std::string& v = t_[i_++];
      int n;
      // front() is valid because Tokens yields no empty token. n only satisfies the signature of
      // Number; its value is not used.
      if (v.front() != '\'' && !Number(v, n) && Upper(v) != "NULL" && Upper(v) != "TRUE" &&
          Upper(v) != "FALSE")
        return "bad DEFAULT value " + v;
    }
    if (Accept("NOT")) {
      if (!Accept("NULL")) return "NOT without NULL";
    }
    if (Accept("CONSTRAINT")) {
      // The word after CONSTRAINT is taken as the name whatever it is. In "Integer Constraint
      // Primary Key" the name becomes "Primary", the next token is "Key", and the test for PRIMARY
      // then fails as intended.
      if (i_ >= t_.size() || !Identifier(t_[i_])) return "CONSTRAINT without a valid name";
      ++i_;
      // This only looks ahead, because the next step has to consume PRIMARY itself.
      if (!Peek("PRIMARY")) return "CONSTRAINT without PRIMARY KEY";
    }
    if (Accept("PRIMARY")) {
      if (!Accept("KEY")) return "PRIMARY without KEY";
    }
    // The whole text must be used up; without this test, a valid type followed by stray words
    // would pass.
    if (i_ != t_.size()) return "unexpected " + t_[i_];
    return {};
  }

 private:
  // Only the token is upper-cased, so kw has to be given in capitals or it can never match.
  bool Peek(std::string_view kw) const { return i_ < t_.size() && Upper(t_[i_]) == kw; }
  bool Accept(std::string_view kw) {
    if (!Peek(kw)) return false;
    ++i_;
    return true;
  }
  // The index moves only when a number was read, so on failure the offending token stays unread
  // and n must not be used.
  bool Size(int& n) {
    if (i_ >= t_.size() || !Number(t_[i_], n)) return false;
    ++i_;
    return true;
  }

  std::string BaseType() {
    if (i_ >= t_.size()) return "no type";
    // The type word is consumed before it is known to be valid. That does no harm, because Check
    // stops at the first error and the message is built from kw.
    std::string kw = Upper(t_[i_++]);
    if (kw == "CHAR" || kw == "VARCHAR") {
      int n;
      if (!Accept("(") || !Size(n) || !Accept(")")) return kw + " needs a length";
      // 32765 is the longest VARCHAR Firebird stores, counted in bytes; the same bound is applied
      // to CHAR here. Varchar(40000) and Char(0) both fall outside.
      if (n < 1 || n > 32765) return kw + " length out of range";
      return {};
    }
    if (kw == "NUMERIC") {
      int p, s;
      if (!Accept("(") || !Size(p) || !Accept(",") || !Size(s) || !Accept(")"))
        return "NUMERIC needs precision and scale";
      // The scale counts digits within the precision, so Numeric(5,6) fails on s > p and
      // Numeric(5,5) would pass. Numeric(19,2) fails on the precision limit of 18.
      if (p < 1 || p > 18 || s < 0 || s > p) return "NUMERIC precision or scale out of range";
      return {};
    }
    if (kw == "DOUBLE") return Accept("PRECISION") ? "" : "DOUBLE without PRECISION";
    if (kw == "BLOB") {
      if (!Accept("SUB_TYPE")) return "BLOB without SUB_TYPE";
      // Sub-types 0 and 1 are the numeric forms of BINARY and TEXT, so both spellings used in the
      // schema are accepted.
      if (!Accept("TEXT") && !Accept("BINARY") && !Accept("0") && !Accept("1"))
        return "unknown BLOB sub_type";
      // The segment clause is optional, but once SEGMENT is read the rest is required: "segment
      // 80" fails because SIZE is missing.
      if (Accept("SEGMENT")) {
        int n;
        if (!Accept("SIZE") || !Size(n) || n < 1) return "bad SEGMENT SIZE";
      }
      return {};
    }
    static const std::set<std::string> plain = {"INTEGER", "SMALLINT", "FLOAT",  "DATE",
                                                "TIME",    "TIMESTAMP", "BOOLEAN"};
    // INT is not in the set, so a column must spell out INTEGER. The key checks further down look
    // for that spelling at the start of the type.
    if (plain.count(kw)) return {};
    return "unknown type " + kw;
  }

  std::vector<std::string> t_;
  size_t i_ = 0;
};

std::string CheckType(std::string_view text) { return TypeParser(text).Check(); }

bool DeclaresPrimaryKey(std::string_view type) {
  // This is a plain text search, so the two words must be separated by exactly one space to be
  // found.
  return Upper(type).find("PRIMARY KEY") != std::string::npos;
}

// ---------------------------------------------------------------------------

struct Area {
  // fill must append its tables to the list it is given, since OwnTables passes one list through
  // every area in turn. tables is the expected count, kept by hand, and has to change whenever a
  // table is added to or removed from the area.
  const char* name;
  void (*fill)(TableList&);
  size_t tables;
};

// Table counts of each area, as the data model lists them.
const Area kAreas[] = {
    {"partners", PartnerTables, 26},     {"products", ProductTables, 23},
    {"sales", SalesTables, 29},          {"fiscal", FiscalTables, 25},
    {"ledger", LedgerTables, 24},        {"purchases", PurchaseTables, 16},
    {"tax", TaxTables, 15},              {"print layouts", PrintLayoutTables, 7},
    {"employees", EmployeeTables, 9},    {"editions", EditionTables, 15},
};

const TableList& OwnTables() {
  // Built once on the first call and const afterwards, so pointers from Find into this list stay
  // valid for the whole test run.
  static const TableList all = [] {
    TableList t;
    for (const Area& a : kAreas) a.fill(t);
    return t;
  }();
  return all;
}

const TableDef* Find(const TableList& list, std::string_view name) {
  // Returns the first match, or null when there is none. The pointer leads into the caller's list,
  // which must outlive it.
  for (const TableDef& t : list)
    if (SameName(t.name, name)) return &t;
  return nullptr;
}

const ColumnDef* FindColumn(const TableDef& t, std::string_view name) {
  // An unknown name gives null, and callers use that as an answer: when the column named by pk is
  // not among the listed ones, the table relies on a surrogate key.
  for (const ColumnDef& c : t.columns)
    if (SameName(c.name, name)) return &c;
  return nullptr;
}

std::string GeneratorName(const TableDef& t) {
  // A name given in the entry wins. The default is built from the lower-cased table name, so
  // PedCompraHist gives gen_pedcomprahist_id. It adds 7 characters, so it fits the limit of 31
  // only for table names up to 24; VendasItensCredPresIBSZFM has 25 and needs a generator name of
  // its own.
  if (!t.generator.empty()) return std::string(t.generator);
  std::string g = "gen_" + std::string(t.name) + "_id";
  std::transform(g.begin(), g.end(), g.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return g;
}

std::string TriggerName(const TableDef& t) {
  // Unlike the generator, the default keeps the table's own case, as in CadClientes_bi. It adds
  // only 3 characters.
  return t.trigger.empty() ? std::string(t.name) + "_bi" : std::string(t.trigger);
}

// The key is filled from a generator the entry names (a declared key or a
// code column); surrogate-only tables get names chosen by the creation step.
bool HasNamedKey(const TableDef& t) {
  // PedCompraHist qualifies through its trigger column ID and VendasFatura through its listed key
  // IDNUMEROVENDA. PedCompra has neither, so its generator and trigger names are not checked here.
  return !t.trigger_column.empty() || FindColumn(t, t.pk) != nullptr;
}

// ---------------------------------------------------------------------------

TEST(ColumnTypeGrammar, AcceptsTheSchemaTypesAndRejectsMalformedOnes) {
  struct Case {
    const char* type;
    bool ok;
  };
  // The rejected entries pin down the limits and the clause order of the parser, such as a scale
  // above the precision or NOT NULL after the key. A new spelling in the schema needs a matching
  // entry here as well as in the parser.
  const Case cases[] = {
      {"Char(54)", true},
      {"Varchar(500)", true},
      {"Integer", true},
      {"Smallint", true},
      {"Float", true},
      {"Double Precision", true},
      {"Numeric(9,4)", true},
      {"Numeric(18,7)", true},
      {"Date", true},
      {"Time", true},
      {"Timestamp", true},
      {"Boolean", true},
      {"Blob sub_type text", true},
      {"Blob sub_type 1 segment size 80", true},
      {"Blob sub_type binary", true},
      {"Integer primary key", true},
      {"Integer not null primary key", true},
      {"Integer Not Null", true},
      {"Integer not null Constraint PK_CTENTRAD_119 Primary Key", true},
      {"Char(3) Default 'Não'", true},
      {"Char(3) Default 'it''s' Not Null", true},
      {"Integer Default 0", true},
      {"", false},
      {"Char", false},
      {"Char(0)", false},
      {"Char(n)", false},
      {"Varchar(40000)", false},
      {"Numeric(5)", false},
      {"Numeric(5,6)", false},
      {"Numeric(19,2)", false},
      {"Double", false},
      {"Blob", false},
      {"Blob sub_type image", false},
      {"Blob sub_type 1 segment 80", false},
      {"Int", false},
      {"Integer primary", false},
      {"Integer not primary key", false},
      {"Integer Constraint Primary Key", false},
      {"Integer Constraint PK_X Not Null", false},
      {"Integer Primary Key Not Null", false},
      {"Char(3) Default", false},
      {"Char(3) Default 'open", false},
      {"Integer;", false},
  };
  for (const Case& c : cases) {
    std::string err = CheckType(c.type);
    // EXPECT rather than ASSERT lets all cases run after a failure, and the message shows the
    // parser's own reason.
    EXPECT_EQ(err.empty(), c.ok) << '"' << c.type << "\": " << (err.empty() ? "accepted" : err);
  }
}

TEST(SchemaTables, AreaCountsMatchTheDataModel) {
  size_t own = 0;
  for (const Area& a : kAreas) {
    // A fresh list for each area keeps the size from including the tables of the areas before it.
    TableList t;
    a.fill(t);
    EXPECT_EQ(t.size(), a.tables) << a.name;
    own += t.size();
  }
  // This repeats the sum of the counts in kAreas, so adding a table means raising both the area's
  // count and this total.
  EXPECT_EQ(own, 189u);

  // Every table of these areas is in the full list exactly once, beside the
  // company area.
  TableList company;
  CompanyTables(company);
  // Equal sizes alone could hide one table missing and another listed twice; the loop below rules
  // that out by counting each name.
  EXPECT_EQ(AllTables().size(), company.size() + own);
  for (const TableDef& t : OwnTables()) {
    size_t n = std::count_if(AllTables().begin(), AllTables().end(),
                             [&](const TableDef& x) { return SameName(x.name, t.name); });
    EXPECT_EQ(n, 1u) << t.name;
  }
}

TEST(SchemaTables, NamesAreValidAndUniqueWithoutRegardToCase) {
  // Firebird keeps table, index, generator and trigger names in one
  // database-wide namespace each; column names are unique per table.
  std::map<std::string, std::string_view> tables, indexes, generators, triggers;
  // Every name is stored in upper case, and emplace reports false when it is already there, so two
  // spellings of one name collide as they would in the database.
  for (const TableDef& t : AllTables()) {
    EXPECT_TRUE(Identifier(t.name)) << t.name;
    EXPECT_TRUE(tables.emplace(Upper(t.name), t.name).second) << "table twice: " << t.name;

    // The set starts empty for each table, so CodEmpresa may occur in many tables but only once in
    // each.
    std::set<std::string> columns;
    for (const ColumnDef& c : t.columns) {
      EXPECT_TRUE(Identifier(c.name)) << t.name << "." << c.name;
      EXPECT_TRUE(columns.insert(Upper(c.name)).second) << "column twice: " << t.name << "."
                                                         << c.name;
    }
    for (const IndexDef& i : t.indexes) {
      EXPECT_TRUE(Identifier(i.name)) << i.name;
      EXPECT_TRUE(indexes.emplace(Upper(i.name), t.name).second) << "index twice: " << i.name;
    }
    if (HasNamedKey(t)) {
      // The effective names are tested, defaults included, so a long table name fails here when
      // its prefix and suffix push it over the length limit.
      std::string g = GeneratorName(t), tr = TriggerName(t);
      EXPECT_TRUE(Identifier(g)) << t.name << ": generator " << g;
      EXPECT_TRUE(Identifier(tr)) << t.name << ": trigger " << tr;
      EXPECT_TRUE(generators.emplace(Upper(g), t.name).second) << "generator twice: " << g;
      EXPECT_TRUE(triggers.emplace(Upper(tr), t.name).second) << "trigger twice: " << tr;
    }
  }
}

TEST(SchemaTables, NoNameIsAReservedWord) {
  // Words Firebird 2.5 to 5.0 reserve that could pass for a column name.
  static const std::set<std::string> reserved = {
      "ADD",     "ALL",     "ALTER",    "AND",       "ANY",      "AS",        "AT",
      "AVG",     "BEGIN",   "BETWEEN",  "BIGINT",    "BINARY",   "BLOB",      "BOOLEAN",
      "BOTH",    "BY",      "CASE",     "CAST",      "CHAR",     "CHARACTER", "CHECK",
      "CLOSE",   "COLLATE", "COLUMN",   "COMMIT",    "CONNECT",  "CONSTRAINT", "COUNT",
      "CREATE",  "CROSS",   "CURRENT",  "CURSOR",    "DATE",     "DAY",       "DEC",
      "DECIMAL", "DECLARE", "DEFAULT",  "DELETE",    "DISTINCT", "DOUBLE",    "DROP",
      "ELSE",    "END",     "ESCAPE",   "EXECUTE",   "EXISTS",   "EXTERNAL",  "EXTRACT",
      "FALSE",   "FETCH",   "FILTER",   "FLOAT",     "FOR",      "FOREIGN",   "FROM",
      "FULL",    "FUNCTION", "GLOBAL",  "GRANT",     "GROUP",    "HAVING",    "HOUR",
      "IN",      "INDEX",   "INNER",    "INSERT",    "INT",      "INTEGER",   "INTO",
      "IS",      "JOIN",    "LEADING",  "LEFT",      "LIKE",     "LOCAL",     "LONG",
      "LOWER",   "MAX",     "MERGE",    "MIN",       "MINUTE",   "MONTH",     "NATIONAL",
      "NATURAL", "NCHAR",   "NO",       "NOT",       "NULL",     "NUMERIC",   "OF",
      "OFFSET",  "ON",      "ONLY",     "OPEN",      "OR",       "ORDER",     "OUTER",
      "OVER",    "PARAMETER", "PLAN",   "POSITION",  "PRECISION", "PRIMARY",  "PROCEDURE",
      "PUBLIC",  "REAL",    "RECREATE", "REFERENCES", "RELEASE", "RETURN",    "RETURNS",
      "REVOKE",  "RIGHT",   "ROLLBACK", "ROW",       "ROWS",     "SAVEPOINT", "SCROLL",
      "SECOND",  "SELECT",  "SET",      "SIMILAR",   "SMALLINT", "SOME",      "START",
      "SUM",     "TABLE",   "THEN",     "TIME",      "TIMESTAMP", "TO",       "TRAILING",
      "TRIGGER", "TRIM",    "TRUE",     "UNION",     "UNIQUE",   "UNKNOWN",   "UPDATE",
      "UPPER",   "USER",    "USING",    "VALUE",     "VALUES",   "VARCHAR",   "VARIABLE",
      "VARYING", "VIEW",    "WHEN",     "WHERE",     "WHILE",    "WINDOW",    "WITH",
      "YEAR",
  };
  // A reserved word used unquoted as a name makes the SQL statement fail to parse. The set is in
  // capitals, so names are upper-cased before the lookup, and new words must be added in capitals
  // too.
  for (const TableDef& t : AllTables()) {
    EXPECT_FALSE(reserved.count(Upper(t.name))) << t.name;
    for (const ColumnDef& c : t.columns)
      EXPECT_FALSE(reserved.count(Upper(c.name))) << t.name << "." << c.name;
  }
}

TEST(SchemaTables, EveryColumnTypeIsAFirebirdType) {
  for (const TableDef& t : AllTables()) {
    // The loop below would pass without checking anything for a table with no columns, so that
    // case is tested on its own.
    EXPECT_FALSE(t.columns.empty()) << t.name;
    for (const ColumnDef& c : t.columns) {
      std::string err = CheckType(c.type);
      EXPECT_TRUE(err.empty()) << t.name << "." << c.name << " \"" << c.type << "\": " << err;
    }
  }
}

TEST(SchemaTables, KeysAreArrangedInOneOfTheThreeWays) {
  for (const TableDef& t : AllTables()) {
    // This lookup decides the arrangement: a result means the key is a listed column, null means
    // it is to be added at creation.
    const ColumnDef* pk = FindColumn(t, t.pk);
    for (const ColumnDef& c : t.columns) {
      // pk points into t.columns, so comparing addresses exempts exactly the key column. When pk
      // is null no column is exempt, and none may declare a primary key.
      if (&c != pk) {
        EXPECT_FALSE(DeclaresPrimaryKey(c.type)) << t.name << "." << c.name;
      }
    }
    if (pk) {
      // Declared key: an Integer column declared primary key, filled by the
      // trigger. The JX edition's two tables keep the layout their module
      // gives them: the numbered column filled the same way, with no key
      // constraint and no surrogate.
      const bool numerada_sem_chave = t.name == "CadProcessosJX" || t.name == "ReforcoBanhoJX";
      // Comparing two booleans with NE demands that exactly one is true: ordinary tables must
      // declare the key in the type, and the two exceptions must not.
      EXPECT_NE(DeclaresPrimaryKey(pk->type), numerada_sem_chave) << t.name << "." << pk->name;
      // Finding the word at position 0 is a starts-with test, so constraints may follow, as in
      // "Integer not null primary key".
      EXPECT_EQ(Upper(pk->type).rfind("INTEGER", 0), 0u) << t.name << "." << pk->name;
      EXPECT_TRUE(t.trigger_column.empty()) << t.name;
    } else {
      // Surrogate key added by the creation step.
      EXPECT_EQ(t.pk, "IDPK") << t.name << ": key column missing";
      EXPECT_EQ(FindColumn(t, "IDPK"), nullptr) << t.name;
    }
    if (!t.trigger_column.empty()) {
      const ColumnDef* code = FindColumn(t, t.trigger_column);
      // ASSERT is needed because code is dereferenced next. It ends the test at the first failure,
      // leaving later tables unchecked.
      ASSERT_NE(code, nullptr) << t.name << ": trigger column " << t.trigger_column;
      // The type must be plain Integer with no constraint, since the code column is not the
      // table's primary key.
      EXPECT_TRUE(SameName(code->type, "Integer")) << t.name << "." << code->name;
    }
    if (!HasNamedKey(t)) {
      EXPECT_TRUE(t.generator.empty() && t.trigger.empty()) << t.name;
    }
  }
}

TEST(SchemaTables, KeyArrangementsOfRepresentativeTables) {
  struct Case {
    const char* table;
    const char* pk;
    const char* trigger_column;
    const char* generator;  // effective name
    const char* trigger;
  };
  const Case cases[] = {
      // code column filled by the trigger, surrogate IDPK
      {"CadClientes", "IDPK", "CodCliente", "gen_cadclientes_id", "CadClientes_bi"},
      {"PedCompraHist", "IDPK", "ID", "gen_pedcomprahist_id", "PedCompraHist_bi"},
      // declared keys
      {"MovEstoqueItens", "IDMOVESTOQUEITENS", "", "gen_movestoqueitens_id",
       "MovEstoqueItens_bi"},
      {"VendasFatura", "IDNUMEROVENDA", "", "gen_vendasfatura_id", "VendasFatura_bi"},
      {"PedidoWeb", "id", "", "gen_pedidoweb_id", "PedidoWeb_bi"},
      {"VendasItensCredPresOper", "ID", "", "gen_vditenscredpresoper_id",
       "VendasItensCredPresOper_bi"},
      {"VendasItensCredPresIBSZFM", "ID", "", "gen_vendascredpresibszfm_id",
       "VendasItensCredPresIBSZFM_bi"},
      {"CTEntradasBaixadas", "IDPK", "", "gen_ctentrad_119pk_id", "ctentrad_119pk_bi"},
      {"CTEntradasIDDFE", "IDPK", "", "gen_ctentrad_122pk_id", "ctentrad_122pk_bi"},
  };
  for (const Case& c : cases) {
    const TableDef* t = Find(OwnTables(), c.table);
    ASSERT_NE(t, nullptr) << c.table;
    EXPECT_EQ(t->pk, c.pk) << c.table;
    EXPECT_EQ(t->trigger_column, c.trigger_column) << c.table;
    // Generator names are compared exactly, trigger names without regard to case.
    EXPECT_EQ(GeneratorName(*t), c.generator) << c.table;
    EXPECT_TRUE(SameName(TriggerName(*t), c.trigger)) << c.table;
  }

  // Named primary-key constraints ride on the IDPK column's type.
  const struct {
    const char* table;
    const char* constraint;
  } named[] = {{"PedCompraProdLote", "PK_PEDCOMPRAPRODLOTE"},
               {"CTEntradasBaixadas", "PK_CTENTRAD_119"},
               {"CTEntradasBaixadasXML", "PK_CTENTRAD_120"},
               {"CTEntradasIDDFE", "PK_CTENTRAD_122"}};
  for (const auto& n : named) {
    const TableDef* t = Find(OwnTables(), n.table);
    ASSERT_NE(t, nullptr) << n.table;
    ASSERT_FALSE(t->columns.empty());
    EXPECT_EQ(t->columns.back().name, "IDPK") << n.table;
    // This comparison is sensitive to case and spacing, so the type text in the table entry has to
    // match it character for character. The line before also fixes IDPK as the last column.
    EXPECT_EQ(t->columns.back().type,
              "Integer not null Constraint " + std::string(n.constraint) + " Primary Key");
  }
}

TEST(SchemaTables, IndexesAreNumberedFromOneOnColumnsOfTheirTable) {
  for (const TableDef& t : AllTables()) {
    int n = 0;
    for (const IndexDef& i : t.indexes) {
      // Counting before the comparison makes the first index _IDX1. The numbers follow the order
      // of the list, so removing PedCompra_IDX2 would require _IDX3 to be renumbered.
      ++n;
      EXPECT_TRUE(SameName(i.name, std::string(t.name) + "_IDX" + std::to_string(n)))
          << t.name << ": " << i.name;
      // Every column of the index is one of the table's.
      const std::vector<std::string> colunas = IndexColumns(i);
      // An index may cover several columns. An empty result would make the loop below pass without
      // a check, hence the separate test.
      EXPECT_FALSE(colunas.empty()) << i.name;
      for (const std::string& coluna : colunas)
        EXPECT_NE(FindColumn(t, coluna), nullptr) << i.name << " on " << coluna;
    }
  }
}

TEST(SchemaTables, ColumnsTheExistingTableChecksAddAreInTheirTables) {
  // The checks take the type of a column they add from the table's entry, and
  // the tables that lose IDPK keep a declared key of their own.
  const struct {
    const char* table;
    // May be empty: some tables are listed only because they lose IDPK.
    std::vector<const char*> added;
    bool drops_idpk;
  } checks[] = {
      {"BOLETOSAPIWS",
       {"DataVencimento", "DataPagamento", "ValorPago", "DataCredito", "ValorCredito",
        "DataConsulta"},
       false},
      {"CadMPCredenciais", {"NomePCWorker", "WorkerAtivo"}, false},
      {"CadProdutosPesoPeca", {"VolumeEmb"}, false},
      {"PedidoWeb", {"numpedcoleta", "coletacanc", "pdquinvgerado", "numerovenda"}, false},
      {"ConfigBoletos", {"UsarAPIWS"}, false},
      {"ConfigBoletosAPIWS", {}, true},
      {"ConfigBoletosAPICred", {"TokenTemporario"}, true},
      {"ConfigBoletosWSCred", {}, true},
      {"NumeroNF", {"NumeroNFSeNacional"}, false},
      {"PedidosML",
       {"Etapa", "RazaoSocia", "IndIEDest", "IE", "CNPJCPF", "Endereco", "Numero", "Complemento",
        "Bairro", "CodMunicipio", "Municipio", "UF", "CEP", "Fone", "Email"},
       false},
      {"TabelaClassTrib",
       {"indEstornoCred", "indNFeABI", "indNFe",     "indNFCe",        "indCTe",
        "indCTeOS",       "indBPe",    "indBPeTA",   "indBPeTM",       "indNF3e",
        "indNFSe",        "indNFSeVia", "indNFCom",  "indNFAg",        "indNFGas",
        "indDERE",        "ANEXO",     "RegulamentoCBS", "RegulamentoIBS", "indgpBioDiferenca",
        "tpRBSN",         "indDIR",    "indDUIMP",   "tpDoacao"},
       true},
      {"TabelaCSTIBSCBS", {"ind_gCredPresIBSZFM", "ind_gAjusteCompet", "ind_RedutorBC"}, true},
      {"TabelaCredPres", {"pAliqCredPresCBS", "pAliqCredPresIBS", "pRedTransicaoIBS"}, true},
      {"VendasNFSe",
       {"NumeroDPSNacional", "ProtocoloNacional", "CodVerificacaoNacional", "ChaveAcessoNacional"},
       false},
      {"VersaoTabelaClassTrib", {}, true},
      {"VersaoTabelaCSTIBSCBS", {"NomeTabela", "DataCriacao", "TabVigente"}, true},
      {"VersaoTabelaCredPres", {}, true},
      {"VendasItensIBSCBS", {"cAtivSN", "pIBSSN", "vIBSSN", "pCBSSN", "vCBSSN"}, true},
      {"VendasItensCredPresOper", {}, true},
      {"VendasItensCredPresIBS", {}, true},
      {"VendasItensCredPresCBS", {}, true},
      {"VendasItensCompraGov", {}, true},
      {"VendasItensTransfCred", {}, true},
      {"VendasItensCredPresIBSZFM", {}, true},
  };
  for (const auto& c : checks) {
    const TableDef* t = Find(OwnTables(), c.table);
    ASSERT_NE(t, nullptr) << c.table;
    for (const char* col : c.added) EXPECT_NE(FindColumn(*t, col), nullptr) << c.table << "." << col;
    // Once IDPK is dropped, the column named by pk must be present in the entry, or the table
    // would be left with no key. VendasItensCredPresOper, for instance, has ID.
    if (c.drops_idpk) {
      EXPECT_EQ(FindColumn(*t, "IDPK"), nullptr) << c.table;
      EXPECT_NE(FindColumn(*t, t->pk), nullptr) << c.table << ": no declared key";
    }
  }
}

TEST(SchemaTables, EditionTablesAndInitialRows) {
  // The sets hold names in capitals because they are searched with the upper-cased table name.
  const std::set<std::string> web = {"CADPRODUTOSPESOPECA", "PEDIDOWEB", "PEDIDOITENSWEB",
                                     "PEDIDOWEBCTRL", "PEDIDOWEBEXCLUIDO"};
  const std::set<std::string> obrelta = {"LANCREFEICOES", "LANCCOMBUSTIVEIS", "LANCTELEFONES", "LANCMANUTVEIC",
                                         "LANCDESPESAS",  "CADVEICULOS",      "LANCCONTRATOS", "LANCDETCONTRATOS"};
  // The JX edition's own two; its registries and service orders are in every database.
  const std::set<std::string> jx = {"CADPROCESSOSJX", "REFORCOBANHOJX"};
  size_t seen = 0;
  for (const TableDef& t : AllTables()) {
    bool in_web = web.count(Upper(t.name)) > 0;
    // Adds 1 for each web table found. As table names are unique, reaching web.size() proves that
    // no name in the set is misspelt or missing from the schema.
    seen += in_web;
    const char* edition = in_web                        ? "PedidoWeb"
                          : obrelta.count(Upper(t.name)) ? "Obrelta"
                          : jx.count(Upper(t.name))      ? "JX"
                                                         : "";
    // A table in none of the sets must have an empty edition, so a new edition table has to be
    // added to its set here as well.
    EXPECT_EQ(t.edition, edition) << t.name;
    if (!SameName(t.name, "CadMarketPlace")) {
      EXPECT_TRUE(t.initial_rows.empty()) << t.name;
    }
  }
  EXPECT_EQ(seen, web.size());
  // The loop above catches tables whose edition is wrong; these sizes also catch a name in the set
  // that matches no table.
  EXPECT_EQ(EditionTablesOf("Obrelta").size(), obrelta.size());
  EXPECT_EQ(EditionTablesOf("JX").size(), jx.size());
  // No table carries this edition, and the result must then be empty rather than fall back to
  // other tables.
  EXPECT_TRUE(EditionTablesOf("Dremvat").empty());

  const TableDef* mp = Find(OwnTables(), "CadMarketPlace");
  ASSERT_NE(mp, nullptr);
  // The size is asserted first because the next lines index both rows directly.
  ASSERT_EQ(mp->initial_rows.size(), 2u);
  EXPECT_EQ(mp->initial_rows[0].value, "MERCADO LIVRE");
  EXPECT_EQ(mp->initial_rows[1].value, "SHOPEE");
  // Upper-casing lets the statement use any letter case, but its spacing, column and parameter
  // name must match exactly.
  for (const InitialRow& row : mp->initial_rows) {
    // The key comes from the trigger; the name goes in the statement's one
    // named parameter.
    EXPECT_EQ(Upper(row.statement), "INSERT INTO CADMARKETPLACE (MARKETPLACE) VALUES (:MARKETPLACE)");
  }
}

}  // namespace
}  // namespace quinvo::schema
