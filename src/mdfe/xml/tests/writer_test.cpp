// The MDF-e writer: the signed manifests of the four modals against the
// published schemas, the access key, the element choices and the alerts.
#include <gtest/gtest.h>

#include "dfe/base/access_key.h"
#include "mdfe/testing/mdfe_fixture.h"
#include "mdfe/xml/mdfe_writer.h"
#include "nfe/signing_tests/signing_fixture.h"

namespace quinvo::mdfe {
namespace {

using namespace quinvo::dfe;
using namespace quinvo::mdfe::test;
using nfe::test::CountOf;

// A part of the message is enough: the search runs over each alert's full text, so an expected
// string may stop before the words or numbers that vary. Tests that need to know how many alerts
// matched count them instead.
bool TemAlerta(const TFiscXmlWriter& w, const std::string& parte) {
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    if (w.ListaDeAlertas()[i].find(parte) != std::string::npos) return true;
  return false;
}

// One row drives a full pass for a modal: the function that fills the sample, the element that
// holds the modal's own group, and the schema that group is checked against by itself. The name
// ends up in the failure trace and in the saved file's name.
struct Modal {
  const char* nome;
  void (*preencher)(TMDFe&);
  const char* grupo;
  const char* schema;
};
const Modal kModais[] = {
    {"rodoviario", PreencherRodoviario, "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"aereo", PreencherAereo, "aereo", "mdfeModalAereo_v3.00.xsd"},
    {"aquaviario", PreencherAquaviario, "aquav", "mdfeModalAquaviario_v3.00.xsd"},
    {"ferroviario", PreencherFerroviario, "ferrov", "mdfeModalFerroviario_v3.00.xsd"},
};

TEST(MDFeWriter, SignedManifestsOfEveryModalMatchTheirSchemas) {
  // Without the schema files the test is reported as skipped, not as passed, so a machine that
  // lacks them shows the gap.
  if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
  auto ssl = signing_test::CompanyFacade();
  for (const Modal& m : kModais) {
    SCOPED_TRACE(m.nome);
    TMDFe mdfe;
    m.preencher(mdfe);
    // Signing changes the model as well as returning the text, which is why every later step uses
    // the same object.
    const std::string assinado = Assinar(mdfe, *ssl);
    EXPECT_EQ(Validar(assinado, "mdfe_v3.00.xsd"), "");
    // The modal group is lifted out and becomes a document of its own, since its rules are in a
    // separate schema from the manifest's. The assertion stops here if the group is absent, so an
    // empty text never reaches the second validation.
    const std::string grupo = ElementoComoDocumento(assinado, m.grupo);
    ASSERT_FALSE(grupo.empty());
    EXPECT_EQ(Validar(grupo, m.schema), "");
    // The model now holds the signature: the next writing is the signed text.
    TMDFeXmlWriter w(mdfe);
    w.GerarXml();
    // Whatever precedes the root in the signed text is cut off before comparing, because the
    // writer's output starts at the MDFe element. Equality of the whole text is deliberate: a
    // single changed byte inside the signed element would break the signature's digest.
    EXPECT_EQ(w.Xml(), assinado.substr(assinado.find("<MDFe")));
    // The rail prefix has the published maximum of 10 characters, under the
    // writer's minimum of 14: the one alert the samples give.
    const int esperados = mdfe.Ide.modal == moFerroviario ? 1 : 0;
    EXPECT_EQ(w.ListaDeAlertas().Count(), esperados) << w.ListaDeAlertas().Text();
    // The writer's name starts with the 44-digit key. Taking just that part lets the modal go into
    // the name, as in the key followed by "-aereo-mdfe.xml", so the four samples stay apart.
    Guardar(w.ObterNomeArquivo().substr(0, 44) + "-" + m.nome + "-mdfe.xml", assinado);
    // The signature is also checked by xmlsec, outside the code that made it. The qualified name
    // tells it which element the signature refers to, and an empty result means that it verified.
    EXPECT_EQ(nfe::test::VerificarComXmlsec(assinado, std::string(kNamespaceMDFe) + ":infMDFe",
                                            PastaSaida() / "ca.pem"),
              "");
  }
}

TEST(MDFeWriter, AuthorisedManifestIsWrappedWithItsProtocol) {
  if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
  auto ssl = signing_test::CompanyFacade();
  TMDFe m;
  PreencherRodoviario(m);
  // The signature has to be in the model before the protocol is added, as the writer below takes
  // both from there and the processed schema is checked over the whole result.
  Assinar(m, *ssl);
  auto& p = m.procMDFe;
  p.tpAmb = taHomologacao;
  p.verAplic = "SVRS202603";
  // The Id carries the "MDFe" prefix while the protocol's key is the bare 44 digits, so the prefix
  // comes off. The same bare key names the saved file.
  p.chDFe = RemoverPrefixoChave(m.infMDFe.Id);
  p.dhRecbto = EncodeDateTime(2026, 3, 10, 10, 21, 5);
  p.nProt = "935260000012345";
  p.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do MDF-e";
  TMDFeXmlWriter w(m);
  w.GerarXml();
  const std::string xml = w.Xml();
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" check: the wrapper must be the root and the manifest its first child.
  EXPECT_EQ(xml.rfind("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe", 0), 0u)
      << xml.substr(0, 120);
  // The model holds the time without an offset; 10:21:05 comes out with "-03:00" appended by the
  // writer.
  EXPECT_NE(xml.find("<dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto>"), std::string::npos);
  EXPECT_EQ(Validar(xml, "procMDFe_v3.00.xsd"), "");
  Guardar(p.chDFe + "-procMDFe.xml", xml);
}

TEST(MDFeWriter, AccessKeyDrawsACodeOnceAndKeepsIt) {
  TMDFe m;
  PreencherRodoviario(m);
  // A zero code asks the writer to draw one. The draw is stored back in the model, and the checks
  // below compare the model with the key field by field.
  m.Ide.cMDF = 0;
  TMDFeXmlWriter w(m);
  w.GerarXml();
  const std::string chave = w.ChaveMDFe();
  // Later lines cut the key at fixed positions, so a wrong length ends the test at once.
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_TRUE(ValidarChaveAcesso(chave));
  EXPECT_EQ(m.infMDFe.Id, "MDFe" + chave);
  EXPECT_EQ(m.Ide.cMDF, ExtrairCodigoChaveAcesso(chave));
  EXPECT_NE(m.Ide.cMDF, 0);
  EXPECT_EQ(m.Ide.cDV, ExtrairDigitoChaveAcesso(chave));
  // In the key, two digits of state, four of year and month and fourteen of CNPJ come first, 20 in
  // all. The model therefore sits at offset 20, and 58 is the MDF-e.
  EXPECT_EQ(chave.substr(20, 2), "58");
  // By now the code is no longer zero, so a second writing must give the same key. A fresh draw
  // here would change the identity of a manifest that may already be signed.
  w.GerarXml();
  EXPECT_EQ(w.ChaveMDFe(), chave);
  EXPECT_EQ(w.ObterNomeArquivo(), chave + "-MDFe.xml");

  // A model that is not a number stops the writing.
  m.Ide.modelo = "5x";
  // The model is text in the manifest but a number in the key, and "5x" cannot be converted. This
  // is an exception and not an alert, unlike the bad field values of the next test.
  EXPECT_THROW(w.GerarXml(), EConvertError);
}

TEST(MDFeWriter, FieldAlertsAndListMaxima) {
  TMDFe m;
  PreencherRodoviario(m);
  // The sample already has one loading municipality, so 50 more make 51, one above the maximum.
  for (int i = 0; i < 50; ++i) {
    auto& c = m.Ide.infMunCarrega.New();
    c.cMunCarrega = 3550308;
    c.xMunCarrega = "SAO PAULO";
  }
  // Three copies of the sample's trailer bring the list to 4 against a maximum of 3.
  for (int i = 0; i < 3; ++i) m.rodo.veicReboque.New() = m.rodo.veicReboque[0];
  m.Ide.UFIni = "XX";
  // A registration is reduced to its digits, and this word has none. The element is written empty,
  // and the alert speaks of a missing value rather than an invalid one.
  m.emit.IE = "ISENTO";
  m.infDoc.infMunDescarga[0].infNFe[1].chNFe.pop_back();  // 43 digits
  TMDFeXmlWriter w(m);
  w.GerarXml();
  const std::string xml = w.Xml();
  // Exceeding a maximum does not shorten the list: all 51 entries are in the text and the excess
  // is only reported. A caller that ignores the alerts would send a document the schema refuses.
  EXPECT_EQ(CountOf(xml, "<infMunCarrega>"), 51u);
  EXPECT_TRUE(TemAlerta(w, "ID:#20/infMunCarrega() - Número de ocorrências maior que o máximo permitido - Máximo 50"));
  EXPECT_EQ(CountOf(xml, "<veicReboque>"), 4u);
  EXPECT_TRUE(TemAlerta(w, "ID:#15/veicReboque() - Número de ocorrências maior que o máximo permitido - Máximo 3"));
  EXPECT_NE(xml.find("<UFIni>XX</UFIni>"), std::string::npos);
  EXPECT_TRUE(TemAlerta(w, "ID:#018/UFIni(Sigla da UF) - Conteúdo inválido"));
  EXPECT_NE(xml.find("<IE></IE>"), std::string::npos);
  EXPECT_TRUE(TemAlerta(w, "ID:#26/IE(Inscrição Estadual) - Nenhum valor informado"));
  // One short key gives two alerts, one for its length and one for its content, so neither check
  // hides the other.
  EXPECT_TRUE(TemAlerta(w, "ID:#049/chNFe(Chave de acesso das NF-e referenciadas) - Tamanho menor que o mínimo"));
  EXPECT_TRUE(TemAlerta(w, "ID:#049/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"));
}

TEST(MDFeWriter, StateRegistrationsAreCheckedWhenAsked) {
  // Adding the comparison counts each matching alert as 1. A yes-or-no answer would not do here,
  // since the option changes the number of alerts with the same text from 1 to 2.
  auto alertas = [](const TFiscXmlWriter& w, const std::string& parte) {
    int n = 0;
    for (int i = 0; i < w.ListaDeAlertas().Count(); ++i) n += w.ListaDeAlertas()[i].find(parte) != std::string::npos;
    return n;
  };
  TMDFe m;
  PreencherRodoviario(m);
  m.emit.IE.clear();
  m.rodo.veicTracao.prop.CNPJCPF = "33164021000100";
  m.rodo.veicTracao.prop.IE = "123";
  TMDFeXmlWriter w(m);
  w.GerarXml();
  // Off: only the field's own alert, and no registration is judged.
  EXPECT_EQ(alertas(w, "ID:#26/IE(Inscrição Estadual) - Nenhum valor informado"), 1);
  // The owner's "123" is no valid registration, yet it passes unnoticed while the option is off.
  EXPECT_EQ(alertas(w, "ID:#15/IE(Inscrição Estadual) - Conteúdo inválido"), 0);
  // The option is read at writing time, so the same writer can be switched between two writings.
  w.Opcoes().ValidarInscricoes = true;
  w.GerarXml();
  EXPECT_EQ(alertas(w, "ID:#26/IE(Inscrição Estadual) - Nenhum valor informado"), 2);
  EXPECT_EQ(alertas(w, "ID:#15/IE(Inscrição Estadual) - Conteúdo inválido"), 1);
  // Now there is a value, but a wrong one: the alert for the same field moves from "no value" to
  // "invalid content".
  m.emit.IE = "1";
  w.GerarXml();
  EXPECT_EQ(alertas(w, "ID:#26/IE(Inscrição Estadual) - Conteúdo inválido"), 1);
}

TEST(MDFeWriter, ElementChoicesOfTheManifest) {
  TMDFe m;
  PreencherRodoviario(m);
  auto& mun = m.infDoc.infMunDescarga[0];
  // The municipality now holds both an NF-e and a CT-e. Which list is written depends on the
  // issuer type alone, so both stay in the model while the test switches that type further down.
  mun.infCTe.New().chCTe = Chave(35, kCNPJEmitente, 57, 1, 7);
  auto& disp = m.rodo.infANTT.valePed.disp;
  // The payer's length picks the element: 11 digits give CPFPg and 14 give CNPJPg. The second
  // voucher has no type, so two vouchers yield a single tpValePed.
  disp.New() = {"33164021000100", "12345678909", "", 10, tvpTAG};
  disp.New() = {"33164021000100", "33164021000100", "C1", 20, tvpNenhum};
  auto& pag = m.rodo.infANTT.infPag.New();
  pag.CNPJCPF = "12345678909";
  pag.vContrato = 100;
  pag.indPag = ipVista;
  // The instalment stays in the model throughout. It is left out for a cash payment and appears
  // once the payment becomes a term one, with 7 padded to "007".
  pag.infPrazo.New().nParcela = 7;
  // Two ways of paying are filled on purpose. PIX wins and the institution's CNPJ is not written,
  // as the check on the closed infBanc group shows.
  pag.infBanc.PIX = "chave@pix";
  pag.infBanc.CNPJIPEF = "33164021000100";
  m.seg[0].respSeg = rsEmitente;
  m.seg[0].CNPJCPF = "12345678909";

  std::string xml = Escrever(m);
  // An own-cargo issuer lists the NF-e, without the prefix, never the CT-e.
  EXPECT_NE(xml.find("<chNFe>" + Chave(35, kCNPJEmitente, 55, 1, 1) + "</chNFe>"), std::string::npos);
  EXPECT_EQ(xml.find("<infCTe>"), std::string::npos);
  EXPECT_NE(xml.find("<CPFPg>12345678909</CPFPg>"), std::string::npos);
  EXPECT_NE(xml.find("<CNPJPg>33164021000100</CNPJPg>"), std::string::npos);
  EXPECT_EQ(CountOf(xml, "<tpValePed>"), 1u);
  EXPECT_EQ(xml.find("<infPrazo>"), std::string::npos) << "cash payment";
  EXPECT_NE(xml.find("<infBanc><PIX>chave@pix</PIX></infBanc>"), std::string::npos);
  // When the issuer is the responsible party its document is not repeated, so the CPF set above
  // must not show up after respSeg.
  EXPECT_NE(xml.find("<infResp><respSeg>1</respSeg></infResp>"), std::string::npos);
  EXPECT_NE(xml.find("<infLocalCarrega><CEP>01001000</CEP></infLocalCarrega>"), std::string::npos);
  EXPECT_NE(xml.find("<latitude>-22.906847</latitude>"), std::string::npos);

  pag.indPag = ipPrazo;
  // Changing the issuer to a carrier reverses the choice of document: the CT-e is listed and the
  // NF-e disappears, though the model still has both.
  m.Ide.tpEmit = teTransportadora;
  m.Ide.tpTransp = ttETC;
  xml = Escrever(m);
  EXPECT_NE(xml.find("<nParcela>007</nParcela>"), std::string::npos);
  EXPECT_NE(xml.find("<infCTe>"), std::string::npos);
  EXPECT_EQ(xml.find("<infNFe>"), std::string::npos);
  EXPECT_NE(xml.find("<tpTransp>1</tpTransp>"), std::string::npos);

  // Loading to be completed later: only the municipality itself.
  m.Ide.indCarregaPosterior = tiSim;
  xml = Escrever(m);
  // The closing tag right after the name proves that no document list follows, whatever the
  // municipality holds.
  EXPECT_NE(xml.find("<infMunDescarga><cMunDescarga>3304557</cMunDescarga><xMunDescarga>RIO DE JANEIRO"
                     "</xMunDescarga></infMunDescarga>"),
            std::string::npos);
  EXPECT_NE(xml.find("<indCarregaPosterior>1</indCarregaPosterior>"), std::string::npos);
}

TEST(MDFeWriter, OlderLayoutLeavesOutTheNewGroups) {
  TMDFe m;
  PreencherRodoviario(m);
  // Everything the sample fills for version 3.00 is still in the model; only the version number
  // decides what is dropped.
  m.infMDFe.versao = 1;
  m.Ide.tpTransp = ttTAC;
  m.rodo.RNTRC = "1234-5678";
  // The older layout reads its vouchers from here, directly under the road group, and not from the
  // ANTT group. The type is set but has no element in that layout.
  m.rodo.valePed.disp.New() = {"33164021000100", "33164021000100", "C1", 20, tvpTAG};
  std::string xml = Escrever(m);
  for (const char* ausente : {"<tpTransp>", "<seg>", "<prodPred>", "<infRespTec>", "<infANTT>", "<lacRodo>",
                              "<tpValePed>"})
    EXPECT_EQ(xml.find(ausente), std::string::npos) << ausente;
  // Here the RNTRC stands directly under rodo, reduced to digits: "1234-5678" becomes 12345678.
  EXPECT_NE(xml.find("<rodo><RNTRC>12345678</RNTRC>"), std::string::npos);
  // The closing tag after the seconds is the point: this layout writes no time zone offset.
  EXPECT_NE(xml.find("<dhEmi>2026-03-10T10:20:30</dhEmi>"), std::string::npos);
  EXPECT_NE(xml.find("versaoModal=\"1.00\""), std::string::npos);
  EXPECT_NE(xml.find("<valePed><disp><CNPJForn>"), std::string::npos);

  // A version 4 reads as the older layout, the indicators stay, the
  // attributes carry the number as it is.
  m.infMDFe.versao = 4;
  m.Ide.indCanalVerde = tiSim;
  xml = Escrever(m);
  EXPECT_NE(xml.find("versao=\"4.00\""), std::string::npos);
  EXPECT_NE(xml.find("versaoModal=\"1.00\""), std::string::npos);
  EXPECT_NE(xml.find("<indCanalVerde>1</indCanalVerde>"), std::string::npos);
  EXPECT_EQ(xml.find("<seg>"), std::string::npos);
}

TEST(MDFeWriter, TechnicalResponsibleHashAndQrCode) {
  TMDFe m;
  PreencherRodoviario(m);
  m.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=1&tpAmb=2";
  TMDFeXmlWriter w(m);
  // The identifier and the secret are given to the writer, not to the model. Only the identifier,
  // padded from 1 to "001", and a hash reach the XML.
  w.IdCSRT = 1;
  w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  w.GerarXml();
  const std::string xml = w.Xml();
  EXPECT_NE(xml.find("<idCSRT>001</idCSRT><hashCSRT>"), std::string::npos);
  EXPECT_EQ(xml.find(w.CSRT), std::string::npos) << "the secret is never written";
  // The address contains "&", which would have to be escaped as plain text. Inside CDATA it stays
  // as it is.
  EXPECT_NE(xml.find("<infMDFeSupl><qrCodMDFe><![CDATA[https://"), std::string::npos);
  m.infMDFeSupl.qrCodMDFe = "curto";
  w.GerarXml();
  EXPECT_TRUE(TemAlerta(w, "ID:#318/qrCodMDFe(Texto do QR-Code para consulta) - Tamanho menor que o mínimo"));
}

}  // namespace
}  // namespace quinvo::mdfe

namespace quinvo::mdfe {
namespace {

using namespace quinvo::mdfe::test;
using nfe::test::CountOf;

// Markup is compared as plain text, so the expected parts often include neighbouring tags. That
// pins the order of elements and shows that nothing was written between them.
bool Tem(const std::string& xml, const std::string& parte) { return xml.find(parte) != std::string::npos; }

TEST(MDFeWriter, RoadGroupConditions) {
  TMDFe m;
  PreencherRodoviario(m);
  auto& antt = m.rodo.infANTT;
  antt.infCIOT.Clear();
  // Only the older layout's toll list: the group is there without a voucher.
  m.rodo.valePed.disp.New() = {"33164021000100", "", "", 10, tvpNenhum};
  auto& ctr = antt.infContratante.New();
  // The foreign identifier takes precedence over the CPF set on the next line, and the closed
  // group in the check shows that the CPF is dropped.
  ctr.idEstrangeiro = "EX-1";
  ctr.CNPJCPF = "12345678909";
  ctr.infContrato = {"CT-1", 0};
  // With a name but no document, the contractor gets a CNPJ of fourteen zeros instead of losing
  // the element.
  auto& ctr2 = antt.infContratante.New();
  ctr2.xNome = "CONTRATANTE";
  m.rodo.veicReboque[0].prop.IE = "110.042.490.114";
  // The same zero capacity has two outcomes: a trailer writes it as 0, while the tractor leaves
  // the element out and goes on from tara to capM3.
  m.rodo.veicReboque[0].capKG = 0;
  m.rodo.veicTracao.capKG = 0;
  m.rodo.veicTracao.UF = "";
  m.rodo.veicTracao.prop.xNome = "DONO";
  m.rodo.veicTracao.prop.UF = "SP";
  TMDFeXmlWriter w(m);
  w.GerarXml();
  std::string xml = w.Xml();
  // All three spellings are accepted, because the point is that the group exists without a
  // voucher, not how an empty element is closed.
  EXPECT_TRUE(Tem(xml, "<infANTT><RNTRC>12345678</RNTRC><valePed><categCombVeic></categCombVeic></valePed>") ||
              Tem(xml, "<infANTT><RNTRC>12345678</RNTRC><valePed/>") ||
              Tem(xml, "<infANTT><RNTRC>12345678</RNTRC><valePed></valePed>"))
      << xml;
  EXPECT_EQ(CountOf(xml, "<disp>"), 0u);
  EXPECT_TRUE(Tem(xml, "<infContratante><idEstrangeiro>EX-1</idEstrangeiro></infContratante>")) << xml;
  EXPECT_FALSE(Tem(xml, "<infContrato>")) << "a global value of 0 leaves the contract out";
  EXPECT_TRUE(Tem(xml, "<infContratante><xNome>CONTRATANTE</xNome><CNPJ>00000000000000</CNPJ></infContratante>"));
  EXPECT_TRUE(Tem(xml, "<IE>110042490114</IE>"));
  EXPECT_TRUE(Tem(xml, "<tara>5000</tara><capKG>0</capKG>")) << "obligatory for a trailer";
  EXPECT_TRUE(Tem(xml, "<tara>8000</tara><capM3>60</capM3>")) << "left out for the tractor";
  EXPECT_TRUE(Tem(xml, "<prop><CNPJ>00000000000000</CNPJ><RNTRC></RNTRC><xNome>DONO</xNome><IE></IE>")) << xml;
  EXPECT_FALSE(Tem(xml, "</tpCar><UF>SP</UF></veicTracao>"));
  EXPECT_TRUE(Tem(xml, "</tpCar></veicTracao>")) << "an empty UF writes nothing";

  // With every field and list of the ANTT group empty there is no group.
  antt.RNTRC.clear();
  antt.infContratante.Clear();
  xml = Escrever(m);
  EXPECT_FALSE(Tem(xml, "<infANTT>"));
}

TEST(MDFeWriter, OtherModalsByLayout) {
  TMDFe m;
  PreencherAereo(m);
  // An unset flight date leaves the element out. The train's date further down behaves
  // differently: unset, it is still written, as the zero day of TDateTime, 1899-12-30.
  m.aereo.dVoo = TDateTime{};
  EXPECT_FALSE(Tem(Escrever(m), "<dVoo>"));

  TMDFe a;
  PreencherAquaviario(a);
  a.aquav.CNPJAgeNav = "33164021000100";
  a.aquav.prtTrans = "BRPNG";
  a.aquav.MMSI = "123456789";
  auto& e = a.aquav.infEmbComb.New();
  e.cEmbComb = "C1";
  e.xBalsa = "BALSA";
  a.aquav.infUnidTranspVazia.New().idUnidTranspVazia = "U1";
  std::string xml = Escrever(a);
  EXPECT_TRUE(Tem(xml, "<aquav><irin>IRIN123</irin>"));
  EXPECT_TRUE(Tem(xml, "<prtTrans>BRPNG</prtTrans><tpNav>1</tpNav>"));
  EXPECT_TRUE(Tem(xml, "<xBalsa>BALSA</xBalsa>"));
  EXPECT_TRUE(Tem(xml, "<infUnidTranspVazia>"));
  EXPECT_TRUE(Tem(xml, "<MMSI>123456789</MMSI></aquav>"));
  // The same model is written again under the older layout, so any difference comes from the
  // version alone. The agent's CNPJ takes the place of irin, while MMSI stays last in both.
  a.infMDFe.versao = 1;
  xml = Escrever(a);
  EXPECT_TRUE(Tem(xml, "<aquav><CNPJAgeNav>33164021000100</CNPJAgeNav><tpEmb>"));
  for (const char* ausente : {"<irin>", "<prtTrans>", "<tpNav>", "<xBalsa>", "<infUnidTranspVazia>"})
    EXPECT_FALSE(Tem(xml, ausente)) << ausente;
  EXPECT_TRUE(Tem(xml, "<MMSI>123456789</MMSI></aquav>"));

  TMDFe f;
  PreencherFerroviario(f);
  // Seven characters are below the writer's minimum of 14, so the prefix is reported as too short.
  f.ferrov.xPref = "PREF001";
  TMDFeXmlWriter w(f);
  w.GerarXml();
  xml = w.Xml();
  EXPECT_TRUE(Tem(xml, "<vag><pesoBC>50.500</pesoBC><pesoR>48.250</pesoR><tpVag>HFE</tpVag><serie>ABC</serie>"));
  EXPECT_TRUE(TemAlerta(w, "ID:#03/xPref(Prefixo do Trem) - Tamanho menor que o mínimo permitido"));
  f.ferrov.dhTrem = TDateTime{};
  xml = Escrever(f);
  EXPECT_TRUE(Tem(xml, "<dhTrem>1899-12-30T00:00:00")) << xml.substr(xml.find("<trem>"), 200);
  f.infMDFe.versao = 1;
  xml = Escrever(f);
  EXPECT_FALSE(Tem(xml, "<dhTrem>"));
  // The older layout starts the wagon at its series; the two weights and the type that precede it
  // in 3.00 are not written.
  EXPECT_TRUE(Tem(xml, "<vag><serie>ABC</serie>"));
}

TEST(MDFeWriter, DocumentListsFollowTheIssuerAndModal) {
  TMDFe m;
  PreencherAereo(m);  // a carrier: CT-e only
  auto& mun = m.infDoc.infMunDescarga[0];
  mun.infNFe.New().chNFe = Chave(35, kCNPJEmitente, 55, 1, 3);
  auto& cte = mun.infCTe[0];
  cte.infEntregaParcial.qtdTotal = 10;
  cte.indPrestacaoParcial = tieSim;
  auto& u = cte.infUnidTransp.New();
  u.idUnidTransp = "ABC1234";
  auto& c = u.infUnidCarga.New();
  c.idUnidCarga = "C1";
  // 991 seals are one more than the maximum of 990; as with the other lists, all of them are
  // written and the excess is an alert.
  for (int i = 0; i < 991; ++i) c.lacUnidCarga.New().nLacre = "L" + std::to_string(i);
  auto& nf = mun.infNF.New();
  nf.CNPJ = "33164021000100";
  TMDFeXmlWriter w(m);
  w.GerarXml();
  std::string xml = w.Xml();
  EXPECT_TRUE(Tem(xml, "<infCTe>"));
  EXPECT_FALSE(Tem(xml, "<infNFe>")) << "a carrier lists its CT-e whatever else the model holds";
  EXPECT_FALSE(Tem(xml, "<infNF>"));
  // The partial quantity was never set. Once the group is written both numbers appear, with four
  // decimals, so the missing one reads 0.0000.
  EXPECT_TRUE(Tem(xml, "<infEntregaParcial><qtdTotal>10.0000</qtdTotal><qtdParcial>0.0000</qtdParcial>"));
  EXPECT_TRUE(Tem(xml, "<indPrestacaoParcial>1</indPrestacaoParcial>"));
  EXPECT_FALSE(Tem(xml, "<lacUnidTransp>"));
  EXPECT_EQ(CountOf(xml, "<lacUnidCarga>"), 991u);
  EXPECT_TRUE(Tem(xml, "</lacUnidCarga><qtdRat>0.000</qtdRat></infUnidCarga>")) << "obligatory on the cargo unit";
  EXPECT_TRUE(TemAlerta(w, "ID:#059/lacUnidCarga() - Número de ocorrências maior que o máximo permitido - Máximo 990"));

  // The partial delivery belongs to the air modal; tieNao writes nothing.
  m.Ide.modal = moRodoviario;
  cte.indPrestacaoParcial = tieNao;
  xml = Escrever(m);
  EXPECT_FALSE(Tem(xml, "<infEntregaParcial>"));
  EXPECT_FALSE(Tem(xml, "<indPrestacaoParcial>"));

  // Own cargo: the paper NF without PIN; the waterway's manifests follow whatever the issuer.
  m.Ide.tpEmit = teTranspCargaPropria;
  m.Ide.modal = moAquaviario;
  // This list depends on the modal and not on the issuer: it follows the NF group even though the
  // issuer now carries its own cargo.
  mun.infMDFeTransp.New().chMDFe = Chave(35, kCNPJEmitente, 58, 2, 5);
  xml = Escrever(m);
  EXPECT_FALSE(Tem(xml, "<infCTe>"));
  EXPECT_TRUE(Tem(xml, "<infNF><CNPJ>33164021000100</CNPJ>"));
  EXPECT_FALSE(Tem(xml, "<PIN>"));
  EXPECT_TRUE(Tem(xml, "</infNF><infMDFeTransp><chMDFe>"));
}

TEST(MDFeWriter, InsuranceAndPredominantProduct) {
  TMDFe m;
  PreencherRodoviario(m);  // own cargo
  m.seg[0].CNPJ.clear();
  m.prodPred.infLocalDescarrega = {};
  std::string xml = Escrever(m);
  // The sample has an insurer's name, but an own-cargo issuer without the insurer's CNPJ writes no
  // infSeg. The policy and endorsement follow the responsible party directly.
  EXPECT_TRUE(Tem(xml, "<seg><infResp><respSeg>1</respSeg></infResp><nApol>APOL123</nApol><nAver>AVER0001</nAver>"
                       "</seg>"))
      << xml;
  // A place with no CEP and no coordinates still keeps its element, either self-closed or as an
  // empty pair.
  EXPECT_TRUE(Tem(xml, "<infLotacao><infLocalCarrega><CEP>01001000</CEP></infLocalCarrega><infLocalDescarrega/>"
                       "</infLotacao>") ||
              Tem(xml, "<infLotacao><infLocalCarrega><CEP>01001000</CEP></infLocalCarrega><infLocalDescarrega>"
                       "</infLocalDescarrega></infLotacao>"))
      << xml;
  // A carrier always writes the insurer, zero-filled when empty.
  m.Ide.tpEmit = teTransportadora;
  xml = Escrever(m);
  EXPECT_TRUE(Tem(xml, "<infSeg><xSeg>SEGURADORA BRASIL</xSeg><CNPJ>00000000000000</CNPJ></infSeg>")) << xml;
  // The product's name decides whether the whole group exists: without it the loading places go
  // too, although they are still filled.
  m.prodPred.xProd.clear();
  EXPECT_FALSE(Tem(Escrever(m), "<prodPred>"));
}

}  // namespace
}  // namespace quinvo::mdfe
