#pragma once
// Where the tests and benchmarks find the public reference tables
// (municipalities, countries, currencies, service lists): the folder named by
// QUINVO_DATA, else "shared/data" beside the checkout (as CI lays it out).
// The tables are never part of the repository; without them the tests that
// need them are skipped with the reason.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef QUINVO_SOURCE_DIR
#error "reference_data.h needs QUINVO_SOURCE_DIR (the test and benchmark targets define it)"
#endif

namespace quinvo::reference_data {

inline std::filesystem::path Folder() {
  const char* env = std::getenv("QUINVO_DATA");
  if (env && *env) return std::filesystem::path(env).lexically_normal();
  return (std::filesystem::path(QUINVO_SOURCE_DIR).parent_path() / "shared" / "data").lexically_normal();
}

inline bool Present(const std::string& table) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Folder() / table, ec);
}

inline std::string MissingReason(const std::string& table) {
  return "reference table " + table + " not found in " + Folder().string() + " (QUINVO_DATA names its folder)";
}

// Points the program's own lookup (paths::ReferenceData) at the folder.
inline void Use() { ::setenv("QUINVO_DATA", Folder().c_str(), 1); }

}  // namespace quinvo::reference_data

// In a test body or a fixture's SetUp: without the table the test is skipped
// with the reason; with it the program's lookups read that folder.
#define QUINVO_SKIP_WITHOUT_DATA(table)                                                         \
  do {                                                                                          \
    if (!::quinvo::reference_data::Present(table))                                              \
      GTEST_SKIP() << ::quinvo::reference_data::MissingReason(table);                           \
    ::quinvo::reference_data::Use();                                                            \
  } while (0)
