/*
 * Checks the XML that TCTeXmlWriter makes from a TCTe model, by searching its text, validating
 * signed documents against the published schemas and reading it back. A fixture fills the model, a
 * test changes a few fields, and the writer yields the text plus a list of alerts. Writing also
 * changes the model: the key, its check digit, a zero country code and the signature URI are put
 * back into it, so several tests look at the model after the write. Schema checks depend on the
 * schema folder being present; the text checks that stand apart from them run without it.
 */
#include "cte/xml/cte_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_reader.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::cte {
namespace {

using test::Validar;

// Writes the model and, when saida is given, hands out the writer so that a test can ask it for
// alerts, the key or the file name. The text is returned as a copy, but the pointer belongs to
// this function and must not be deleted by the caller.
std::string Escrever(TCTe& c, TCTeXmlWriter** saida = nullptr) {
  // One slot per thread owns the last writer. It keeps the pointer in saida valid after the
  // return, until the next call on the same thread replaces the writer and leaves earlier pointers
  // dangling.
  static thread_local std::unique_ptr<TCTeXmlWriter> w;
  w = std::make_unique<TCTeXmlWriter>(c);
  w->GerarXml();
  if (saida) *saida = w.get();
  return w->Xml();
}

// One kind of CT-e. The name in raiz serves twice: it is the element the text must begin with and
// the element that gets signed.
struct TTipo {
  const char* nome;
  void (*preencher)(TCTe&);
  const char* raiz;
  const char* schema;
  const char* schemaModal;  // nullptr: no modal group
};
// The simplified CT-e shares the road modal schema with the normal one, while the CT-e OS has its
// own. A null schemaModal makes the test pass over the modal step.
constexpr TTipo kTipos[] = {
    {"rodoviario", test::FillCTe, "CTe", "cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
    {"os", test::FillCTeOS, "CTeOS", "cteOS_v4.00.xsd", "cteModalRodoviarioOS_v4.00.xsd"},
    {"gtve", test::FillGTVe, "GTVe", "GTVe_v4.00.xsd", nullptr},
    {"simplificado", test::FillCTeSimp, "CTeSimp", "cteSimp_v4.00.xsd", "cteModalRodoviario_v4.00.xsd"},
};

// Takes each kind through writing, signing, schema validation and signature verification. Without
// the schema folder the whole test is skipped, signature check included.
TEST(CTeWriter, EveryKindSignedValidatesWithItsModal) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing: " << schema_sets::Folder();
  auto ssl = test::Empresa();
  for (const auto& k : kTipos) {
    SCOPED_TRACE(k.nome);
    TCTe c;
    k.preencher(c);
    TCTeXmlWriter* w = nullptr;
    const std::string xml = Escrever(c, &w);
    // rfind with position 0 is a starts-with test. The space after the name matters: without it, a
    // text opening with CTeOS or CTeSimp would also pass for CTe.
    EXPECT_EQ(xml.rfind(std::string("<") + k.raiz + " ", 0), 0u) << xml.substr(0, 80);
    const std::string assinado = ssl->Assinar(xml, k.raiz, "infCte");
    EXPECT_EQ(Validar(assinado, k.schema), "") << assinado;
    if (k.schemaModal) {
      // The modal group is cut out of the signed text and validated on its own. Its element is
      // rodoOS for the CT-e OS and rodo for the others; string_view makes the comparison one of
      // text, not of pointers.
      const std::string modal = ExtrairGrupoModal(assinado, std::string_view(k.raiz) == "CTeOS" ? "rodoOS" : "rodo");
      // Stops here when the group was not found, so that an empty text does not go on to the
      // validator.
      ASSERT_FALSE(modal.empty());
      EXPECT_EQ(Validar(modal, k.schemaModal), "") << modal;
    }
    EXPECT_EQ(test::VerificarComXmlsec(assinado, "infCte"), "");
    test::Guardar(std::string(k.nome) + "-cte.xml", assinado);
  }
}

// The government purchase of ide: written only with a positive reduction,
// in the reduced form of the published layout, and read back whole.
// The documents a CT-e OS refers to are written after its service and
// read back: a BP-e by its key alone, another document by its number.
TEST(CTeWriter, DocumentsReferredToByTheCTeOSAreWrittenAndReadBack) {
  // The first document has both a key and a number, to show that the key wins: 999 is absent from
  // the expected text, and nDoc comes back empty after the read.
  TCTe c;
  test::FillCTeOS(c);
  auto& bpe = c.infCTeNorm.infDocRef.New();
  bpe.chBPe = test::kChaveCTe;
  bpe.nDoc = "999";
  auto& nf = c.infCTeNorm.infDocRef.New();
  // The number is written with its digits alone, so 12.345 becomes 12345. That is also the value
  // the reader returns, which is why the second write can match the first.
  nf.nDoc = "12.345";
  nf.serie = "1";
  nf.dEmi = dfe::EncodeDateTime(2026, 3, 1);
  nf.vDoc = 150.5;
  const std::string xml = Escrever(c);
  const std::string esperado = std::string("</infServico><infDocRef><chBPe>") + test::kChaveCTe +
                               "</chBPe></infDocRef><infDocRef><nDoc>12345</nDoc><serie>1</serie>"
                               "<dEmi>2026-03-01</dEmi><vDoc>150.50</vDoc></infDocRef>";
  EXPECT_NE(xml.find(esperado), std::string::npos) << xml;
  if (schema_sets::Present()) {
    auto ssl = test::Empresa();
    EXPECT_EQ(Validar(ssl->Assinar(xml, "CTeOS", "infCte"), "cteOS_v4.00.xsd"), "");
  }
  TCTe lido;
  TCTeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(lido.infCTeNorm.infDocRef.Count(), 2);
  EXPECT_EQ(lido.infCTeNorm.infDocRef.GetItem(0).chBPe, test::kChaveCTe);
  EXPECT_EQ(lido.infCTeNorm.infDocRef.GetItem(0).nDoc, "");
  EXPECT_EQ(lido.infCTeNorm.infDocRef.GetItem(1).nDoc, "12345");
  EXPECT_DOUBLE_EQ(double(lido.infCTeNorm.infDocRef.GetItem(1).vDoc), 150.5);
  EXPECT_EQ(Escrever(lido), xml);
}

TEST(CTeWriter, GovernmentPurchaseOfTheIdentification) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing: " << schema_sets::Folder();
  auto ssl = test::Empresa();
  // Reads a text into a fresh model. The check inside is EXPECT_TRUE because GoogleTest's ASSERT
  // macros return without a value and cannot be used in a function that returns a model.
  auto ler = [](const std::string& xml) {
    TCTe b;
    // The documents written have no delivery schedule, which a read leaves
    // as the model holds it: it starts as none.
    b.compl_.Entrega.TipoData = tdNaoInformado;
    b.compl_.Entrega.TipoHora = thNaoInformado;
    TCTeXmlReader r(&b);
    r.SetArquivo(xml);
    EXPECT_TRUE(r.LerXml());
    return b;
  };
  for (const auto& k : kTipos) {
    if (std::string(k.raiz) == "GTVe") continue;  // its identification has no such group
    SCOPED_TRACE(k.nome);
    TCTe c;
    k.preencher(c);
    // The first write, before the group is filled, shows that the fixture alone yields no
    // gCompraGov. The same model is then filled and written again.
    EXPECT_EQ(Escrever(c).find("<gCompraGov>"), std::string::npos);
    c.ide.gCompraGov.tpEnteGov = dfe::tcgEstados;
    c.ide.gCompraGov.pRedutor = 12.5;
    const std::string xml = Escrever(c);
    // The rate has four decimal places, so 12.5 is written as 12.5000. No tpOperGov or refDFeAnt
    // follows, as neither was given.
    EXPECT_NE(xml.find("<gCompraGov><tpEnteGov>2</tpEnteGov><pRedutor>12.5000</pRedutor></gCompraGov>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(Validar(ssl->Assinar(xml, k.raiz, "infCte"), k.schema), "");
    TCTe b = ler(xml);
    EXPECT_EQ(b.ide.gCompraGov.tpEnteGov, dfe::tcgEstados);
    EXPECT_DOUBLE_EQ(b.ide.gCompraGov.pRedutor, 12.5);
    EXPECT_EQ(Escrever(b), xml);
  }
  // A kind of operation and previous documents, when given, are kept.
  TCTe c;
  test::FillCTe(c);
  c.ide.gCompraGov.tpEnteGov = dfe::tcgMunicipios;
  c.ide.gCompraGov.pRedutor = 3;
  c.ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  // Forty-four sevens have the length of an access key and nothing more. This second part compares
  // texts without a schema validation.
  c.ide.gCompraGov.refDFe.New().refDFeAnt = std::string(44, '7');
  const std::string xml = Escrever(c);
  // Each previous key sits directly in gCompraGov as refDFeAnt, after tpOperGov; the refDFe list
  // of the model has no element of its own.
  EXPECT_NE(xml.find("<gCompraGov><tpEnteGov>4</tpEnteGov><pRedutor>3.0000</pRedutor><tpOperGov>1</tpOperGov>"
                     "<refDFeAnt>" + std::string(44, '7') + "</refDFeAnt></gCompraGov>"),
            std::string::npos);
  TCTe b = ler(xml);
  EXPECT_EQ(b.ide.gCompraGov.tpOperGov, dfe::togFornecimento);
  ASSERT_EQ(b.ide.gCompraGov.refDFe.Count(), 1);
  EXPECT_EQ(Escrever(b), xml);
}

// The writer builds the key from the fields and stores it in the model. An Id already there, such
// as CTe999, is replaced and has no influence on the result.
TEST(CTeWriter, KeyAndIdentificationAreRebuiltFromTheFields) {
  TCTe c;
  test::FillCTe(c);
  // A zero code asks the writer to choose one. Its value is not fixed, so the checks below hold it
  // to the range 1 to 99999999 and then compare the key with whatever was chosen.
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
  // The code takes eight digits of the key from index 35. Adding 100000000 and dropping the
  // leading 1 pads with zeros: 1234 gives 100001234, then 00001234.
  EXPECT_EQ(chave.substr(35, 8), std::to_string(100000000 + c.ide.cCT).substr(1));
  EXPECT_EQ(c.ide.cDV, chave.back() - '0');
  EXPECT_EQ(chave.substr(20, 2), "57");
  EXPECT_EQ(w->ObterNomeArquivo(), chave + "-cte.xml");
}

TEST(CTeWriter, HomologationNamesThePartiesAndAlertsCountLists) {
  TCTe c;
  test::FillCTe(c);
  // Adds ten entries to the one the fixture brings, making eleven, one above the maximum of ten.
  // All eleven are still written: the limit raises an alert and does not cut the list.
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
  // The alerts must be read before the next Escrever, which destroys the writer that w points to.
  // One alert is expected for the list as a whole.
  for (const auto& a : w->ListaDeAlertas())
    if (a.find("autXML") != std::string::npos &&
        a.find("Número de ocorrências maior que o máximo permitido - Máximo 10") != std::string::npos)
      ++alertas;
  EXPECT_EQ(alertas, 1) << w->ListaDeAlertas().Text();

  // Layout 3 spells the homologation name with a hyphen, CT-E, where layout 4 has CTE. The version
  // stays 3 for the production check that follows, where the notice must vanish.
  c.infCTe.versao = 3.0;
  const std::string v3 = Escrever(c);
  EXPECT_NE(v3.find("CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO"), std::string::npos);
  c.ide.tpAmb = dfe::taProducao;
  EXPECT_EQ(Escrever(c).find("HOMOLOGACAO"), std::string::npos);
}

// With protocol data in the model, the document comes out inside an envelope whose name depends on
// the kind. The envelope carries versao for all four kinds; the inner root carries it for CTeOS
// and GTVe alone.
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
    // The 15 characters compared are the exact length of the versao attribute with its leading
    // space and closing bracket. Comparing the result with versaoNaRaiz tests absence as well as
    // presence.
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
  // Moves the selector to cst45 without filling ICMS45 here. The ICMS element must still appear,
  // with nothing inside.
  d.imp.ICMS.SituTrib = dfe::cst45;
  const std::string x = Escrever(d);
  EXPECT_EQ(x.find("TAXA ZERADA"), std::string::npos);
  EXPECT_EQ(x.find("<vComp>10.00</vComp>"), std::string::npos);
  EXPECT_NE(x.find("<imp><ICMS></ICMS>"), std::string::npos) << x;

  // A foreign addressee: zero CNPJ, EXTERIOR, EX; a 0 country becomes 1058.
  TCTe e;
  test::FillCTe(e);
  // The check looks at the model, not the text, because the writer stores the replacement 1058 in
  // the address itself.
  e.dest.enderDest.cPais = 0;
  Escrever(e);
  EXPECT_EQ(e.dest.enderDest.cPais, 1058);
  // Any trace of the fixture's Brazilian address must give way: with country 1600, the tax number,
  // city and state are all replaced in the text, while the country code and name given here are
  // kept.
  e.dest.enderDest.cPais = 1600;
  e.dest.enderDest.xPais = "CHINA";
  const std::string ex = Escrever(e);
  EXPECT_NE(ex.find("<dest><CNPJ>00000000000000</CNPJ>"), std::string::npos) << ex;
  EXPECT_NE(ex.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun>"), std::string::npos);
  EXPECT_NE(ex.find("<UF>EX</UF><cPais>1600</cPais><xPais>CHINA</xPais>"), std::string::npos);

  // A paper invoice's number goes with its digits only.
  TCTe nf;
  test::FillCTe(nf);
  // Dot and hyphen go but leading zeros stay, so 000.123-4 becomes 0001234: the number is filtered
  // as text, not converted.
  test::NovaNotaPapel(nf, "000.123-4");
  const std::string nfx = Escrever(nf);
  EXPECT_NE(nfx.find("<serie>1</serie><nDoc>0001234</nDoc><dEmi>2026-03-01</dEmi>"), std::string::npos) << nfx;

  // Contingency writes dhCont and xJust; a globalised CT-e alerts.
  TCTe f;
  test::FillCTe(f);
  f.ide.tpEmis = dfe::teFSDA;
  f.ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  f.ide.xJust = "Falha de comunicacao com a SEFAZ";
  // The alert does not suppress the field: indGlobalizado is expected in the text and in the alert
  // list alike.
  f.ide.indGlobalizado = dfe::tiSim;
  TCTeXmlWriter* w = nullptr;
  const std::string fx = Escrever(f, &w);
  EXPECT_NE(fx.find("<dhCont>2026-03-10T09:00:00-03:00</dhCont><xJust>Falha de comunicacao com a SEFAZ</xJust>"),
            std::string::npos);
  EXPECT_NE(fx.find("<indGlobalizado>1</indGlobalizado>"), std::string::npos);
  EXPECT_NE(w->ListaDeAlertas().Text().find("A NT 2026.004 v1.02 eliminou o CTe Globalizado"), std::string::npos);
}

TEST(CTeWriter, ObservationFieldNamesAreMeasuredInCharacters) {
  // The field name of an observation may hold up to 20 characters, accented
  // ones counting one each; a longer or an empty name is alerted, and the
  // observation is written all the same.
  struct TCaso {
    const char* xCampo;
    const char* alerta;  // nullptr: none
  } casos[] = {
      {"Informação Adicional", nullptr},  // 20 characters, 22 bytes
      {"Informação Adicional1", "Tamanho maior que o máximo permitido"},
      {"   ", "Nenhum valor informado"},
  };
  for (const auto& caso : casos) {
    for (const bool fisco : {false, true}) {
      TCTe c;
      test::FillCTe(c);
      // Both lists follow the same rule, so one loop serves them. The choice yields a reference to
      // the model's own list, so New adds to the model that is written.
      auto& obs = (fisco ? c.compl_.ObsFisco : c.compl_.ObsCont).New();
      obs.xCampo = caso.xCampo;
      obs.xTexto = "Entregar pela manhã";
      TCTeXmlWriter* w = nullptr;
      const std::string xml = Escrever(c, &w);
      const std::string grupo = fisco ? "ObsFisco" : "ObsCont";
      // The name is expected unchanged in all three cases, the three blanks included, although the
      // blank name is alerted as having no value.
      EXPECT_NE(xml.find("<" + grupo + " xCampo=\"" + caso.xCampo + "\"><xTexto>"), std::string::npos)
          << caso.xCampo << "\n" << xml;
      int alertas = 0;
      for (const auto& a : w->ListaDeAlertas())
        if (a.find("xCampo") != std::string::npos) {
          ++alertas;
          if (caso.alerta) EXPECT_NE(a.find(caso.alerta), std::string::npos) << a;
        }
      // A faulty name must give exactly one alert. The blank name, for example, is reported as
      // empty and not a second time for its size.
      EXPECT_EQ(alertas, caso.alerta ? 1 : 0) << caso.xCampo << "\n" << w->ListaDeAlertas().Text();
    }
  }
}

// A digest without the signature value and certificate writes no Signature element. Once all three
// are filled it appears, and the writer points the URI at the Id it has just rebuilt, which is why
// the URI is compared after the write.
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
  // The address contains an ampersand, which ordinary XML text would have to escape; a CDATA
  // section carries it raw. The search covers the opening of the section and the address as far as
  // its host and first folder.
  c.infCTeSupl.qrCodCTe = "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=123&tpAmb=2";
  const std::string xml = Escrever(c);
  EXPECT_NE(xml.find("<infCTeSupl><qrCodCTe><![CDATA[https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/"),
            std::string::npos)
      << xml;
}

}  // namespace
}  // namespace quinvo::cte

namespace quinvo::cte {
namespace {

// One modal other than road. elemento names the group to cut from the signed text, and preencher
// fills that group on top of the normal CT-e fixture. The fillers are lambdas without captures, as
// a plain function pointer requires.
struct TModalCaso {
  const char* nome;
  const char* elemento;
  dfe::TModal modal;
  const char* schema;
  void (*preencher)(TCTe&);
};
const TModalCaso kModais[] = {
    {"aereo", "aereo", dfe::mdAereo, "cteModalAereo_v4.00.xsd",
     [](TCTe& c) {
       auto& a = c.infCTeNorm.aereo;
       a.nMinu = 123456789;
       a.dPrevAereo = dfe::EncodeDateTime(2026, 3, 12);
       a.natCarga.xDime = "100X50X30";
       // The order of the two handling codes counts: the test looks for 08 immediately followed by
       // 12.
       a.natCarga.cinfManu.New().nInfManu = imAPCC;
       a.natCarga.cinfManu.New().nInfManu = imPI967;
       a.tarifa.CL = "G";
       a.tarifa.vTar = 350;
       auto& p = a.peri.New();
       p.nONU = "1203";
       p.qTotEmb = "10 TAMBORES";
       p.qTotProd = "200";
       p.uniAP = umLitros;
     }},
    {"aquaviario", "aquav", dfe::mdAquaviario, "cteModalAquaviario_v4.00.xsd",
     [](TCTe& c) {
       auto& a = c.infCTeNorm.aquav;
       a.vPrest = 1500;
       a.vAFRMM = 375;
       a.xNavio = "NAVIO QUINVO";
       a.balsa.New().xBalsa = "BALSA 1";
       a.direc = drSul;
       a.irin = "PP1234";
       a.tpNav = dfe::tnCabotagem;
       auto& ct = a.detCont.New();
       ct.nCont = "MSCU1234567";
       ct.Lacre.New().nLacre = "L-77";
       auto& nfe = ct.infDoc.infNFe.New();
       nfe.chave = test::kChaveNFe;
       nfe.unidRat = 2.5;
     }},
    {"ferroviario", "ferrov", dfe::mdFerroviario, "cteModalFerroviario_v4.00.xsd",
     [](TCTe& c) {
       auto& f = c.infCTeNorm.ferrov;
       f.tpTraf = ttMutuo;
       f.fluxo = "F123";
       f.trafMut.respFat = tmOrigem;
       f.trafMut.ferrEmi = tmDestino;
       f.trafMut.vFrete = 900;
       auto& fe = f.ferroEnv.New();
       fe.CNPJ = "11222333000181";
       fe.IE = "110042490114";
       fe.xNome = "FERROVIA PARCEIRA";
       fe.enderFerro.xLgr = "RUA DOS TRILHOS";
       fe.enderFerro.nro = "5";
       fe.enderFerro.xBairro = "CENTRO";
       fe.enderFerro.cMun = 3550308;
       fe.enderFerro.xMun = "SAO PAULO";
       fe.enderFerro.CEP = 1001000;
       fe.enderFerro.UF = "SP";
     }},
    {"dutoviario", "duto", dfe::mdDutoviario, "cteModalDutoviario_v4.00.xsd",
     [](TCTe& c) {
       auto& d = c.infCTeNorm.duto;
       // Six decimals go in, yet the reader keeps four places of this tariff. The texts can match
       // after a read only if the first one already holds no precision beyond those four.
       d.vTar = 1.234567;
       d.dIni = dfe::EncodeDateTime(2026, 3, 1);
       d.dFim = dfe::EncodeDateTime(2026, 3, 31);
       d.classDuto = tcdGasoduto;
       d.tpContratacao = tcPontaPonto;
       d.codPontoEntrada = "PE01";
       d.codPontoSaida = "PS02";
     }},
    {"multimodal", "multimodal", dfe::mdMultimodal, "cteMultiModal_v4.00.xsd",
     [](TCTe& c) {
       auto& m = c.infCTeNorm.multimodal;
       m.COTM = "COTM-0001";
       m.indNegociavel = inNegociavel;
       m.xSeg = "SEGURADORA QUINVO";
       m.CNPJ = "11222333000181";
       m.nApol = "AP-1";
       m.nAver = "AV-1";
     }},
};

TEST(CTeWriter, EveryOtherModalValidatesAgainstItsSchemaAndReadsBack) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  auto ssl = test::Empresa();
  for (const auto& k : kModais) {
    SCOPED_TRACE(k.nome);
    TCTe c;
    test::FillCTe(c);
    c.ide.modal = k.modal;
    // Clears the road data of the fixture, so that the model holds just the modal group under
    // test.
    c.infCTeNorm.rodo = TRodo{};
    k.preencher(c);
    // Two writers are alive at once in this test, so they are locals; the single slot behind
    // Escrever holds one at a time.
    TCTeXmlWriter w(c);
    w.GerarXml();
    const std::string assinado = ssl->Assinar(w.Xml(), "CTe", "infCte");
    EXPECT_EQ(test::Validar(assinado, "cte_v4.00.xsd"), "");
    const std::string modal = ExtrairGrupoModal(assinado, k.elemento);
    EXPECT_EQ(test::Validar(modal, k.schema), "") << modal;
    EXPECT_NE(assinado.find("<infModal versaoModal=\"4.00\">"), std::string::npos);
    if (k.modal == dfe::mdAereo) EXPECT_NE(modal.find("<cInfManu>08</cInfManu><cInfManu>12</cInfManu>"), std::string::npos);
    TCTe lido;
    lido.compl_.Entrega.TipoData = tdNaoInformado;  // no schedule written, none read
    lido.compl_.Entrega.TipoHora = thNaoInformado;
    TCTeXmlReader r(&lido);
    // Reads the unsigned text, because the second write is compared with it; the signed copy
    // serves the schema checks.
    r.SetArquivo(w.Xml());
    ASSERT_TRUE(r.LerXml());
    TCTeXmlWriter w2(lido);
    w2.GerarXml();
    const std::string a1 = w.Xml(), a2 = w2.Xml();
    // Finds the first differing character so that a failure shows a window instead of two whole
    // documents. A difference at 500 prints 200 characters from 420; one within the first 80
    // prints from the start. The index cannot pass the end of the shorter text, so both substr
    // calls stay in range.
    size_t i = 0;
    while (i < a1.size() && i < a2.size() && a1[i] == a2[i]) ++i;
    EXPECT_EQ(a2, a1) << a1.substr(i > 80 ? i - 80 : 0, 200) << "\n---\n" << a2.substr(i > 80 ? i - 80 : 0, 200);
    test::Guardar(std::string("modal-") + k.nome + "-cte.xml", assinado);
  }
}

}  // namespace
}  // namespace quinvo::cte
