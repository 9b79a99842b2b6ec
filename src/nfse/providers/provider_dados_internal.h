// What the pieces of the providers described as data share. Not for other
// modules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nfse/core/provider_config.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores::dados_internal {

inline std::vector<std::string_view> Partes(std::string_view s, char sep) {
  std::vector<std::string_view> r;
  size_t ini = 0;
  while (ini <= s.size()) {
    size_t fim = s.find(sep, ini);
    if (fim == std::string_view::npos) fim = s.size();
    std::string_view p = s.substr(ini, fim - ini);
    while (!p.empty() && (p.front() == ' ' || p.front() == '\n')) p.remove_prefix(1);
    while (!p.empty() && (p.back() == ' ' || p.back() == '\n')) p.remove_suffix(1);
    if (!p.empty()) r.push_back(p);
    ini = fim + 1;
  }
  return r;
}

// Every occurrence replaced in one pass (answers run to megabytes).
inline std::string Substituir(std::string s, std::string_view de, std::string_view para) {
  if (de.empty()) return s;
  size_t p = s.find(de);
  if (p == std::string::npos) return s;
  std::string r;
  r.reserve(s.size());
  size_t ini = 0;
  for (; p != std::string::npos; p = s.find(de, ini)) {
    r.append(s, ini, p - ini);
    r.append(para);
    ini = p + de.size();
  }
  r.append(s, ini, std::string::npos);
  return r;
}

// An answer path's element may name a key of the Params ({Param:<key>});
// one the Params leave empty drops out of the path.
std::vector<std::string> CaminhoResposta(const std::vector<std::string>& r, const TContextoRow& c);

// A message element of the settings by its name.
TDocElement* ElementoMsg(TConfigMsgDados& m, std::string_view nome);

// A service's schema file in the settings by its name.
std::string* SchemaDe(TConfigSchemas& s, std::string_view nome);

}  // namespace quinvo::nfse::provedores::dados_internal
