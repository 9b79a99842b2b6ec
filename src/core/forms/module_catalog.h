#pragma once
// What the module registry (module_registry.h) holds, for the program's own
// check of its screens.
#include <string>
#include <vector>

namespace quinvo::core {

// Every registered class, in name order.
std::vector<std::string> ModulosRegistrados();

}  // namespace quinvo::core
