/*
 * Turns rows of two reference files into typed records, each through its own converter, and hands
 * out the cached lists.
 */
#include "dfe/codes/bacen_tables.h"

#include <charconv>

#include "platform/os/reference_table.h"

namespace quinvo::dfe {

namespace {

// The whole field must be a number: "76" gives 76, while "", "76x" or a value too large for int
// gives 0.
int Inteiro(const std::string& s) {
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
}

TPaisBacen Pais(const std::vector<std::string>& f) { return {Inteiro(f[0]), f[1], f[2], Inteiro(f[3])}; }

TMoedaBacen Moeda(const std::vector<std::string>& f) {
  return {Inteiro(f[0]), f[1], f[2], Inteiro(f[3]), f[4], f[5]};
}

}  // namespace

std::shared_ptr<const std::vector<TPaisBacen>> PaisesBacen() {
  // The column count 4 must cover the highest field Pais reads, f[3].
  static os::CachedReferenceTable<TPaisBacen> t("paises-bacen.tsv", 4, &Pais);
  return t.Rows();
}

std::shared_ptr<const std::vector<TMoedaBacen>> MoedasBacen() {
  static os::CachedReferenceTable<TMoedaBacen> t("moedas-bacen.tsv", 6, &Moeda);
  return t.Rows();
}

}  // namespace quinvo::dfe
