#pragma once
// Every row of one statement with its values bound in order.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::sales {

inline std::vector<std::vector<db::Value>> LinhasConsulta(db::Connection& c, const std::string& sql,
                                                          std::initializer_list<db::Value> args = {}) {
  auto st = c.Prepare(sql);
  int i = 0;
  for (const db::Value& a : args) st->Bind(i++, a);
  st->Execute();
  std::vector<std::vector<db::Value>> r;
  std::vector<db::Value> row;
  while (st->Fetch(row)) r.push_back(row);
  return r;
}

}  // namespace quinvo::sales
