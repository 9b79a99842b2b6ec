#pragma once
// Where the tests leave the files outside checks read: the folder named by
// QUINVO_TEST_OUTPUT (ctest sets it), else <build>/test-output, so a test
// binary run by hand from any folder writes to the same place and finds
// again what it wrote.
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef QUINVO_BINARY_DIR
#error "test_output.h needs QUINVO_BINARY_DIR (the test and benchmark targets define it)"
#endif

namespace quinvo::test_output {

// The output folder, or its sub-folder `sub` ("danfe", "screens"), created
// on demand.
inline std::filesystem::path Folder(const std::string& sub = {}) {
  const char* env = std::getenv("QUINVO_TEST_OUTPUT");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::path(QUINVO_BINARY_DIR) / "test-output";
  if (!sub.empty()) dir /= sub;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace quinvo::test_output
