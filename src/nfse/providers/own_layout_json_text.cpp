#include "nfse/providers/own_layout_json_text.h"

namespace quinvo::nfse {

bool PareceJson(const std::string& t) {
  return t.find("{\"") != std::string::npos && t.find("\":\"") != std::string::npos;
}

}  // namespace quinvo::nfse
