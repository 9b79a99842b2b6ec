/*
 * Keeps the parts of a connection that do not depend on the database engine: a primary key cache,
 * the datasets attached to the connection, and those with a cursor still open. CursorOpened notes
 * a cursor; FetchOpenCursors has its dataset read the rest and then drops the entry. Both lists
 * hold plain pointers, so a dataset has to unregister before it is destroyed.
 */
#include "platform/db/connection.h"

#include <algorithm>
#include <exception>

#include "platform/base/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace quinvo::db {

namespace {
std::string Upper(std::string_view s) { return text::UpperAscii(s); }
}  // namespace

Connection::~Connection() {
  cursors_.clear();
  // Loops over a copy, so a dataset that unregisters itself during these calls does not invalidate
  // the iteration.
  for (Dataset* d : std::vector<Dataset*>(datasets_)) {
    d->InvalidateStatements();
    if (auto* s = dynamic_cast<SqlDataset*>(d)) s->ConnectionGone();
  }
  datasets_.clear();
}

std::vector<std::string> Connection::GetColumnNames(std::string_view table) {
  std::vector<std::string> out;
  for (const auto& c : GetColumns(table)) out.push_back(c.name);
  return out;
}

std::vector<std::string> Connection::PrimaryKey(std::string_view table) {
  // The key is upper-cased, so "users" and "USERS" share one entry. An empty result is cached too
  // and is not loaded again until the cache is cleared.
  std::string key = Upper(table);
  auto it = pk_cache_.find(key);
  if (it != pk_cache_.end()) return it->second;
  auto pk = LoadPrimaryKey(table);
  pk_cache_.emplace(key, pk);
  return pk;
}

void Connection::ClearMetadataCache() { pk_cache_.clear(); }

int64_t Connection::ExecuteDirect(std::string_view sql) {
  auto st = Prepare(sql);
  st->Execute();
  return st->RowsAffected();
}

std::string Connection::QuoteIdent(std::string_view name) const {
  if (IsIdent(name)) return std::string(name);
  std::string out = "\"";
  for (char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Connection::RegisterDataset(Dataset* ds) {
  if (std::find(datasets_.begin(), datasets_.end(), ds) == datasets_.end()) datasets_.push_back(ds);
}

void Connection::UnregisterDataset(Dataset* ds) {
  datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), ds), datasets_.end());
  CursorEnded(ds);
}

void Connection::CursorOpened(Dataset* ds, bool in_transaction) {
  for (auto& c : cursors_)
    if (c.ds == ds) {
      c.in_transaction = in_transaction;
      return;
    }
  cursors_.push_back(OpenCursor{ds, in_transaction});
}

void Connection::CursorEnded(Dataset* ds) {
  cursors_.erase(std::remove_if(cursors_.begin(), cursors_.end(), [ds](const OpenCursor& c) { return c.ds == ds; }),
                 cursors_.end());
}

void Connection::FetchOpenCursors(CursorScope scope, bool quiet) {
  if (cursors_.empty()) return;
  // The datasets are collected first because CursorEnded below erases from cursors_. Explicit
  // takes entries with in_transaction set, Reading those without it, All both.
  std::vector<Dataset*> due;
  for (const auto& c : cursors_)
    if (scope == CursorScope::All || c.in_transaction == (scope == CursorScope::Explicit)) due.push_back(c.ds);
  std::exception_ptr first;
  for (Dataset* d : due) {
    // a dataset's fetch ends its own entry (also when it fails)
    try {
      d->FetchAll();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
    CursorEnded(d);
  }
  if (first && !quiet) std::rethrow_exception(first);
}

void Connection::CloseDatasets() {
  for (Dataset* d : std::vector<Dataset*>(datasets_)) {
    try {
      d->Close();
    } catch (...) {
      // a close handler failing must not keep the connection open
    }
    d->InvalidateStatements();
  }
  pk_cache_.clear();
}

}  // namespace quinvo::db
