#pragma once
// The "Ordenado por" list of the print menus: its items map to columns and
// the choice goes into the shared CampoOrdem, which the report query takes
// after "Order By " as it stands (a column another menu left there included:
// the database refuses one this table lacks).
#include <string>
#include <utility>
#include <vector>

#include "core/system/globals.h"

namespace quinvo::registries {

using OrdensMenu = std::vector<std::pair<std::string, std::string>>;  // item, column

// The column of the list text; CampoOrdem is left as it was when the text
// matches no item.
inline void EscolheOrdem(const OrdensMenu& ordens, const std::string& texto) {
  for (const auto& [item, coluna] : ordens)
    if (texto == item) CampoOrdem = coluna;
}

// The order the report query appends. CampoOrdem is only ever written from
// the menus' fixed item -> column tables above, never from typed text.
inline const std::string& OrdemDoMenu() { return CampoOrdem; }

}  // namespace quinvo::registries
