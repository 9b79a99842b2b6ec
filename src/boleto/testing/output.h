#pragma once
// Tests of the slip layer: where they leave their files.
#include <filesystem>

#include "platform/base/testing/test_output.h"

namespace quinvo::boleto::testing {

// test-output/boleto (or below QUINVO_TEST_OUTPUT), created on demand.
inline std::filesystem::path OutputDir(const char* sub = "boleto") { return quinvo::test_output::Folder(sub); }

}  // namespace quinvo::boleto::testing
