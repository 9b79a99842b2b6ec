#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::net;
using quinvo::crypto::testing::TestPki;
using quinvo::crypto::testing::WriteFile;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

namespace {

fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("net-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  close(s);
  return port;
}

class PlainHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(TestDir("plain"));
    MockOptions o;
    o.log_file = (*dir_ / "log.jsonl").string();
    fs::create_directories(*dir_ / "answers");
    o.answers_dir = (*dir_ / "answers").string();
    server_ = new MockServer(o);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  static void Answer(const std::string& name, const std::string& bytes) {
    std::ofstream(*dir_ / "answers" / name, std::ios::binary) << bytes;
  }
  static MockServer* server_;
  static fs::path* dir_;
  HttpClient client_;
};
MockServer* PlainHttp::server_ = nullptr;
fs::path* PlainHttp::dir_ = nullptr;

TEST_F(PlainHttp, StatusCodesAndReasonPhrases) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{200, "OK"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
               {404, "Not Found"}, {500, "Internal Server Error"}};
  for (const auto& c : cases) {
    HttpResponse r = client_.Get(server_->Url("/status/" + std::to_string(c.code)));
    EXPECT_TRUE(r.ok()) << c.code << " " << r.error_text;
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.status_text, c.text);
    EXPECT_EQ(r.body, "status " + std::to_string(c.code));
    EXPECT_EQ(r.Header("content-type"), "text/plain");
  }
}

TEST_F(PlainHttp, PostSendsBodyContentTypeSoapActionAndHeadersUnchanged) {
  HttpRequest rq;
  rq.method = "POST";
  rq.url = server_->Url("/echo");
  rq.body = std::string("<a>\xE7</a>", 8);  // bytes, not re-encoded
  rq.content_type = "application/soap+xml; charset=utf-8";
  rq.soap_action = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
  rq.headers = {"X-Custom:  two  spaces", "Authorization: Bearer abc"};
  HttpResponse r = client_.Perform(rq);
  ASSERT_TRUE(r.ok()) << r.error_text;
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("\"method\": \"POST\""), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("\"Content-Type\": \"application/soap+xml; charset=utf-8\""), std::string::npos);
  EXPECT_NE(r.body.find("\"SOAPAction\": \"\\\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\\\"\""),
            std::string::npos)
      << r.body;
  EXPECT_NE(r.body.find("\"X-Custom\": \"two  spaces\""), std::string::npos);
  EXPECT_NE(r.body.find("\"Authorization\": \"Bearer abc\""), std::string::npos);
  EXPECT_EQ(r.body.find("\"Expect\""), std::string::npos);
  EXPECT_NE(r.body.find("\"Content-Length\": \"8\""), std::string::npos);
}

TEST_F(PlainHttp, AGetCarriesItsBodyWhenItHasOne) {
  for (const std::string corpo : {"", "{\"idboleto\":\"1\"}"}) {
    HttpRequest rq;
    rq.method = "GET";
    rq.url = server_->Url("/echo");
    rq.body = corpo;
    HttpResponse r = client_.Perform(rq);
    ASSERT_TRUE(r.ok()) << r.error_text;
    EXPECT_NE(r.body.find("\"method\": \"GET\""), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("\"Content-Length\": \"" + std::to_string(corpo.size()) + "\"") != std::string::npos, !corpo.empty())
        << r.body;
  }
}

TEST_F(PlainHttp, GzipAnswerIsDecoded) {
  HttpResponse r = client_.Get(server_->Url("/gzip"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.body, "compressed answer");
  // The caller's own Accept-Encoding goes out as given and is decoded too.
  r = client_.Get(server_->Url("/gzip"), {"Accept-Encoding: gzip"});
  EXPECT_EQ(r.body, "compressed answer");
}

// The gzip stream of `data`. With copies > 1, the compressed block of data
// (ended by a full flush, so every copy of it is the same bytes) is repeated
// that many times in all and the stream is left without its end: 1 MiB of
// zeros in 2048 copies is about 2 MiB that decodes to 2 GiB.
std::string Gzip(const std::string& data, int copies = 1) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  std::string in = data;
  auto step = [&](int flush) {
    std::string out(deflateBound(&z, in.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = flush == Z_FINISH ? 0 : static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  std::string gz = step(Z_FULL_FLUSH);
  if (copies == 1) {
    gz += step(Z_FINISH);
  } else {
    std::string again = step(Z_FULL_FLUSH);
    EXPECT_EQ(again, step(Z_FULL_FLUSH));
    for (int i = 1; i < copies; ++i) gz += again;
  }
  deflateEnd(&z);
  return gz;
}

long PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

TEST_F(PlainHttp, DecodedBodyStopsAtTheCap) {
  const std::string bomb = Gzip(std::string(size_t{1} << 20, '\0'), 2048);
  ASSERT_LT(bomb.size(), size_t{3} << 20);
  Answer("bomb.gz", bomb);
  Answer("plain.txt", std::string(1000, 'x'));
  Answer("small.gz", Gzip("compressed answer"));
  struct Case {
    const char* path;
    size_t cap;  // 0: the default
    int error;
    size_t body;
  } cases[] = {
      {"/file/bomb.gz?enc=gzip", 0, kHttpBodyTooLarge, 0},
      {"/file/plain.txt", 1000, kHttpOk, 1000},  // exactly the cap
      {"/file/plain.txt", 999, kHttpBodyTooLarge, 0},
      {"/file/small.gz?enc=gzip", 17, kHttpOk, 17},
      {"/file/small.gz?enc=gzip", 16, kHttpBodyTooLarge, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
    HttpRequest rq;
    rq.url = server_->Url(c.path);
    if (c.cap) rq.max_body_bytes = c.cap;
    const long before = PeakRssMiB();
    HttpResponse r = client_.Perform(rq);
    EXPECT_EQ(r.internal_error, c.error) << r.error_text;
    EXPECT_EQ(r.body.size(), c.body);
    if (c.error == kHttpBodyTooLarge) {
      EXPECT_NE(r.error_text.find("maior que o limite"), std::string::npos) << r.error_text;
      EXPECT_EQ(r.status, 200);
    }
    // Never the 2 GiB: at most the 64 MiB cap and the string's growth.
    EXPECT_LT(PeakRssMiB() - before, 400);
  }
  EXPECT_EQ(kDefaultMaxBodyBytes, size_t{64} << 20);
  // The client stays usable after a refused body.
  EXPECT_EQ(client_.Get(server_->Url("/status/200")).status, 200);
}

TEST_F(PlainHttp, TimeoutMapsToSocketTimeoutCode) {
  auto t0 = std::chrono::steady_clock::now();
  HttpResponse r = client_.Get(server_->Url("/delay/3000"), {}, 300);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.internal_error, kHttpTimeout);
  EXPECT_EQ(r.internal_error, 10060);
  EXPECT_FALSE(r.error_text.empty());
  EXPECT_LT(ms, 2500);
  // The client stays usable after a failure.
  EXPECT_EQ(client_.Get(server_->Url("/status/200")).status, 200);
}

TEST_F(PlainHttp, ConnectionRefusedAndBadUrl) {
  HttpResponse r = client_.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", {}, 2000);
  EXPECT_EQ(r.internal_error, kHttpConnectRefused);
  EXPECT_EQ(r.status, 0);
  r = client_.Get("ftp://127.0.0.1/x");
  EXPECT_FALSE(r.ok());
}

TEST_F(PlainHttp, RedirectsFollowedOnGetOnly) {
  std::string to = server_->Url("/status/201");
  HttpResponse r = client_.Get(server_->Url("/redirect?to=" + to));
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.effective_url, to);
  r = client_.Post(server_->Url("/redirect?to=" + to), "x", "text/plain");
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.Header("Location"), to);
}

TEST_F(PlainHttp, AbortFromAnotherThreadEndsTheRequest) {
  std::thread t([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client_.Abort();
  });
  auto t0 = std::chrono::steady_clock::now();
  HttpResponse r = client_.Get(server_->Url("/delay/4000"));
  t.join();
  EXPECT_EQ(r.internal_error, kHttpAborted);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  // An abort while idle does not poison the next request.
  client_.Abort();
  EXPECT_EQ(client_.Get(server_->Url("/status/200")).status, 200);
}

class Https : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const TestPki& pki = TestPki::Shared();
    dir_ = new fs::path(TestDir("https"));
    WriteFile(*dir_ / "server.pem", pki.server().cert_pem);
    WriteFile(*dir_ / "server.key", pki.server().key_pem);
    WriteFile(*dir_ / "ca.pem", pki.ca_pem());
    MockOptions o;
    o.cert_file = (*dir_ / "server.pem").string();
    o.key_file = (*dir_ / "server.key").string();
    o.client_ca = (*dir_ / "ca.pem").string();
    server_ = new MockServer(o);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  static MockServer* server_;
  static fs::path* dir_;
  HttpClient client_;
};
MockServer* Https::server_ = nullptr;
fs::path* Https::dir_ = nullptr;

TEST_F(Https, ClientCertificateFromMemoryIsPresented) {
  const TestPki& pki = TestPki::Shared();
  HttpRequest rq;
  rq.url = server_->Url("/echo");
  rq.ca_pem = pki.ca_pem();
  rq.identity.cert_pem = pki.company().cert_pem;
  rq.identity.key_pem = pki.company().key_pem;
  rq.timeout_ms = 5000;
  HttpResponse r = client_.Perform(rq);
  ASSERT_TRUE(r.ok()) << r.error_text;
  EXPECT_NE(r.body.find("\"client_cn\": \"EMPRESA TESTE LTDA:11222333000181\""), std::string::npos) << r.body;
}

TEST_F(Https, ClientCertificateFromFilesAndCaFile) {
  const TestPki& pki = TestPki::Shared();
  WriteFile(*dir_ / "client.pem", pki.company().cert_pem);
  WriteFile(*dir_ / "client.key", pki.company().key_pem);
  HttpRequest rq;
  rq.url = server_->Url("/echo");
  rq.ca_file = (*dir_ / "ca.pem").string();
  rq.identity.cert_file = (*dir_ / "client.pem").string();
  rq.identity.key_file = (*dir_ / "client.key").string();
  HttpResponse r = client_.Perform(rq);
  ASSERT_TRUE(r.ok()) << r.error_text;
  EXPECT_EQ(r.status, 200);
}

TEST_F(Https, RefusedWithoutClientCertificateOrWithUnknownServer) {
  const TestPki& pki = TestPki::Shared();
  HttpRequest no_client;
  no_client.url = server_->Url("/echo");
  no_client.ca_pem = pki.ca_pem();
  no_client.timeout_ms = 5000;
  HttpResponse r = client_.Perform(no_client);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.internal_error == kHttpTlsFailure || r.internal_error == kHttpSendRecvFailure)
      << r.internal_error << " " << r.error_text;

  HttpRequest unknown_ca;  // server certificate from a CA we do not trust
  unknown_ca.url = server_->Url("/echo");
  unknown_ca.identity.cert_pem = pki.company().cert_pem;
  unknown_ca.identity.key_pem = pki.company().key_pem;
  r = client_.Perform(unknown_ca);
  EXPECT_EQ(r.internal_error, kHttpTlsFailure) << r.error_text;
}

}  // namespace
