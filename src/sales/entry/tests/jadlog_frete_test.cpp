/*
 * Drives the freight quote client from the request body it builds to the answer it reads, and the
 * token it takes from the settings. FreteTest starts one local TLS server for its whole suite:
 * answer files are written first, clients from Cliente call it, and Pedidos then reads back from
 * its log what was sent. The plain tests need no server. They call the body builder, the answer
 * reader and the token lookup directly, or show that a client with an empty token ends before any
 * request.
 */
#include "sales/entry/jadlog_frete.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/settings/installation_settings.h"
#include "platform/base/exception.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "sales/entry/freight/freight_answer.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::sales::entry {
namespace {

namespace fs = std::filesystem;
using crypto::testing::TestPki;
using crypto::testing::WriteFile;

// Each name gets its own folder below "sales-entry/", so the server's files from "frete-servidor"
// and the request bodies from "frete" stay apart.
fs::path Pasta(const std::string& nome) { return quinvo::test_output::Folder("sales-entry/" + nome); }

class FreteTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests. The certificate, key and answer files must be on disk
  // before MockServer is built, because the options hand it only their paths.
  static void SetUpTestSuite() {
    const TestPki& pki = TestPki::Shared();
    const fs::path dir = Pasta("frete-servidor");
    WriteFile(dir / "server.pem", pki.server().cert_pem);
    WriteFile(dir / "server.key", pki.server().key_pem);
    fs::create_directories(dir / "answers");
    // An answer file is named after the request path behind "/path/", with slashes turned into
    // underscores: "/path/frete/valor" is answered from "frete_valor", and
    // "/path/vazio/frete/valor" from "vazio_frete_valor".
    WriteFile(dir / "answers" / "frete_valor", R"({"frete":[{"vltotal":23.45,"prazo":4}]})");
    WriteFile(dir / "answers" / "vazio_frete_valor", R"({"frete":[]})");
    WriteFile(dir / "answers" / "texto_frete_valor", R"(not json)");
    // The log name carries the process id, and ids are reused. A log left by an earlier run could
    // otherwise put foreign requests ahead of the ones Pedidos returns, and the test below reads
    // entry 0.
    fs::remove(dir / ("log-" + std::to_string(::getpid()) + ".jsonl"));
    net::testing::MockOptions o;
    o.cert_file = (dir / "server.pem").string();
    o.key_file = (dir / "server.key").string();
    o.log_file = (dir / ("log-" + std::to_string(::getpid()) + ".jsonl")).string();
    o.answers_dir = (dir / "answers").string();
    server_ = new net::testing::MockServer(o);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // The base path chooses the answer, since the client appends "/frete/valor" to its url. ca_pem
  // is the test authority's certificate, which lets the client accept the server's TLS
  // certificate.
  std::unique_ptr<TJadLogFrete> Cliente(const std::string& base) {
    auto f = std::make_unique<TJadLogFrete>("TOKEN.DE.TESTE");
    f->url = server_->Url(base);
    f->ca_pem = TestPki::Shared().ca_pem();
    f->cnpj = "11222333000181";
    return f;
  }
  // The request bodies, kept as frete/<n>.json.
  std::vector<nlohmann::json> Pedidos() {
    // Returns the whole log records, not just the bodies. The body inside a record is still a JSON
    // string, so a caller has to parse it a second time. Files are numbered from 1, the vector
    // from 0.
    std::vector<nlohmann::json> out;
    int n = 0;
    for (const auto& linha : server_->LogLines()) {
      auto j = nlohmann::json::parse(linha);
      std::ofstream(Pasta("frete") / (std::to_string(++n) + ".json")) << j["body"].get<std::string>();
      out.push_back(j);
    }
    return out;
  }
  static net::testing::MockServer* server_;
};
net::testing::MockServer* FreteTest::server_ = nullptr;

TEST(FreteCorpo, MembersInOrderAndEscaped) {
  // Compared as text on purpose: parsing both sides would hide a change in member order or a null
  // member that went missing.
  EXPECT_EQ(CorpoConsultaFrete("01001000", "20040002", 1.2, "11222333000181", 3, 150.5),
            R"({"frete":[{"cepori":"01001000","cepdes":"20040002","frap":null,"peso":1.2,"cnpj":"11222333000181",)"
            R"("conta":null,"contrato":null,"modalidade":3,"tpentrega":"D","tpseguro":"N","vldeclarado":150.5,)"
            R"("vlcoleta":0}]})");
  EXPECT_NE(CorpoConsultaFrete("0100100\xC3\xA7", "x", 1, "c", 3, 1).find("\\u00e7"), std::string::npos);
}

TEST(FreteSemToken, NothingIsSentAndNoQuoteRead) {
  TJadLogFrete f("");
  f.url = "https://127.0.0.1:1/embarcador/api";  // a request would fail and raise
  // Starting from -1 shows that the call itself writes 0 to both outputs, even when it returns
  // false.
  double valor = -1;
  int prazo = -1;
  EXPECT_FALSE(f.ConsultarFrete("01001000", "20040002", 1.2, 3, 100, valor, prazo));
  EXPECT_EQ(valor, 0);
  EXPECT_EQ(prazo, 0);
}

TEST_F(FreteTest, QuoteIsReadAndEveryOtherAnswerTold) {
  double valor = -1;
  int prazo = -1;
  EXPECT_TRUE(Cliente("/path")->ConsultarFrete("01001000", "20040002", 1.2, 3, 100, valor, prazo));
  EXPECT_DOUBLE_EQ(valor, 23.45);
  EXPECT_EQ(prazo, 4);

  // valor and prazo still hold 23.45 and 4 from the quote above, so the zeros prove that a failed
  // call clears old results.
  EXPECT_FALSE(Cliente("/status/500")->ConsultarFrete("01001000", "20040002", 1, 3, 100, valor, prazo));
  EXPECT_EQ(valor, 0);
  EXPECT_EQ(prazo, 0);
  EXPECT_FALSE(Cliente("/path/vazio")->ConsultarFrete("01001000", "20040002", 1, 3, 100, valor, prazo));
  // An empty list only means no quote and returns false, but a body that is not JSON raises.
  EXPECT_THROW(Cliente("/path/texto")->ConsultarFrete("01001000", "20040002", 1, 3, 100, valor, prazo),
               quinvo::Exception);

  const auto pedidos = Pedidos();
  ASSERT_GE(pedidos.size(), 1u);
  // Entry 0 is the successful quote, the first call made through the server. Its weight of 1.2
  // tells it from the later calls, which send 1.
  const auto& primeiro = pedidos[0];
  EXPECT_EQ(primeiro["method"], "POST");
  EXPECT_EQ(primeiro["path"], "/path/frete/valor");
  EXPECT_EQ(primeiro["headers"]["Authorization"], "Bearer TOKEN.DE.TESTE");
  EXPECT_EQ(primeiro["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(primeiro["headers"]["Accept"], "application/json");
  const auto corpo = nlohmann::json::parse(primeiro["body"].get<std::string>());
  EXPECT_DOUBLE_EQ(corpo["frete"][0]["peso"].get<double>(), 1.2);
  EXPECT_EQ(corpo["frete"][0]["cnpj"], "11222333000181");
}

TEST(FreteConfiguracao, TheShippedTokenIsTheDefault) {
  EXPECT_EQ(TokenFreteJadLog(),
            "Qz8mWv2LrT6pXn4KdY7sHb1JfG9cAe3UiO0w.Rk5tPq8ZvW2xLm4NcB6hTy1GdJ9sFa3KeU7oIr0Q.Xb7-Yt2Kw9Pm4Rz6Ln1Vq8Hs3Dj5Gf0Ca-Ue4Io7Tn2");
  EXPECT_NE(URLFreteJadLog().find("/embarcador/api"), std::string::npos);
}

// A token of the installation is kept sealed in the settings file and read
// back in clear; a token an older version left in clear still works and is
// sealed from then on.
TEST(FreteConfiguracao, ATokenOfTheInstallationIsKeptSealed) {
  db::testing::TempFolder raiz("quinvo-frete-token");
  // Moves the settings into the temporary folder, so the writes below touch no real installation.
  // ResetRoot at the end undoes it for the tests that follow.
  paths::SetRoot(raiz.Path());
  core::GravaConfiguracaoSecreta("TokenFreteJadLog", "aaa.bbb.ccc");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(core::LeConfiguracao("TokenFreteJadLog")));
  EXPECT_EQ(TokenFreteJadLog(), "aaa.bbb.ccc");
  core::GravaConfiguracao("TokenFreteJadLog", "xxx.yyy.zzz");
  // This read has a side effect: finding the value in clear, it stores it again sealed. The check
  // on the next line therefore holds only after it.
  EXPECT_EQ(TokenFreteJadLog(), "xxx.yyy.zzz");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(core::LeConfiguracao("TokenFreteJadLog")));
  paths::ResetRoot();
}


TEST(FreteResposta, QuoteNoQuoteOrTheAnswersError) {
  struct Caso {
    std::string corpo;
    int resultado;  // 1 quote, 0 none, -1 raises
  };
  // An element that is no object, as in [3], counts as no quote, while a "frete" that is no list
  // raises. Types are strict: "23" as text is no price and 4.5 is not cut to 4. 3000000000 lies
  // above the int maximum of 2147483647.
  const Caso casos[] = {
      {R"({"frete":[{"vltotal":23.45,"prazo":4}]})", 1},
      {R"({"frete":[]})", 0},
      {R"({"frete":[3]})", 0},
      {"not json", -1},
      {R"({"frete":{}})", -1},
      {R"({"frete":[{"vltotal":"23","prazo":4}]})", -1},
      {R"({"frete":[{"vltotal":23,"prazo":4.5}]})", -1},
      // A delivery time outside the integers is no delivery time.
      {R"({"frete":[{"vltotal":23,"prazo":3000000000}]})", -1},
      {R"({"frete":[{"vltotal":23,"prazo":-3000000000}]})", -1},
      {std::string(kTamanhoMaximoRespostaFrete + 1, ' '), -1},
  };
  for (const Caso& c : casos) {
    // Cuts the trace to 60 characters, because the last body is one byte longer than the largest
    // answer allowed.
    SCOPED_TRACE(c.corpo.substr(0, 60));
    double valor = -1;
    int prazo = -1;
    if (c.resultado < 0) {
      EXPECT_THROW(LerRespostaFreteJadLog(c.corpo, valor, prazo), quinvo::Exception);
    } else {
      EXPECT_EQ(LerRespostaFreteJadLog(c.corpo, valor, prazo), c.resultado == 1);
    }
  }
}

}  // namespace
}  // namespace quinvo::sales::entry
