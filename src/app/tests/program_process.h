#pragma once
// Running the program as a process in the tests: a private root folder and
// session folder, the environment of a start without a desktop, and the
// standard error of the run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace quinvo::app::testing {

namespace fs = std::filesystem;

inline const fs::path kProgram = fs::path(QUINVO_BINARY_DIR) / "bin" / "quinvo";

// Where nothing answers: the internet check of the start-up asks loopback,
// never an outside host.
inline constexpr const char* kChecagemInternetLocal = "QUINVO_CFG_VERIFICARINTERNETEM=http://127.0.0.1:9/";

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/quinvo-start-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct Result {
  int code = -1;
  bool signaled = false;
  std::string err;
};

// Every file under `pasta` whose name ends in `final`.
inline std::vector<fs::path> Arquivos(const fs::path& pasta, const std::string& final) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (fs::is_directory(pasta, ec))
    for (const auto& e : fs::recursive_directory_iterator(pasta, ec))
      if (e.is_regular_file() && e.path().filename().string().ends_with(final)) out.push_back(e.path());
  return out;
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
                   const fs::path& err_file) {
  // The extra variables replace those of this process (getenv takes the
  // first of two): a session's XDG_RUNTIME_DIR would otherwise make every
  // test share one session lock.
  std::vector<std::string> env;
  auto nome = [](const std::string& e) { return e.substr(0, e.find('=')); };
  for (char** e = environ; *e; ++e) {
    bool trocada = false;
    for (const auto& x : extra_env) trocada = trocada || nome(x) == nome(*e);
    if (!trocada) env.emplace_back(*e);
  }
  for (const auto& e : extra_env) env.push_back(e);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0) << args[0];
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline Result RunProgram(const fs::path& program, const std::vector<std::string>& env, const fs::path& dir) {
  fs::path err = dir / "stderr.txt";
  pid_t pid = Spawn({program.string()}, env, err);
  Result r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signaled = WIFSIGNALED(status);
  r.err = ReadFile(err);
  return r;
}

// A start without a desktop that ends once the main window was shown. No
// file store and no central database are set, whatever this machine has.
inline std::vector<std::string> Env(const TempDir& t) {
  // The session lock's folder, private as the session's own is.
  fs::create_directories(t.path / "run");
  fs::permissions(t.path / "run", fs::perms::owner_all);
  return {"QUINVO_ROOT=" + (t.path / "root").string(),
          "XDG_RUNTIME_DIR=" + (t.path / "run").string(),
          "QT_QPA_PLATFORM=offscreen",
          "QUINVO_DIALOGOS=console",
          "QUINVO_SAIR_APOS_INICIO=1",
          kChecagemInternetLocal,
          "QUINVO_CFG_ENDERECOREPOSITORIO=",
          "QUINVO_CFG_BANCOCENTRAL=",
          "QUINVO_CFG_HOSTBANCOCENTRAL="};
}

}  // namespace quinvo::app::testing
