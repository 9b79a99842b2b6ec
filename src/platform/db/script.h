#pragma once
// Runs SQL scripts: statements separated by ";" (or the terminator set by
// "SET TERM x ;"), split outside quotes and comments; each statement runs
// on its own (auto-commit) or inside the current transaction.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/component.h"
#include "platform/base/strings.h"
#include "platform/db/connection.h"

namespace quinvo::db {

// Splits a script; "SET TERM" lines are consumed.
std::vector<std::string> SplitScript(std::string_view script, std::string terminator = ";");

class ScriptRunner : public TComponent {
 public:
  using TComponent::TComponent;
  Connection* GetConnection() const { return conn_; }
  void SetConnection(Connection* c) { conn_ = c; }
  TStrings Script;
  std::string Delimiter = ";";
  // Runs every statement in order; the first error stops with a DbError.
  void Execute();
  int StatementCount() const { return static_cast<int>(last_.size()); }
  const std::string& Statements(int i) const { return last_.at(static_cast<size_t>(i)); }

 private:
  Connection* conn_ = nullptr;
  std::vector<std::string> last_;
};

}  // namespace quinvo::db
