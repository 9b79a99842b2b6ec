/*
 * Keeps a statement's named parameters and translates ":name" markers into the "?" placeholders
 * that statements take. ParseSqlParams yields one name per placeholder, and Assign reduces that
 * list to one Param per distinct name.
 */
#include "platform/db/params.h"

#include "platform/base/component.h"
#include "platform/db/error.h"

namespace quinvo::db {

Param* Params::FindParam(std::string_view name) const {
  for (const auto& p : items_)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

Param* Params::ParamByName(std::string_view name) const {
  Param* p = FindParam(name);
  if (!p) throw DbError("Parameter '" + std::string(name) + "' not found");
  return p;
}

// Does not look for an existing param of that name; FindParam returns the first match. The pointer
// stays valid as the list grows, since each Param has its own allocation.
Param* Params::Add(std::string name) {
  items_.push_back(std::make_unique<Param>(std::move(name)));
  return items_.back().get();
}

// With A=1 and B=2 held, the names b, C, B leave B=2 and a new null C; A is destroyed, and
// pointers to it with it.
void Params::Assign(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<Param>> next;
  for (const auto& n : names) {
    bool dup = false;
    for (const auto& p : next)
      if (SameText(p->Name(), n)) dup = true;
    if (dup) continue;
    std::unique_ptr<Param> kept;
    for (auto& p : items_)
      if (p && SameText(p->Name(), n)) kept = std::move(p);
    next.push_back(kept ? std::move(kept) : std::make_unique<Param>(n));
  }
  items_ = std::move(next);
}

namespace {
bool IsNameStart(char c) {
  // Bytes from 0x80 up count as letters, so names with UTF-8 accents are read whole.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$'; }
}  // namespace

// "a = :id OR b = :id" becomes "a = ? OR b = ?" with the names id, id.
std::string ParseSqlParams(std::string_view sql, std::vector<std::string>& names) {
  names.clear();
  std::string out;
  out.reserve(sql.size());
  size_t i = 0, n = sql.size();
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          // A doubled quote is an escaped one and does not end the literal, so a colon after it is
          // still text.
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unclosed literal runs to the end of the SQL.
      size_t end = j < n ? j + 1 : n;
      out.append(sql.substr(i, end - i));
      i = end;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      size_t j = sql.find('\n', i);
      size_t end = j == std::string_view::npos ? n : j;
      out.append(sql.substr(i, end - i));
      i = end;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t j = sql.find("*/", i + 2);
      size_t end = j == std::string_view::npos ? n : j + 2;
      out.append(sql.substr(i, end - i));
      i = end;
    } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
      // Both colons are consumed together, or the second would start a parameter in "x::date".
      out.append("::");
      i += 2;
    } else if (c == ':' && i + 1 < n && IsNameStart(sql[i + 1])) {
      size_t j = i + 1;
      while (j < n && IsNameChar(sql[j])) ++j;
      names.emplace_back(sql.substr(i + 1, j - i - 1));
      out += '?';
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace quinvo::db
