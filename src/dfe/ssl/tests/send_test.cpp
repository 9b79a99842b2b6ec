/*
 * Sends requests through TDFeSSL to a loopback HTTPS server and checks the headers, result codes,
 * error texts, deadlines and size limit of the answers. The suite shares one server, started once
 * with certificate files of the test PKI, while each test builds its own facade that trusts the
 * test CA and holds a client certificate. The server's echo answer shows what really went over the
 * wire, and its delay addresses hold a request open so that timeouts and abandoned sends can be
 * timed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dfe/base/exception.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;
using Clock = std::chrono::steady_clock;

namespace {

const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }

// The marker returned when nothing is thrown matches none of the expected texts, so an unexpected
// success fails the comparison.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// Whole milliseconds since t0 on the steady clock, which a change of the system time does not
// disturb.
long Ms(Clock::time_point t0) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// A loopback HTTPS server that demands a client certificate of the test CA.
class Send : public ::testing::Test {
 protected:
  // Runs once for the suite. The options carry only paths, so the certificate files are written
  // before the server is created.
  static void SetUpTestSuite() {
    dir_ = new fs::path(quinvo::test_output::Folder() / ("dfe_ssl-" + std::to_string(getpid())) / "send");
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    pki_t::WriteFile(*dir_ / "server.pem", Pki().server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", Pki().server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", Pki().ca_pem());
    MockOptions o;
    o.cert_file = (*dir_ / "server.pem").string();
    o.key_file = (*dir_ / "server.key").string();
    o.client_ca = (*dir_ / "ca.pem").string();
    o.log_file = (*dir_ / "log.jsonl").string();
    o.answers_dir = (*dir_ / "answers").string();
    fs::create_directories(o.answers_dir);
    server_ = new MockServer(o);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  // ArquivoCA names the test CA, without which the server's certificate would have no trusted
  // root. The PFX is only handed over here; the first send loads it.
  std::unique_ptr<TDFeSSL> Facade() {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryWinCrypt);
    ssl->SetSSLHttpLib(httpWinHttp);
    auto pfx = Pki().Pfx(Pki().company(), "1234");
    ssl->SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    ssl->SetSenha("1234");
    ssl->ArquivoCA = (*dir_ / "ca.pem").string();
    return ssl;
  }
  static MockServer* server_;
  static fs::path* dir_;
};
// Static members need a definition outside the class; they stay null until the suite's set-up
// runs.
MockServer* Send::server_ = nullptr;
fs::path* Send::dir_ = nullptr;

TEST_F(Send, SoapRequestWithClientCertificate) {
  auto ssl = Facade();
  EXPECT_FALSE(ssl->CertificadoLido());
  std::string answer = ssl->Enviar("<soap12:Envelope/>", server_->Url("/echo"), "urn:acao");
  EXPECT_TRUE(ssl->CertificadoLido());  // loaded on demand
  EXPECT_EQ(ssl->HTTPResultCode(), 200);
  EXPECT_NE(answer.find("\"method\": \"POST\""), std::string::npos);
  EXPECT_NE(answer.find("\"client_cn\": \"EMPRESA TESTE LTDA:11222333000181\""), std::string::npos) << answer;
  EXPECT_NE(answer.find("\"Content-Type\": \"application/soap+xml; charset=utf-8\""), std::string::npos);
  // The header value itself carries quotes, "urn:acao", and the echo escapes them once more as
  // JSON.
  EXPECT_NE(answer.find("\"SOAPAction\": \"\\\"urn:acao\\\"\""), std::string::npos);
  EXPECT_NE(answer.find("\"body\": \"<soap12:Envelope/>\""), std::string::npos);

  // An empty action leaves the SOAPAction header out altogether, and the fifth argument becomes
  // the Authorization header as given.
  answer = ssl->Enviar("<x/>", server_->Url("/echo"), "", "text/xml", "Bearer t0k3n");
  EXPECT_NE(answer.find("\"Authorization\": \"Bearer t0k3n\""), std::string::npos);
  EXPECT_EQ(answer.find("SOAPAction"), std::string::npos);
  // No content: a GET.
  answer = ssl->Enviar("", server_->Url("/echo"), "");
  EXPECT_NE(answer.find("\"method\": \"GET\""), std::string::npos);
}

TEST_F(Send, ResultCodesAndErrorText) {
  auto ssl = Facade();
  // A 202 counts as success and its body is returned, while 203 just below raises the error with
  // the body at its end.
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/202"), "a"), "status 202");
  std::string url = server_->Url("/status/203");
  EXPECT_EQ(Message([&] { ssl->Enviar("<x/>", url, "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 203\r\nURL: " + url + "\r\n\r\nstatus 203");
  EXPECT_EQ(ssl->HTTPResultCode(), 203);
  // The final false turns the result-code check off, so the body of a 500 is returned instead of
  // thrown.
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/500"), "a", "", "", false), "status 500");
  // The error carries the whole answer: an authority's error page runs past
  // a thousand characters and its end tells the cause.
  std::string pagina = "<html><body>";
  while (pagina.size() < 3000) pagina += "<p>Servico indisponivel no momento</p>";
  // The cause stands at the very end of the page, so the full comparison below fails if the text
  // is cut anywhere.
  pagina += "<p>Causa: manutencao programada</p></body></html>";
  pki_t::WriteFile(*dir_ / "answers" / "erro.html", pagina);
  url = server_->Url("/file/erro.html?code=503&ct=text/html");
  EXPECT_EQ(Message([&] { ssl->Enviar("<x/>", url, "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 503\r\nURL: " + url + "\r\n\r\n" + pagina);
  // The facade stays usable after a failure.
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/200"), "a"), "status 200");
}

TEST_F(Send, TimeoutGivesSocketCode) {
  auto ssl = Facade();
  // The server answers after 3000 ms and the limit is 400, so no status ever arrives: the HTTP
  // code stays 0 and the internal code tells of the timeout.
  ssl->TimeOut = 400;
  std::string url = server_->Url("/delay/3000");
  std::string m = Message([&] { ssl->Enviar("<x/>", url, "a"); });
  EXPECT_EQ(m.rfind("Erro Interno: 10060\r\nErro HTTP: 0\r\nURL: " + url + "\r\n", 0), 0u) << m;
  EXPECT_EQ(ssl->InternalErrorCode(), 10060);
}

TEST_F(Send, WithoutCertificateTheServerRefuses) {
  auto ssl = Facade();
  ssl->UseCertificateHTTP = false;
  std::string m = Message([&] { ssl->Enviar("<x/>", server_->Url("/echo"), "a"); });
  EXPECT_EQ(m.rfind("Erro Interno: ", 0), 0u) << m;
  EXPECT_FALSE(ssl->CertificadoLido());  // never loaded
  // Which code a refused handshake gives is left open; it only has to differ from 0.
  EXPECT_NE(ssl->InternalErrorCode(), 0);
}

TEST_F(Send, ThreadDeadlines) {
  auto ssl = Facade();
  ssl->TimeOutPorThread = true;
  ssl->TimeOut = 5000;
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/200"), "a"), "status 200");
  // In thread mode empty content is refused, although a direct send turns it into a GET.
  EXPECT_EQ(Message([&] { ssl->Enviar("", server_->Url("/echo"), "a"); }), "TDFeSendThread, parâmetros inválidos");
  std::string m = Message([&] { ssl->Enviar("<x/>", server_->Url("/status/404"), "a"); });
  EXPECT_EQ(m.rfind("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 404", 0), 0u) << m;

  // The limits fit a deadline counted in whole seconds: 1500 / 1000 gives one second, so the wait
  // ends between 950 and 1800 ms, and 999 / 1000 gives zero, so it ends almost at once. Both end
  // before the server's 2500 ms.
  struct Case {
    int timeout;
    long min_ms, max_ms;
  } cases[] = {{1500, 950, 1800}, {999, 0, 400}};
  for (const auto& c : cases) {
    ssl->TimeOut = c.timeout;
    auto t0 = Clock::now();
    EXPECT_EQ(Message([&] { ssl->Enviar("<x/>", server_->Url("/delay/2500"), "a"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
    long ms = Ms(t0);
    EXPECT_GE(ms, c.min_ms) << c.timeout;
    EXPECT_LE(ms, c.max_ms) << c.timeout;
  }
}

TEST_F(Send, AbandonedThreadOutlivesTheFacade) {
  {
    auto ssl = Facade();
    ssl->TimeOutPorThread = true;
    // Below one second the wait is zero, so the facade gives up and is destroyed while the server
    // still holds the request for 800 ms.
    ssl->TimeOut = 999;
    EXPECT_EQ(Message([&] { ssl->Enviar("<x/>", server_->Url("/delay/800"), "a"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
  }  // facade gone while its send thread may still run
  // Waits past those 800 ms, so that a send thread still touching the destroyed facade would do so
  // while the test is running.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  auto ssl = Facade();
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/200"), "a"), "status 200");
}

// A send abandoned at its deadline is aborted while its request runs: the
// facade's lock is free again long before the server would have answered.
TEST_F(Send, AnAbandonedSendIsAbortedAndFreesTheFacade) {
  auto ssl = Facade();
  ssl->TimeOutPorThread = true;
  ssl->TimeOut = 1500;  // one second
  EXPECT_EQ(Message([&] { ssl->Enviar("<x/>", server_->Url("/delay/6000"), "a"); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  auto t0 = Clock::now();
  // Back to a direct send, which needs the facade the abandoned thread was using. The long timeout
  // makes a delay show in the measured time rather than as an error.
  ssl->TimeOutPorThread = false;
  ssl->TimeOut = 10000;
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/status/200"), "a"), "status 200");
  // The abandoned request had about five of its six seconds left, so a facade held until the
  // server answered would go well past this limit.
  EXPECT_LE(Ms(t0), 2500);
}

// An authority's answer of repeated protocols larger than any answer of
// these services is refused as it arrives: the readers never get it. One
// just within the bound comes whole.
TEST_F(Send, AnAnswerLargerThanTheBoundIsRefusedBeforeAnythingReadsIt) {
  const std::string protocolo =
      "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e"
      "</xMotivo></infProt></protNFe>";
  // Adds whole protocols while the text stays under tamanho, then the closing tag. The size can
  // therefore miss the target by up to one protocol, which is why the real size is returned.
  auto resposta = [&](const char* nome, size_t tamanho) {
    std::string corpo = "<retConsReciNFe>";
    while (corpo.size() + protocolo.size() < tamanho) corpo += protocolo;
    corpo += "</retConsReciNFe>";
    pki_t::WriteFile(*dir_ / "answers" / nome, corpo);
    return corpo.size();
  };
  // One MiB above the limit is far more than that shortfall, so the file is certain to exceed it.
  resposta("grande.xml", kTamanhoMaximoRespostaDFe + (1 << 20));
  auto ssl = Facade();
  const std::string m = Message([&] { ssl->Enviar("<x/>", server_->Url("/file/grande.xml"), "a"); });
  EXPECT_NE(m.find("Resposta do servidor maior que o limite de " + std::to_string(kTamanhoMaximoRespostaDFe) +
                   " bytes"),
            std::string::npos)
      << m.substr(0, 300);
  // The 4096 bytes below the limit leave room for the closing tag; the equal size on the next line
  // shows that nothing was cut.
  const size_t cabe = resposta("cabe.xml", kTamanhoMaximoRespostaDFe - 4096);
  EXPECT_EQ(ssl->Enviar("<x/>", server_->Url("/file/cabe.xml"), "a").size(), cabe);
}

TEST_F(Send, GetAndPostHelpers) {
  auto ssl = Facade();
  std::string r = ssl->HTTPPost("dados", server_->Url("/echo"));
  EXPECT_NE(r.find("\"body\": \"dados\""), std::string::npos);
  EXPECT_EQ(ssl->HTTPGet(server_->Url("/status/404")), "status 404");  // no result-code check
  EXPECT_EQ(ssl->HTTPResultCode(), 404);
}

}  // namespace
