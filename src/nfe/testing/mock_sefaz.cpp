#include "nfe/testing/mock_sefaz.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace quinvo::nfe::testing {

MockSefaz::MockSefaz(const MockSefazOptions& o) : log_file_(o.log_file) {
  std::vector<std::string> args = {"/usr/bin/python3", std::string(QUINVO_NFE_TESTING_DIR) + "/mock_sefaz.py"};
  auto opt = [&](const char* name, const std::string& v) {
    if (!v.empty()) {
      args.push_back(name);
      args.push_back(v);
    }
  };
  opt("--cert", o.cert_file);
  opt("--key", o.key_file);
  opt("--ca", o.client_ca);
  opt("--answers", o.answers_dir);
  opt("--log", o.log_file);
  opt("--copy", o.copy_dir);
  opt("--tag", o.tag);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start the SEFAZ double");
  }
  pid_ = pid;
  FILE* f = fdopen(fds[0], "r");
  char line[128] = {0};
  if (!f || !fgets(line, sizeof line, f) || sscanf(line, "PORT %d", &port_) != 1) {
    if (f) fclose(f);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the SEFAZ double did not start");
  }
  fclose(f);
}

MockSefaz::~MockSefaz() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string MockSefaz::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> MockSefaz::LogLines() const {
  std::vector<std::string> out;
  std::ifstream f(log_file_);
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

}  // namespace quinvo::nfe::testing
