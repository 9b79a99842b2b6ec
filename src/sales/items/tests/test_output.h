#pragma once
// Where the tests of the sale items leave their files: test-output/screens
// for the pictures of the forms, test-output/items-taxes for the cases.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quinvo::sales::testing {

inline std::filesystem::path Saida() {
  const char* env = std::getenv("QUINVO_TEST_OUTPUT");
  return std::filesystem::path(env ? env : "/tmp");
}

// test-output/screens/<nome>.png, its folder made.
inline std::string Tela(const std::string& nome) {
  const std::filesystem::path dir = Saida() / "screens";
  std::filesystem::create_directories(dir);
  return (dir / (nome + ".png")).string();
}

}  // namespace quinvo::sales::testing
