// A test server started by a process that dies without stopping it goes too.
#include "platform/net/testing/script_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace quinvo::net::testing {
namespace {

// True when something listens on the loopback port; it proves a connection, not an answer.
bool Aceita(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// Covers two ways to end a server. The destructor has waited for the process, so one look is
// enough after it; the death of the starting process takes a while to show.
TEST(ScriptServer, StopsWhenDestroyedAndWhenItsParentDies) {
  const std::string script = std::string(QUINVO_NET_TESTING_DIR) + "/mock_http_server.py";
  int porta = 0;
  {
    ScriptServer s({script}, "the mock server");
    porta = s.port();
    EXPECT_TRUE(Aceita(porta));
  }
  EXPECT_FALSE(Aceita(porta));

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t filho = fork();
  if (filho == 0) {
    // The _exit below runs no destructor, so the death signal is what has to stop this server.
    auto* s = new ScriptServer({script}, "the mock server");  // never destroyed
    int p = s->port();
    (void)!write(fds[1], &p, sizeof p);
    _exit(0);
  }
  // Without this, a child that fails before writing would leave the read blocked.
  close(fds[1]);
  ASSERT_EQ(read(fds[0], &porta, sizeof porta), static_cast<ssize_t>(sizeof porta));
  close(fds[0]);
  waitpid(filho, nullptr, 0);
  bool vivo = true;
  // Polls for up to 50 * 100 ms, 5 seconds, since the script ends some time after its parent is
  // gone.
  for (int i = 0; i < 50 && vivo; ++i) {
    vivo = Aceita(porta);
    if (vivo) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(vivo);
}

// A double outside this folder imports the shared plumbing, and a PYTHONPATH
// of the test run stays after it.
TEST(ScriptServer, ScriptsAnywhereFindTheSharedPlumbing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quinvo-script-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "probe.py";
  // The probe prints port 1 when both checks hold; otherwise it prints no, which makes the
  // constructor throw.
  std::ofstream(script) << "import os, sys, loopback\n"
                           "ok = os.environ['PYTHONPATH'].endswith(':/elsewhere') and hasattr(loopback, 'serve')\n"
                           "print('PORT 1' if ok else 'no', flush=True)\n"
                           "sys.stdin.read()\n";
  const char* saved = std::getenv("PYTHONPATH");
  // Copied, as setenv may make the pointer from getenv invalid.
  const std::string before = saved ? saved : "";
  setenv("PYTHONPATH", "/elsewhere", 1);
  int porta = 0;
  try {
    ScriptServer s({script.string()}, "the probe");
    porta = s.port();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // Reached with and without an exception, so later tests see the old environment.
  if (saved) setenv("PYTHONPATH", before.c_str(), 1);
  else unsetenv("PYTHONPATH");
  // Stays 0 when the start failed.
  EXPECT_EQ(porta, 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quinvo::net::testing
