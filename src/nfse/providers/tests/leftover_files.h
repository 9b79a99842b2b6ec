#pragma once
// What a provider test checks in the files it leaves behind: that none of
// them holds a credential, in any of the forms the class sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse::testing {

// A failure for each text found in a regular file below pasta, naming the
// file and the text.
inline void ExpectNoFileHolds(const fs::path& pasta, const std::vector<std::string>& textos) {
  for (const auto& f : fs::recursive_directory_iterator(pasta)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const std::string& s : textos) EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
  }
}

}  // namespace quinvo::nfse::testing
