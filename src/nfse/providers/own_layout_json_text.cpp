#include "nfse/providers/own_layout_json_text.h"

namespace quinvo::nfse {

std::string TextoJson(const nlohmann::json& j, const char* nome) {
  if (!j.is_object() || !j.contains(nome)) return {};
  const auto& v = j[nome];
  return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
}

bool PareceJson(const std::string& t) {
  return t.find("{\"") != std::string::npos && t.find("\":\"") != std::string::npos;
}

}  // namespace quinvo::nfse
