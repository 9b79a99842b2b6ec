/*
 * Turns table definitions into Firebird statements and runs the ones a database still lacks. The
 * functions at the top only build text, as lists of lines, so they can be used without a
 * connection. CriaTabelas runs one Creator, which reads the existing table names once and then,
 * for each definition in use, either creates the table with its indexes, generators and triggers
 * or brings an existing one up to date. Catalogue names are cached for that run, and the result
 * gathers what was created or changed, the warnings and the number of statements.
 */
#include "core/schema/create_tables.h"

#include <cstdio>
#include <optional>

#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::schema {

namespace {

constexpr size_t kMaxName = 31;  // Firebird 3 identifiers

std::string Lower(std::string_view s) { return text::LowerAscii(s); }

std::string Upper(std::string_view s) { return text::UpperAscii(s); }

// prefix + core + suffix, the core cut and marked with a short hash of the
// whole name when the result would pass the identifier limit.
std::string FitName(std::string_view prefix, std::string_view core, std::string_view suffix) {
  std::string full = std::string(prefix) + std::string(core) + std::string(suffix);
  if (full.size() <= kMaxName) return full;
  // Only the core is hashed, in capitals, so the lower-case core of a generator and the mixed-case
  // core of a trigger get the same tag for one table.
  unsigned h = 2166136261u;
  for (char c : Upper(core)) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  char tag[8];
  std::snprintf(tag, sizeof tag, "_%04x", h & 0xFFFF);
  // The 5 is the tag's length, an underscore and four hex digits. With "gen_" and "_id", 31 - 4 -
  // 3 - 5 keeps 19 characters of the core, and 4 + 19 + 5 + 3 is again 31. Changing this rule
  // would rename objects that databases already have, and they would be created a second time.
  size_t keep = kMaxName - prefix.size() - suffix.size() - 5;
  return std::string(prefix) + std::string(core.substr(0, keep)) + tag + std::string(suffix);
}

const ColumnDef* FindColumn(const TableDef& t, std::string_view name) {
  for (const ColumnDef& c : t.columns)
    if (SameText(c.name, name)) return &c;
  return nullptr;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const auto& n : names)
    if (SameText(n, name)) return true;
  return false;
}

}  // namespace

// The key is a surrogate when the definition names a pk that is not among its own columns;
// CreateTableStatement then adds that column itself.
bool HasSurrogateKey(const TableDef& t) { return FindColumn(t, t.pk) == nullptr; }

// The column the main trigger fills, which need not be the primary key.
std::string KeyColumnOf(const TableDef& t) {
  return std::string(t.trigger_column.empty() ? t.pk : t.trigger_column);
}

std::string GeneratorOf(const TableDef& t) {
  if (!t.generator.empty()) return std::string(t.generator);
  return FitName("gen_", Lower(t.name), "_id");
}

std::string TriggerOf(const TableDef& t) {
  if (!t.trigger.empty()) return std::string(t.trigger);
  return FitName("", t.name, "_bi");
}

std::string SurrogateConstraintOf(const TableDef& t) { return FitName("PK_", Upper(t.name), ""); }

// A second generator is needed only when the primary key is a surrogate and the main trigger
// already fills another column. In all other cases the empty result tells callers that one
// generator and one trigger are enough.
std::string SurrogateGeneratorOf(const TableDef& t) {
  if (!HasSurrogateKey(t) || t.trigger_column.empty() || SameText(t.trigger_column, t.pk)) return {};
  return FitName("gen_", Lower(t.name), "_pk");
}

std::string SurrogateTriggerOf(const TableDef& t) {
  if (SurrogateGeneratorOf(t).empty()) return {};
  return FitName("", t.name, "_bipk");
}

Statement CreateTableStatement(const TableDef& t) {
  Statement s;
  s.push_back("Create Table " + std::string(t.name) + " (");
  std::vector<std::string> cols;
  for (const ColumnDef& c : t.columns) cols.push_back("  " + std::string(c.name) + " " + std::string(c.type));
  // The surrogate key goes last, and its constraint gets an explicit name instead of one chosen by
  // the server.
  if (HasSurrogateKey(t))
    cols.push_back("  " + std::string(t.pk) + " Integer Not Null Constraint " + SurrogateConstraintOf(t) +
                   " Primary Key");
  for (size_t i = 0; i < cols.size(); ++i) s.push_back(cols[i] + (i + 1 < cols.size() ? "," : ""));
  s.push_back(")");
  return s;
}

Statement CreateIndexStatement(const TableDef& t, const IndexDef& i) {
  // A definition with its own trigger_table gets the keywords in capitals. The case makes no
  // difference to the server, only to the statement text.
  const bool proprio = !t.trigger_table.empty();
  const char* cria = proprio ? (i.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ")
                             : (i.unique ? "Create Unique Index " : "Create Index ");
  return {cria + std::string(i.name) + (proprio ? " ON " : " on ") + std::string(t.name) + " (" +
          std::string(i.column) + ")"};
}

Statement CreateGeneratorStatement(std::string_view generator) {
  return {"Create Generator " + std::string(generator)};
}

Statement CreateGeneratorStatement(const TableDef& t) {
  if (t.trigger_table.empty()) return CreateGeneratorStatement(GeneratorOf(t));
  return {"CREATE GENERATOR " + GeneratorOf(t)};
}

Statement CreateTriggerStatement(const TableDef& t) {
  Statement s = CreateTriggerStatement(TriggerOf(t), t.name, KeyColumnOf(t), GeneratorOf(t), 0);
  // Only the first line changes: the trigger is put on trigger_table, while the column and the
  // generator still come from this definition.
  if (!t.trigger_table.empty()) s.front() = "create trigger " + TriggerOf(t) + " for " + std::string(t.trigger_table);
  return s;
}

Statement CreateTriggerStatement(std::string_view trigger, std::string_view table, std::string_view column,
                                 std::string_view generator, int position) {
  // The trigger fills the column only when it arrives null, so an insert that brings its own key
  // keeps it and does not advance the generator.
  std::string col = Lower(column);
  return {
      "Create Trigger " + std::string(trigger) + " for " + std::string(table),
      "active before insert position " + std::to_string(position),
      "as",
      "begin",
      "  if (new." + col + " is null) then",
      "    new." + col + " = gen_id(" + std::string(generator) + ",1);",
      "end",
  };
}

const std::vector<StampedTable>& StampedTables() {
  static const std::vector<StampedTable> tabelas = {
      {"CadClientes", "CodCliente"},     {"CadProdutos", "IdProduto"},
      {"CadFornecedores", "CodFornecedor"}, {"CadTransportadora", "CodTransportadora"},
      {"CadEmpresas", "CodEmpresa"},
  };
  return tabelas;
}

const StampedTable* StampedTableOf(std::string_view table) {
  for (const StampedTable& t : StampedTables())
    if (SameText(t.table, table)) return &t;
  return nullptr;
}

std::string StampTriggerOf(const StampedTable& t) { return std::string(t.table) + "_carimbo"; }

// The key value is appended unchanged: CadClientes with key 12 gives QV_CARIMBO_CADCLIENTES_12.
// The stamp trigger builds the same name in SQL, so both must change together.
std::string StampContextName(std::string_view table, std::string_view key_value) {
  return "QV_CARIMBO_" + Upper(table) + "_" + std::string(key_value);
}

// The trigger stamps an update only if the statement left VersaoRegistro alone and the transaction
// holds no context variable for that row. A version of 4 then becomes 5, a null one becomes 1, and
// AlteradoPor is cleared. Code that sets the version or the variable keeps the stamp it wrote
// itself.
Statement CreateStampTriggerStatement(const StampedTable& t) {
  const std::string chave = Lower(t.key);
  return {
      "Create Trigger " + StampTriggerOf(t) + " for " + std::string(t.table),
      "active before update position 20",
      "as",
      "begin",
      "  if (new.VersaoRegistro is not distinct from old.VersaoRegistro and",
      "      rdb$get_context('USER_TRANSACTION', '" + StampContextName(t.table, "") +
          "' || coalesce(cast(old." + chave + " as varchar(40)), '')) is null) then",
      "  begin",
      "    new.VersaoRegistro = coalesce(old.VersaoRegistro, 0) + 1;",
      "    new.AlteradoPor = null;",
      "    new.AlteradoEm = current_timestamp;",
      "  end",
      "end",
  };
}

namespace {

// Does the work of one run. It keeps references to the connection and the options, so both must
// live until Run returns, and Run moves the result out, so it is meant to be called once.
class Creator {
 public:
  Creator(db::Connection& conn, const OpcoesCriacao& op) : conn_(conn), op_(op) {
    tables_ = op.tabelas ? op.tabelas : &AllTables();
  }

  ResultadoCriacao Run() {
    std::vector<std::string> existing = conn_.GetTableNames();
    for (const TableDef& t : *tables_) {
      if (!InUse(t.edition)) continue;
      if (!Contains(existing, t.name)) {
        Create(t);
        StampTrigger(t);
        continue;
      }
      // Columns are put right before indexes and triggers, since those may name a column that has
      // just been added.
      if (const ColumnCheck* check = CheckOf(t.name)) Check(t, *check);
      // Tables of a customer edition get back any missing index, generator or trigger. For the
      // others only unique indexes are looked at, so a plain index or a key trigger lost there is
      // not restored.
      if (IsCustomerEdition(t.edition))
        CheckObjects(t);
      else
        CheckUniqueIndexes(t);
      StampTrigger(t);
    }
    return std::move(result_);
  }

 private:
  // A definition without an edition is always in use, "PedidoWeb" depends on its own option, and
  // any other edition must equal the one in the options.
  bool InUse(std::string_view edition) const {
    return edition.empty() || (SameText(edition, "PedidoWeb") && op_.tabelas_pedido_web) ||
           (IsCustomerEdition(edition) && SameText(edition, op_.edicao));
  }

  static bool IsCustomerEdition(std::string_view edition) {
    return !edition.empty() && !SameText(edition, "PedidoWeb");
  }

  const ColumnCheck* CheckOf(std::string_view table) const {
    for (const ColumnCheck& c : ExistingTableChecks())
      if (SameText(c.table, table) && InUse(c.edition)) return &c;
    return nullptr;
  }

  void Exec(const Statement& lines) {
    // Counted before it runs, so a statement that fails is counted too.
    ++result_.statements;
    // With a caller's query the text stays in it after the run, and whatever it held before is
    // lost. Without one, the lines are joined with line breaks and run directly on the connection.
    if (op_.query) {
      db::Query& q = *op_.query;
      q.Close();
      q.SQL.Clear();
      for (const auto& l : lines) q.SQL.Add(l);
      q.ExecSQL();
      q.Close();
      return;
    }
    std::string sql;
    for (const auto& l : lines) sql += (sql.empty() ? "" : "\n") + l;
    conn_.ExecuteDirect(sql);
  }

  static constexpr const char* kGeneratorsSql =
      "select rdb$generator_name as nome from rdb$generators where coalesce(rdb$system_flag, 0) = 0";
  static constexpr const char* kTriggersSql =
      "select rdb$trigger_name as nome from rdb$triggers where coalesce(rdb$system_flag, 0) = 0";
  static constexpr const char* kIndexesSql =
      "select rdb$index_name as nome from rdb$indices where coalesce(rdb$system_flag, 0) = 0";

  // Catalogue names, read once per run and only when a table is created.
  const std::vector<std::string>& Names(std::optional<std::vector<std::string>>& cache, const char* sql) {
    // The list is not read again after a statement creates something. Code that could meet the
    // same name twice in a run must add it to the cache, as StampTrigger does.
    if (!cache) {
      cache.emplace();
      db::Query q(nullptr);
      q.SetConnection(&conn_);
      q.SQL.Add(sql);
      q.Open();
      for (; !q.Eof(); q.Next()) cache->push_back(q.FieldByName("nome")->AsString());
      q.Close();
    }
    return *cache;
  }

  void Reconnect() {
    if (op_.reconecta) {
      op_.reconecta();
    } else {
      conn_.Disconnect();
      conn_.Connect();
    }
    // Column lists remembered from before the change would hide new columns, so they are dropped
    // whichever way the connection was renewed.
    conn_.ClearMetadataCache();
  }

  void Create(const TableDef& t) {
    Exec(CreateTableStatement(t));
    for (const IndexDef& i : t.indexes) Exec(CreateIndexStatement(t, i));
    // Comes before the initial rows, because a row that leaves its key out needs the trigger to
    // fill it.
    KeyObjects(t);
    result_.created.emplace_back(t.name);
    // The query layer must see the new objects before they are used.
    if (SameText(t.name, "CadEmpresasLogo") || SameText(t.name, "CadMarketPlace")) Reconnect();
    for (const InitialRow& row : t.initial_rows) InsertRow(row);
  }

  // One initial row: its statement with the value in its one named parameter.
  void InsertRow(const InitialRow& row) {
    ++result_.statements;
    db::Query own(nullptr);
    db::Query& q = op_.query ? *op_.query : own;
    if (!op_.query) q.SetConnection(&conn_);
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(std::string(row.statement));
    // Position 0 is used whatever the parameter is called, so the statement must contain a
    // parameter.
    q.GetParams().Items(0)->SetAsString(row.value);
    q.ExecSQL();
    q.Close();
  }

  // The generators and triggers of a table. One left by an older layout or
  // a stopped run stays as it is, so the creation never fails on it.
  void KeyObjects(const TableDef& t, bool has_surrogate = true) {
    // The generator comes before the trigger that names it.
    if (!Contains(Names(generators_, kGeneratorsSql), GeneratorOf(t))) Exec(CreateGeneratorStatement(t));
    if (!Contains(Names(triggers_, kTriggersSql), TriggerOf(t))) Exec(CreateTriggerStatement(t));
    if (std::string pk_gen = SurrogateGeneratorOf(t); !pk_gen.empty() && has_surrogate) {
      if (!Contains(Names(generators_, kGeneratorsSql), pk_gen)) Exec(CreateGeneratorStatement(pk_gen));
      // This trigger fires at position 1, after the main one at position 0. Each fills its own
      // column from its own generator, so their order does not change the values.
      if (!Contains(Names(triggers_, kTriggersSql), SurrogateTriggerOf(t)))
        Exec(CreateTriggerStatement(SurrogateTriggerOf(t), t.name, t.pk, pk_gen, 1));
    }
  }

  // The stamp's trigger of a registry table, once its stamp columns are
  // there (an older database gets them from its upgrade).
  void StampTrigger(const TableDef& t) {
    const StampedTable* s = StampedTableOf(t.name);
    // Reaching the lines below means Names has run and triggers_ is filled, which the push_back at
    // the end relies on.
    if (!s || Contains(Names(triggers_, kTriggersSql), StampTriggerOf(*s))) return;
    // Without the column the trigger would not compile. The table is passed over quietly, and a
    // later run adds the trigger once the column exists.
    if (!Contains(conn_.GetColumnNames(t.name), "VersaoRegistro")) return;
    Exec(CreateStampTriggerStatement(*s));
    triggers_->push_back(StampTriggerOf(*s));
  }

  // An existing edition table whose creation stopped half-way, or lost an
  // object since, gets what it lacks, each object on its own.
  void CheckObjects(const TableDef& t) {
    for (const IndexDef& i : t.indexes) {
      // An index that exists is compared by name only; apart from uniqueness, a difference in its
      // columns goes unnoticed.
      if (!Contains(Names(indexes_, kIndexesSql), i.name))
        Exec(CreateIndexStatement(t, i));
      else if (i.unique)
        MakeUnique(t, i);
    }
    // A table of an older layout without the surrogate key keeps its rows
    // as they are, without the key's trigger.
    KeyObjects(t, !HasSurrogateKey(t) || Contains(conn_.GetColumnNames(t.name), t.pk));
  }

  // A unique index the model added to a table older databases already have:
  // made as a plain index first, then unique when no two rows share its key,
  // so that repeated rows of an older database never stop the start.
  void CheckUniqueIndexes(const TableDef& t) {
    for (const IndexDef& i : t.indexes) {
      if (!i.unique) continue;
      if (!Contains(Names(indexes_, kIndexesSql), i.name)) {
        IndexDef plain = i;
        plain.unique = false;
        Exec(CreateIndexStatement(t, plain));
      }
      MakeUnique(t, i);
    }
  }

  // An index the model makes unique that an older database has as a plain
  // one becomes unique when no two rows share its key. Otherwise the plain
  // index stays, every row is kept, and the result names the repeated keys
  // (the next run tries again).
  void MakeUnique(const TableDef& t, const IndexDef& i) {
    // Asks the catalogue and not the cached names, since the plain index may have been made a
    // moment ago in this run. The name is put in capitals because that is how unquoted names are
    // stored.
    auto st = conn_.Prepare("select coalesce(rdb$unique_flag, 0) from rdb$indices where rdb$index_name = ?");
    st->Bind(0, db::Value(Upper(i.name)));
    st->Execute();
    std::vector<db::Value> row;
    // Nothing to do when the index is missing or already unique.
    if (!st->Fetch(row) || row.empty() || row[0].ToInt64() == 1) return;
    st.reset();
    std::string cols, filled;
    // For an index on A and B this gives "A, B" and "A is not null and B is not null", so rows
    // with a null in any key column do not count as repeats.
    for (const std::string& c : IndexColumns(i)) {
      cols += (cols.empty() ? "" : ", ") + c;
      filled += (filled.empty() ? "" : " and ") + c + " is not null";
    }
    const std::string table(t.name);
    auto dup = conn_.Prepare("select " + cols + " from " + table + " where " + filled + " group by " + cols +
                             " having count(*) > 1");
    dup->Execute();
    std::vector<std::string> repeated;
    while (dup->Fetch(row)) {
      std::string key;
      for (const db::Value& v : row) key += (key.empty() ? "" : ", ") + text::Trim(v.ToText());
      repeated.push_back("\"" + key + "\"");
    }
    // The finished statement is released before the index is dropped, as one still open on the
    // table could keep it in use.
    dup.reset();
    if (!repeated.empty()) {
      std::string list;
      for (const auto& k : repeated) list += (list.empty() ? "" : "; ") + k;
      result_.warnings.push_back("A tabela " + table + " tem valores repetidos em " + cols + " (" + list +
                                 "): o índice " + std::string(i.name) +
                                 " continua sem exigir valores únicos até que as repetições sejam corrigidas.");
      return;
    }
    // The unique index reuses the name, so the plain one has to go first; until the next statement
    // succeeds the table has no such index.
    Exec({"Drop Index " + std::string(i.name)});
    try {
      Exec(CreateIndexStatement(t, i));
    } catch (const std::exception&) {
      // A repetition written in between: the plain index comes back.
      IndexDef plain = i;
      plain.unique = false;
      Exec(CreateIndexStatement(t, plain));
      result_.warnings.push_back("A tabela " + table + " tem valores repetidos em " + cols + ": o índice " +
                                 std::string(i.name) + " continua sem exigir valores únicos.");
      return;
    }
    // Reached only when the index really became unique; both ways of keeping it plain return
    // earlier with a warning.
    result_.changed.push_back(table + "." + std::string(i.name));
  }

  void Check(const TableDef& t, const ColumnCheck& check) {
    // The column list (with the widths) is read once: every test sees the
    // table as it was.
    const std::vector<db::ColumnInfo> stored = conn_.GetColumns(t.name);
    std::vector<std::string> cols;
    for (const db::ColumnInfo& c : stored) cols.push_back(c.name);
    // The stored width of a column as read above, or 0 when the table did not have it.
    auto stored_length = [&](std::string_view column) {
      for (const db::ColumnInfo& c : stored)
        if (SameText(c.name, column)) return c.size;
      return 0;
    };
    bool added_usar_api = false;
    auto drops = [&] {
      for (std::string_view c : check.drop) {
        if (!Contains(cols, c)) continue;
        Exec({"Alter Table " + std::string(t.name) + " DROP " + std::string(c)});
        result_.changed.push_back(std::string(t.name) + "." + std::string(c));
      }
    };
    auto adds = [&] {
      for (std::string_view c : check.add) {
        if (Contains(cols, c)) continue;
        const ColumnDef* def = FindColumn(t, c);
        // A check may add only columns that the table's definition describes, because the type is
        // taken from there.
        if (!def)
          throw Exception("Coluna " + std::string(c) + " sem definição na tabela " + std::string(t.name) + ".");
        Exec({"Alter Table " + std::string(t.name) + " ADD " + std::string(def->name) + " " +
              std::string(def->type)});
        result_.changed.push_back(std::string(t.name) + "." + std::string(def->name));
        if (SameText(t.name, "ConfigBoletos") && SameText(c, "UsarAPIWS")) added_usar_api = true;
      }
    };
    // The check decides the order of the two steps, but both look at the column list read at the
    // start.
    if (check.drops_first) {
      drops();
      adds();
    } else {
      adds();
      drops();
    }
    // Waits until all drops and adds are done, because filling the column renews the connection.
    if (added_usar_api) FillUsarAPIWS();
    for (std::string_view c : check.widen) {
      // A column added above is not in the old list and is skipped, as it already has the model's
      // width.
      if (!Contains(cols, c)) continue;
      const ColumnDef* def = FindColumn(t, c);
      if (!def) throw Exception("Coluna " + std::string(c) + " sem definição na tabela " + std::string(t.name) + ".");
      const int modelo = TextLength(def->type);
      // Columns only grow: a stored width of 30 against "Char(40)" is altered, while 50 stays as
      // it is, so no text is cut.
      if (modelo > 0 && stored_length(c) < modelo) {
        Exec({"Alter Table " + std::string(t.name) + " Alter Column " + std::string(def->name) + " Type " +
              std::string(def->type)});
        result_.changed.push_back(std::string(t.name) + "." + std::string(def->name));
      }
    }
  }

  // The n of "Char(n)" / "Varchar(n)"; 0 for another type.
  static int TextLength(std::string_view type) {
    // "Char(40)" gives 4, then 40, and stops at the closing bracket; "Integer" has no bracket and
    // gives 0, which the caller takes as nothing to widen.
    const auto open = type.find('(');
    if (open == std::string_view::npos) return 0;
    int n = 0;
    for (std::size_t i = open + 1; i < type.size() && type[i] >= '0' && type[i] <= '9'; ++i) n = n * 10 + (type[i] - '0');
    return n;
  }

  // Every existing slip configuration starts without the bank's web API.
  void FillUsarAPIWS() {
    // The column was added a moment ago, so the connection and its remembered columns are renewed
    // before the query reads it.
    Reconnect();
    db::Query own(nullptr);
    db::Query& q = op_.query ? *op_.query : own;
    if (!op_.query) q.SetConnection(&conn_);
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("Select IDPK, UsarAPIWS From ConfigBoletos");
    q.Open();
    // Each row is edited and posted on its own and counts as one statement; an empty table adds
    // none.
    while (!q.Eof()) {
      q.Edit();
      q.FieldByName("UsarAPIWS")->SetAsString("N");
      q.Post();
      ++result_.statements;
      q.Next();
    }
    q.Close();
    q.SQL.Clear();
  }

  db::Connection& conn_;
  const OpcoesCriacao& op_;
  const TableList* tables_;
  ResultadoCriacao result_;
  // Unset until first asked for, which differs from a list that was read and found empty; the
  // latter is not read again.
  std::optional<std::vector<std::string>> generators_;
  std::optional<std::vector<std::string>> triggers_;
  std::optional<std::vector<std::string>> indexes_;
};

}  // namespace

ResultadoCriacao CriaTabelas(db::Connection& conn, const OpcoesCriacao& opcoes) {
  // The Creator lives only for this call, so the next call reads the table and catalogue names
  // afresh. Errors that are not handled inside reach the caller, and the result gathered so far is
  // lost with them.
  return Creator(conn, opcoes).Run();
}

}  // namespace quinvo::schema
