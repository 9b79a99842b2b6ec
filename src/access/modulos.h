#pragma once
// The module names a user can be granted, in the order the grant form offers
// them.
#include <array>
#include <string_view>

namespace quinvo::access {

extern const std::array<std::string_view, 72> kModulosPermissao;

}  // namespace quinvo::access
