// Certificate loading, digests and schema messages through the facade, and
// secrets kept out of logs and of the files a web-service call writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "dfe/base/exception.h"
#include "nfe/signing_tests/signing_fixture.h"
#include "dfe/soap/dfe_web_service.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/encoding.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::signing_test {
namespace {

using namespace quinvo::dfe;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

// Runs f and turns its outcome into text, so that a test can compare an expected error as a plain
// string. When nothing is thrown the result is "(no error)", which makes such a comparison fail
// with a readable value. Only exceptions derived from std::exception are caught here.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// Returns an empty folder under the test output. The process id in the path keeps test processes
// running side by side apart. An earlier folder of the same name is deleted first, so a second
// call with that name in one process discards what the first one held.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dfe_signing-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Reads in binary mode so that PFX bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Crosses two crypto libraries with two PFX forms, each on its own facade: a load with the right
// password, then one with a wrong password. Afterwards a single facade goes through bytes that are
// no PFX, a path to a missing file and a path to a good file, in that order, so each step starts
// from the state the one before left.
TEST(FacadeLoading, PfxFormsPasswordsAndMissingSources) {
  const std::string password = "Pfx-Segredo#77";
  struct Case {
    TSSLCryptLib lib;
    bool legacy;
    const char* wrong_password;  // start of the message
  } cases[] = {
      {cryWinCrypt, false, "PFXDataToCertContextWinApi: Senha informada está errada"},
      {cryWinCrypt, true, "PFXDataToCertContextWinApi: Senha informada está errada"},
      {cryOpenSSL, false, "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n"},
      {cryOpenSSL, true, "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lib) + (c.legacy ? " legacy" : " modern"));
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(c.lib);
    ssl.SetDadosPFX(CompanyPfx(password, c.legacy));
    ssl.SetSenha(password);
    ssl.CarregarCertificado();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertNumeroSerie(), "009A123456789ABC");
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");

    ssl.SetSenha(password + "x");
    EXPECT_FALSE(ssl.CertificadoLido());  // a new password unloads
    std::string m = Message([&] { ssl.CarregarCertificado(); });
    // rfind with position 0 matches only at the start, so this is a "starts with" check; text may
    // follow the expected beginning.
    EXPECT_EQ(m.rfind(c.wrong_password, 0), 0u) << m;
    // The password tried is the right one plus a letter, so searching for the right one finds
    // either of them in the message.
    EXPECT_EQ(m.find(password), std::string::npos) << m;  // the password is never repeated
    EXPECT_FALSE(ssl.CertificadoLido());
  }

  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetDadosPFX("isto nao e um pfx");
  EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }),
            "PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
  fs::path missing = TestDir("loading") / "nao-existe.pfx";
  // The invalid bytes set above are still there, yet the expected error names the file: a path set
  // later takes precedence over them.
  ssl.SetArquivoPFX(missing.string());
  EXPECT_EQ(Message([&] { ssl.CarregarCertificado(); }), "Arquivo: " + missing.string() + " não encontrado");
  EXPECT_FALSE(ssl.CertificadoLido());

  // A PFX file on disk becomes the facade's bytes.
  fs::path file = missing.parent_path() / "empresa.pfx";
  // The folder already exists, because TestDir created it for the missing path above.
  crypto::testing::WriteFile(file, CompanyPfx(password));
  ssl.SetArquivoPFX(file.string());
  ssl.SetSenha(password);
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertNumeroSerie(), "009A123456789ABC");
  // Loading takes the file's content into DadosPFX and clears the path, so the facade afterwards
  // holds one source, not two.
  EXPECT_TRUE(ssl.ArquivoPFX().empty());
  EXPECT_EQ(ssl.DadosPFX(), ReadText(file));
}

// The key made ready for signing belongs to the certificate loaded: another
// certificate, loaded on demand or by hand, signs with its own key.
TEST(FacadeLoading, SignaturesFollowTheCertificateLoaded) {
  // A second certificate from the same test PKI, issued separately from the company's, so that a
  // signature tells which of the two was used.
  crypto::testing::CertSpec spec;
  spec.cn = "OUTRA EMPRESA:11444777000161";
  const crypto::testing::Issued outra = Pki().Issue(spec);
  // Both certificates are read straight from PEM, outside the facade. The signatures are thus
  // checked independently of what the facade has loaded.
  const auto empresa = crypto::Certificate::FromPem(Pki().company().cert_pem);
  const auto outraCert = crypto::Certificate::FromPem(outra.cert_pem);
  struct Case {
    const char* name;
    bool loadByHand;
  } cases[] = {{"loaded on demand", false}, {"loaded by hand", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ssl = CompanyFacade();
    // CompanyFacade sets the PFX but loads nothing, so this first signature loads the certificate
    // on demand. It also puts the first key to use before the swap; without it the test could not
    // notice a key kept from the earlier certificate.
    std::string sig = ssl->CalcHash("abc", dgstSHA256, outBinary, true);
    EXPECT_TRUE(empresa.Verify(crypto::DigestAlg::SHA256, "abc", sig));
    // This PFX has the same password as the default of CompanyFacade, so only the bytes change and
    // SetSenha is not needed.
    ssl->SetDadosPFX(Bytes(Pki().Pfx(outra, "1234")));
    if (c.loadByHand) ssl->CarregarCertificado();
    sig = ssl->CalcHash("abc", dgstSHA256, outBinary, true);
    EXPECT_TRUE(outraCert.Verify(crypto::DigestAlg::SHA256, "abc", sig));
    // The counterpart of the check above: the signature must not match the previous certificate.
    EXPECT_FALSE(empresa.Verify(crypto::DigestAlg::SHA256, "abc", sig));
    // And back, with the digest of before.
    ssl->SetDadosPFX(CompanyPfx());
    // In the on-demand case nothing is called here, so setting the bytes alone has to be enough
    // for the next signature to change keys.
    if (c.loadByHand) ssl->CarregarCertificado();
    sig = ssl->CalcHash("abc", dgstSHA256, outBinary, true);
    EXPECT_TRUE(empresa.Verify(crypto::DigestAlg::SHA256, "abc", sig));
  }
}

// Hashes "abc", whose digests are well-known test vectors, with four algorithms. The same digest
// is asked for from a string, a file and a stream, then the signed variant is produced and
// verified.
TEST(FacadeDigests, EveryDigestInEveryForm) {
  auto ssl = CompanyFacade();
  struct Case {
    TSSLDgst dgst;
    const char *hex, *b64;
  } cases[] = {
      {dgstMD5, "900150983CD24FB0D6963F7D28E17F72", "kAFQmDzST7DWlj99KOF/cg=="},
      {dgstSHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {dgstSHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
       "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {dgstSHA512,
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80"
       "E2A9AC94FA54CA49F",
       "3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw=="},
  };
  fs::path file = TestDir("digests") / "abc.txt";
  crypto::testing::WriteFile(file, std::string("abc"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(ssl->CalcHash("abc", c.dgst, outHexa), c.hex);
    EXPECT_EQ(ssl->CalcHash("abc", c.dgst, outBase64), c.b64);
    // The raw bytes are turned into hex by the crypto module, not by the facade, which ties the
    // binary form to the same expected value.
    std::string raw = ssl->CalcHash("abc", c.dgst, outBinary);
    EXPECT_EQ(crypto::HexUpper(raw), c.hex);
    EXPECT_EQ(ssl->CalcHashArquivo(file.string(), c.dgst, outHexa), c.hex);
    // Created anew for each case, since hashing reads the stream to its end.
    std::istringstream stream("abc");
    EXPECT_EQ(ssl->CalcHash(&stream, c.dgst, outHexa), c.hex);
    EXPECT_TRUE(ssl->ValidarHash(std::string("abc"), c.dgst, raw));

    // Signed: PKCS#1 v1.5 with the 2048-bit company key, in the three forms.
    std::string sig = ssl->CalcHash("abc", c.dgst, outBinary, true);
    // An RSA signature is as long as the key's modulus: 2048 / 8 = 256 bytes, whichever digest is
    // signed.
    ASSERT_EQ(sig.size(), 256u);
    EXPECT_EQ(ssl->CalcHash("abc", c.dgst, outHexa, true), crypto::HexUpper(sig));  // deterministic
    EXPECT_EQ(ssl->CalcHash("abc", c.dgst, outBase64, true), crypto::Base64Encode(sig));
    EXPECT_TRUE(ssl->ValidarHash(std::string("abc"), c.dgst, sig, true));
    // One letter differs from the signed text, which shows that the data is really compared.
    EXPECT_FALSE(ssl->ValidarHash(std::string("abd"), c.dgst, sig, true));
  }
}

TEST(FacadeSchemas, ValidationMessages) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  auto ssl = CompanyFacade();
  const std::string schema = SchemaDir() + "nfe/v4_0/consStatServ_v4.00.xsd";
  const std::string head = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">";
  // libxml2 writes a qualified name as the namespace in braces followed by the local name, so the
  // expected messages are built with this prefix.
  const std::string ns = "{http://www.portalfiscal.inf.br/nfe}";
  // The schema text stops inside the opening tag of xs:element, so it fails as XML before any
  // document can be checked against it.
  fs::path broken = TestDir("schemas") / "quebrado.xsd";
  crypto::testing::WriteFile(broken, std::string("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element"));
  struct Case {
    // An empty message stands for a valid document; otherwise it is the beginning of the error
    // expected.
    std::string xml, schema, message;  // message: its start
  } cases[] = {
      {head + "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>", schema, ""},
      {head + "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>", schema,
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "},
      {head + "<tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServ>", schema,
       " --> 1871 - Element '" + ns + "xServ': This element is not expected. Expected is ( " + ns + "cUF ).\n"},
      {head + "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ><extra/></consStatServ>", schema,
       " --> 1871 - Element '" + ns + "extra': This element is not expected.\n"},  // the library's own text
      {head + "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>", broken.string(),
       "Erro: Schema inválido --> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    // Preset to a marker so that the valid case proves that Validar clears the message and does
    // not merely leave it alone.
    std::string msg = "(not set)";
    bool ok = ssl->Validar(c.xml, c.schema, msg);
    EXPECT_EQ(ok, c.message.empty());
    if (c.message.empty())
      EXPECT_EQ(msg, "");
    else
      EXPECT_EQ(msg.substr(0, c.message.size()), c.message) << msg;
  }
  std::string msg;
  // An empty schema path throws, where the failures above return false with a message. The XML
  // passed here is unclosed too, and the schema error is still the one reported.
  EXPECT_EQ(Message([&] { ssl->Validar(head, "", msg); }), "Arquivo de Schema não especificado");
}

// A status request with a bearer token through the web-service base.
class TStatusComToken : public TDFeWebService {
 public:
  TStatusComToken(TFiscDFe& o, std::string url) : TDFeWebService(o), FUrl(std::move(url)) {}
  std::string ClassName() const override { return "TStatusComToken"; }

 protected:
  void DefinirURL() override {
    URL = FUrl;
    VersaoServico = "4.00";
  }
  void DefinirServicoEAction() override {
    Servico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
    SoapAction = Servico + "/nfeStatusServicoNF";
  }
  void DefinirDadosMsg() override {
    AssinarXML("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>",
               "consStatServ", "consStatServ", "Falha ao assinar");
    ArqEnv = "ped-sta";
    ArqResp = "sta";
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }
  // Success depends on the body alone: the text must contain cStat 107, as the prepared answer
  // ret.xml does. RetWS has to be filled here because GerarMsgLog reads it.
  bool TratarResposta() override {
    RetWS = RetornoWS;
    VerificarSemResposta();
    return RetWS.find("<cStat>107</cStat>") != std::string::npos;
  }
  // substr accepts a text shorter than 40 characters, or an empty one, and returns what there is.
  std::string GerarMsgLog() override { return "Retorno: " + RetWS.substr(0, 40); }

 private:
  std::string FUrl;
};

// Makes three calls with known secrets in place: one that succeeds, one answered with 404 and one
// through a refusing proxy. Log lines and saved files are collected meanwhile and searched for the
// secrets at the end.
TEST(Secrets, NeverInLogsOrWrittenFiles) {
  const std::string password = "Senha-Do-Certificado-913";
  const std::string token = "Bearer tok-Secreto-5521";
  const std::string csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  fs::path dir = TestDir("secrets");
  fs::create_directories(dir / "answers");
  crypto::testing::WriteFile(dir / "server.pem", Pki().server().cert_pem);
  crypto::testing::WriteFile(dir / "server.key", Pki().server().key_pem);
  crypto::testing::WriteFile(dir / "ca.pem", Pki().ca_pem());
  crypto::testing::WriteFile(dir / "answers" / "ret.xml",
                             std::string("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
  MockOptions o;
  o.cert_file = (dir / "server.pem").string();
  o.key_file = (dir / "server.key").string();
  o.client_ca = (dir / "ca.pem").string();
  o.log_file = (dir / "server-log.jsonl").string();
  o.answers_dir = (dir / "answers").string();
  MockServer server(o);

  TFiscDFe dfe;
  auto& conf = dfe.Configuracoes();
  conf.Geral().SetSSLLib(libWinCrypt);
  // Saving is switched on here and for the web services below, with docs as the target, so that
  // there are files to search.
  conf.Geral().Salvar = true;
  conf.Certificados().SetDadosPFX(CompanyPfx(password));
  conf.Certificados().SetSenha(password);
  conf.RespTec().IdCSRT = 1;
  conf.RespTec().CSRT = csrt;
  conf.WebServices().SetArquivoCA((dir / "ca.pem").string());
  conf.WebServices().Salvar = true;
  conf.Arquivos().SetPathSalvar((dir / "docs").string());
  std::vector<std::string> log;
  // Captures log by reference and keeps each line in memory, so the lines can be examined after
  // the calls.
  dfe.OnGerarLog = [&](const std::string& line, bool& tratado) {
    log.push_back(line);
    tratado = true;
  };

  struct Case {
    std::string url;
    bool ok;
  } cases[] = {{server.Url("/file/ret.xml"), true}, {server.Url("/status/404"), false}};
  for (const auto& c : cases) {
    TStatusComToken s(dfe, c.url);
    s.AuthorizationHeader = token;
    EXPECT_EQ(s.Executar(), c.ok) << c.url;
  }
  // A proxy that refuses the connection: the transport's error text reaches
  // the log, its credentials do not.
  const std::string proxy_password = "Proxy-Segredo-604";
  conf.WebServices().SetProxyHost("127.0.0.1");
  conf.WebServices().SetProxyPort("1");
  conf.WebServices().SetProxyUser("usuario");
  conf.WebServices().SetProxyPass(proxy_password);
  {
    TStatusComToken s(dfe, server.Url("/file/ret.xml"));
    s.AuthorizationHeader = token;
    EXPECT_FALSE(s.Executar());
  }
  // Clears the proxy host once the failing call is done; the check that follows relies on that
  // call's error being the last line logged.
  conf.WebServices().SetProxyHost("");
  EXPECT_EQ(log.back().rfind("ERRO: Erro Interno: ", 0), 0u) << log.back();

  // The token did go out, to the server only.
  EXPECT_NE(ReadText(dir / "server-log.jsonl").find("tok-Secreto-5521"), std::string::npos);

  // Stops the test when too little was logged, since the search below would pass on an empty log
  // without proving anything.
  ASSERT_GE(log.size(), 4u);
  EXPECT_NE(std::find_if(log.begin(), log.end(), [](auto& l) { return l.rfind("ERRO: Erro Interno: ", 0) == 0; }),
            log.end());
  size_t files = 0;
  // Only docs is searched. The server's own log lies beside it and must hold the token, as checked
  // above.
  for (const auto& e : fs::recursive_directory_iterator(dir / "docs")) {
    if (!e.is_regular_file()) continue;
    ++files;
    std::string text = ReadText(e.path());
    // The token is searched for without its "Bearer " prefix, so it is found even where it stands
    // alone.
    for (const std::string& secret : {password, std::string("tok-Secreto-5521"), csrt, proxy_password})
      EXPECT_EQ(text.find(secret), std::string::npos) << e.path() << " holds " << secret;
  }
  // Request and answer files, each with its envelope (calls within the same
  // second share their time-stamped names).
  EXPECT_GE(files, 4u);
  for (const auto& line : log)
    for (const std::string& secret : {password, std::string("tok-Secreto-5521"), csrt, proxy_password})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace quinvo::signing_test
