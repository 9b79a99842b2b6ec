#include "platform/os/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quinvo::os {

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool RenameOver(const char* temporary, const std::filesystem::path& target) {
  if (::rename(temporary, target.c_str()) != 0) {
    int e = errno;
    ::unlink(temporary);
    errno = e;
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view content, const AtomicWriteHook& midway) {
  const std::filesystem::path folder = target.parent_path();
  std::string model = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> tmp(model.begin(), model.end());
  tmp.push_back('\0');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  auto fail = [&]() {
    int e = errno;
    ::close(fd);
    ::unlink(tmp.data());
    errno = e;
    return false;
  };
  ::fchmod(fd, 0644);  // mkstemp creates it readable by its owner only
  size_t half = content.size() / 2;
  if (!WriteAll(fd, content.data(), half)) return fail();
  if (midway) {
    try {
      midway(tmp.data());
    } catch (...) {
      ::close(fd);
      ::unlink(tmp.data());
      throw;
    }
  }
  if (!WriteAll(fd, content.data() + half, content.size() - half)) return fail();
  if (::fsync(fd) != 0) return fail();
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.data());
    errno = e;
    return false;
  }
  return RenameOver(tmp.data(), target);
}

std::filesystem::path CreateTemporaryBeside(const std::filesystem::path& target) {
  std::string model = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> tmp(model.begin(), model.end());
  tmp.push_back('\0');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ::fchmod(fd, 0644);
  ::close(fd);
  return std::filesystem::path(tmp.data());
}

bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  int fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    errno = e;
    return false;
  }
  return RenameOver(temporary.c_str(), target);
}

}  // namespace quinvo::os
