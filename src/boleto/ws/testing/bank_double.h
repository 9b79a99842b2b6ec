#pragma once
// The loopback double of the bank APIs (mock_bank.py) for tests: HTTPS with
// the throw-away PKI's server certificate (the client certificate demanded
// when asked), answers from a scenario the test writes, the request log read
// back. Each test's folder is its own below test-output/boleto-ws/<api>.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "boleto/testing/output.h"
#include "boleto/ws/http_send.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/script_server.h"

namespace quinvo::boleto::testing {

// The marker every test secret carries; the double masks it in its log.
inline constexpr const char* kSegredo = "S3GR3D0";

class BankDouble {
 public:
  // `api`: the folder below test-output/boleto-ws; `mtls`: the double asks
  // for a client certificate issued by the test CA.
  // Its scenario and log live in a folder of this process (the tests of a
  // suite run as separate processes at once); when the double goes its
  // requests join <api>/requests.jsonl, which keeps those of every process.
  explicit BankDouble(const std::string& api, bool mtls = false)
      : pasta_(OutputDir("boleto-ws") / api), trabalho_(pasta_ / ".double" / std::to_string(::getpid())) {
    namespace fs = std::filesystem;
    fs::remove_all(trabalho_);
    fs::create_directories(trabalho_);
    const auto& pki = crypto::testing::TestPki::Shared();
    const fs::path& certs = trabalho_;
    crypto::testing::WriteFile(certs / "server.pem", pki.server().cert_pem);
    crypto::testing::WriteFile(certs / "server.key", pki.server().key_pem);
    crypto::testing::WriteFile(certs / "ca.pem", pki.ca_pem());
    fs::permissions(certs / "server.key", fs::perms::owner_read | fs::perms::owner_write);
    Cenario(nlohmann::json::object());
    std::vector<std::string> args = {std::string(QUINVO_SOURCE_DIR) + "/src/boleto/ws/testing/mock_bank.py",
                                     "--answers", trabalho_.string(), "--log", (trabalho_ / "requests.jsonl").string(),
                                     "--cert", (certs / "server.pem").string(), "--key", (certs / "server.key").string()};
    if (mtls) net::testing::AddOption(args, "--ca", (certs / "ca.pem").string());
    server_ = std::make_unique<net::testing::ScriptServer>(args, "the bank double");
    DefinirCAConfiavelBoletoWS(pki.ca_pem());
  }
  // {"routes": {"METHOD /path": answer or [answers]}, "secrets": [...]}
  void Cenario(const nlohmann::json& cenario) {
    nlohmann::json c = cenario;
    if (!c.contains("secrets")) c["secrets"] = nlohmann::json::array();
    c["secrets"].push_back(kSegredo);
    std::ofstream(trabalho_ / "scenario.json") << c.dump();
    // Every canned answer kept apart: the seeds of the answer readers' fuzzing.
    std::filesystem::create_directories(pasta_ / "answers");
    if (c.contains("routes"))
      for (const auto& [rota, resposta] : c["routes"].items()) {
        const nlohmann::json lista = resposta.is_array() ? resposta : nlohmann::json::array({resposta});
        for (const auto& r : lista) {
          if (!r.contains("body")) continue;
          const std::string corpo = r["body"].is_string() ? r["body"].get<std::string>() : r["body"].dump();
          if (corpo.find(kSegredo) != std::string::npos) continue;  // the double's tokens stay out
          std::ofstream(pasta_ / "answers" / (std::to_string(std::hash<std::string>{}(corpo)) + ".txt")) << corpo;
        }
      }
  }
  std::string Url(const std::string& path = "") const {
    return "https://127.0.0.1:" + std::to_string(server_->port()) + path;
  }
  std::vector<nlohmann::json> Pedidos() const {
    std::vector<nlohmann::json> out;
    for (const auto& l : net::testing::LogFileLines((trabalho_ / "requests.jsonl").string()))
      out.push_back(nlohmann::json::parse(l));
    return out;
  }
  const std::filesystem::path& Pasta() const { return pasta_; }

  ~BankDouble() {
    server_.reset();
    KeepRequests();
    std::error_code ec;
    std::filesystem::remove_all(trabalho_, ec);
    KeepComponentLog();
  }

 private:
  // The tests this process runs, as its command line names them
  // ("quinvo_boleto_ws_tests --gtest_filter=CaixaTest.Registra").
  static std::string RunName() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    size_t start = 0;
    for (size_t end; start < all.size(); start = end + 1) {
      end = all.find('\0', start);
      if (end == std::string::npos) end = all.size();
      const std::string arg = all.substr(start, end - start);
      out += out.empty() ? std::filesystem::path(arg).filename().string() : " " + arg;
    }
    return out;
  }

  // This process's requests join <api>/requests.jsonl under a lock, each
  // line marked with its run and process. The lines of an earlier run of
  // the same tests (a process that has ended) give way to this run's;
  // those of every other process stay.
  void KeepRequests() const {
    namespace fs = std::filesystem;
    const std::string run = RunName();
    const int pid = static_cast<int>(::getpid());
    const int lock = ::open((pasta_ / ".requests.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return;
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string text;
    for (const auto& l : net::testing::LogFileLines((pasta_ / "requests.jsonl").string())) {
      const auto j = nlohmann::json::parse(l, nullptr, false);
      if (!j.is_object() || !j.contains("run") || !j.contains("pid")) continue;  // an older layout
      const int other = j["pid"].is_number_integer() ? j["pid"].get<int>() : 0;
      const bool ended = other != pid && ::kill(other, 0) != 0 && errno == ESRCH;
      if (j["run"] == run && ended) continue;
      text += l + "\n";
    }
    for (const auto& l : net::testing::LogFileLines((trabalho_ / "requests.jsonl").string())) {
      auto j = nlohmann::json::parse(l, nullptr, false);
      if (!j.is_object()) continue;
      j["run"] = run;
      j["pid"] = pid;
      text += j.dump() + "\n";
    }
    const fs::path temp = pasta_ / (".requests.jsonl." + std::to_string(pid));
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
    }
    std::error_code ec;
    fs::rename(temp, pasta_ / "requests.jsonl", ec);
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }

  // <api>/ArqBoletoWS.log: the newest component log of the API's tests
  // (each test keeps its own in <api>/<test>/), whole, with no secret.
  void KeepComponentLog() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path novo;
    fs::file_time_type quando{};
    for (fs::directory_iterator d(pasta_, ec), fim; !ec && d != fim; d.increment(ec)) {
      const fs::path log = d->path() / "ArqBoletoWS.log";
      const auto t = fs::last_write_time(log, ec);
      if (ec) {
        ec.clear();
        continue;
      }
      if (novo.empty() || t > quando) {
        novo = log;
        quando = t;
      }
    }
    if (novo.empty()) return;
    std::ifstream in(novo, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (texto.find(kSegredo) != std::string::npos) return;
    const fs::path temp = pasta_ / (".ArqBoletoWS.log." + std::to_string(::getpid()));
    std::ofstream(temp, std::ios::binary) << texto;
    fs::rename(temp, pasta_ / "ArqBoletoWS.log", ec);
  }

  std::filesystem::path pasta_;
  std::filesystem::path trabalho_;
  std::unique_ptr<net::testing::ScriptServer> server_;
};

// The whole text of a file ("" when missing).
inline std::string LerTexto(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace quinvo::boleto::testing
