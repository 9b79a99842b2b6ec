#pragma once
// Program-wide values the main menu and the start-up set for the modules.
#include <cstdint>
#include <functional>

#include "core/system/globals.h"
#include "platform/base/datetime.h"

namespace quinvo {

// Today, split into its parts (set by the start-up and by the modules that
// work on the current month; the year, AnoAtual, is in core/system/globals.h).
inline Date DataAtual;
inline std::uint16_t MesAtual = 0;
inline std::uint16_t DiaAtual = 0;
// Page the sales wizard opens on.
inline int PaginaVenda = 0;

namespace shell {

// Today's date as the main menu sees it (tests fix it).
inline std::function<Date()> Hoje = [] { return Date::Today(); };

// Sets DataAtual to `d` and its parts.
inline void DefineDataAtual(const Date& d) {
  DataAtual = d;
  AnoAtual = static_cast<std::uint16_t>(d.year);
  MesAtual = static_cast<std::uint16_t>(d.month);
  DiaAtual = static_cast<std::uint16_t>(d.day);
  MesReferencia = d.month;
  AnoReferencia = d.year;
}

}  // namespace shell
}  // namespace quinvo
