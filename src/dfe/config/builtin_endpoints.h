#pragma once
// The endpoint tables built into the program: the tax authorities' web
// services of the NF-e and NFC-e, the CT-e family and the MDF-e, in the form
// of the services file (a section per state or authority and environment,
// "Usar" where another authority serves the state). The rows are generated
// into builtin_endpoints_data.cpp from the public reference tables by
// scripts/gen_builtin_endpoints.py. A component reads its table from the
// installation's own file first (IniServicos) and only without one from
// these (LerRecursoServicos).
#include <span>
#include <string_view>

namespace quinvo::dfe {

struct TRecursoEmbutido {
  std::string_view nome;   // the resource name the settings give (ResourceName)
  std::string_view texto;  // the table
  // A key whose values are a public reference table of the program's
  // reference folder, read when the table is read: its file (columns uf,
  // ambiente, url), the section prefix and the key. Empty: none.
  std::string_view tabela = {};
  std::string_view prefixo = {};
  std::string_view chave = {};
};

std::span<const TRecursoEmbutido> RecursosEmbutidos();

}  // namespace quinvo::dfe
