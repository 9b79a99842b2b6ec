#include "cte/xml/cte_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/testing/cte_fixture.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::cte {
namespace {

using test::Validar;

std::string Escrever(TCTe& c, TCTeXmlWriter** saida = nullptr) {
  static thread_local std::unique_ptr<TCTeXmlWriter> w;
  w = std::make_unique<TCTeXmlWriter>(c);
  w->GerarXml();
  if (saida) *saida = w.get();
  return w->Xml();
}

struct TTipo {
  const char* nome;
  void (*preencher)(TCTe&);
  const char* raiz;
  const char* schema;
  const char* schemaModal;  // nullptr: no modal group
};
constexpr TTipo kTipos[] = {
    {"rodoviario", test::FillCTe, "CTe", "cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"os", test::FillCTeOS, "CTeOS", "cteOS_v4.00.xsd", "cteModalRodoviarioOS_v4.00.xsd"},
    {"gtve", test::FillGTVe, "GTVe", "GTVe_v4.00.xsd", nullptr},
    {"simplificado", test::FillCTeSimp, "CTeSimp", "cteSimp_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
};

TEST(CTeWriter, EveryKindSignedValidatesWithItsModal) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing: " << schema_sets::Folder();
  auto ssl = test::Empresa();
  for (const auto& k : kTipos) {
    SCOPED_TRACE(k.nome);
    TCTe c;
    k.preencher(c);
    TCTeXmlWriter* w = nullptr;
    const std::string xml = Escrever(c, &w);
    EXPECT_EQ(xml.rfind(std::string("<") + k.raiz + " ", 0), 0u) << xml.substr(0, 80);
    const std::string assinado = ssl->Assinar(xml, k.raiz, "infCte");
    EXPECT_EQ(Validar(assinado, k.schema), "") << assinado;
    if (k.schemaModal) {
      const std::string modal = ExtrairGrupoModal(assinado);
      ASSERT_FALSE(modal.empty());
      EXPECT_EQ(Validar(modal, k.schemaModal), "") << modal;
    }
    EXPECT_EQ(test::VerificarComXmlsec(assinado, "infCte"), "");
    test::Guardar(std::string(k.nome) + "-cte.xml", assinado);
  }
}

TEST(CTeWriter, KeyAndIdentificationAreRebuiltFromTheFields) {
  TCTe c;
  test::FillCTe(c);
  c.ide.cCT = 0;
  c.infCTe.Id = "CTe999";
  TCTeXmlWriter* w = nullptr;
  Escrever(c, &w);
  const std::string chave = w->ChaveCTe();
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(c.infCTe.Id, "CTe" + chave);
  EXPECT_TRUE(dfe::ValidarChaveAcesso(chave));
  EXPECT_GT(c.ide.cCT, 0);
  EXPECT_LE(c.ide.cCT, 99999999);
  EXPECT_EQ(chave.substr(35, 8), std::to_string(100000000 + c.ide.cCT).substr(1));
  EXPECT_EQ(c.ide.cDV, chave.back() - '0');
  EXPECT_EQ(chave.substr(20, 2), "57");
  EXPECT_EQ(w->ObterNomeArquivo(), chave + "-cte.xml");
}

TEST(CTeWriter, HomologationNamesThePartiesAndAlertsCountLists) {
  TCTe c;
  test::FillCTe(c);
  for (int i = 1; i < 11; ++i) c.autXML.New().CNPJCPF = "11144477735";
  TCTeXmlWriter* w = nullptr;
  const std::string xml = Escrever(c, &w);
  const std::string texto = "<xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>";
  int n = 0;
  for (auto p = xml.find(texto); p != std::string::npos; p = xml.find(texto, p + 1)) ++n;
  EXPECT_EQ(n, 2);  // rem and dest; the issuer keeps its name
  EXPECT_NE(xml.find("<xNome>TRANSPORTES QUINVO LTDA</xNome>"), std::string::npos);
  int aut = 0;
  for (auto p = xml.find("<autXML>"); p != std::string::npos; p = xml.find("<autXML>", p + 1)) ++aut;
  EXPECT_EQ(aut, 11);
  int alertas = 0;
  for (const auto& a : w->ListaDeAlertas())
    if (a.find("autXML") != std::string::npos &&
        a.find("Número de ocorrências maior que o máximo permitido - Máximo 10") != std::string::npos)
      ++alertas;
  EXPECT_EQ(alertas, 1) << w->ListaDeAlertas().Text();

  c.infCTe.versao = 3.0;
  const std::string v3 = Escrever(c);
  EXPECT_NE(v3.find("CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO"), std::string::npos);
  c.ide.tpAmb = dfe::taProducao;
  EXPECT_EQ(Escrever(c).find("HOMOLOGACAO"), std::string::npos);
}

TEST(CTeWriter, ProtocolWrapsTheDocumentAndVersionSitsWhereThePublishedLayoutHasIt) {
  struct Caso {
    void (*preencher)(TCTe&);
    const char* envelope;
    const char* raiz;
    bool versaoNaRaiz;
  } casos[] = {
      {test::FillCTe, "cteProc", "CTe", false},
      {test::FillCTeOS, "cteOSProc", "CTeOS", true},
      {test::FillGTVe, "GTVeProc", "GTVe", true},
      {test::FillCTeSimp, "cteSimpProc", "CTeSimp", false},
  };
  for (const auto& k : casos) {
    TCTe c;
    k.preencher(c);
    c.procCTe.nProt = "135260000012345";
    c.procCTe.cStat = 100;
    c.procCTe.xMotivo = "Autorizado o uso do CT-e";
    c.procCTe.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
    const std::string xml = Escrever(c);
    EXPECT_EQ(xml.rfind(std::string("<") + k.envelope + " xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">", 0),
              0u)
        << xml.substr(0, 120);
    const std::string doc = std::string("<") + k.raiz + " xmlns=\"http://www.portalfiscal.inf.br/cte\"";
    const auto p = xml.find(doc);
    ASSERT_NE(p, std::string::npos);
    EXPECT_EQ(xml.compare(p + doc.size(), 15, " versao=\"4.00\">") == 0, k.versaoNaRaiz) << k.raiz;
    EXPECT_LT(xml.find("</" + std::string(k.raiz) + ">"), xml.find("<protCTe versao=\"4.00\">"));
    EXPECT_NE(xml.find("<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto>"), std::string::npos);
  }
}

TEST(CTeWriter, GroupRulesByContent) {
  // A compl with nothing but an unscheduled delivery is left out.
  TCTe c;
  test::FillCTe(c);
  c.compl_ = TCompl{};
  c.compl_.Entrega.TipoHora = thNaoInformado;
  EXPECT_EQ(Escrever(c).find("<compl>"), std::string::npos);

  // Components without a name or value disappear; an empty ICMS situation
  // leaves ICMS empty.
  TCTe d;
  test::FillCTe(d);
  d.vPrest.Comp.New().xNome = "TAXA ZERADA";
  d.vPrest.Comp.New().vComp = 10;
  d.imp.ICMS.SituTrib = dfe::cst45;
  const std::string x = Escrever(d);
  EXPECT_EQ(x.find("TAXA ZERADA"), std::string::npos);
  EXPECT_EQ(x.find("<vComp>10.00</vComp>"), std::string::npos);
  EXPECT_NE(x.find("<imp><ICMS></ICMS>"), std::string::npos) << x;

  // A foreign addressee: zero CNPJ, EXTERIOR, EX; a 0 country becomes 1058.
  TCTe e;
  test::FillCTe(e);
  e.dest.enderDest.cPais = 0;
  Escrever(e);
  EXPECT_EQ(e.dest.enderDest.cPais, 1058);
  e.dest.enderDest.cPais = 1600;
  e.dest.enderDest.xPais = "CHINA";
  const std::string ex = Escrever(e);
  EXPECT_NE(ex.find("<dest><CNPJ>00000000000000</CNPJ>"), std::string::npos) << ex;
  EXPECT_NE(ex.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun>"), std::string::npos);
  EXPECT_NE(ex.find("<UF>EX</UF><cPais>1600</cPais><xPais>CHINA</xPais>"), std::string::npos);

  // Contingency writes dhCont and xJust; a globalised CT-e alerts.
  TCTe f;
  test::FillCTe(f);
  f.ide.tpEmis = dfe::teFSDA;
  f.ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  f.ide.xJust = "Falha de comunicacao com a SEFAZ";
  f.ide.indGlobalizado = dfe::tiSim;
  TCTeXmlWriter* w = nullptr;
  const std::string fx = Escrever(f, &w);
  EXPECT_NE(fx.find("<dhCont>2026-03-10T09:00:00-03:00</dhCont><xJust>Falha de comunicacao com a SEFAZ</xJust>"),
            std::string::npos);
  EXPECT_NE(fx.find("<indGlobalizado>1</indGlobalizado>"), std::string::npos);
  EXPECT_NE(w->ListaDeAlertas().Text().find("A NT 2026.004 v1.02 eliminou o CTe Globalizado"), std::string::npos);
}

TEST(CTeWriter, SignatureOnlyWhenTheRuleAllowsIt) {
  TCTe c;
  test::FillCTe(c);
  c.signature.DigestValue = "AAAA";
  EXPECT_EQ(Escrever(c).find("<Signature"), std::string::npos);  // partly signed
  c.signature.SignatureValue = "AAAA";
  c.signature.X509Certificate = "AAAA";
  const std::string xml = Escrever(c);
  EXPECT_NE(xml.find("<Signature"), std::string::npos);
  EXPECT_EQ(c.signature.URI, "#" + c.infCTe.Id);
}

TEST(CTeWriter, QrCodeGoesAsCData) {
  TCTe c;
  test::FillCTe(c);
  c.infCTeSupl.qrCodCTe = "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=123&tpAmb=2";
  const std::string xml = Escrever(c);
  EXPECT_NE(xml.find("<infCTeSupl><qrCodCTe><![CDATA[https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/"),
            std::string::npos)
      << xml;
}

}  // namespace
}  // namespace quinvo::cte
