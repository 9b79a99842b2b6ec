/*
 * Reads a company settings field strictly: an optional minus and digits only, so "12a", "+5" or "
 * 7" give the default.
 */
#include "fiscal_module/forms/company_fields.h"

#include <cctype>
#include <string>

#include "core/system/globals.h"
#include "core/text/text_routines.h"

namespace quinvo {

long long NumeroCampoEmpresa(int n, long long padrao) {
  std::string t = ExtraiCampo(n, "|", TextoEmpresa);
  if (t.empty()) return padrao;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return padrao;
  for (size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return padrao;
  try {
    // Digits alone can still exceed long long; stoll then throws and the default is returned.
    return std::stoll(t);
  } catch (...) {
    return padrao;
  }
}

}  // namespace quinvo
