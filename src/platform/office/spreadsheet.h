#pragma once
// Spreadsheet files: one sheet of text cells in, one sheet of text or number
// cells out.
//
// Reading takes the first sheet of an .xlsx or .xls workbook, or the lines of
// a delimited text file, as rows of text cells, each the text the user sees
// in the cell: numbers in the regional form ("1234,5"), dates "dd/mm/yyyy"
// (with " hh:nn:ss" when they carry a time), formulas only by their stored
// result (nothing is ever evaluated). Files are size-limited before they are
// opened, their parts before they are unpacked; a NUL byte in a text is
// refused; delimited files are read as Windows-1252 text unless they start
// with a UTF-8 byte-order mark.
//
// Writing builds an .xlsx workbook with a single sheet: texts are stored as
// texts (a text starting with "=" stays a text, never a formula), numbers as
// numbers, columns are widened to their longest text, and the file replaces
// the target atomically.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::office {

class SpreadsheetError : public Exception {
 public:
  using Exception::Exception;
};

struct ReadLimits {
  std::uint64_t max_file_bytes = 64ull << 20;       // the file as stored
  std::uint64_t max_unpacked_bytes = 256ull << 20;  // all parts of an .xlsx, unpacked
  std::size_t max_rows = 1048576;
  std::size_t max_columns = 16384;
  std::size_t max_cells = 5000000;  // filled cells
};

// The cells of one sheet; rows and columns count from 1 as in the
// spreadsheet program, and a cell that holds nothing reads "".
class Sheet {
 public:
  using Row = std::vector<std::string>;

  std::size_t RowCount() const { return rows_.size(); }  // up to the last row with a cell
  const Row& RowAt(std::size_t row) const;                // empty for a row beyond the last
  const std::string& Cell(std::size_t row, std::size_t column) const;
  // Rows of the block of filled cells around the first cell (A1), bounded by
  // an empty row and an empty column: what a spreadsheet program calls the
  // current region of A1. 1 when A1 stands alone or is empty.
  std::size_t CurrentRegionRows() const;

  void Set(std::size_t row, std::size_t column, std::string text);
  void AppendRow(Row cells) { rows_.push_back(std::move(cells)); }

 private:
  bool Filled(std::size_t row, std::size_t column) const { return !Cell(row, column).empty(); }
  std::vector<Row> rows_;
};

// The first sheet of an .xlsx (a ZIP container) or .xls (a compound file)
// workbook, recognised by its content; any other content is read as a text
// file with fields separated by ";" when its name ends in .csv or .txt, and
// refused otherwise.
Sheet ReadSpreadsheet(const std::filesystem::path& file, const ReadLimits& limits = {});
// A text file with fields separated by `delimiter`: one row per line (CR LF,
// LF or CR ends a line; a last line without an end counts); a field starting
// with a double quote runs to its closing quote ("" is one quote).
Sheet ReadDelimited(const std::filesystem::path& file, char delimiter = ';', const ReadLimits& limits = {});
// The same file read without quoting: a field is the text between two
// delimiters, double quotes included.
Sheet ReadDelimitedUnquoted(const std::filesystem::path& file, char delimiter = ';', const ReadLimits& limits = {});
// The lines of a text file as they stand, for a caller that splits them
// itself: the same decoding, line ends and bounds as the readers above.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file, const ReadLimits& limits = {});

// The same readers on bytes in memory (an .xls is read through a private
// temporary file, the library reads only from files).
Sheet ReadXlsxBytes(std::string_view bytes, const ReadLimits& limits = {});
Sheet ReadXlsBytes(std::string_view bytes, const ReadLimits& limits = {});
Sheet ReadDelimitedBytes(std::string_view bytes, char delimiter = ';', const ReadLimits& limits = {});

// The .xls library is handed only files that pass this check of their
// compound-file container: the header whole, its signature, byte order,
// version and sector sizes, every sector the header names inside the file,
// the FAT sectors (through the header and the DIFAT chain) inside the file
// and every FAT entry either a sector of the file or a mark, and the
// directory chain ending without a loop. Empty when the container is sound,
// otherwise why not (Portuguese). It reads nothing outside `bytes`.
std::string CompoundFileProblem(std::string_view bytes);

// Of a container CompoundFileProblem found sound, the workbook stream's
// records: each whole and at most 8,224 bytes, each of the types the library
// reads at least as long as its type's fixed part, every row of cells
// (MULRK, MULBLANK) holding the columns it names, and the text of every FORMAT,
// BOUNDSHEET, LABEL and FONT record, and every shared string across its
// continuations, inside its record (the library copies as many characters as
// a text says it has). Empty when they are, otherwise why not (Portuguese).
std::string WorkbookRecordProblem(std::string_view bytes);

class SpreadsheetWriter {
 public:
  explicit SpreadsheetWriter(std::string sheet_name = "Planilha1") : sheet_name_(std::move(sheet_name)) {}

  // Rows and columns count from 1. A later value for the same cell replaces
  // the earlier one. Texts must be UTF-8 without NUL (SpreadsheetError).
  void Text(std::size_t row, std::size_t column, std::string_view text);
  void Number(std::size_t row, std::size_t column, double value);
  // Only these columns are fitted to their contents (by default every
  // column written is).
  void FitColumns(std::size_t first, std::size_t last) { fit_ = {first, last}; }

  // Writes the workbook over `target` (folders are not created). Throws
  // SpreadsheetError with the reason; the target is untouched then.
  void Save(const std::filesystem::path& target) const;

 private:
  using Value = std::variant<std::string, double>;
  static void CheckPosition(std::size_t row, std::size_t column);
  std::string sheet_name_;
  std::map<std::pair<std::size_t, std::size_t>, Value> cells_;
  std::optional<std::pair<std::size_t, std::size_t>> fit_;
};

}  // namespace quinvo::office
