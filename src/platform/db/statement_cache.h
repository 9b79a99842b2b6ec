#pragma once
// Statements prepared once and run again with new values, for a routine that
// runs the same few statements for every row of a file (a return posted, an
// import). Preparing is most of the cost of a small statement; a statement
// is prepared on its first use and kept by its text. The statements belong
// to the connection: the cache lives no longer than the routine, inside the
// connection's life.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::db {

class StatementCache {
 public:
  explicit StatementCache(Connection& c) : c_(c) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  Connection& connection() { return c_; }

  // The statement of that text ("?" placeholders) with the values bound in
  // order and run; a select leaves its cursor to Fetch from. Every
  // placeholder takes a value of this run: a count that differs is refused,
  // never run with what an earlier run left bound.
  Statement& Run(std::string_view sql, std::span<const Value> values) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) it = prepared_.emplace(std::string(sql), c_.Prepare(sql)).first;
    Statement& st = *it->second;
    if (static_cast<int>(values.size()) != st.ParamCount())
      throw DbError("the statement takes " + std::to_string(st.ParamCount()) + " values, " +
                    std::to_string(values.size()) + " given: " + std::string(sql));
    int i = 0;
    for (const Value& v : values) st.Bind(i++, v);
    st.Execute();
    return st;
  }
  Statement& Run(std::string_view sql, std::initializer_list<Value> values = {}) {
    return Run(sql, std::span<const Value>(values.begin(), values.size()));
  }

  // The first row of a select run as above, the rest read to its end so no
  // cursor stays open; false when there is none.
  bool First(std::string_view sql, std::initializer_list<Value> values, std::vector<Value>& row) {
    Statement& st = Run(sql, values);
    const bool found = st.Fetch(row);
    if (found) {
      std::vector<Value> rest;
      while (st.Fetch(rest)) {
      }
    }
    return found;
  }
  bool Exists(std::string_view sql, std::initializer_list<Value> values = {}) {
    std::vector<Value> row;
    return First(sql, values, row);
  }

 private:
  Connection& c_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> prepared_;
};

}  // namespace quinvo::db
