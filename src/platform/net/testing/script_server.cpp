/*
 * Starts a Python script as a child process, waits until it prints its port and stops it in the
 * destructor. The constructor prepares arguments and environment, forks, and reads one line from a
 * pipe tied to the child's output. A script that does not answer with a port is ended and reported
 * as an exception.
 */
#include "platform/net/testing/script_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace quinvo::net::testing {

namespace {
// The environment of the script: this one, with the folder of the doubles'
// shared plumbing (loopback.py) first on PYTHONPATH, so a double anywhere in
// the tree imports it.
std::vector<std::string> ScriptEnvironment() {
  std::string path = "PYTHONPATH=" QUINVO_NET_TESTING_DIR;
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "PYTHONPATH=", 11) == 0) {
      if ((*e)[11] != '\0') path += std::string(":") + (*e + 11);
    } else {
      env.emplace_back(*e);
    }
  }
  env.push_back(path);
  return env;
}
}  // namespace

ScriptServer::ScriptServer(const std::vector<std::string>& args, const std::string& what) {
  std::vector<std::string> all = {"/usr/bin/python3"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Both pointer lists are built before the fork, as allocating in the child could deadlock. They
  // point into the strings, which must not change from here on.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = ScriptEnvironment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot start " + what + ": pipe");
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw std::runtime_error("cannot start " + what + ": fork");
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal will come; the changed parent id
    // shows it.
    if (getppid() != parent) _exit(1);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // With this end still open, a script that dies before printing would leave fgets waiting
  // forever.
  close(fds[1]);
  pid_ = pid;
  FILE* f = fdopen(fds[0], "r");
  char line[128] = {0};
  if (!f || !fgets(line, sizeof line, f) || sscanf(line, "PORT %d", &port_) != 1) {
    if (f) fclose(f);
    else close(fds[0]);
    // The destructor does not run after a throw, so the child is ended and reaped here.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error(what + " did not start");
  }
  fclose(f);
}

ScriptServer::~ScriptServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void AddOption(std::vector<std::string>& args, const std::string& name, const std::string& value) {
  if (value.empty()) return;
  args.push_back(name);
  args.push_back(value);
}

std::vector<std::string> LogFileLines(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream f(file);
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

}  // namespace quinvo::net::testing
