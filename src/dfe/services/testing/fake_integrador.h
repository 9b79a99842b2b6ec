#pragma once
// Plays the fiscal Integrador for the tests: takes the command file of its
// input folder and answers in its output folder for the command's session.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace quinvo::dfe::testing {

// Plays the Integrador: takes the command file and answers for its session.
class FakeIntegrador {
 public:
  using path = std::filesystem::path;
  FakeIntegrador(path in, path out, std::string answer_body, std::string codigo = "AP")
      : in_(std::move(in)), out_(std::move(out)), body_(std::move(answer_body)), codigo_(std::move(codigo)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeIntegrador() {
    stop_ = true;
    thread_.join();
  }
  std::string command;

 private:
  static void Escrever(const path& p, const std::string& s) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
  }
  void Run() {
    for (int i = 0; i < 300 && !stop_; ++i) {
      std::error_code ec;
      for (auto& e : std::filesystem::directory_iterator(in_, ec)) {
        if (e.path().extension() != ".xml") continue;
        std::ifstream f(e.path());
        command.assign(std::istreambuf_iterator<char>(f), {});
        f.close();
        std::filesystem::remove(e.path(), ec);
        size_t p = command.find("<Valor>") + 7;
        std::string n = command.substr(p, command.find("</Valor>") - p);
        Escrever(out_ / "outra.xml", "<Integrador><Identificador><Valor>999999</Valor></Identificador></Integrador>");
        Escrever(out_ / ("resp-" + n + ".xml"),
              "<Integrador><Identificador><Valor>" + n + "</Valor></Identificador><IntegradorResposta><Codigo>" +
                  codigo_ + "</Codigo><Valor>ok</Valor></IntegradorResposta><Resposta><retorno>" + body_ +
                  "</retorno></Resposta></Integrador>");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  path in_, out_;
  std::string body_, codigo_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace quinvo::dfe::testing
