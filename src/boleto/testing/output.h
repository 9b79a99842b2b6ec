#pragma once
// Tests of the slip layer: where they leave their files.
#include <cstdlib>
#include <filesystem>

namespace quinvo::boleto::testing {

// test-output/boleto (or below QUINVO_TEST_OUTPUT), created on demand.
inline std::filesystem::path OutputDir(const char* sub = "boleto") {
  const char* base = std::getenv("QUINVO_TEST_OUTPUT");
  std::filesystem::path dir = std::filesystem::path(base ? base : "test-output") / sub;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace quinvo::boleto::testing
