#pragma once
// The NF-e reader as the data core's reload of received products needs it:
// the product lines of one stored NF-e XML.
#include <string>
#include <vector>

#include "core/upgrades/upgrade_steps.h"

namespace quinvo::app {

// Throws on a damaged document (the reload skips it).
std::vector<upgrades::ReceivedProduct> ReadReceivedProducts(const std::string& xml);

}  // namespace quinvo::app
