#pragma once
// The search of the registries' lookup dialogs, run on the caller's query: a
// text with a letter finds the rows whose name begins with or contains it
// and those whose trade name contains it, compared as the database compares
// them; a text without letters is a code.
// False, with the query as it was, for an empty text or a code that is not
// an integer, and for a database error (the previous search shown again).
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
                const std::vector<std::pair<std::string, db::Value>>& params) {
  // What the grid shows now, to show again when the new search fails.
  const bool aberta = q.Active();
  const int linha = aberta ? q.RecNo() : 0;  // the row the user stands on
  const std::string sql = q.SQL.Text();
  std::vector<std::pair<std::string, db::Value>> antes;
  if (aberta)
    for (int i = 0; i < q.GetParams().Count(); ++i)
      antes.emplace_back(q.GetParams()[i]->Name(), q.GetParams()[i]->GetValue());
  const auto abre = [&q](const std::string& texto, const std::vector<std::pair<std::string, db::Value>>& valores) {
    q.Close();
    q.SQL = texto;
    for (const auto& [name, value] : valores) q.ParamByName(name)->SetValue(value);
    q.Open();
  };
  try {
    abre(std::string(select) + "\n" + where, params);
    return true;
  } catch (const db::DbError&) {
    try {
      if (aberta) {
        abre(sql, antes);
        if (linha > 1) q.SetRecNo(linha);
      } else {
        q.Close();
        q.SQL = sql;
      }
    } catch (const db::DbError&) {
      q.Close();
    }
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
