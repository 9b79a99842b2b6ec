#pragma once
// One public reference table (countries, currencies, service lists) read
// whole from the reference folder (paths::ReferenceTable): UTF-8 text, a
// header line, tab-separated fields, LF line endings. The files are small;
// anything past the caps is refused rather than read.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"
#include "platform/os/paths.h"

namespace quinvo::os {

class ReferenceTableError : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

struct ReferenceLimits {
  std::size_t max_bytes = std::size_t{4} << 20;
  std::size_t max_rows = 20000;
  std::size_t max_columns = 16;
};

struct ReferenceRows {
  std::vector<std::string> header;
  // Every row has the header's number of fields (missing ones empty).
  std::vector<std::vector<std::string>> rows;
};

// The rows of a table's text. Raises ReferenceTableError "Tabela <nome>:
// ..." for a text above the caps, without a header or with a row of more
// fields than the header.
ReferenceRows ParseReferenceTable(std::string_view name, std::string_view text, const ReferenceLimits& limits = {});

// The table of that name from the reference folder; nullopt when the file
// is missing. Raises ReferenceTableError as above, or when it cannot be read.
std::optional<ReferenceRows> ReadReferenceTable(std::string_view file, const ReferenceLimits& limits = {});

// One table's rows converted once and kept: read again only when the
// reference folder changes (tests point it elsewhere) or while the file is
// missing (then the rows are empty). Safe for concurrent use.
template <class Row>
class CachedReferenceTable {
 public:
  using Convert = Row (*)(const std::vector<std::string>&);
  // The converter gets every row with at least `columns` fields.
  CachedReferenceTable(const char* file, std::size_t columns, Convert convert)
      : file_(file), columns_(columns), convert_(convert) {}

  std::shared_ptr<const std::vector<Row>> Rows() {
    const std::filesystem::path p = paths::ReferenceTable(file_);
    std::lock_guard<std::mutex> g(m_);
    if (rows_ && p == from_) return rows_;
    std::optional<ReferenceRows> read = ReadReferenceTable(file_);
    if (!read) return std::make_shared<const std::vector<Row>>();
    if (read->header.size() < columns_)
      throw ReferenceTableError("Tabela " + std::string(file_) + ": colunas a menos no cabeçalho.");
    auto out = std::make_shared<std::vector<Row>>();
    out->reserve(read->rows.size());
    for (const auto& r : read->rows) out->push_back(convert_(r));
    rows_ = std::move(out);
    from_ = p;
    return rows_;
  }

 private:
  const char* file_;
  std::size_t columns_;
  Convert convert_;
  std::mutex m_;
  std::filesystem::path from_;
  std::shared_ptr<const std::vector<Row>> rows_;
};

}  // namespace quinvo::os
