// The CT-e schema package from a loopback file store: extracted when its
// digest matches; a failing status, a wrong digest or an entry that would
// leave the folder leave no folder behind.
#include "purchases/incoming/data/cte_schemas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "platform/net/http_client.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/zip_archive.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;

class CTeSchemas : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(std::getenv("QUINVO_TEST_OUTPUT") ? std::getenv("QUINVO_TEST_OUTPUT") : "test-output") /
           "incoming" / "cte_schemas" / std::to_string(::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "store");
    {
      os::ZipWriter w(dir_ / "store" / "SchemasCTe.zip");
      w.AddData("cte_v4.00.xsd", "<xs:schema/>");
      w.AddData("tiposGeralCTe_v4.00.xsd", "<xs:schema/>");
      w.Close();
    }
    const std::string cmd = "/usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('" +
                            (dir_ / "store" / "ruim.zip").string() + "', 'w'); z.writestr('../x', 'x'); z.close()\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    net::testing::MockOptions o;
    o.answers_dir = (dir_ / "store").string();
    server_ = std::make_unique<net::testing::MockServer>(o);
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
  fs::path dir_;
  std::unique_ptr<net::testing::MockServer> server_;
};

TEST_F(CTeSchemas, ThePackageIsExtractedOnceAndRefusalsLeaveNoFolder) {
  net::HttpClient http;
  const fs::path pasta = dir_ / "Schemas" / "CTe";
  const std::string sha = Sha(dir_ / "store" / "SchemasCTe.zip");
  struct Caso {
    std::string caminho, digesto, inicio;
  };
  const Caso casos[] = {
      {"/status/404", "", "Não foi possível baixar os Schemas para CT-e!\n\nErro HTTP 404: Not Found"},
      {"/file/SchemasCTe.zip?ct=application/zip", std::string(64, '0'),
       "Não foi possível baixar os Schemas para CT-e!\n\n"},
      {"/file/ruim.zip?ct=application/zip", "", "Não foi possível baixar os Schemas para CT-e!\n\n"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caminho);
    const std::string erro = BaixarSchemasCTe(http, server_->Url(k.caminho), pasta, k.digesto);
    EXPECT_EQ(erro.substr(0, k.inicio.size()), k.inicio) << erro;
    EXPECT_FALSE(fs::exists(pasta));
    EXPECT_FALSE(fs::exists(dir_ / "Schemas" / "x"));
  }
  EXPECT_EQ(BaixarSchemasCTe(http, server_->Url("/file/SchemasCTe.zip?ct=application/zip"), pasta, sha), "");
  EXPECT_TRUE(fs::exists(pasta / "cte_v4.00.xsd"));
  EXPECT_TRUE(fs::exists(pasta / "SchemasCTe.zip"));
  // The folder exists: nothing is asked again.
  EXPECT_EQ(BaixarSchemasCTe(http, server_->Url("/status/500"), pasta, sha), "");
}

}  // namespace
}  // namespace quinvo::purchases
