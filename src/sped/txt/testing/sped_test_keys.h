#pragma once
// What the tests of the SPED writers share: the register code of a written
// line and a valid access key to put in the documents they fill.
#include <cstdio>
#include <string>

namespace quinvo::sped::testing {

// The register code of a line ("|C100|..." gives "C100").
inline std::string Code(const std::string& line) { return line.substr(1, 4); }

// An access key of the Federal District for January 2024 with its modulo-11
// check digit, repeating the document's model, series and number.
inline std::string ValidKey(const std::string& model, int series, int number,
                            const std::string& cnpj = "11222333000181") {
  char body[64];
  std::snprintf(body, sizeof body, "532401%s%s%03d%09d1%08d", cnpj.c_str(), model.c_str(), series, number,
                (number * 7 + 13) % 100000000);
  int sum = 0, weight = 2;
  for (int i = 42; i >= 0; --i) {
    sum += (body[i] - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int digit = 11 - sum % 11;
  return std::string(body) + std::to_string(digit >= 10 ? 0 : digit);
}

}  // namespace quinvo::sped::testing
