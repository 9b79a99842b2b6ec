// The MDF-e reader: round trips of every sample, bare, signed and
// processed, and what the reader refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "mdfe/testing/mdfe_fixture.h"
#include "mdfe/xml/mdfe_reader.h"
#include "mdfe/xml/mdfe_writer.h"
#include "nfe/signing_tests/signing_fixture.h"

namespace quinvo::mdfe {
namespace {

using namespace quinvo::dfe;
using namespace quinvo::mdfe::test;

// Reads the text into a fresh model and writes that model again, so an equal result means no
// written field was lost or changed on the way. A false from LerXml is recorded with EXPECT and
// the text is still returned, because ASSERT cannot be used in a function that returns a value.
std::string Reescrever(const std::string& xml) {
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(xml);
  EXPECT_TRUE(r.LerXml());
  return Escrever(lido);
}

// Fills the protocol as if the manifest had been authorised. The model must have been written
// before: the key comes from infMDFe.Id, and substr(4) throws std::out_of_range on an Id shorter
// than four characters.
void Protocolo(TMDFe& m) {
  auto& p = m.procMDFe;
  p.tpAmb = taHomologacao;
  p.verAplic = "SVRS202603";
  // chDFe holds the bare key: the four characters of the "MDFe" prefix of Id are cut off.
  p.chDFe = m.infMDFe.Id.substr(4);
  p.dhRecbto = EncodeDateTime(2026, 3, 10, 10, 21, 5);
  p.nProt = "935260000012345";
  p.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do MDF-e";
}

// Each modal's sample goes through three stages on the same model: written as filled, then signed,
// then with a protocol. The order matters, because the later stages build on the Id and the state
// the earlier ones left in m.
TEST(MDFeReader, EverySampleRoundTripsBareSignedAndProcessed) {
  auto ssl = signing_test::CompanyFacade();
  for (auto preencher : {PreencherRodoviario, PreencherAereo, PreencherAquaviario, PreencherFerroviario}) {
    TMDFe m;
    preencher(m);
    // Every optional part the samples leave empty, filled once.
    m.rodo.infANTT.valePed.disp.New() = {"33164021000100", "12345678909", "C1", 10, tvpCartao};
    m.rodo.infANTT.valePed.categCombVeic = tcVeicCom5Eixos;
    auto& pag = m.rodo.infANTT.infPag.New();
    pag.xNome = "CONTRATANTE";
    pag.idEstrangeiro = "EX123";
    pag.Comp.New() = {tcOutros, 50, "OUTROS"};
    pag.vContrato = 50;
    pag.indAltoDesemp = tiSim;
    pag.indPag = ipPrazo;
    pag.indAntecipaAdiant = tiSim;
    pag.vAdiant = 5;
    pag.infPrazo.New() = {1, EncodeDateTime(2026, 4, 10), 45};
    pag.tpAntecip = taPermiteAntecipar;
    pag.infBanc.codBanco = "001";
    pag.infBanc.codAgencia = "1234";
    auto& ctr = m.rodo.infANTT.infContratante.New();
    ctr.xNome = "CONTRATANTE";
    ctr.CNPJCPF = "12345678909";
    ctr.infContrato = {"CT-1", 1000};
    // The transport unit hangs on the first NF-e of the first unloading municipality or, where
    // there is none, on its first CT-e. A new sample therefore needs at least one of the two
    // there, or the index 0 has nothing to point at.
    auto& unid = m.infDoc.infMunDescarga[0].infNFe.Count() ? m.infDoc.infMunDescarga[0].infNFe[0].infUnidTransp.New()
                                                           : m.infDoc.infMunDescarga[0].infCTe[0].infUnidTransp.New();
    unid.tpUnidTransp = utRodoReboque;
    unid.idUnidTransp = "XYZ9A87";
    unid.lacUnidTransp.New().nLacre = "L1";
    auto& carga = unid.infUnidCarga.New();
    carga.tpUnidCarga = ucPallet;
    carga.idUnidCarga = "PAL1";
    carga.lacUnidCarga.New().nLacre = "L2";
    carga.qtdRat = 1.5;
    auto& nf = m.infDoc.infMunDescarga[0].infNF.New();
    // The values go in by position: CNPJ, UF, then nNF 42 and serie 1. Reordering the members of
    // the struct would silently swap the two numbers.
    nf = {"33164021000100", "SP", 42, 1, EncodeDateTime(2026, 3, 1), 99.9, 0, {}};
    // These parts belong to a CT-e, so they are filled just for samples that carry one; infCTe[0]
    // would not exist otherwise.
    if (m.infDoc.infMunDescarga[0].infCTe.Count()) {
      auto& cte = m.infDoc.infMunDescarga[0].infCTe[0];
      cte.peri.New() = {"1203", "GASOLINA", "3", "II", "100L", "2 TAMBORES"};
      cte.indPrestacaoParcial = tieSim;
      cte.infNFePrestParcial.New().chNFe = Chave(35, kCNPJEmitente, 55, 1, 9);
      cte.infEntregaParcial = {10, 5};
      m.infDoc.infMunDescarga[0].infCT.New() = {"77", 1, 0, EncodeDateTime(2026, 3, 2), 10, {}};
    }

    const std::string bruto = Escrever(m);
    // Puts the start of the document in every failure message below, which tells which of the four
    // samples failed.
    SCOPED_TRACE(bruto.substr(0, 200));
    EXPECT_EQ(Reescrever(bruto), bruto);
    const std::string assinado = Assinar(m, *ssl);
    const std::string signedText = Escrever(m);
    // The signed text is not compared with itself but with what the writer gives for m after
    // signing. Both sides then come from the writer, so a difference in how the signed text was
    // serialised does not count, while a difference in content does.
    EXPECT_EQ(Reescrever(assinado), signedText);
    // Comes after the writes above, since it takes the key from Id.
    Protocolo(m);
    const std::string processado = Escrever(m);
    EXPECT_EQ(Reescrever(processado), processado);
  }
}

TEST(MDFeReader, ProcessedDocumentFillsTheProtocol) {
  TMDFe m;
  PreencherRodoviario(m);
  m.Ide.indCanalVerde = tiSim;
  m.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=35&tpAmb=2";
  // The returned text is dropped on purpose: the document is written here so that Id holds the key
  // when Protocolo cuts it.
  Escrever(m);
  Protocolo(m);
  const std::string xml = Escrever(m);
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.procMDFe.nProt, "935260000012345");
  EXPECT_EQ(lido.procMDFe.cStat, 100);
  EXPECT_EQ(lido.procMDFe.chDFe, m.infMDFe.Id.substr(4));
  EXPECT_EQ(lido.Ide.modelo, "58");
  EXPECT_EQ(lido.Ide.indCanalVerde, tiSim);
  EXPECT_EQ(lido.Ide.tpEmit, teTranspCargaPropria);
  EXPECT_EQ(lido.infMDFeSupl.qrCodMDFe, m.infMDFeSupl.qrCodMDFe);
  EXPECT_EQ(lido.seg.Count(), 1);
  EXPECT_EQ(lido.rodo.veicReboque[0].prop.IE, "ISENTO");

  // Only the protocol when the document is missing.
  TMDFe so;
  TMDFeXmlReader r2(&so);
  // A mdfeProc without the MDFe element still reads as a success: the protocol is filled and Id
  // stays empty, so a true from LerXml alone does not prove that a manifest was there.
  r2.SetArquivo(
      "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><protMDFe versao=\"3.00\"><infProt>"
      "<tpAmb>2</tpAmb><nProt>1</nProt><cStat>100</cStat></infProt></protMDFe></mdfeProc>");
  EXPECT_TRUE(r2.LerXml());
  EXPECT_EQ(so.procMDFe.nProt, "1");
  EXPECT_EQ(so.infMDFe.Id, "");
}

TEST(MDFeReader, RefusesWhatIsNoManifest) {
  // Pairs a text with the whole message expected for it. The last case has no tpAmb, and since a
  // missing element converts as an empty text, its message ends right after the colon. The third
  // shows that a prefixed root is refused even though its namespace is the right one.
  struct Caso {
    const char* xml;
    const char* erro;
  } casos[] = {
      {"", "Arquivo xml da MDFe não carregado."},
      {"<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><x/></MDFe>", "Arquivo xml incorreto."},
      {"<m:MDFe xmlns:m=\"http://www.portalfiscal.inf.br/mdfe\"><m:infMDFe Id=\"MDFe1\" versao=\"3.00\"/></m:MDFe>",
       "Arquivo xml incorreto."},
      {"<MDFe><infMDFe Id=\"MDFe1\"/></MDFe>", "Não encontrei o atributo: versao"},
      {"<MDFe><infMDFe versao=\"3.00\"/></MDFe>", "Não encontrei o atributo: Id"},
      {"<MDFe><infMDFe Id=\"MDFe1\" versao=\"3.00\"><ide><tpEmis>1</tpEmis></ide></infMDFe></MDFe>",
       "Valor string inválido para TFiscTipoAmbiente: "},
  };
  for (const auto& c : casos) {
    TMDFe m;
    TMDFeXmlReader r(&m);
    r.SetArquivo(c.xml);
    try {
      r.LerXml();
      // Reached when nothing was thrown. ADD_FAILURE does not leave the loop, so the remaining
      // cases still run.
      ADD_FAILURE() << "read: " << c.xml;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.erro) << c.xml;
    }
  }
  // A reader without a model can be built and loaded; the refusal comes from LerXml. The first two
  // calls stand outside EXPECT_THROW, so a throw from them would fail the test.
  TMDFeXmlReader semDestino(nullptr);
  semDestino.SetArquivo("<MDFe/>");
  EXPECT_THROW(semDestino.LerXml(), std::exception);

  // A document type declaration is refused before anything is read.
  TMDFe m;
  TMDFeXmlReader r(&m);
  r.SetArquivo("<?xml version=\"1.0\"?><!DOCTYPE MDFe [<!ENTITY e \"x\">]><MDFe><infMDFe Id=\"MDFe1\" "
               "versao=\"3.00\"/></MDFe>");
  EXPECT_THROW(r.LerXml(), std::exception);
  // The manifest after the declaration carries Id "MDFe1", so an empty Id shows that nothing of it
  // reached the model.
  EXPECT_EQ(m.infMDFe.Id, "");
}

TEST(MDFeReader, VersionAndListRules) {
  // A 1.00 document leaves the indicators alone; seg is cleared even when absent.
  TMDFe m;
  m.Ide.indCanalVerde = tiSim;
  // An item put in by hand, so that the count of 0 at the end proves the reading cleared the list.
  m.seg.New();
  TMDFeXmlReader r(&m);
  // The version is written with a decimal comma and must still read as 1.0. The text has no mod
  // element, no seg and no indicator, and its modal 1 does not match the aereo group it carries.
  r.SetArquivo("<MDFe><infMDFe Id=\"MDFe1\" versao=\"1,00\"><ide><tpAmb>2</tpAmb><tpEmis>1</tpEmis><procEmi>0"
               "</procEmi><modal>1</modal><tpEmit>9</tpEmit></ide><infModal><aereo><nac>X</nac></aereo></infModal>"
               "</infMDFe></MDFe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_DOUBLE_EQ(m.infMDFe.versao, 1.0);
  EXPECT_EQ(m.Ide.indCanalVerde, tiSim);
  EXPECT_EQ(m.Ide.tpEmit, teTransportadora) << "an unlisted code reads as the first";
  // The model is kept as text but a missing element gives "0", not an empty string.
  EXPECT_EQ(m.Ide.modelo, "0");
  EXPECT_EQ(m.seg.Count(), 0);
  EXPECT_EQ(m.aereo.nac, "") << "the modal of ide decides which group is read";
}

}  // namespace
}  // namespace quinvo::mdfe

namespace quinvo::mdfe {
namespace {

using namespace quinvo::mdfe::test;

// A manifest read and written back keeps the offsets it was written with,
// whatever the machine's zone.
TEST(MDFeReader, DateTimesKeepTheOffsetTheyWereReadWith) {
  TMDFe m;
  PreencherRodoviario(m);
  std::string xml = Escrever(m);
  const size_t fim = xml.find("</dhEmi>");
  ASSERT_NE(fim, std::string::npos);
  // The value ends with an offset of 6 characters after 19 of date and time, as in
  // 2026-03-10T10:21:05-03:00, so it starts 25 before the closing tag. The first 19 are kept for
  // the comparison at the end.
  const std::string antes = xml.substr(fim - 25, 19);
  xml.replace(fim - 6, 6, "-04:00");
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.Ide.dhEmiFuso, "-04:00");
  const std::string outra = Escrever(lido);
  // The clock time must be the same as before with the new offset beside it: the hour is neither
  // shifted to another zone nor given the state's offset.
  EXPECT_NE(outra.find("<dhEmi>" + antes + "-04:00</dhEmi>"), std::string::npos) << outra;
}

}  // namespace
}  // namespace quinvo::mdfe

namespace quinvo::mdfe {
namespace {

using namespace quinvo::mdfe::test;

// Codes that go through the framework's conversions refuse a text outside
// their table and stop the reading; the optional ones only when filled.
TEST(MDFeReader, FrameworkCodesRefuseUnknownTexts) {
  TMDFe m;
  PreencherRodoviario(m);
  // Gives the tractor an owner as well, copied from the first trailer.
  m.rodo.veicTracao.prop = m.rodo.veicReboque[0].prop;
  auto& pag = m.rodo.infANTT.infPag.New();
  pag.CNPJCPF = "12345678909";
  pag.indAntecipaAdiant = tiSim;
  pag.infBanc.PIX = "chave@pix";
  auto& un = m.infDoc.infMunDescarga[0].infNFe[0].infUnidTransp.New();
  un.tpUnidTransp = utRodoTracao;
  un.idUnidTransp = "ABC1234";
  un.infUnidCarga.New().idUnidCarga = "C1";
  const std::string xml = Escrever(m);
  // Replaces de with para and expects erro inside the message. Where de is just an opening tag,
  // the 9 or 8 lands in front of the code already there: a tpRod of 02 becomes 902, and the
  // message then goes on after the expected text.
  struct Caso {
    const char* de;
    const char* para;
    const char* erro;
  } casos[] = {
      {"<tpEmis>1</tpEmis>", "<tpEmis>0</tpEmis>", "Valor string inválido para TFiscTipoEmissao: 0"},
      {"<procEmi>0</procEmi>", "<procEmi>7</procEmi>", "Valor string inválido para TFiscProcessoEmissao: 7"},
      {"<tpRod>", "<tpRod>9", "Valor string inválido para TTipoRodado: 9"},
      {"<tpProp>", "<tpProp>8", "Valor string inválido para TtpProp: 8"},
      {"<tpUnidTransp>", "<tpUnidTransp>9", "Valor string inválido para TUnidTransp: 9"},
      {"<tpUnidCarga>", "<tpUnidCarga>9", "Valor string inválido para TUnidCarga: 9"},
      {"<cUnid>", "<cUnid>9", "Valor string inválido para TUnidMed: 9"},
      {"<indAntecipaAdiant>1", "<indAntecipaAdiant>x", "Valor string inválido para TIndicador: x"},
  };
  for (const auto& c : casos) {
    std::string outro = xml;
    const auto p = outro.find(c.de);
    // Guards the replacement: if the sample stopped writing the tag, the case would otherwise test
    // nothing. Just the first occurrence is changed.
    ASSERT_NE(p, std::string::npos) << c.de;
    outro.replace(p, std::strlen(c.de), c.para);
    TMDFe lido;
    TMDFeXmlReader r(&lido);
    r.SetArquivo(outro);
    try {
      r.LerXml();
      ADD_FAILURE() << "read with " << c.para;
    } catch (const std::exception& e) {
      // Searches for the text instead of comparing whole messages, because the refused value can
      // be longer than the part given in the table.
      EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
    }
  }
  // An empty anticipation indicator is not converted and keeps the model's value.
  std::string sem = xml;
  const auto p = sem.find("<indAntecipaAdiant>1</indAntecipaAdiant>");
  ASSERT_NE(p, std::string::npos);
  // 40 is the length of the element searched for: 19 for the opening tag, 1 for the value and 20
  // for the closing tag.
  sem.replace(p, 40, "<indAntecipaAdiant></indAntecipaAdiant>");
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(sem);
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(lido.rodo.infANTT.infPag.Count(), 1);
}

// A paper NF's number is converted from its text: an empty, missing or
// non-numeric number fails the reading instead of reading as NF 0.
TEST(MDFeReader, PaperInvoiceNumberMustBeANumber) {
  TMDFe m;
  PreencherRodoviario(m);
  m.infDoc.infMunDescarga[0].infNF.New() = {"33164021000100", "SP", 42, 1, EncodeDateTime(2026, 3, 1), 99.9, 0, {}};
  const std::string xml = Escrever(m);
  ASSERT_NE(xml.find("<nNF>42</nNF>"), std::string::npos) << xml;
  {
    TMDFe lido;
    TMDFeXmlReader r(&lido);
    r.SetArquivo(xml);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(lido.infDoc.infMunDescarga[0].infNF[0].nNF, 42);
  }
  // An empty number, one with a letter, no element at all, and ten digits that do not fit a 32-bit
  // integer.
  for (const char* para : {"<nNF></nNF>", "<nNF>4X</nNF>", "", "<nNF>9999999999</nNF>"}) {
    std::string outro = xml;
    // The 13 characters are the whole element, 5 + 2 + 6, so the empty replacement removes it. The
    // search needs no check here, since the text was asserted to contain it above.
    outro.replace(outro.find("<nNF>42</nNF>"), 13, para);
    TMDFe lido;
    TMDFeXmlReader r(&lido);
    r.SetArquivo(outro);
    EXPECT_ANY_THROW(r.LerXml()) << "read with \"" << para << "\"";
  }
}

// A waterway manifest without tpNav reads it as no kind, so writing it again
// adds none (the model's default would put one the document never had).
TEST(MDFeReader, AWaterwayManifestWithoutNavigationKindGainsNone) {
  TMDFe a;
  PreencherAquaviario(a);
  a.aquav.tpNav = tnNenhum;
  const std::string xml = Escrever(a);
  // Checks the starting point first: had the writer put a tpNav for tnNenhum, the round trip below
  // would say nothing about the reader.
  ASSERT_EQ(xml.find("<tpNav>"), std::string::npos) << xml;
  EXPECT_EQ(Reescrever(xml).find("<tpNav>"), std::string::npos);
}

// A tractor named veicPrincipal is read into the same vehicle, after veicTracao.
TEST(MDFeReader, PrincipalVehicleOverwritesTheTractor) {
  TMDFe m;
  PreencherRodoviario(m);
  std::string xml = Escrever(m);
  const auto fim = xml.find("</veicTracao>");
  ASSERT_NE(fim, std::string::npos);
  // Inserted right behind the 13 characters of the closing tag, as a sibling of veicTracao. It has
  // no condutor, which is what the count of 0 below relies on.
  xml.insert(fim + 13, "<veicPrincipal><placa>XYZ9A87</placa><tara>1</tara><tpRod>02</tpRod><tpCar>01</tpCar>"
                       "</veicPrincipal>");
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.rodo.veicTracao.placa, "XYZ9A87");
  EXPECT_EQ(lido.rodo.veicTracao.tara, 1);
  EXPECT_EQ(lido.rodo.veicTracao.condutor.Count(), 0) << "the later group's lists replace the earlier ones";
}

// A code refused stops the reading at its place in the group's order: what
// comes before it is read, what follows it stays as it was.
TEST(MDFeReader, AFailureLeavesWhatFollowsItUnread) {
  TMDFe m;
  PreencherRodoviario(m);
  // Serie is 7 here so that a 0 after the failed reading can be told from a value that was read.
  m.infDoc.infMunDescarga[0].infNF.New() = {"33164021000100", "SP", 42, 7, EncodeDateTime(2026, 3, 1), 99.9, 0, {}};
  const std::string xml = Escrever(m);
  // The caller passes the model in, so what was read before the exception can be examined
  // afterwards. An ASSERT that fails in here leaves the lambda, not the test.
  auto lerCom = [&](const std::string& de, const std::string& para, TMDFe& lido) {
    std::string outro = xml;
    const auto p = outro.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    outro.replace(p, de.size(), para);
    TMDFeXmlReader r(&lido);
    r.SetArquivo(outro);
    EXPECT_ANY_THROW(r.LerXml()) << para;
  };
  // An untouched model is the yardstick for "not read": fields are compared with its defaults,
  // whatever these are.
  const TMDFe vazio;
  {
    // No environment: only cUF.
    TMDFe lido;
    lerCom("<tpAmb>2</tpAmb>", "", lido);
    EXPECT_EQ(lido.Ide.cUF, m.Ide.cUF);
    EXPECT_EQ(lido.Ide.tpTransp, vazio.Ide.tpTransp);
    EXPECT_EQ(lido.Ide.modelo, vazio.Ide.modelo);
    EXPECT_EQ(lido.Ide.serie, vazio.Ide.serie);
    EXPECT_EQ(lido.Ide.nMDF, vazio.Ide.nMDF);
    EXPECT_EQ(lido.Ide.UFIni, vazio.Ide.UFIni);
    EXPECT_EQ(lido.Ide.UFFim, vazio.Ide.UFFim);
  }
  {
    // An emission kind refused: up to dhEmi read, verProc on not.
    TMDFe lido;
    lerCom("<tpEmis>1</tpEmis>", "<tpEmis>0</tpEmis>", lido);
    EXPECT_EQ(lido.Ide.nMDF, m.Ide.nMDF);
    EXPECT_EQ(lido.Ide.modal, m.Ide.modal);
    EXPECT_TRUE(lido.Ide.dhEmi == m.Ide.dhEmi);
    EXPECT_EQ(lido.Ide.verProc, vazio.Ide.verProc);
    EXPECT_EQ(lido.Ide.UFIni, vazio.Ide.UFIni);
    EXPECT_TRUE(lido.Ide.dhIniViagem == vazio.Ide.dhIniViagem);
  }
  {
    // A paper NF's number that is no number: CNPJ and UF read, serie on not.
    TMDFe lido;
    lerCom("<nNF>42</nNF>", "<nNF>4X</nNF>", lido);
    // The items are already in their lists when the number is refused, so the half-read invoice
    // stays in the model. The counts are asserted because the line after them indexes both lists.
    ASSERT_EQ(lido.infDoc.infMunDescarga.Count(), 1);
    ASSERT_EQ(lido.infDoc.infMunDescarga[0].infNF.Count(), 1);
    const auto& nf = lido.infDoc.infMunDescarga[0].infNF[0];
    EXPECT_EQ(nf.CNPJ, "33164021000100");
    EXPECT_EQ(nf.UF, "SP");
    EXPECT_EQ(nf.serie, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(nf.vNF), 0);
  }
}

// Children are found by their qualified name: inner groups or fields that
// alone carry a namespace prefix are none of the manifest's, so they are not
// read (the frame of the document reads on).
TEST(MDFeReader, PrefixedInnerElementsAreNotRead) {
  TMDFe m;
  PreencherRodoviario(m);
  std::string xml = Escrever(m);
  auto trocar = [&](const std::string& de, const std::string& para) {
    const auto p = xml.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    xml.replace(p, de.size(), para);
  };
  // The prefix x is bound to the manifest's own namespace, so the renamed elements are still well
  // formed and equal to the originals for a namespace-aware parser. Just their qualified names
  // differ, which is what the reader goes by.
  trocar("<infMDFe ", "<infMDFe xmlns:x=\"http://www.portalfiscal.inf.br/mdfe\" ");
  trocar("<ide>", "<x:ide>");
  trocar("</ide>", "</x:ide>");
  // The issuer's name is part of the searched text, so that the xNome of another group is not the
  // one renamed.
  trocar("<xNome>" + m.emit.xNome + "</xNome>", "<x:xNome>" + m.emit.xNome + "</x:xNome>");
  trocar("<tot>", "<x:tot>");
  trocar("</tot>", "</x:tot>");
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  const TMDFe vazio;
  EXPECT_EQ(lido.Ide.nMDF, vazio.Ide.nMDF);
  EXPECT_EQ(lido.Ide.cUF, vazio.Ide.cUF);
  EXPECT_EQ(lido.emit.xNome, "");
  EXPECT_EQ(lido.emit.IE, "110042490114");  // the fields beside it are read
  EXPECT_EQ(lido.tot.qNFe, vazio.tot.qNFe);
  EXPECT_DOUBLE_EQ(static_cast<double>(lido.tot.vCarga), static_cast<double>(vazio.tot.vCarga));
}

}  // namespace
}  // namespace quinvo::mdfe
