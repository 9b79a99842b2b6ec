// The downloaded tax tables (IBPT, ClassTrib, presumed credits, IBS/CBS
// CSTs): any bytes split into records and every record into its fields, as
// the loads do before the database sees them.
// fuzz-link: quinvo_support_tables
// fuzz-seeds: support-tables/*.csv
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/tables/tax_table_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::support;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(text);
    RegistrosComAspas(in, [](const std::string& r) {
      if (r.find('"') != std::string::npos) std::abort();
      if (CamposDoRegistro(r, '|', 42).size() != 42) std::abort();
    });
  }
  int linhas = 0;
  {
    std::istringstream in(text);
    RegistrosPorLinha(in, [&](const std::string& r) {
      ++linhas;
      if (r.find('"') != std::string::npos || r.find('\n') != std::string::npos) std::abort();
      if (CamposDoRegistro(r, ';', 8).size() != 8) std::abort();
    });
  }
  std::istringstream in(text);
  if (ContaLinhas(in) != linhas) std::abort();
  return 0;
}
