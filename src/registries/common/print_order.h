#pragma once
// The "Ordenado por" list of the print menus: its items map to columns, the
// choice goes into the shared CampoOrdem, and a report orders only by a
// column of its own menu (whatever another menu left there).
#include <string>
#include <utility>
#include <vector>

#include "core/system/globals.h"
#include "platform/base/exception.h"

namespace quinvo::registries {

using OrdensMenu = std::vector<std::pair<std::string, std::string>>;  // item, column

// The column of the list text; CampoOrdem is left as it was when the text
// matches no item.
inline void EscolheOrdem(const OrdensMenu& ordens, const std::string& texto) {
  for (const auto& [item, coluna] : ordens)
    if (texto == item) CampoOrdem = coluna;
}

// CampoOrdem when it is one of the menu's columns; otherwise the menu's
// refusal "É necessário preencher a ordem do filtro!".
inline std::string OrdemDoMenu(const OrdensMenu& ordens) {
  for (const auto& [item, coluna] : ordens)
    if (CampoOrdem == coluna) return coluna;
  throw Exception("É necessário preencher a ordem do filtro!");
}

}  // namespace quinvo::registries
