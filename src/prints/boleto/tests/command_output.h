#pragma once
// The standard output of a command line (its errors dropped), for tests that
// read their PDF and pictures back through poppler and zbar.
#include <cstdio>
#include <memory>
#include <string>

namespace quinvo::prints::boleto::testing {

inline std::string Saida(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
  if (!pipe) return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

}  // namespace quinvo::prints::boleto::testing
