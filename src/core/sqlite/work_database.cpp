#include "core/sqlite/work_database.h"

#include <cctype>

#include "platform/base/component.h"

namespace quinvo::sqlite {

namespace {

bool Has(const std::vector<std::string>& names, std::string_view n) {
  for (const auto& x : names)
    if (SameText(x, n)) return true;
  return false;
}

class Procedure {
 public:
  Procedure(db::Connection& conn, const std::function<void(const std::string&)>& show, const WorkTableList& t)
      : conn_(conn), show_(show), tables_(t) {}

  ResultadoTabelasTrabalho Run() {
    // Old sale-item layout: outside the guard, its failure is a connect error.
    try {
      if (Has(conn_.GetColumnNames("VendasItensTMP"), "ID")) Drop("VendasItensTMP");
    } catch (const std::exception& e) {
      throw EFalhaPrimeiraEtapa(e.what());
    }
    // The steps run in one transaction: a first start creates some seventy
    // tables and indexes, and each statement committed on its own would wait
    // for the disk. A failing statement ends the steps with those before it
    // kept, as when each was committed on its own.
    conn_.StartTransaction();
    bool falhou = false;
    try {
      for (const WorkCreationStep& step : WorkCreationSteps()) {
        for (std::string_view t : step.testes) Rebuild(t);
        for (std::string_view t : step.tabelas) Create(t);
      }
      for (std::string_view t : ObsoleteWorkTables())
        if (Has(conn_.GetTableNames(), t)) Drop(t);
      Migrations();
    } catch (const std::exception& e) {
      falhou = true;
      Mostra(e);
    }
    try {
      conn_.Commit();
    } catch (const std::exception& e) {
      // A failure the engine undid the transaction for: nothing is left to
      // keep, and the next connect runs the steps again.
      try {
        if (conn_.InTransaction()) conn_.Rollback();
      } catch (const std::exception&) {
      }
      if (!falhou) {
        last_ = {"COMMIT"};
        Mostra(e);
      }
    }
    return std::move(r_);
  }

 private:
  // The statement that failed, two line breaks, the message and two more.
  void Mostra(const std::exception& e) {
    std::string msg;
    for (const auto& l : last_) msg += l + "\n";
    msg += "\n\n";
    msg += e.what();
    msg += "\n\n";
    if (show_) show_(msg);
  }

  void Exec(const std::string& sql) {
    last_ = {sql};
    conn_.ExecuteDirect(sql);
    ++r_.statements;
  }

  void Drop(std::string_view table) {
    Exec("DROP TABLE IF EXISTS " + std::string(table));
    r_.dropped.emplace_back(table);
  }

  // A table of an older layout dropped so that it comes back in the current one.
  void Rebuild(std::string_view table) {
    for (const WorkTableRebuild& rb : WorkTableRebuilds()) {
      if (!SameText(rb.table, table)) continue;
      std::vector<db::ColumnInfo> cols = conn_.GetColumns(rb.table);
      if (cols.empty()) continue;  // a missing table: it is created next
      const db::ColumnInfo* col = nullptr;
      for (const auto& c : cols)
        if (SameText(c.name, rb.column)) col = &c;
      bool drop = false;
      switch (rb.when) {
        case WorkTableRebuild::kColumnPresent:
          drop = col != nullptr;
          break;
        case WorkTableRebuild::kColumnAbsent:
          drop = col == nullptr;
          break;
        case WorkTableRebuild::kDeclaredTypeIs:
          if (col)
            for (std::string_view t : rb.types) drop = drop || SameText(col->declared_type, t);
          break;
      }
      if (drop) Drop(rb.table);
    }
  }

  // The table with its indexes when missing; an existing one gets only the
  // indexes an older file may lack.
  void Create(std::string_view name) {
    const WorkTableDef* t = nullptr;
    for (const WorkTableDef& d : tables_)
      if (SameText(d.name, name)) t = &d;
    if (!t) return;
    if (Has(conn_.GetTableNames(), t->name)) {
      for (const WorkIndexDef& i : t->indexes)
        if (!IndexExists(i.name)) Exec(CreateWorkIndexStatement(*t, i));
      return;
    }
    Exec(CreateWorkTableStatement(*t));
    r_.created.emplace_back(t->name);
    for (const WorkIndexDef& i : t->indexes) Exec(CreateWorkIndexStatement(*t, i));
  }

  bool IndexExists(std::string_view name) {
    auto st = conn_.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
    st->Bind(0, db::Value(std::string(name)));
    st->Execute();
    std::vector<db::Value> row;
    return st->Fetch(row) && row[0].ToInt64() > 0;
  }

  void Migrations() {
    std::string current;
    std::vector<std::string> cols;
    for (const WorkColumnChange& ch : WorkColumnChanges()) {
      if (!SameText(current, ch.table)) {
        current = std::string(ch.table);
        cols = conn_.GetColumnNames(ch.table);
      }
      if (cols.empty()) continue;  // a table that is not there
      std::string t(ch.table), c(ch.column);
      switch (ch.kind) {
        case WorkColumnChange::kAdd:
          if (!Has(cols, c)) {
            Exec("ALTER TABLE " + t + " ADD COLUMN " + c + " " + std::string(ch.arg));
            cols.push_back(c);
          }
          break;
        case WorkColumnChange::kDrop:
          if (Has(cols, c)) Exec("ALTER TABLE " + t + " DROP COLUMN " + c);
          break;
        case WorkColumnChange::kRename:
          if (!Has(cols, ch.arg) && Has(cols, c))
            Exec("ALTER TABLE " + t + " RENAME COLUMN " + c + " TO " + std::string(ch.arg));
          break;
      }
    }
  }

  db::Connection& conn_;
  const std::function<void(const std::string&)>& show_;
  const WorkTableList& tables_;
  ResultadoTabelasTrabalho r_;
  std::vector<std::string> last_;
};

}  // namespace

std::string CreateWorkTableStatement(const WorkTableDef& t) {
  std::string s = "CREATE TABLE IF NOT EXISTS " + std::string(t.name) + " (";
  bool first = true;
  for (const WorkColumnDef& c : t.columns) {
    if (c.added_by_migration) continue;
    s += (first ? "" : ", ") + std::string(c.name) + " " + std::string(c.type);
    first = false;
  }
  return s + ")";
}

std::string CreateWorkIndexStatement(const WorkTableDef& t, const WorkIndexDef& i) {
  return "CREATE INDEX IF NOT EXISTS " + std::string(i.name) + " ON " + std::string(t.name) + " (" +
         std::string(i.column) + ")";
}

ResultadoTabelasTrabalho CriaTabelasTrabalho(db::Connection& conn,
                                             const std::function<void(const std::string&)>& mostra_erro,
                                             const WorkTableList& tabelas) {
  return Procedure(conn, mostra_erro, tabelas).Run();
}

}  // namespace quinvo::sqlite
