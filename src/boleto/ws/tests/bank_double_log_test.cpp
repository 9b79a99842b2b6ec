// The bank double's shared request log: test processes that run at once or
// one after another each add their requests, none replaces another's, and
// a later run of the same test replaces only its own earlier lines.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "boleto/ws/http_send.h"
#include "boleto/ws/testing/bank_double.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::BankDouble;

constexpr const char* kApi = "log-compartilhado";

// One request of a test process to the double's path.
void UmPedido(const std::string& caminho) {
  BankDouble banco(kApi);
  THTTPSend http;
  http.HTTPMethod("GET", banco.Url(caminho));
  EXPECT_EQ(http.ResultCode(), 404);
}

// Run only as the child processes of the test below.
TEST(DISABLED_BankDoubleLogChild, First) { UmPedido("/primeiro"); }
TEST(DISABLED_BankDoubleLogChild, Second) { UmPedido("/segundo"); }

// The child test runs as its own process, the way the test command runs
// each test; several may run at once.
std::vector<pid_t> Inicia(const std::vector<std::string>& testes) {
  std::vector<pid_t> filhos;
  for (const std::string& t : testes) {
    const pid_t p = ::fork();
    if (p == 0) {
      const std::string filtro = "--gtest_filter=DISABLED_BankDoubleLogChild." + t;
      ::execl("/proc/self/exe", "quinvo_boleto_ws_tests", filtro.c_str(), "--gtest_also_run_disabled_tests",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    filhos.push_back(p);
  }
  return filhos;
}

void Espera(const std::vector<pid_t>& filhos) {
  for (pid_t p : filhos) {
    int estado = 0;
    ASSERT_EQ(::waitpid(p, &estado, 0), p);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
  }
}

// How many lines of the shared log name each path.
std::map<std::string, int> Caminhos() {
  std::map<std::string, int> n;
  const auto log = testing::OutputDir("boleto-ws") / kApi / "requests.jsonl";
  for (const auto& l : net::testing::LogFileLines(log.string())) {
    const json j = json::parse(l);
    ++n[j.value("path", std::string())];
    EXPECT_TRUE(j.contains("run") && j.contains("pid")) << l;
  }
  return n;
}

TEST(BankDoubleLog, EveryProcessKeepsItsRequestsAndARunAgainReplacesOnlyItsOwn) {
  std::error_code ec;
  std::filesystem::remove(testing::OutputDir("boleto-ws") / kApi / "requests.jsonl", ec);
  // At once: the log of the one that ends last used to replace the other's.
  Espera(Inicia({"First", "Second"}));
  EXPECT_EQ(Caminhos(), (std::map<std::string, int>{{"/primeiro", 1}, {"/segundo", 1}}));
  // One after the other, and the first once more.
  Espera(Inicia({"Second"}));
  Espera(Inicia({"First"}));
  EXPECT_EQ(Caminhos(), (std::map<std::string, int>{{"/primeiro", 1}, {"/segundo", 1}}));
}

}  // namespace
}  // namespace quinvo::boleto
