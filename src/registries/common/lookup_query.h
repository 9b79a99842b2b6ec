#pragma once
// The search of the registries' lookup dialogs, run on the caller's query: a
// text with a letter finds the rows whose name begins with or contains it
// and those whose trade name contains it, compared as the database compares
// them; a text without letters is a code.
// False, with the query as it was, for an empty text or a code that is not
// an integer; a database error leaves the query closed.
#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace quinvo::registries::lookup {

// `select` is the statement up to its WHERE ("SELECT * FROM CadTransportadora").
inline bool Run(db::Query& q, std::string_view select, const std::string& where,
                const std::vector<std::pair<const char*, db::Value>>& params) {
  try {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(std::string(select));
    q.SQL.Add(where);
    for (const auto& [name, value] : params) q.ParamByName(name)->SetValue(value);
    q.Open();
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

inline bool ByNameOrCode(db::Query& q, std::string_view select, std::string_view code_column, std::string_view text) {
  if (text.empty()) return false;
  std::string t(text);
  if (!NaoContemLetras(t))
    return Run(q, select, "WHERE       Nome     LIKE :P1    OR Nome     LIKE :P2    OR Fantasia LIKE :P2 ",
               {{"P1", t + "%"}, {"P2", "%" + t + "%"}});
  auto code = convert::TryParseInteger(text::Trim(t));
  if (!code || *code < INT_MIN || *code > INT_MAX) return false;
  return Run(q, select, "WHERE " + std::string(code_column) + " = :Par0", {{"Par0", static_cast<int>(*code)}});
}

}  // namespace quinvo::registries::lookup
