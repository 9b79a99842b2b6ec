#pragma once
// Where the tests and benchmarks find the published XSD sets: the folder
// named by QUINVO_SCHEMAS, else "shared/schemas" beside the checkout (as CI
// lays it out). The sets are never part of the repository; without them the
// tests that need them are skipped with the reason and the benchmarks that
// need them say so.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef QUINVO_SOURCE_DIR
#error "schema_sets.h needs QUINVO_SOURCE_DIR (the test and benchmark targets define it)"
#endif

namespace quinvo::schema_sets {

inline std::filesystem::path Folder() {
  const char* env = std::getenv("QUINVO_SCHEMAS");
  if (env && *env) return std::filesystem::path(env).lexically_normal();
  return (std::filesystem::path(QUINVO_SOURCE_DIR).parent_path() / "shared" / "schemas").lexically_normal();
}

// A file or folder of the sets ("nfe/v4_0/nfe_v4.00.xsd").
inline std::string File(const std::string& relative) { return (Folder() / relative).string(); }

// The folder exists and is not empty.
inline bool Present() {
  std::error_code ec;
  const std::filesystem::path dir = Folder();
  return std::filesystem::is_directory(dir, ec) &&
         std::filesystem::directory_iterator(dir, ec) != std::filesystem::directory_iterator();
}

inline std::string MissingReason() {
  return "published schema sets not found in " + Folder().string() + " (QUINVO_SCHEMAS names their folder)";
}

}  // namespace quinvo::schema_sets

// In a test body or a fixture's SetUp: without the sets the test is skipped
// with the reason.
#define QUINVO_SKIP_WITHOUT_SCHEMAS()                                                          \
  do {                                                                                         \
    if (!::quinvo::schema_sets::Present()) GTEST_SKIP() << ::quinvo::schema_sets::MissingReason(); \
  } while (0)
