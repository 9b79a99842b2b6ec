#include <gtest/gtest.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "dfe/base/exception.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;

namespace {

const std::string kNFeNs = "http://www.portalfiscal.inf.br/nfe";
const std::string kSchemas = quinvo::schema_sets::File("nfe/v4_0") + "/";

fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dsig-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Runs a program (argument vector, no shell); returns its exit status.
int Run(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& p) {
  std::ifstream f(p);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string PfxCompany() {
  auto v = pki_t::TestPki::Shared().Pfx(pki_t::TestPki::Shared().company(), "1234");
  return std::string(v.begin(), v.end());
}

struct Facade {
  TDFeSSL ssl;
  Facade() {
    RegisterLibXml2Signer();
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetDadosPFX(PfxCompany());
    ssl.SetSenha("1234");
  }
};

const std::string kNFe =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
    "Id=\"NFe35240311222333000181550010000000011000000019\"><ide><cUF>35</cUF><natOp>VENDA</natOp></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE &amp; CIA</xNome></emit>"
    "<infAdic><infCpl>texto\ncom quebra</infCpl></infAdic></infNFe></NFe>";

bool XmlsecVerifies(const std::string& signed_xml, const std::string& id_node, const std::string& name) {
  fs::path dir = TestDir("xmlsec-" + name);
  std::ofstream(dir / "doc.xml", std::ios::binary) << signed_xml;
  std::ofstream(dir / "ca.pem") << pki_t::TestPki::Shared().ca_pem();
  int rc = Run({"xmlsec1", "--verify", "--id-attr:Id", id_node, "--trusted-pem", (dir / "ca.pem").string(),
                (dir / "doc.xml").string()},
               dir / "out.txt");
  if (rc != 0) ADD_FAILURE() << "xmlsec1: " << ReadText(dir / "out.txt");
  return rc == 0;
}

TEST(SignatureTemplate, Forms) {
  std::string t = GerarTemplateAssinatura("", true, "", dgstSHA1, "", false);
  EXPECT_NE(t.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(t.find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"),
            std::string::npos);
  EXPECT_NE(t.find("<X509Data><X509Certificate></X509Certificate></X509Data>"), std::string::npos);
  EXPECT_EQ(t.find('\n'), std::string::npos);
  struct Case {
    TSSLDgst d;
    const char *sig, *dig;
  } cases[] = {
      {dgstSHA256, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"},
      {dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512"},
      {dgstMD5, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
      {dgstSHA1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"}};
  for (const auto& c : cases) {
    std::string s = GerarTemplateAssinatura("ID1", false, " Id=\"S1\"", c.d, " Id=\"V1\"", true);
    EXPECT_NE(s.find(std::string("<SignatureMethod Algorithm=\"") + c.sig + "\" />"), std::string::npos) << s;
    EXPECT_NE(s.find(std::string("<DigestMethod Algorithm=\"") + c.dig + "\"></DigestMethod><DigestValue>"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("<Reference URI=\"#ID1\">"), std::string::npos);
    EXPECT_NE(s.find("xmldsig#\" Id=\"S1\">"), std::string::npos);
    EXPECT_NE(s.find("<SignatureValue Id=\"V1\"></SignatureValue><KeyInfo></KeyInfo>"), std::string::npos);
    EXPECT_NE(s.find("xml-exc-c14n#"), std::string::npos);
  }
}

TEST(XmlTextUtilities, UriSignedAndGroup) {
  struct Case {
    std::string xml, el, attr, want;
  } cases[] = {
      {"<NFe><infNFe Id=\"NFe123\"/></NFe>", "NFe", "", "NFe123"},
      {"<a Id=\"x\"/><b Id=\"y\"/>", "b", "", "y"},
      {"<a Id=\"x\"/>", "zz", "", ""},      // element absent: empty even though others have the attribute
      {"<a Other=\"x\"/>", "", "", ""},
      {"<a id=\"1\" Id='2' x=\"3\"/>", "a", "", "3"},  // single quotes are not quotes here
      {"<evento><infEvento ID=\"E1\"/></evento>", "evento", "ID", "E1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtrairURI(c.xml, c.el, c.attr), c.want) << c.xml;
  try {
    ExtrairURI("<a Id='2'/>", "a");
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas inicial");
  }
  try {
    ExtrairURI("<a Id=\"2/>", "a");
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas final");
  }
  EXPECT_TRUE(XmlEstaAssinado("<a><SIGNATURE/></a>"));
  EXPECT_TRUE(XmlEstaAssinado("<a><Signature xmlns=\"x\"/></a>"));
  EXPECT_FALSE(XmlEstaAssinado("<a><sig/></a>"));

  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  EXPECT_EQ(ExtrairGrupoXmlComNamespace(decl + "<r><NFe xmlns=\"n\"><a/></NFe></r>", "NFe", "x"),
            decl + "<NFe xmlns=\"n\"><a/></NFe>");
  EXPECT_EQ(ExtrairGrupoXmlComNamespace("<r><p:NFe><p:a>1</p:a></p:NFe></r>", "NFe", "urn:n"),
            "<NFe xmlns=\"urn:n\"><p:a>1</p:a></NFe>");
  EXPECT_EQ(ExtrairGrupoXmlComNamespace("<r><nfe a=\"1\">z</nfe></r>", "NFe", "urn:n"), "<NFe xmlns=\"urn:n\">z</NFe>");
  EXPECT_EQ(ExtrairGrupoXmlComNamespace("<r/>", "NFe", "urn:n"), "");

  std::string h = CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697");
  EXPECT_EQ(h.size(), 28u);
  EXPECT_EQ(h.back(), '=');
}

TEST(XmlSign, SignsEnvelopedAndVerifiesWithXmlsec) {
  struct Case {
    TSSLDgst dgst;
    TSSLC14NMode mode;
    const char* name;
  } cases[] = {{dgstSHA1, cmC14N_1_0, "sha1"}, {dgstSHA256, cmC14N_1_0, "sha256"},
               {dgstSHA256, cmC14N_EXCLUSIVE, "exc"}, {dgstSHA512, cmC14N_1_0, "sha512"}};
  for (const auto& c : cases) {
    Facade f;
    f.ssl.SSLDgst = c.dgst;
    f.ssl.SSLC14NMode = c.mode;
    std::string signed_xml = f.ssl.Assinar(kNFe, "NFe", "infNFe");
    // Signature is NFe's last child, referencing infNFe's Id.
    EXPECT_NE(signed_xml.find("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos)
        << signed_xml;
    EXPECT_NE(signed_xml.find("<Reference URI=\"#NFe35240311222333000181550010000000011000000019\">"),
              std::string::npos);
    EXPECT_TRUE(signed_xml.rfind("</Signature></NFe>") == signed_xml.size() - 18) << c.name;
    EXPECT_EQ(signed_xml.rfind("<?xml", 0), std::string::npos);  // no declaration in, none out
    EXPECT_NE(signed_xml.find("texto\ncom quebra"), std::string::npos);  // text content untouched
    EXPECT_TRUE(XmlsecVerifies(signed_xml, kNFeNs + ":infNFe", c.name)) << c.name;
    std::string msg;
    EXPECT_TRUE(f.ssl.VerificarAssinatura(signed_xml, msg, "infNFe")) << msg;
    EXPECT_FALSE(f.ssl.CertificadoLido());
  }
}

TEST(XmlSign, DeclarationLineBreaksAndResigning) {
  Facade f;
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  std::string pretty = decl + "\n<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n  <infNFe Id=\"NFe1\">\n"
                              "    <a>1</a>\n  </infNFe>\n</NFe>\n";
  std::string s1 = f.ssl.Assinar(pretty, "NFe", "infNFe");
  EXPECT_EQ(s1.rfind(decl, 0), 0u);
  EXPECT_EQ(s1.find('\n'), std::string::npos) << s1;
  EXPECT_TRUE(XmlsecVerifies(s1, kNFeNs + ":infNFe", "pretty"));
  // Signing again replaces the signature.
  std::string s2 = f.ssl.Assinar(s1, "NFe", "infNFe");
  size_t first = s2.find("<Signature ");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(s2.find("<Signature ", first + 1), std::string::npos);
  EXPECT_TRUE(XmlsecVerifies(s2, kNFeNs + ":infNFe", "resigned"));
  // Latin-1 declared input is signed under UTF-8 and returned without declaration.
  std::string s3 = f.ssl.Assinar("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe xmlns=\"" + kNFeNs +
                                     "\"><infNFe Id=\"NFe2\"><a>\xC3\xA7</a></infNFe></NFe>",
                                 "NFe", "infNFe");
  EXPECT_EQ(s3.rfind("<NFe", 0), 0u) << s3;
  std::string msg;
  EXPECT_TRUE(f.ssl.VerificarAssinatura(s3, msg, "infNFe")) << msg;
}

TEST(XmlSign, ElementNamesAreSearchedTrimmed) {
  Facade f;
  // The element that receives the signature, written with a blank after it.
  std::string s = f.ssl.Assinar(kNFe, "NFe ", "infNFe");
  EXPECT_NE(s.find("URI=\"#NFe35240311222333000181550010000000011000000019\""), std::string::npos) << s;
  EXPECT_NE(s.find("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos) << s;
  EXPECT_TRUE(XmlsecVerifies(s, kNFeNs + ":infNFe", "trimmed"));
}

TEST(XmlSign, DetectsTamperingAndMisdirectedReferences) {
  Facade f;
  std::string s = f.ssl.Assinar(kNFe, "NFe", "infNFe");
  std::string msg;
  struct Case {
    std::string from, to, expect;
  } cases[] = {
      {"<natOp>VENDA</natOp>", "<natOp>VENDAS</natOp>", "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
      // The Id moved to another element: the reference no longer names infNFe.
      {"<infNFe versao=\"4.00\" Id=\"NFe35240311222333000181550010000000011000000019\">",
       "<infNFe versao=\"4.00\"><x Id=\"NFe35240311222333000181550010000000011000000019\"/>",
       "Erro: Referência da assinatura \"#NFe35240311222333000181550010000000011000000019\" não corresponde ao elemento infNFe"},
      // A second element with the same Id.
      {"<ide>", "<ide Id=\"NFe35240311222333000181550010000000011000000019\">",
       "Erro: Referência da assinatura \"#NFe35240311222333000181550010000000011000000019\" não corresponde ao elemento infNFe"},
  };
  for (const auto& c : cases) {
    std::string t = s;
    size_t p = t.find(c.from);
    ASSERT_NE(p, std::string::npos) << c.from;
    t.replace(p, c.from.size(), c.to);
    EXPECT_FALSE(f.ssl.VerificarAssinatura(t, msg, "infNFe"));
    EXPECT_EQ(msg, c.expect);
  }
  // A forged signature value fails with an empty message.
  std::string t = s;
  size_t p = t.find("<SignatureValue>") + 16;
  t[p] = t[p] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(f.ssl.VerificarAssinatura(t, msg, "infNFe"));
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(f.ssl.VerificarAssinatura("<NFe><infNFe/></NFe>", msg, "infNFe"));
  EXPECT_EQ(msg, "Erro: Falha ao localizar o nó de Assinatura");
  EXPECT_FALSE(f.ssl.VerificarAssinatura("<NFe", msg, "infNFe"));
  EXPECT_EQ(msg.rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0), 0u) << msg;
}

TEST(XmlSign, NoIdSignsWholeDocument) {
  Facade f;
  std::string s = f.ssl.Assinar("<doc xmlns=\"urn:x\"><a>1</a></doc>", "doc", "doc");
  EXPECT_NE(s.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_TRUE(XmlsecVerifies(s, "urn:x:doc", "whole"));
  std::string msg;
  EXPECT_TRUE(f.ssl.VerificarAssinatura(s, msg, "doc")) << msg;
}

TEST(Schemas, SignedRequestValidatesAndErrorsAreReported) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  Facade f;
  std::string inut =
      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
      "Id=\"ID35241122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF>"
      "<ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni><nNFFin>10</nNFFin>"
      "<xJust>Numeracao pulada por falha no sistema</xJust></infInut></inutNFe>";
  std::string s = f.ssl.Assinar(inut, "inutNFe", "infInut");
  std::string msg;
  EXPECT_TRUE(f.ssl.Validar(s, kSchemas + "inutNFe_v4.00.xsd", msg)) << msg;
  EXPECT_FALSE(f.ssl.Validar(inut, kSchemas + "inutNFe_v4.00.xsd", msg));  // Signature is required
  EXPECT_EQ(msg.rfind(" --> ", 0), 0u) << msg;

  const std::string stat = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                           "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  EXPECT_TRUE(f.ssl.Validar(stat, kSchemas + "consStatServ_v4.00.xsd", msg)) << msg;
  std::string bad = stat;
  bad.replace(bad.find("<tpAmb>2"), 8, "<tpAmb>3");
  EXPECT_FALSE(f.ssl.Validar(bad, kSchemas + "consStatServ_v4.00.xsd", msg));
  EXPECT_NE(msg.find("tpAmb"), std::string::npos) << msg;
  EXPECT_EQ(msg.rfind(" --> 18", 0), 0u) << msg;  // schema validity error code
  EXPECT_EQ(msg.back(), '\n') << msg;               // the library's message as it wrote it

  EXPECT_THROW(f.ssl.Validar(stat, "", msg), EFiscDFeException);
  try {
    f.ssl.Validar(stat, kSchemas + "nao_existe.xsd", msg);
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo \r\n" + kSchemas + "nao_existe.xsd\r\nNão encontrado");
  }
  // An external entity is never resolved.
  std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                    "<cUF>35</cUF><xServ>&e;</xServ></consStatServ>";
  EXPECT_FALSE(f.ssl.Validar(xxe, kSchemas + "consStatServ_v4.00.xsd", msg));
  EXPECT_EQ(msg.find("root:"), std::string::npos);
}

TEST(Schemas, SignerVerifierAndValidatorRefuseAnyDoctype) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  Facade f;
  std::string big = "<!DOCTYPE consStatServ [<!ENTITY big \"" + std::string(20000, 'x') + "\">]>";
  std::string refs;
  for (int i = 0; i < 50000; ++i) refs += "&big;";
  const std::string corpo = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  const std::string casos[] = {
      "<?xml version=\"1.0\"?>" + big + "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
          "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>" + refs + "</xServ></consStatServ>",
      "<!DOCTYPE consStatServ SYSTEM \"http://127.0.0.1:9/x.dtd\">" + corpo,
      "<!DOCTYPE consStatServ>" + corpo,
  };
  for (const std::string& x : casos) {
    SCOPED_TRACE(x.substr(0, 60));
    std::string msg;
    EXPECT_FALSE(f.ssl.Validar(x, kSchemas + "consStatServ_v4.00.xsd", msg));
    EXPECT_EQ(msg, kDoctypeRefused);
    msg.clear();
    EXPECT_FALSE(ValidarXmlComSchema(x, kSchemas + "consStatServ_v4.00.xsd", msg));
    EXPECT_EQ(msg, "Documento XML com DOCTYPE não é aceito");
    msg.clear();
    EXPECT_FALSE(f.ssl.VerificarAssinatura(x, msg, "infNFe"));
    EXPECT_EQ(msg, kDoctypeRefused);
    try {
      f.ssl.Assinar(x, "consStatServ", "");
      ADD_FAILURE() << "signed";
    } catch (const EFiscDFeException& e) {
      EXPECT_STREQ(e.what(), kDoctypeRefused);
    }
  }
  // The same document without the declaration still validates.
  std::string msg;
  EXPECT_TRUE(ValidarXmlComSchema(corpo, kSchemas + "consStatServ_v4.00.xsd", msg)) << msg;
}

TEST(Schemas, ParsedOnceAndSharedAcrossThreads) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const std::string path = kSchemas + "consStatServ_v4.00.xsd";
  const std::string stat = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                           "<cUF>43</cUF><xServ>STATUS</xServ></consStatServ>";
  std::string msg;
  ASSERT_TRUE(ValidarXmlComSchema(stat, path, msg)) << msg;
  size_t parses = SchemaCache::Instance().ParseCount();
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 5; ++k) {
        std::string m;
        if (ValidarXmlComSchema(stat, path, m)) ++ok;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 30);
  EXPECT_EQ(SchemaCache::Instance().ParseCount(), parses);
}

}  // namespace
