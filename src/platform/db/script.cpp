/*
 * Cuts a script into trimmed, non-empty statements and runs them one after another on the
 * connection. SplitScript scans the text once, copying quoted text and comments whole so that a
 * terminator inside them does not split, and its flush step either stores a statement or, for SET
 * TERM, switches the terminator for the text that follows. ScriptRunner::Execute stores the whole
 * split in last_ before it runs the first statement.
 */
#include "platform/db/script.h"

#include <cctype>

#include "platform/base/text.h"

namespace quinvo::db {

namespace {

std::string Trim(std::string_view s) { return text::TrimSpace(s); }

// "SET TERM x" (the statement text without its terminator): the new
// terminator, or empty when the text is something else.
std::string SetTermArg(const std::string& stmt) {
  std::string t = Trim(stmt);
  if (t.size() < 8) return {};
  std::string head;
  for (size_t i = 0; i < 8; ++i) head += static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
  // The ninth character must be white space: "SET TERM ^" gives "^", while "SET TERMINAL x" is an
  // ordinary statement, and so is a bare "SET TERM".
  if (head != "SET TERM" || !std::isspace(static_cast<unsigned char>(t.size() > 8 ? t[8] : 'x')))
    return {};
  return Trim(t.substr(9));
}

}  // namespace

std::vector<std::string> SplitScript(std::string_view s, std::string term) {
  std::vector<std::string> out;
  std::string cur;
  size_t i = 0, n = s.size();
  auto flush = [&] {
    std::string stmt = Trim(cur);
    cur.clear();
    if (stmt.empty()) return;
    std::string nt = SetTermArg(stmt);
    if (!nt.empty()) {
      term = nt;
      return;
    }
    out.push_back(std::move(stmt));
  };
  while (i < n) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      size_t end = j < n ? j + 1 : n;
      cur.append(s.substr(i, end - i));
      i = end;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      size_t j = s.find('\n', i);
      size_t end = j == std::string_view::npos ? n : j;
      cur.append(s.substr(i, end - i));
      i = end;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t j = s.find("*/", i + 2);
      size_t end = j == std::string_view::npos ? n : j + 2;
      cur.append(s.substr(i, end - i));
      i = end;
    } else if (s.compare(i, term.size(), term) == 0) {
      i += term.size();
      flush();
    } else {
      cur += c;
      ++i;
    }
  }
  flush();
  return out;
}

void ScriptRunner::Execute() {
  if (!conn_) throw DbError(Name() + ": Database connection is not assigned");
  // An empty terminator would match at every position without moving on, so ";" replaces it here.
  last_ = SplitScript(Script.Text(), Delimiter.empty() ? ";" : Delimiter);
  for (const auto& stmt : last_) {
    conn_->ExecuteDirect(stmt);
  }
}

}  // namespace quinvo::db
