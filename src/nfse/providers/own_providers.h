#pragma once
// The providers whose layouts are their own: a class each (writer, reader,
// web service), found by class name beside the providers built as data.
#include <string_view>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse::provedores {

// A provider of a class with a layout of its own, configured; null for another class.
IFiscNFSeXProviderPtr CriarProvedorProprio(std::string_view classe, IFiscNFSeX& owner);

}  // namespace quinvo::nfse::provedores
