#pragma once
// A database row into a spreadsheet row: each value's text from a first
// column on, empty values leaving their cells empty.
#include <cstddef>

#include "platform/office/spreadsheet.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries::sql {

// Values from index `from` of the row go to columns `first_column` onwards.
inline void WriteCells(office::SpreadsheetWriter& w, std::size_t line, std::size_t first_column, const Row& values,
                       std::size_t from = 0) {
  for (std::size_t i = from; i < values.size(); ++i) {
    std::string t = Text(values[i]);
    if (!t.empty()) w.Text(line, first_column + i - from, t);
  }
}

}  // namespace quinvo::registries::sql
