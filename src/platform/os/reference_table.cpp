/*
 * Turns tab-separated text into a header and rows of equal width. ReadReferenceTable locates the
 * file, checks its size before allocating, reads it whole and hands it to ParseReferenceTable,
 * which applies the byte cap again along with the row and column caps. A missing file gives
 * nullopt, while the refusals raised here carry the table's name.
 */
#include "platform/os/reference_table.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/paths.h"

namespace quinvo::os {

namespace {

// Splits at each tab and keeps empty fields: "4\t\t5" gives "4", "" and "5".
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

}  // namespace

ReferenceRows ParseReferenceTable(std::string_view name, std::string_view text, const ReferenceLimits& limits) {
  const std::string prefix = "Tabela " + std::string(name) + ": ";
  if (text.size() > limits.max_bytes)
    throw ReferenceTableError(prefix + "maior que " + std::to_string(limits.max_bytes) + " bytes.");
  // Drops the UTF-8 byte order mark, which would otherwise become part of the first column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  ReferenceRows out;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without LF, end is text.size() and pos lands one past it, which ends the
    // loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string> f = Fields(line);
    // Capping the header's columns also bounds the rows, since a row may not have more fields than
    // the header.
    if (first) {
      if (f.size() > limits.max_columns) throw ReferenceTableError(prefix + "colunas demais no cabeçalho.");
      out.header = std::move(f);
      first = false;
      continue;
    }
    if (f.size() > out.header.size())
      throw ReferenceTableError(prefix + "linha " + std::to_string(out.rows.size() + 2) + " com campos demais.");
    if (out.rows.size() >= limits.max_rows)
      throw ReferenceTableError(prefix + "mais de " + std::to_string(limits.max_rows) + " linhas.");
    // Pads a short row so that it can be indexed by any header column: with three columns, "4\t5"
    // becomes "4", "5", "".
    f.resize(out.header.size());
    out.rows.push_back(std::move(f));
  }
  if (first) throw ReferenceTableError(prefix + "sem cabeçalho.");
  return out;
}

std::optional<ReferenceRows> ReadReferenceTable(std::string_view file, const ReferenceLimits& limits) {
  const std::filesystem::path p = paths::ReferenceTable(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec) throw ReferenceTableError("Tabela " + std::string(file) + ": não foi possível ler " + p.string() + ".");
  if (size > limits.max_bytes)
    throw ReferenceTableError("Tabela " + std::string(file) + ": maior que " + std::to_string(limits.max_bytes) +
                              " bytes.");
  std::ifstream in(p, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that shrank since file_size was called fails here, instead of leaving null bytes at the
  // end of the text.
  if (!in.read(text.data(), static_cast<std::streamsize>(size)))
    throw ReferenceTableError("Tabela " + std::string(file) + ": não foi possível ler " + p.string() + ".");
  return ParseReferenceTable(file, text, limits);
}

}  // namespace quinvo::os
