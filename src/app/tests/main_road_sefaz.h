#pragma once
// The loopback SEFAZ of the main-road tests: the test CA's server
// certificate and the CA in `pasta`; it asks the client for the company's
// certificate and answers from pasta/answers/scenario.json (empty: every
// service answers its usual success).
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "nfe/testing/mock_sefaz.h"
#include "platform/crypto/testing/test_pki.h"

namespace quinvo::app::testing {

inline nfe::testing::MockSefazOptions OpcoesSefazDoRoteiro(const std::filesystem::path& pasta,
                                                           const std::string& tag) {
  const auto& pki = crypto::testing::TestPki::Shared();
  std::filesystem::create_directories(pasta / "answers");
  for (const auto& [nome, texto] : {std::pair<const char*, std::string>{"server.pem", pki.server().cert_pem},
                                    {"server.key", pki.server().key_pem},
                                    {"ca.pem", pki.ca_pem()},
                                    {"answers/scenario.json", "{}"}})
    std::ofstream(pasta / nome, std::ios::binary) << texto;
  nfe::testing::MockSefazOptions o;
  o.cert_file = (pasta / "server.pem").string();
  o.key_file = (pasta / "server.key").string();
  o.client_ca = (pasta / "ca.pem").string();
  o.answers_dir = (pasta / "answers").string();
  o.log_file = (pasta / "log.jsonl").string();
  o.tag = tag;
  return o;
}

// The installation's own services file, as a shop writes one to send a
// state's documents to another host (the program reads it before its
// built-in table): each section named ("NFe_SP_H") points every service of
// an issue at the loopback authority, under the path of its state or
// authority ("/SP/autorizacao").
inline std::string ArquivoDeServicos(const nfe::testing::MockSefaz& servidor,
                                     std::initializer_list<const char*> secoes) {
  std::string ini;
  for (const char* sec : secoes) {
    const std::string s(sec), base = servidor.Url("/" + s.substr(s.find('_') + 1, s.rfind('_') - s.find('_') - 1));
    ini += "[" + s + "]\n";
    for (const auto& [servico, caminho] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NfeStatusServico_4.00", "status"},       {"NfeAutorizacao_4.00", "autorizacao"},
             {"NfeRetAutorizacao_4.00", "retautorizacao"}, {"NfeConsultaProtocolo_4.00", "consulta"},
             {"NfeInutilizacao_4.00", "inutilizacao"},   {"NfeConsultaCadastro_4.00", "cadastro"},
             {"RecepcaoEvento_4.00", "evento"},           {"NFeDistribuicaoDFe_4.00", "distribuicao"}})
      ini += std::string(servico) + "=" + base + "/" + caminho + "\n";
  }
  return ini;
}

}  // namespace quinvo::app::testing
