#pragma once
// The work tables of the local SQLite file as data: their layout as a new
// file ends up with, and the changes that bring files of older layouts to it.
#include <string_view>
#include <vector>

namespace quinvo::sqlite {

struct WorkColumnDef {
  std::string_view name;
  std::string_view type;  // declared type as the create statement spells it: "Char(54)"
  // The create statement lacks the column; the column changes add it right
  // after the table is created, at the end of the table.
  bool added_by_migration = false;
};

struct WorkIndexDef {
  std::string_view name;    // "ComissaoVend_idx1"
  std::string_view column;  // the one column it is on
};

struct WorkTableDef {
  std::string_view name;
  std::vector<WorkColumnDef> columns;  // no key: rows are found by the columns searched on
  std::vector<WorkIndexDef> indexes = {};
};

using WorkTableList = std::vector<WorkTableDef>;

void CoreWorkTables(WorkTableList& out);     // reports, lists, imports, return files
void SaleStagingTables(WorkTableList& out);  // the sale being entered (Vendas*, NFRef)

// Every work table of the core, reports first, then the sale staging.
const WorkTableList& AllWorkTables();

// Column changes of older files, in the order they run. Per table the column
// list is read once; an add runs when the column is absent, a drop when it is
// present, a rename when the new name is absent (names compared without
// regard to case).
struct WorkColumnChange {
  enum Kind { kAdd, kDrop, kRename };
  std::string_view table;
  Kind kind;
  std::string_view column;    // the column added or dropped; the old name of a rename
  std::string_view arg = {};  // declared type of an add; new name of a rename
};
const std::vector<WorkColumnChange>& WorkColumnChanges();

// Tables of an old layout dropped before the creation so that they come back
// with the current one (their rows are lost).
struct WorkTableRebuild {
  enum When {
    kColumnPresent,   // the table has `column`
    kColumnAbsent,    // the table lacks `column` (or is missing)
    kDeclaredTypeIs,  // `column` is declared with one of `types` (compared without case)
  };
  std::string_view table;
  When when;
  std::string_view column;
  std::vector<std::string_view> types = {};
};
const std::vector<WorkTableRebuild>& WorkTableRebuilds();

// The creation steps of the after-connect procedure, in their order: the
// old-layout tests of WorkTableRebuilds named by `testes` run first, then the
// tables named by `tabelas` are created (with their indexes) in that order.
struct WorkCreationStep {
  std::vector<std::string_view> testes;
  std::vector<std::string_view> tabelas;
};
const std::vector<WorkCreationStep>& WorkCreationSteps();

// Work tables of older versions, dropped when present.
const std::vector<std::string_view>& ObsoleteWorkTables();

}  // namespace quinvo::sqlite
