// What the pieces of the current account form share. Not for other modules.
#pragma once

#include <string>

#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/ui/types.h"

namespace quinvo::finance::conta_corrente_internal {

inline constexpr ui::TColor kVerdeEscuro = ui::RGB(0, 128, 0);

inline std::string Hoje() { return convert::FormatDate(Date::Today()); }

}  // namespace quinvo::finance::conta_corrente_internal
