#pragma once
// Replaces a file so that a reader sees either the old content or the whole
// new one: the new content goes to an unnamed file in the same folder (a
// uniquely named one where the file system has no unnamed files), is flushed
// to disk, gets a unique name and is renamed over the target; the folder is
// flushed after it. A process killed before the rename leaves the old file
// and nothing else behind. A symbolic link at the target is replaced, never
// followed.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quinvo::os {

// Called once half of the content is in the temporary file, before the rest
// and the rename; tests use it to stop the process there. The text is a path
// the temporary file can be read through.
using AtomicWriteHook = std::function<void(const std::string& temporary)>;

struct AtomicWrite {
  // Permissions of the new file. kKeepMode keeps those of the regular file
  // being replaced, and gives a new file 0644.
  static constexpr mode_t kKeepMode = static_cast<mode_t>(-1);
  mode_t mode = kKeepMode;
  AtomicWriteHook midway;
};

// False when the file cannot be written; errno tells why. Up to the rename
// the temporary file is removed and the target is untouched. A failed flush
// of the folder after the rename is also false (errno set): the new content
// is in place, but may not survive a power cut. An exception thrown by the
// hook also removes the temporary file and goes on to the caller.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view content, const AtomicWrite& how);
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
