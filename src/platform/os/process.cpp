/*
 * Runs programs through posix_spawnp with the caller's environment. RunProgram can collect the
 * output through a pipe and then waits for the exit status; StartProgram launches into a session
 * of its own and does not wait.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quinvo::os {

namespace {

// The pointers refer into args, which must outlive the spawn call; the trailing null ends the
// vector as exec requires.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> out;
  for (const auto& a : args) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args, bool capture) {
  ProgramResult r;
  if (args.empty() || args[0].empty()) return r;
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (capture) {
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; the dup2 copies on 1 and 2 lose
    // the flag and stay open there.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&fa);
      return r;
    }
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  }
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  auto argv = Argv(args);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's write end must be closed before reading, or read would never see end of file.
  if (capture) close(fds[1]);
  if (rc != 0) {
    if (capture) close(fds[0]);
    return r;
  }
  r.started = true;
  // The pipe is drained before waitpid, because a child blocked on a full pipe would never exit.
  if (capture) {
    char buf[4096];
    for (;;) {
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      r.output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  return r;
}

bool StartProgram(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return false;
  auto argv = Argv(args);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0;
}

}  // namespace quinvo::os
