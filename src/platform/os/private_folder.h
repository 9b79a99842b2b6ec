#pragma once
// Folders that hold the user's documents (fiscal XML with the parties' data).
#include <filesystem>

namespace quinvo::paths {

namespace fs = std::filesystem;

// As Ensure, but every folder it creates is readable by its user only
// (0700), whatever the process's umask; folders already there keep their
// mode. Throws std::filesystem::filesystem_error when one cannot be made.
fs::path EnsurePrivate(const fs::path& folder);

}  // namespace quinvo::paths
