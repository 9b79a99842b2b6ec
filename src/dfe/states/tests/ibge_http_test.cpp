// The IBGE lookup over the program's HTTP client against a loopback stand-in
// of the service (tests/ibge_server.py).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "dfe/states/ibge.h"

namespace quinvo::dfe {
namespace {

class IBGEServer {
 public:
  IBGEServer() {
    // in feeds the child's standard input and out carries its standard output; index 0 reads and
    // index 1 writes. The parent keeps in[1], whose closing stops the server, and out[0], from
    // which it reads the port.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string script = std::string(QUINVO_SOURCE_DIR) + "/src/dfe/states/tests/ibge_server.py";
      execl("/usr/bin/python3", "python3", script.c_str(), static_cast<char*>(nullptr));
      // Reached when execl fails: out then closes without a number, port_ becomes 0 and the test
      // stops at its ASSERT_GT.
      _exit(127);
    }
    close(in[0]);
    // The parent's copy of the writing end must be closed before the read; while it is open, a
    // child that dies silently gives no end of file and fscanf blocks.
    close(out[1]);
    stdin_ = in[1];
    FILE* f = fdopen(out[0], "r");
    if (f != nullptr && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
    if (f != nullptr) std::fclose(f);
  }
  ~IBGEServer() {
    if (stdin_ >= 0) close(stdin_);  // the server stops when its input closes
    if (pid_ > 0) {
      int status = 0;
      // Waits up to 50 x 100 ms = 5 s for the server to end by itself. If the loop has already
      // reaped the child, the next waitpid returns -1 and not 0, so no signal is sent to a stale
      // pid.
      for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, &status, 0);
      }
    }
  }
  int port() const { return port_; }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

TEST(IBGEOverHTTP, GzipStatesPlainAndSignedBodiesAndErrors) {
  IBGEServer server;
  ASSERT_GT(server.port(), 0);

  TFiscIBGE ibge;
  ibge.Host = server.Host();
  ibge.SetCacheArquivo("");  // no cache file in this test
  ibge.TimeOutMs = 10000;

  ibge.ObterUFs();  // gzip-encoded answer
  ASSERT_EQ(ibge.ListaUFs().Count(), 27);
  const int sp = ibge.ListaUFs().Find(35);
  ASSERT_GE(sp, 0);
  EXPECT_EQ(ibge.ListaUFs().Objects(sp).Nome(), "São Paulo");

  EXPECT_EQ(ibge.BuscarPorCodigo(3550308), 1);
  EXPECT_EQ(ibge.Cidades().Objects(0).Municipio(), "São Paulo");

  // a gzip body without Content-Encoding is inflated by its signature
  EXPECT_EQ(ibge.BuscarPorcUF(33), 1);
  EXPECT_EQ(ibge.Cidades().Objects(0).Municipio(), "Rio de Janeiro");

  try {
    ibge.BuscarPorcUF(43);  // 404
    ADD_FAILURE();
  } catch (const EFiscIBGEHTTPError& e) {
    EXPECT_EQ(e.Status(), 404);
  }

  // the service saw the compressed-transfer header on the states request
  auto log = TFiscIBGE::LerRespostaTexto(
      [&] {
        TFiscIBGE probe;
        probe.Host = server.Host();
        return probe.GetCompactado(server.Host() + "/_log");
      }());
  const auto entries = nlohmann::json::parse(log);
  ASSERT_GE(entries.size(), 1u);
  EXPECT_EQ(entries[0]["path"], "/api/v1/localidades/estados/");
  EXPECT_EQ(entries[0]["accept_encoding"], "deflate, gzip");
}

TEST(IBGEOverHTTP, NobodyListening) {
  TFiscIBGE ibge;
  // A refused connection brings no HTTP answer, yet the default transport reports it with the same
  // exception type as a 404.
  ibge.Host = "http://127.0.0.1:1";
  ibge.SetCacheArquivo("");
  ibge.TimeOutMs = 3000;
  EXPECT_THROW(ibge.ObterUFs(), EFiscIBGEHTTPError);
}

}  // namespace
}  // namespace quinvo::dfe
