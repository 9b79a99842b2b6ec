// Spreadsheet readers: any bytes as an .xlsx, an .xls and a delimited text
// must give a sheet or a SpreadsheetError, within the limits given.
// fuzz-link: quinvo_office
// fuzz-seeds: office/*.xlsx office/*.xls office/*.csv
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/office/spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quinvo::office::ReadLimits limits;
  limits.max_unpacked_bytes = 8u << 20;
  limits.max_rows = 2000;
  limits.max_columns = 200;
  limits.max_cells = 20000;
  auto check = [&](auto read) {
    try {
      quinvo::office::Sheet sheet = read();
      if (sheet.RowCount() > limits.max_rows) std::abort();
      for (std::size_t r = 1; r <= sheet.RowCount(); ++r) {
        if (sheet.RowAt(r).size() > limits.max_columns) std::abort();
        for (const auto& cell : sheet.RowAt(r))
          if (cell.find('\0') != std::string::npos) std::abort();
      }
      sheet.CurrentRegionRows();
    } catch (const quinvo::office::SpreadsheetError&) {
    }
  };
  check([&] { return quinvo::office::ReadXlsxBytes(bytes, limits); });
  check([&] { return quinvo::office::ReadXlsBytes(bytes, limits); });
  check([&] { return quinvo::office::ReadDelimitedBytes(bytes, ';', limits); });
  return 0;
}
