#pragma once
// Texts of the vendors' JSON answers.
#include <string>

#include <nlohmann/json.hpp>

namespace quinvo::nfse {

// The text of the member nome of the object j: a string as it is, a null or
// missing member (or j no object) empty, any other value as its JSON.
std::string TextoJson(const nlohmann::json& j, const char* nome);
// Whether the text t looks like a JSON answer: it opens an object and has a
// member with a text value.
bool PareceJson(const std::string& t);

}  // namespace quinvo::nfse
