/*
 * Collects cells in memory, then writes them with libxlsxwriter. Text and Number check each value
 * as it is set, so Save only converts positions and writes. Save builds the workbook in a
 * temporary file beside the target and replaces the target as its last step, so an earlier failure
 * leaves the target as it was.
 */
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <unordered_map>

#include "platform/base/text.h"
#include "platform/base/convert.h"
#include "platform/codec/codec.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"

namespace quinvo::office {

namespace {

using convert::FormatFloat;

constexpr std::size_t kMaxRows = 1048576;
constexpr std::size_t kMaxColumns = 16384;
constexpr std::size_t kMaxCellChars = 32767;

std::string LibraryError(lxw_error error) { return lxw_strerror(error); }

}  // namespace

// Refusing 0 here matters to Save, which subtracts 1 for the library's zero-based positions and
// would wrap around.
void SpreadsheetWriter::CheckPosition(std::size_t row, std::size_t column) {
  if (row == 0 || column == 0 || row > kMaxRows || column > kMaxColumns)
    throw SpreadsheetError("Célula fora da planilha.");
}

void SpreadsheetWriter::Text(std::size_t row, std::size_t column, std::string_view text) {
  CheckPosition(row, column);
  // Save passes the text as a C string, which would end at a NUL and lose the rest.
  if (text.find('\0') != std::string_view::npos) throw SpreadsheetError("Texto com caractere nulo.");
  if (!codec::IsValidUtf8(text)) throw SpreadsheetError("Texto que não é UTF-8 válido.");
  if (text::Utf8Length(text) > kMaxCellChars) throw SpreadsheetError("Texto longo demais para uma célula.");
  // Replaces whatever the cell held, a number included.
  cells_[{row, column}] = std::string(text);
}

void SpreadsheetWriter::Number(std::size_t row, std::size_t column, double value) {
  CheckPosition(row, column);
  if (!std::isfinite(value)) throw SpreadsheetError("Número inválido.");
  cells_[{row, column}] = value;
}

void SpreadsheetWriter::Save(const std::filesystem::path& target) const {
  std::filesystem::path temporary = os::CreateTemporaryBeside(target);
  if (temporary.empty()) throw SpreadsheetError("Não foi possível criar o arquivo " + target.string() + ".");
  auto discard = [&] {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
  };

  std::string tmpdir = temporary.parent_path().string();
  lxw_workbook_options options{};
  // The library's own scratch files go to the target's folder too; `tmpdir` must outlive the
  // workbook.
  options.tmpdir = tmpdir.data();
  lxw_workbook* workbook = workbook_new_opt(temporary.c_str(), &options);
  if (workbook == nullptr) {
    discard();
    throw SpreadsheetError("Não foi possível criar o arquivo " + target.string() + ".");
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheet_name_.empty() ? nullptr : sheet_name_.c_str());
  if (sheet == nullptr) {
    // Closing also frees the workbook and may write the file, so it comes before the removal.
    workbook_close(workbook);
    discard();
    throw SpreadsheetError("Nome de folha inválido: " + sheet_name_ + ".");
  }

  std::unordered_map<std::size_t, std::size_t> widths;  // column -> characters
  lxw_error error = LXW_NO_ERROR;
  for (const auto& [position, value] : cells_) {
    auto row = static_cast<lxw_row_t>(position.first - 1);
    auto col = static_cast<lxw_col_t>(position.second - 1);
    std::size_t chars;
    if (const auto* text = std::get_if<std::string>(&value)) {
      // Always a text cell: nothing the text holds is taken as a formula.
      error = worksheet_write_string(sheet, row, col, text->c_str(), nullptr);
      chars = text::Utf8Length(*text);
    } else {
      double number = std::get<double>(value);
      error = worksheet_write_number(sheet, row, col, number, nullptr);
      // A number counts as wide as its regional text: "1234,5" is 6.
      chars = text::Utf8Length(FormatFloat(number));
    }
    if (error != LXW_NO_ERROR) break;
    std::size_t& width = widths[position.second];
    width = std::max(width, chars);
  }
  if (error == LXW_NO_ERROR) {
    for (const auto& [column, chars] : widths) {
      if (fit_ && (column < fit_->first || column > fit_->second)) continue;
      // One character of margin, within bounds: 40 characters give 41, 3 give 8.43, 300 give 255.
      double width = std::clamp(static_cast<double>(chars) + 1.0, 8.43, 255.0);
      auto col = static_cast<lxw_col_t>(column - 1);
      worksheet_set_column(sheet, col, col, width, nullptr);
    }
  }
  // Runs even after a failed cell, because it frees the workbook; the first error is the one
  // reported.
  lxw_error closed = workbook_close(workbook);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) {
    discard();
    throw SpreadsheetError("Não foi possível gravar o arquivo " + target.string() + ": " + LibraryError(error));
  }
  if (!os::ReplaceWithTemporary(temporary, target))
    throw SpreadsheetError("Não foi possível gravar o arquivo " + target.string() + ".");
}

}  // namespace quinvo::office
