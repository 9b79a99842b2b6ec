#pragma once
// The NF-e reader as the data core's reload of received products needs it:
// the product lines of one stored NF-e XML, read through the fiscal data
// module's XML document and NF-e component.
#include <string>
#include <vector>

#include "core/upgrades/upgrade_steps.h"

namespace quinvo::app {

// Parses the stored text with XMLDocument1, writes it to
// "C:\Quinvo\TMP\" + numero_nfe + "-nfe.XML", loads that file into the
// emptied document list of FiscNFe1 (its files and events then saved to
// "C:\Quinvo\TMP\", settings that stay), reads the items of the first
// document, empties the component's events and deletes the file. Throws on
// a damaged document (the reload skips it), after emptying the events and
// deleting the file.
std::vector<upgrades::ReceivedProduct> ReadReceivedProducts(const std::string& xml, const std::string& numero_nfe);

}  // namespace quinvo::app
