#include "platform/office/spreadsheet.h"

namespace quinvo::office {

namespace {
const std::string kEmpty;
const Sheet::Row kEmptyRow;
}  // namespace

const Sheet::Row& Sheet::RowAt(std::size_t row) const {
  if (row == 0 || row > rows_.size()) return kEmptyRow;
  return rows_[row - 1];
}

const std::string& Sheet::Cell(std::size_t row, std::size_t column) const {
  const Row& r = RowAt(row);
  if (column == 0 || column > r.size()) return kEmpty;
  return r[column - 1];
}

void Sheet::Set(std::size_t row, std::size_t column, std::string text) {
  if (row == 0 || column == 0) return;
  if (rows_.size() < row) rows_.resize(row);
  Row& r = rows_[row - 1];
  if (r.size() < column) r.resize(column);
  r[column - 1] = std::move(text);
}

std::size_t Sheet::CurrentRegionRows() const {
  // The region grows from A1 down and right while the row below or the
  // column beside it (diagonal neighbours included) holds a filled cell.
  std::size_t last_row = 1, last_column = 1;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t c = 1; c <= last_column + 1; ++c) {
      if (Filled(last_row + 1, c)) {
        ++last_row;
        grew = true;
        break;
      }
    }
    for (std::size_t r = 1; r <= last_row + 1; ++r) {
      if (Filled(r, last_column + 1)) {
        ++last_column;
        grew = true;
        break;
      }
    }
  }
  return last_row;
}

}  // namespace quinvo::office
