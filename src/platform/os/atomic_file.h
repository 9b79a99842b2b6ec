#pragma once
// Replaces a file so that a reader sees either the old content or the whole
// new one: a unique temporary file in the same folder is written, flushed to
// disk and renamed over the target, and the folder is flushed after it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quinvo::os {

// Called once half of the content is in the temporary file, before the rest
// and the rename; tests use it to stop the process there.
using AtomicWriteHook = std::function<void(const std::string& temporary)>;

// False when the file cannot be written; the temporary file is then removed
// and the target is untouched (errno tells why). An exception thrown by the
// hook also removes the temporary file and goes on to the caller.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view content,
                     const AtomicWriteHook& midway = {});

// For content written in pieces: creates an empty, unique temporary file in
// the target's folder and returns its path (empty when it cannot be created;
// errno tells why). The caller appends to it and then either replaces the
// target with it (ReplaceWithTemporary) or removes it.
std::filesystem::path CreateTemporaryBeside(const std::filesystem::path& target);
// Flushes the temporary file to disk and renames it over the target; on
// failure the temporary file is removed and the target is untouched.
bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace quinvo::os
