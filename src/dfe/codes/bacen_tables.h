#pragma once
// The BACEN country and currency tables of the fiscal documents, read from
// the public reference tables ("paises-bacen.tsv", "moedas-bacen.tsv") once
// and kept; without the file a list is empty (and the file is looked for
// again on the next call). A file above its caps or with a malformed row
// raises os::ReferenceTableError.
#include <memory>
#include <string>
#include <vector>

namespace quinvo::dfe {

struct TPaisBacen {
  int codigo = 0;              // BACEN code (cPais): 1058
  std::string nome;            // capitals, no accents: "BRASIL"
  std::string sigla_iso;       // ISO 3166 alpha-2: "BR"
  int iso_numerico = 0;        // ISO 3166 numeric: 76 (0 when none)
};

struct TMoedaBacen {
  int codigo = 0;              // BACEN currency code: 790
  std::string simbolo;         // as BACEN writes it: "BRL"
  std::string pais;            // BACEN country names, "; " between several
  int iso_numerico = 0;        // ISO 4217 numeric: 986 (0 when none)
  std::string iso_alfa;        // ISO 4217 alphabetic: "BRL"
  std::string pais_iso;        // country names of the ISO list, in Portuguese
};

// The file's rows in its order (by BACEN code).
std::shared_ptr<const std::vector<TPaisBacen>> PaisesBacen();
std::shared_ptr<const std::vector<TMoedaBacen>> MoedasBacen();

}  // namespace quinvo::dfe
