#pragma once
// What the tests of the providers with layouts of their own share: the
// issuer's fake credentials, a double whose raw log stays outside the test
// output, and the case's copies and masked log left under
// test-output/nfse-providers/<class>/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <span>
#include <string>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse::testing {

inline constexpr const char* kQvUsuario = "qv-usuario";
inline constexpr const char* kQvSenha = "qv-S3nha&<\"x";
inline constexpr const char* kQvChaveAcesso = "qv-Chave&<\"x";
inline constexpr const char* kQvChaveAutoriz = "qv-Autoriz&<\"x";
inline constexpr const char* kQvFraseSecr = "qv-Frase&<\"x";

inline void CredenciaisFalsas(TEmitenteConfNFSe& e) {
  e.WSUser = kQvUsuario;
  e.WSSenha = kQvSenha;
  e.WSChaveAcesso = kQvChaveAcesso;
  e.WSChaveAutoriz = kQvChaveAutoriz;
  e.WSFraseSecr = kQvFraseSecr;
}

// The forms a secret takes in the messages: plain, escaped as text (with
// or without its quotes) and escaped twice (a message escaped inside
// another's parameter), each also as a JSON string spells it (a log).
inline std::vector<std::string> SecretForms(const std::string& s) {
  namespace texto = dfe::texto;
  const std::string esc = texto::EscaparXml(s);
  const std::string semAspas =
      texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
  std::vector<std::string> r;
  for (const std::string& f :
       {s, esc, semAspas, texto::Substituir(esc, "&", "&amp;"), texto::Substituir(semAspas, "&", "&amp;")}) {
    r.push_back(f);
    const std::string j = nlohmann::json(f).dump();
    r.push_back(j.substr(1, j.size() - 2));
  }
  return r;
}

// No file below a folder holds one of the secrets in any of those forms.
inline void ExpectNoSecretsIn(const fs::path& pasta, std::span<const char* const> segredos) {
  if (!fs::exists(pasta)) return;
  for (auto& f : fs::recursive_directory_iterator(pasta)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const char* s : segredos)
      for (const std::string& forma : SecretForms(s))
        EXPECT_EQ(t.find(forma), std::string::npos) << f.path() << ": " << forma;
  }
}

// The secrets of the fake credentials.
inline constexpr const char* kQvSecrets[] = {kQvSenha, kQvChaveAcesso, kQvChaveAutoriz, kQvFraseSecr};

// A case of one provider class: its folder under the class's output, the
// double (its raw log in a temporary folder: the wire holds passwords). Only
// the class's round trip (`principal`) leaves the class's requests/ and
// mock-log.jsonl: the tests of a binary run side by side.
class TCasoProprio {
 public:
  TCasoProprio(const std::string& classe, bool principal) : principal_(principal) {
    const char* out = std::getenv("QUINVO_TEST_OUTPUT");
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    saida_ = fs::path(out ? out : "/tmp/quinvo-test-output") / "nfse-providers" / classe;
    caso_ = saida_ / "cases" / nome;
    fs::remove_all(caso_);
    mockDir_ = fs::temp_directory_path() / ("qv-" + classe + "-" + std::to_string(::getpid()) + "-" + nome);
    fs::remove_all(mockDir_);
    mock_ = std::make_unique<TMockNFSe>(mockDir_);
  }
  // The masked log and the copies go to the class's folder; no file of the
  // case may hold a credential, plain or escaped.
  ~TCasoProprio() {
    if (fs::exists(mock_->Log())) {
      std::string log = Ler(mock_->Log());
      for (const char* s : {kQvSenha, kQvChaveAcesso, kQvChaveAutoriz, kQvFraseSecr}) {
        const std::string e = dfe::texto::EscaparXml(s);
        for (const std::string& j : {nlohmann::json(std::string(s)).dump(), nlohmann::json(e).dump()})
          log = dfe::texto::Substituir(log, j.substr(1, j.size() - 2), "********");
      }
      Gravar(caso_ / "mock-log.jsonl", log);
      if (principal_) Gravar(saida_ / "mock-log.jsonl", log);
    }
    if (principal_) CopyFilesInto(caso_ / "requests", saida_ / "requests");
    ExpectNoSecretsIn(caso_, kQvSecrets);
    mock_.reset();
    fs::remove_all(mockDir_);
  }
  TMockNFSe& Mock() { return *mock_; }
  const fs::path& Pasta() const { return caso_; }

 private:
  bool principal_;
  fs::path saida_, caso_, mockDir_;
  std::unique_ptr<TMockNFSe> mock_;
};

// Whether the running test's name starts with the given text.
inline bool TesteComeca(std::string_view inicio) {
  return std::string_view(::testing::UnitTest::GetInstance()->current_test_info()->name()).rfind(inicio, 0) == 0;
}

// A vendor's answer on a route that asks for no client certificate.
inline nlohmann::json RotaSemCertificado(const std::string& corpo, const std::string& ctype) {
  nlohmann::json j = Resposta(corpo, 200, ctype);
  j["client_cert"] = false;
  return j;
}

}  // namespace quinvo::nfse::testing
