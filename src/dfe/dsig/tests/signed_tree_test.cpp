// The writer's tree signed in place against its text signed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/crypto/testing/test_pki.h"

using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;

namespace {

std::unique_ptr<TDFeSSL> Facade() {
  RegisterLibXml2Signer();
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(cryWinCrypt);
  ssl->SetSSLXmlSignLib(xsLibXml2);
  auto pfx = pki_t::TestPki::Shared().Pfx(pki_t::TestPki::Shared().company(), "1234");
  ssl->SetDadosPFX(std::string(pfx.begin(), pfx.end()));
  ssl->SetSenha("1234");
  ssl->CarregarCertificado();
  return ssl;
}

// A tree built the way the writers build theirs: namespaces declared
// without binding the elements, prefixed names, a CDATA section, an old
// signature, an element handed out and not appended.
void Build(TFiscXmlDocument& d, const std::string& extra) {
  d.SetSaveOptions(TSaveOptions{TSaveOptions::kNoDecl, TSaveOptions::kNoEmpty});
  auto root = d.CreateElement("NFe", "http://www.portalfiscal.inf.br/nfe");
  TFiscXmlNode* inf = root->AddChild("infNFe");
  inf->SetAttribute("versao", "4.00");
  inf->SetAttribute("Id", "NFe35240311222333000181550010000000011000000019");
  inf->AppendTextElement("natOp", "VENDA & CIA <1>\r\n\tfim");
  TFiscXmlNode* p = inf->AddChild("ext");
  p->SetNamespace("urn:ext", "e");
  p->AppendTextElement("e:campo", "x");
  p->SetAttribute("b", "2");
  p->SetAttribute("a", "1\n\"2\"");
  inf->AppendTextElement("infCpl", "ação");
  if (!extra.empty()) inf->ImportXml(extra);
  TFiscXmlNode* supl = root->AddChild("infNFeSupl");
  supl->AppendTextElement("qrCode", "<![CDATA[https://x/?p=1&q=2]]>");
  TFiscXmlNode* old = root->AddChild("Signature", "http://www.w3.org/2000/09/xmldsig#");
  old->AddChild("SignatureValue")->SetContent("velho");
  d.SetRoot(std::move(root));
}

TEST(SignedTree, SameTextAsTheWriterTextSigned) {
  struct Case {
    const char* name;
    std::string declaration;
    TSSLC14NMode mode;
    std::string extra;  // more of the tree, added through a text
    bool naArvore;      // signed in the tree itself
  } cases[] = {
      {"with the declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", cmC14N_1_0, "", true},
      {"without declaration, exclusive", "", cmC14N_EXCLUSIVE, "", true},
      {"a declaration of another code page", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", cmC14N_1_0, "",
       true},
      // Trees the text would not give back as they stand: signed through it.
      {"a comment", "", cmC14N_1_0, "<c><!-- x --></c>", false},
      {"a blank text with a line break", "", cmC14N_1_0, "<c>\n  </c>", false},
  };
  auto ssl = Facade();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ssl->SSLC14NMode = c.mode;
    TFiscXmlDocument pelaArvore, peloTexto;
    Build(pelaArvore, c.extra);
    Build(peloTexto, c.extra);
    TFiscXmlNodePtr solto = pelaArvore.CreateElement("solto");
    TFiscXmlNode* inf = pelaArvore.Root()->Childrens().Find("infNFe");
    ASSERT_NE(inf, nullptr);
    const std::string texto = c.declaration + peloTexto.Xml();
    const std::string esperado = ssl->Assinar(texto, "NFe", "infNFe");
    bool naArvore = !c.naArvore;
    const std::string assinado =
        ssl->AssinarDocumento(pelaArvore, c.declaration, "NFe", "infNFe", {}, {}, {}, {}, {}, &naArvore);
    EXPECT_EQ(assinado, esperado);
    EXPECT_EQ(naArvore, c.naArvore);
    EXPECT_NE(esperado.find("<DigestValue>"), std::string::npos);
    EXPECT_EQ(esperado.find("velho"), std::string::npos);
    std::string msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    // The document stays usable: its root wrapped again, the element handed
    // out still its caller's.
    ASSERT_NE(pelaArvore.Root(), nullptr);
    EXPECT_EQ(pelaArvore.Root()->Name(), "NFe");
    solto->SetContent("ainda");
    EXPECT_EQ(solto->Content(), "ainda");
    ssl->CarregarCertificado();
  }
}

// A URI the text rule finds somewhere else than the tree would: the text is
// signed and both agree.
TEST(SignedTree, UriTheTextRuleReadsDifferently) {
  auto ssl = Facade();
  auto build = [](TFiscXmlDocument& d) {
    d.SetSaveOptions(TSaveOptions{TSaveOptions::kNoDecl, TSaveOptions::kNoEmpty});
    auto root = d.CreateElement("doc");
    TFiscXmlNode* a = root->AddChild("a");
    a->AppendTextElement("texto", "Id=\"enganado\"");
    TFiscXmlNode* inf = root->AddChild("inf");
    inf->SetAttribute("Id", "certo");
    d.SetRoot(std::move(root));
  };
  TFiscXmlDocument t1, t2;
  build(t1);
  build(t2);
  const std::string esperado = ssl->Assinar(t2.Xml(), "doc", "inf");
  bool naArvore = true;
  EXPECT_EQ(ssl->AssinarDocumento(t1, "", "doc", "inf", {}, {}, {}, {}, {}, &naArvore), esperado);
  EXPECT_FALSE(naArvore);
}

// The hook before signing works on the text: the tree stays unsigned.
TEST(SignedTree, HookBeforeSigningSignsTheText) {
  auto ssl = Facade();
  ssl->AntesDeAssinar = [](std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&) {};
  TFiscXmlDocument t1, t2;
  Build(t1, "");
  Build(t2, "");
  bool naArvore = true;
  EXPECT_EQ(ssl->AssinarDocumento(t1, "", "NFe", "infNFe", {}, {}, {}, {}, {}, &naArvore),
            ssl->Assinar(t2.Xml(), "NFe", "infNFe"));
  EXPECT_FALSE(naArvore);
  EXPECT_EQ(t1.Xml(), t2.Xml());
}

}  // namespace
