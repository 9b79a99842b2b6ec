/*
 * Keeps a second copy from starting by holding a file lock that the system releases when the
 * process ends, so a crash leaves no stale lock.
 */
#include "core/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quinvo::core {

namespace fs = std::filesystem;

fs::path ArquivoTravaInstancia() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return fs::path(runtime) / "Quinvo.exe.lock";
  return fs::path("/tmp") / ("quinvo-" + std::to_string(getuid())) / "Quinvo.exe.lock";
}

bool ObtemInstanciaUnica(const fs::path& arquivo) {
  std::error_code ec;
  fs::path folder = arquivo.parent_path();
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
  }
  // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
  // the lock beyond this process's end.
  int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means another holder; other failures let the program start.
    bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return true;
}

}  // namespace quinvo::core
