// The CT-e schema package from a loopback file store: extracted when it
// carries the digest the installation lists and comes over HTTPS; a failing
// status, a missing or wrong digest, plain HTTP, an entry that would leave
// the folder, an archive whose file is also a folder, or a folder reached
// through a link leave no folder and nothing elsewhere.
#include "purchases/incoming/data/cte_schemas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "platform/crypto/testing/test_pki.h"
#include "platform/net/http_client.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "purchases/incoming/tests/incoming_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;

class CTeSchemas : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = quinvo::test_output::Folder() / "incoming" / "cte_schemas" / std::to_string(::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "store");
    paths::SetRoot(dir_);
    {
      os::ZipWriter w(dir_ / "store" / "SchemasCTe.zip");
      w.AddData("cte_v4.00.xsd", "<xs:schema/>");
      w.AddData("tiposGeralCTe_v4.00.xsd", "<xs:schema/>");
      w.Close();
    }
    {
      // A file "x" and then a folder "x" holding a file.
      os::ZipWriter w(dir_ / "store" / "dobrado.zip");
      w.AddData("x", "arquivo");
      w.AddData("x/evil.txt", "fora");
      w.Close();
    }
    const std::string cmd = "/usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('" +
                            (dir_ / "store" / "ruim.zip").string() + "', 'w'); z.writestr('../x', 'x'); z.close()\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto [cert, key] = net::testing::WriteServerCertificate(dir_ / "tls");
    const fs::path ca = dir_ / "tls" / "ca.pem";
    crypto::testing::WriteFile(ca, crypto::testing::TestPki::Shared().ca_pem());
    setenv("QUINVO_CFG_CAREPOSITORIO", ca.c_str(), 1);
    net::testing::MockOptions o;
    o.answers_dir = (dir_ / "store").string();
    http_ = std::make_unique<net::testing::MockServer>(o);
    o.cert_file = cert;
    o.key_file = key;
    o.log_file = (dir_ / "https.log").string();
    https_ = std::make_unique<net::testing::MockServer>(o);
  }
  void TearDown() override {
    for (const char* n : {"QUINVO_CFG_CAREPOSITORIO", "QUINVO_CFG_DIGESTOSESPERADOS", "QUINVO_CFG_PERMITEHTTPREPOSITORIO"})
      unsetenv(n);
    paths::ResetRoot();
  }
  std::string Sha(const fs::path& p) {
    std::string out;
    if (FILE* f = popen(("/usr/bin/sha256sum '" + p.string() + "'").c_str(), "r")) {
      char buf[128];
      if (fgets(buf, sizeof buf, f)) out.assign(buf, 64);
      pclose(f);
    }
    return out;
  }
  // The digest the installation lists for the package.
  void Lista(const std::string& sha) {
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("outro.zip=" + std::string(64, '1') + ";SchemasCTe.zip=" + sha).c_str(),
           1);
  }
  static std::string Arquivo(const std::string& nome) { return "/file/" + nome + "?ct=application/zip"; }
  fs::path dir_;
  std::unique_ptr<net::testing::MockServer> http_, https_;
};

TEST_F(CTeSchemas, ThePackageIsExtractedOnceAndRefusalsLeaveNoFolder) {
  net::HttpClient http;
  const fs::path pasta = dir_ / "Schemas" / "CTe";
  const std::string sha = Sha(dir_ / "store" / "SchemasCTe.zip");
  const std::string inicio = "Não foi possível baixar os Schemas para CT-e!\n\n";
  struct Caso {
    std::string caminho, digesto, erro;
    bool pedido;  // whether the store is asked at all
  };
  const Caso casos[] = {
      {"/status/404", sha, "Erro HTTP 404: Not Found", true},
      {"/status/429", sha, "Erro HTTP 429: Too Many Requests", true},  // the server's phrase
      {Arquivo("SchemasCTe.zip"), "", "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: SchemasCTe.zip",
       false},
      {Arquivo("SchemasCTe.zip"), std::string(64, '0'), "", true},
      {Arquivo("ruim.zip"), Sha(dir_ / "store" / "ruim.zip"), "", true},
      {Arquivo("dobrado.zip"), Sha(dir_ / "store" / "dobrado.zip"),
       "Arquivo ZIP recusado, entrada \"x/evil.txt\": \"x\" é um arquivo do próprio pacote e não pode ser uma pasta",
       true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caminho + " " + k.digesto);
    if (k.digesto.empty())
      unsetenv("QUINVO_CFG_DIGESTOSESPERADOS");
    else
      Lista(k.digesto);
    const size_t antes = https_->LogLines().size();
    const std::string erro = BaixarSchemasCTe(http, https_->Url(k.caminho), pasta);
    EXPECT_EQ(erro.substr(0, inicio.size()), inicio) << erro;
    if (!k.erro.empty()) EXPECT_EQ(erro, inicio + k.erro);
    EXPECT_EQ(https_->LogLines().size() > antes, k.pedido);
    EXPECT_FALSE(fs::exists(pasta));
    EXPECT_FALSE(fs::exists(dir_ / "Schemas" / "x"));
  }

  // Plain HTTP only when the installation allows it; nothing is asked before.
  Lista(sha);
  const std::string url = http_->Url(Arquivo("SchemasCTe.zip"));
  EXPECT_EQ(BaixarSchemasCTe(http, url, pasta), inicio + "Endereço sem HTTPS recusado: " + url);
  EXPECT_FALSE(fs::exists(pasta));

  // A folder reached through a link is refused; nothing lands where it points.
  fs::create_directories(dir_ / "fora");
  fs::create_symlink(dir_ / "fora", dir_ / "Ligado");
  EXPECT_EQ(BaixarSchemasCTe(http, https_->Url(Arquivo("SchemasCTe.zip")), dir_ / "Ligado" / "CTe"),
            inicio + "O destino dos schemas passa por um link: " + (dir_ / "Ligado").string());
  EXPECT_TRUE(fs::is_empty(dir_ / "fora"));

  EXPECT_EQ(BaixarSchemasCTe(http, https_->Url(Arquivo("SchemasCTe.zip")), pasta), "");
  EXPECT_TRUE(fs::exists(pasta / "cte_v4.00.xsd"));
  EXPECT_TRUE(fs::exists(pasta / "SchemasCTe.zip"));
  // The folder exists: nothing is asked again.
  EXPECT_EQ(BaixarSchemasCTe(http, https_->Url("/status/500"), pasta), "");

  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_EQ(BaixarSchemasCTe(http, url, dir_ / "Schemas" / "CTe2"), "");
  EXPECT_TRUE(fs::exists(dir_ / "Schemas" / "CTe2" / "cte_v4.00.xsd"));
}

}  // namespace
}  // namespace quinvo::purchases
