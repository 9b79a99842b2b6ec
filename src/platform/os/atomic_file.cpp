/*
 * Writes the new content to a temporary file in the target's own folder and renames it over the
 * target, since a rename works only within one file system. WriteFileAtomic has the whole content
 * at hand and takes a Temporary through opening, writing, flushing, naming and renaming, in that
 * order. For content written in pieces, CreateTemporaryBeside and ReplaceWithTemporary do the same
 * by path, with the caller writing in between. Failures are reported through errno, so clean-up
 * that runs after one restores it.
 */
#include "platform/os/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

namespace quinvo::os {

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    // A signal that arrived before any byte was written; nothing has moved, so the same bytes are
    // tried again.
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    // A write of zero bytes sets no errno, so one is given here; looping on instead might never
    // end.
    if (w == 0) {
      errno = EIO;
      return false;
    }
    // A write may take fewer bytes than asked: after 3 of 10, the next round starts at the fourth
    // byte with 7 left.
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int e = errno;
  ::close(fd);
  errno = e;
  return ok;
}

// Keeps errno across the clean-up calls.
struct SavedErrno {
  int e = errno;
  ~SavedErrno() { errno = e; }
};

// For doc.xml the name is .doc.xml. followed by 12 random characters. The name is only likely to
// be free: callers must create it exclusively and try another on EEXIST. The generator is per
// thread, so it needs no lock.
std::string UniqueName(const std::filesystem::path& folder, const std::filesystem::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix;
  for (int i = 0; i < 12; ++i) suffix += kChars[rng() % (sizeof kChars - 1)];
  return (folder / ("." + target.filename().string() + "." + suffix)).string();
}

// The temporary file: unnamed when the file system allows (nothing to clean
// up if the process dies), else a unique name created exclusively.
struct Temporary {
  int fd = -1;
  std::string name;  // empty while unnamed

  bool Open(const std::filesystem::path& folder, const std::filesystem::path& target) {
#ifdef O_TMPFILE
    fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) return true;
    // These three errors are taken to mean that unnamed files are not supported here, and the
    // named way is tried. Others, such as a missing folder, would fail there too.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string n = UniqueName(folder, target);
      fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        name = n;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // Gives an unnamed file its unique name in the folder.
  bool Name(const std::filesystem::path& folder, const std::filesystem::path& target) {
    if (!name.empty()) return true;
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string n = UniqueName(folder, target);
      // linkat never replaces an existing file, which is why the file first gets a free name and
      // is then renamed over the target. AT_SYMLINK_FOLLOW links the open file itself, not the
      // entry under /proc.
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, n.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name = n;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // Works at any stage: a descriptor of -1 or an empty name is skipped, and closing an unnamed
  // file is enough to remove it.
  void Discard() {
    SavedErrno keep;
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
  }
};

// lstat looks at a link itself, so a link at the target counts as no regular file and gives 0644.
// The mask drops the file type bits: 0100640 becomes 0640.
mode_t ModeFor(const std::filesystem::path& target, mode_t wanted) {
  if (wanted != AtomicWrite::kKeepMode) return wanted & 07777;
  struct stat st{};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return 0644;
}

bool RenameOver(const char* temporary, const std::filesystem::path& target) {
  if (::rename(temporary, target.c_str()) != 0) {
    SavedErrno keep;
    ::unlink(temporary);
    return false;
  }
  return SyncFolder(target.parent_path());
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view content, const AtomicWrite& how) {
  const std::filesystem::path folder = target.parent_path();
  Temporary tmp;
  if (!tmp.Open(folder, target)) return false;
  // fchmod is not subject to the umask, so the file gets exactly this mode, and gets it before any
  // content is written.
  if (::fchmod(tmp.fd, ModeFor(target, how.mode)) != 0) {
    tmp.Discard();
    return false;
  }
  // The split exists only to give the hook its moment: 11 bytes are written as 5 and then 6.
  size_t half = content.size() / 2;
  if (!WriteAll(tmp.fd, content.data(), half)) {
    tmp.Discard();
    return false;
  }
  if (how.midway) {
    try {
      how.midway(tmp.name.empty() ? "/proc/self/fd/" + std::to_string(tmp.fd) : tmp.name);
    } catch (...) {
      tmp.Discard();
      throw;
    }
  }
  // The flush comes before the file has a name, so a name never stands for content that is not yet
  // on disk.
  if (!WriteAll(tmp.fd, content.data() + half, content.size() - half) || ::fsync(tmp.fd) != 0 ||
      !tmp.Name(folder, target)) {
    tmp.Discard();
    return false;
  }
  int fd = tmp.fd;
  // The descriptor leaves tmp before the close, so Discard cannot close that number a second time;
  // it then only unlinks the name.
  tmp.fd = -1;
  if (::close(fd) != 0 || ::rename(tmp.name.c_str(), target.c_str()) != 0) {
    tmp.Discard();
    return false;
  }
  return SyncFolder(folder);
}

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view content, const AtomicWriteHook& midway) {
  AtomicWrite how;
  how.midway = midway;
  return WriteFileAtomic(target, content, how);
}

std::filesystem::path CreateTemporaryBeside(const std::filesystem::path& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string n = UniqueName(target.parent_path(), target);
    int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, ModeFor(target, AtomicWrite::kKeepMode));
      ::close(fd);
      return std::filesystem::path(n);
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  // fsync acts on the file, not on one descriptor, so it also covers what the caller wrote through
  // its own. Data still in the caller's stream buffers is not covered: close the stream first.
  int fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0) {
    SavedErrno keep;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  return RenameOver(temporary.c_str(), target);
}

}  // namespace quinvo::os
