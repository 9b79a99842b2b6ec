#pragma once
// Texts of the vendors' JSON answers.
#include <string>

#include <nlohmann/json.hpp>

#include "nfse/national/json_messages.h"

namespace quinvo::nfse {

// Whether the text t looks like a JSON answer: it opens an object and has a
// member with a text value.
bool PareceJson(const std::string& t);

}  // namespace quinvo::nfse
