// Real documents signed by the facade, kept in <test output>/signed with the
// test CA, and checked by our own verification, by xmlsec1 and against the
// published schema sets (by our validator and by xmllint).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

#include "dfe/base/access_key.h"
#include "dfe/dsig/signature_template.h"
#include "nfe/signing_tests/signing_fixture.h"
#include "platform/base/testing/schema_sets.h"

extern char** environ;

namespace quinvo::signing_test {
namespace {

using namespace quinvo::dfe;

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs a program from an argument vector (no shell); exit status, output.
int Run(const std::vector<std::string>& args, std::string& output) {
  static int seq = 0;
  fs::path out = SignedDir().parent_path() / ("signing-run-" + std::to_string(getpid()) + "-" +
                                              std::to_string(++seq) + ".txt");
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    output = "cannot start " + args[0];
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  output = ReadText(out);
  fs::remove(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xmlsec1 checks the digest, the signature and the certificate chain up to
// the CA kept beside the file.
int XmlsecVerify(const fs::path& file, const std::string& id_node, std::string& output) {
  return Run({"xmlsec1", "--verify", "--id-attr:Id", kNFeNamespace + ":" + id_node, "--trusted-pem",
              (file.parent_path() / "ca.pem").string(), file.string()},
             output);
}

int XmllintValidate(const fs::path& file, const std::string& schema, std::string& output) {
  return Run({"xmllint", "--noout", "--nonet", "--schema", schema, file.string()}, output);
}

std::string Between(const std::string& s, const std::string& open, const std::string& close) {
  size_t b = s.find(open);
  if (b == std::string::npos) return {};
  b += open.size();
  size_t e = s.find(close, b);
  return e == std::string::npos ? std::string() : s.substr(b, e - b);
}

// Changes one byte of the signed text, inside the first occurrence of the
// element's content.
std::string ChangeOneByte(std::string s, const std::string& open_tag, size_t offset) {
  size_t p = s.find(open_tag);
  EXPECT_NE(p, std::string::npos) << open_tag;
  if (p == std::string::npos) return s;
  char& c = s[p + open_tag.size() + offset];
  c = c == 'A' ? 'B' : (c == '1' ? '2' : 'A');
  return s;
}

const std::string kCSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

TEST(SignedNFe, WriterDocumentSignsVerifiesAndValidates) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Case {
    const char* name;
    void (*fill)(nfe::TNFe&);
    const char* before_signature;  // the element the signature follows
  } cases[] = {{"NF-e", nfe::test::FillNFe, "</infNFe>"}, {"NFC-e", nfe::test::FillNFCe, "</infNFeSupl>"}};
  const std::string schema = SchemaDir() + "nfe/v4_0/nfe_v4.00.xsd";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nfe::TNFe doc;
    c.fill(doc);
    doc.infRespTec.CNPJ = "11222333000181";
    doc.infRespTec.xContato = "Suporte Quinvo";
    doc.infRespTec.email = "suporte@quinvo.com.br";
    doc.infRespTec.fone = "1140041234";
    WrittenNFe w = WriteNFe(doc, kCSRT, 1);
    ASSERT_EQ(w.key.size(), 44u);
    ASSERT_EQ(w.xml.find("<Signature"), std::string::npos);  // unsigned: no Signature yet

    auto ssl = CompanyFacade();
    std::string msg;
    EXPECT_FALSE(ssl->Validar(w.xml, schema, msg));  // the schema requires the Signature
    EXPECT_EQ(msg.rfind(" --> ", 0), 0u) << msg;

    std::string signed_xml = ssl->Assinar(w.xml, "NFe", "infNFe");
    fs::path file = KeepSigned(w.file_name, signed_xml);

    // Enveloped signature: the last child of NFe, referencing infNFe's Id.
    EXPECT_NE(signed_xml.find(std::string(c.before_signature) + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"),
              std::string::npos);
    EXPECT_EQ(signed_xml.size() - signed_xml.rfind("</Signature></NFe>"), 18u);
    EXPECT_NE(signed_xml.find("<Reference URI=\"#NFe" + w.key + "\">"), std::string::npos);
    EXPECT_EQ(signed_xml.find('\n'), std::string::npos);
    EXPECT_EQ(Between(signed_xml, "<X509Certificate>", "</X509Certificate>"),
              ssl->DadosCertificado().DERBase64);
    // The technical responsible's token gives the hash and is never written.
    EXPECT_NE(signed_xml.find("<idCSRT>01</idCSRT><hashCSRT>" + CalcularHashCSRT(kCSRT, w.key) + "</hashCSRT>"),
              std::string::npos);
    EXPECT_EQ(signed_xml.find(kCSRT), std::string::npos);

    std::string out;
    EXPECT_EQ(XmlsecVerify(file, "infNFe", out), 0) << out;
    EXPECT_TRUE(ssl->Validar(signed_xml, schema, msg)) << msg;
    EXPECT_EQ(XmllintValidate(file, schema, out), 0) << out;
    EXPECT_TRUE(ssl->VerificarAssinatura(signed_xml, msg, "infNFe")) << msg;
    EXPECT_FALSE(ssl->CertificadoLido());

    // One byte changed after signing.
    struct Tamper {
      const char* where;
      std::string tampered;
      const char* message;  // what our check reports
    } tampers[] = {
        {"issuer name", ChangeOneByte(signed_xml, "<xNome>", 0), "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
        {"item value", ChangeOneByte(signed_xml, "<vProd>", 0), "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
        {"digest value", ChangeOneByte(signed_xml, "<DigestValue>", 3), "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
        {"signature value", ChangeOneByte(signed_xml, "<SignatureValue>", 40), ""},
    };
    for (const auto& t : tampers) {
      SCOPED_TRACE(t.where);
      ASSERT_NE(t.tampered, signed_xml);
      msg = "(not set)";
      EXPECT_FALSE(ssl->VerificarAssinatura(t.tampered, msg, "infNFe"));
      EXPECT_EQ(msg, t.message);
      // Kept apart from the signed folder, with the CA beside it as well.
      fs::path dir = SignedDir().parent_path() / ("dfe_signing-" + std::to_string(getpid())) / "tampered";
      fs::create_directories(dir);
      WriteAtomic(dir / "ca.pem", Pki().ca_pem());
      WriteAtomic(dir / "doc.xml", t.tampered);
      EXPECT_NE(XmlsecVerify(dir / "doc.xml", "infNFe", out), 0) << out;
      EXPECT_NE(out.find("\nFAIL\n"), std::string::npos) << out;  // checked, and refused
    }
  }
}

// Namespaces declared on the root reach the canonical forms of infNFe and
// SignedInfo by inheritance; xmlsec1 computes them on its own.
TEST(SignedNFe, InheritedNamespacesUnderEveryCanonicalForm) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  nfe::TNFe doc;
  FillNFeWithItems(doc, 3);
  WrittenNFe w = WriteNFe(doc);
  const std::string root = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
  ASSERT_EQ(w.xml.rfind(root, 0), 0u);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  std::string xml = decl + "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                    w.xml.substr(root.size());
  struct Case {
    TSSLDgst dgst;
    TSSLC14NMode mode;
    const char* file_name;
    bool layout;  // the NF-e layout fixes SHA-1 and inclusive C14N
  } cases[] = {{dgstSHA1, cmC14N_1_0, "-ns-nfe.xml", true}, {dgstSHA256, cmC14N_EXCLUSIVE, "-ns-exc-sha256.xml", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_name);
    auto ssl = CompanyFacade();
    ssl->SSLDgst = c.dgst;
    ssl->SSLC14NMode = c.mode;
    std::string signed_xml = ssl->Assinar(xml, "NFe", "infNFe");
    EXPECT_EQ(signed_xml.rfind(decl, 0), 0u);
    fs::path file = KeepSigned(w.key + c.file_name, signed_xml);
    std::string out, msg;
    EXPECT_EQ(XmlsecVerify(file, "infNFe", out), 0) << out;
    EXPECT_TRUE(ssl->VerificarAssinatura(signed_xml, msg, "infNFe")) << msg;
    EXPECT_EQ(ssl->Validar(signed_xml, SchemaDir() + "nfe/v4_0/nfe_v4.00.xsd", msg), c.layout) << msg;
  }
}

// A model filled and written by the real writer, its tree kept.
struct WrittenTree {
  nfe::TNFe doc;
  std::unique_ptr<nfe::TNFeXmlWriter> w;
  WrittenTree(void (*fill)(nfe::TNFe&), const std::string& qrCode) {
    fill(doc);
    if (!qrCode.empty()) doc.infNFeSupl.qrCode = qrCode;
    w = std::make_unique<nfe::TNFeXmlWriter>(doc);
    w->SetModeloDF(doc.Ide.modelo == 65 ? nfe::TModeloDF::moNFCe : nfe::TModeloDF::moNFe);
    w->GerarXml();
  }
};

void FillSignedBefore(nfe::TNFe& d) {
  nfe::test::FillNFe(d);
  nfe::test::FillDummySignature(d);
}

// The writer's tree signed in place gives the very text its written text
// gives once signed (the NFC-e's QR code is a CDATA section in the tree and
// escaped text once parsed; a document signed before carries its old
// signature), under both canonical forms and with or without declaration.
TEST(SignedNFe, WriterTreeSignedAsItsText) {
  struct Case {
    const char* name;
    void (*fill)(nfe::TNFe&);
    std::string qrCode;
    TSSLC14NMode mode;
    std::string declaration;
  } cases[] = {
      {"NF-e", [](nfe::TNFe& d) { FillNFeWithItems(d, 100); }, "", cmC14N_1_0,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"NFC-e, QR code in CDATA", nfe::test::FillNFCe, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode|35&x>1",
       cmC14N_1_0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"NFC-e, exclusive, no declaration", nfe::test::FillNFCe, "", cmC14N_EXCLUSIVE, ""},
      {"signed before", FillSignedBefore, "", cmC14N_1_0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
  };
  auto ssl = CompanyFacade();
  ssl->CarregarCertificado();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ssl->SSLC14NMode = c.mode;
    WrittenTree t(c.fill, c.qrCode);
    nfe::TNFeXmlWriter& w = *t.w;
    const std::string texto = w.Document();
    if (!c.qrCode.empty()) {
      EXPECT_NE(texto.find("<qrCode><![CDATA["), std::string::npos);
    }
    const std::string esperado = ssl->Assinar(c.declaration + texto, "NFe", "infNFe");
    EXPECT_EQ(ssl->AssinarDocumento(w.XmlDocument(), c.declaration, "NFe", "infNFe"), esperado);
    EXPECT_EQ(esperado.find("<![CDATA["), std::string::npos);
    EXPECT_EQ(esperado.find("<Signature ", esperado.find("<Signature ") + 1), std::string::npos);
  }
}

// The tree signed in place, validated as it stands, says what its signed
// text says once parsed: the same verdict and, for a document the schema
// refuses, the very same message.
TEST(SignedNFe, SignedTreeValidatesAsItsText) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Case {
    const char* name;
    void (*fill)(nfe::TNFe&);
    std::string qrCode;
    bool valid;
  } cases[] = {
      {"NF-e", [](nfe::TNFe& d) { FillNFeWithItems(d, 100); }, "", true},
      {"NFC-e", nfe::test::FillNFCe, "", true},
      // A CDATA section in the tree, escaped text once parsed.
      {"NFC-e, a QR code in CDATA the pattern refuses", nfe::test::FillNFCe,
       "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode|35&x>1", false},
      {"signed before", FillSignedBefore, "", true},
      {"a GTIN the pattern refuses", [](nfe::TNFe& d) {
         nfe::test::FillNFe(d);
         d.Det[0].Prod.cEAN = "123";
       }, "", false},
      {"a nature of operation too long", [](nfe::TNFe& d) {
         nfe::test::FillNFe(d);
         d.Ide.natOp = std::string(61, 'N');
       }, "", false},
      {"an issuer without its name", [](nfe::TNFe& d) {
         nfe::test::FillNFe(d);
         d.Emit.xNome.clear();
       }, "", false},
  };
  auto ssl = CompanyFacade();
  ssl->CarregarCertificado();
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string schema = SchemaDir() + "nfe/v4_0/nfe_v4.00.xsd";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WrittenTree t(c.fill, c.qrCode);
    nfe::TNFeXmlWriter& w = *t.w;
    bool naArvore = false;
    const std::string assinado =
        ssl->AssinarDocumento(w.XmlDocument(), decl, "NFe", "infNFe", {}, {}, {}, {}, {}, &naArvore);
    ASSERT_TRUE(naArvore);
    std::string peloTexto = "(not set)", pelaArvore = "(not set)";
    const bool okTexto = ssl->Validar(assinado, schema, peloTexto);
    EXPECT_EQ(okTexto, c.valid) << peloTexto;
    EXPECT_EQ(ssl->ValidarDocumento(w.XmlDocument(), schema, pelaArvore), okTexto);
    EXPECT_EQ(pelaArvore, peloTexto);
    if (!c.valid) EXPECT_NE(peloTexto, "");
    // Validation leaves the tree as signed.
    EXPECT_EQ(decl + w.XmlDocument().Xml(), assinado);
  }
  std::string msg;
  nfe::TNFe doc;
  nfe::test::FillNFe(doc);
  nfe::TNFeXmlWriter w(doc);
  w.GerarXml();
  EXPECT_THROW(ssl->ValidarDocumento(w.XmlDocument(), "", msg), EFiscDFeException);
}

std::string Key(int number) {
  return GerarChaveAcesso(35, "11222333000181", 1, EncodeDateTime(2026, 3, 10), number, 1, 12345678, 55);
}

TEST(SignedRequests, EventAndVoidingVerifyAndValidate) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const std::string key = Key(1234);
  const std::string event_id = "ID110111" + key + "01";
  const std::string void_id = "ID35261122233300018155001000000101000000110";
  struct Case {
    std::string name, xml, doc_element, inf_element, schema, file_name;
  } cases[] = {
      {"cancellation event",
       "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"" + event_id +
           "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + key +
           "</chNFe><dhEvento>2026-03-10T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
           "<descEvento>Cancelamento</descEvento><nProt>135260000123456</nProt>"
           "<xJust>Cancelamento por erro na digitacao do pedido</xJust></detEvento></infEvento></evento>",
       "evento", "infEvento", SchemaDir() + "nfe_evento_cancel/v1_0/eventoCancNFe_v1.00.xsd",
       event_id + "-evento.xml"},
      {"voiding of numbers",
       "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"" + void_id +
           "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ>"
           "<mod>55</mod><serie>1</serie><nNFIni>101</nNFIni><nNFFin>110</nNFFin>"
           "<xJust>Numeracao pulada por falha no sistema</xJust></infInut></inutNFe>",
       "inutNFe", "infInut", SchemaDir() + "nfe/v4_0/inutNFe_v4.00.xsd", void_id + "-inu.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ssl = CompanyFacade();
    std::string signed_xml = ssl->Assinar(c.xml, c.doc_element, c.inf_element);
    fs::path file = KeepSigned(c.file_name, signed_xml);
    EXPECT_NE(signed_xml.find("</" + c.inf_element + "><Signature "), std::string::npos);
    std::string msg, out;
    EXPECT_TRUE(ssl->Validar(signed_xml, c.schema, msg)) << msg;
    EXPECT_EQ(XmllintValidate(file, c.schema, out), 0) << out;
    EXPECT_EQ(XmlsecVerify(file, c.inf_element, out), 0) << out;
    EXPECT_TRUE(ssl->VerificarAssinatura(signed_xml, msg, c.inf_element)) << msg;
    std::string tampered = ChangeOneByte(signed_xml, "<xJust>", 0);
    EXPECT_FALSE(ssl->VerificarAssinatura(tampered, msg, c.inf_element));
    EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"" + c.inf_element + "\" foi alterado");
  }
}

}  // namespace
}  // namespace quinvo::signing_test
