#include "cte/xml/cte_reader.h"

#include <gtest/gtest.h>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/states/time_zone.h"

namespace quinvo::cte {
namespace {

std::string Escrever(TCTe& c) {
  TCTeXmlWriter w(c);
  w.GerarXml();
  return w.Xml();
}

void Ler(TCTe& c, const std::string& xml) {
  TCTeXmlReader r(&c);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
}

std::string Erro(const std::string& xml) {
  TCTe c;
  TCTeXmlReader r(&c);
  r.SetArquivo(xml);
  try {
    r.LerXml();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

struct TTipo {
  const char* nome;
  void (*preencher)(TCTe&);
  const char* raiz;         // the signed element
  const char* schemaProc;   // the processed document's schema
};
constexpr TTipo kTipos[] = {
    {"rodoviario", test::FillCTe, "CTe", "procCTe_v4.00.xsd"},
    {"os", test::FillCTeOS, "CTeOS", "procCTeOS_v4.00.xsd"},
    {"gtve", test::FillGTVe, "GTVe", "procGTVe_v4.00.xsd"},
    {"simplificado", test::FillCTeSimp, "CTeSimp", "procCTeSimp_v4.00.xsd"},
};

// Fills the groups the plain fixtures leave empty, so the round trip
// passes through them too. The documents carried are paper invoices in
// place of the fixture's NF-e (the layout takes one kind of document).
void Enriquecer(TCTe& c) {
  auto& norm = c.infCTeNorm;
  norm.infDoc.infNFe.Clear();
  auto& nf = norm.infDoc.infNF.New();
  nf.serie = "1";
  nf.nDoc = "123";
  nf.dEmi = dfe::EncodeDateTime(2026, 3, 1);
  nf.vProd = 10;
  nf.vNF = 10;
  nf.nCFOP = 5102;
  auto& ut = nf.infUnidTransp.New();
  ut.tpUnidTransp = dfe::utRodoReboque;
  ut.idUnidTransp = "ABC1234";
  ut.lacUnidTransp.New().nLacre = "L-1";
  ut.infUnidCarga.New().idUnidCarga = "CX9";
  ut.qtdRat = 1.5;
  auto& em = norm.docAnt.emiDocAnt.New();
  em.CNPJCPF = "11222333000181";
  em.IE = "110042490114";
  em.UF = "SP";
  em.xNome = "TRANSPORTADORA ANTERIOR";
  em.idDocAnt.New().idDocAntEle.New().chCTe = test::kChaveCTe;
  auto& occ = norm.rodo.occ.New();
  occ.nOcc = 77;
  occ.dEmi = dfe::EncodeDateTime(2026, 3, 9);
  occ.emiOcc.CNPJ = "11222333000181";
  occ.emiOcc.IE = "110042490114";
  occ.emiOcc.UF = "SP";
  auto& dup = norm.cobr.dup.New();
  dup.nDup = "001";
  dup.dVenc = dfe::EncodeDateTime(2026, 4, 10);
  dup.vDup = 1500;
  norm.cobr.fat.nFat = "F-1";
  norm.cobr.fat.vOrig = 1500;
  norm.cobr.fat.vLiq = 1500;
  c.compl_.Entrega.TipoData = tdNoPeriodo;
  c.compl_.Entrega.noPeriodo.tpPer = tdNoPeriodo;
  c.compl_.Entrega.noPeriodo.dIni = dfe::EncodeDateTime(2026, 3, 11);
  c.compl_.Entrega.noPeriodo.dFim = dfe::EncodeDateTime(2026, 3, 12);
  c.compl_.Entrega.TipoHora = thNoIntervalo;
  c.compl_.Entrega.noInter.tpHor = thNoIntervalo;
  c.compl_.Entrega.noInter.hIni = dfe::EncodeDateTime(1899, 12, 30, 8, 0, 0);
  c.compl_.Entrega.noInter.hFim = dfe::EncodeDateTime(1899, 12, 30, 18, 30, 0);
  c.compl_.ObsFisco.New() = {"FISCO", "Texto ao fisco"};
  c.imp.ICMS.SituTrib = dfe::cst20;
  c.imp.ICMS.ICMS20.CST = dfe::cst20;
  c.imp.ICMS.ICMS20.pRedBC = 10;
  c.imp.ICMS.ICMS20.vBC = 1350;
  c.imp.ICMS.ICMS20.pICMS = 12;
  c.imp.ICMS.ICMS20.vICMS = 162;
}

TEST(CTeReader, WriterReaderWriterGivesTheSameTextBareAndProcessed) {
  for (const auto& k : kTipos) {
    for (bool processado : {false, true}) {
      SCOPED_TRACE(std::string(k.nome) + (processado ? " processado" : ""));
      TCTe a;
      k.preencher(a);
      if (std::string(k.nome) == "rodoviario") Enriquecer(a);
      if (processado) {
        // As the service hands it back: the signed document and the
        // protocol of its own key.
        const std::string assinado = test::Empresa()->Assinar(Escrever(a), k.raiz, "infCte");
        a = TCTe();
        Ler(a, assinado);
        ASSERT_FALSE(a.signature.SignatureValue.empty());
        a.procCTe.tpAmb = dfe::taHomologacao;
        a.procCTe.verAplic = "SP-CTe-1";
        a.procCTe.chDFe = dfe::RemoverPrefixoChave(a.infCTe.Id);
        a.procCTe.nProt = "135260000012345";
        a.procCTe.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        a.procCTe.cStat = 100;
        a.procCTe.xMotivo = "Autorizado o uso do CT-e";
        a.procCTe.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
      }
      const std::string primeiro = Escrever(a);
      TCTe b;
      Ler(b, primeiro);
      EXPECT_EQ(Escrever(b), primeiro);
      if (processado) {
        EXPECT_EQ(b.procCTe.nProt, "135260000012345");
        EXPECT_EQ(b.procCTe.chDFe.size(), 44u);
        if (schema_sets::Present()) EXPECT_EQ(test::Validar(primeiro, k.schemaProc), "") << primeiro;
        EXPECT_EQ(test::VerificarComXmlsec(primeiro, "infCte"), "");
        test::Guardar(std::string(k.nome) + "-procCTe.xml", primeiro);
      } else {
        EXPECT_EQ(b.procCTe.nProt, "");
      }
    }
  }
}

// The text of element tag with its last six characters (the offset)
// replaced.
std::string ComFuso(std::string xml, const std::string& tag, const std::string& fuso) {
  const size_t fim = xml.find("</" + tag + ">");
  if (fim != std::string::npos && fim >= 6) xml.replace(fim - 6, 6, fuso);
  return xml;
}

// The date-times are read without their offsets: written back, a CT-e takes
// the offset of its state by the writer's settings, as a new one does.
TEST(CTeReader, DateTimesAreWrittenBackWithTheStatesOffset) {
  TCTe a;
  test::FillCTe(a);
  a.ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  a.ide.xJust = "Falha de comunicacao com a SEFAZ de origem";
  a.ide.tpEmis = dfe::teFSDA;
  std::string xml = Escrever(a);
  xml = ComFuso(ComFuso(xml, "dhEmi", "-02:00"), "dhCont", "-05:00");
  TCTe b;
  Ler(b, xml);
  EXPECT_EQ(b.ide.dhEmi, a.ide.dhEmi);
  EXPECT_EQ(b.ide.dhCont, a.ide.dhCont);
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzManual);
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetTimeZoneStr("-03:00");
  const std::string outra = Escrever(b);
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzSistema);
  EXPECT_NE(outra.find("T10:20:30-03:00</dhEmi>"), std::string::npos) << outra;
  EXPECT_NE(outra.find("T09:00:00-03:00</dhCont>"), std::string::npos) << outra;
}

// A cargo-unit number is written as given, with only the field's own size
// rule: no pattern of letters and digits is imposed on it.
TEST(CTeWriter, CargoUnitNumbersAreWrittenAsGiven) {
  for (const char* id : {"CX9", "CX-9", "cx9"}) {
    TCTe c;
    test::FillCTe(c);
    test::NovaNotaPapel(c).infUnidCarga.New().idUnidCarga = id;
    TCTeXmlWriter w(c);
    w.GerarXml();
    const std::string alertas = w.ListaDeAlertas().Text();
    EXPECT_EQ(alertas.find("idUnidCarga"), std::string::npos) << id << ": " << alertas;
    EXPECT_NE(w.Xml().find(std::string("<idUnidCarga>") + id + "</idUnidCarga>"), std::string::npos) << id;
  }
}

TEST(CTeReader, BillingOfTheSimplifiedCTeLandsWhereTheImportReadsIt) {
  TCTe a;
  test::FillCTeSimp(a);
  a.cobr.dup.New().nDup = "9";
  TCTe b;
  Ler(b, Escrever(a));
  ASSERT_EQ(b.infCTeNorm.cobr.dup.Count(), 1);
  EXPECT_EQ(b.infCTeNorm.cobr.dup.GetItem(0).nDup, "9");
  EXPECT_EQ(b.det.Count(), 2);
}

TEST(CTeReader, RefusesWhatIsNotACTe) {
  TCTe os;
  test::FillCTeOS(os);
  std::string xml = Escrever(os);
  EXPECT_EQ(Erro(""), "Arquivo Xml do CTe não carregado.");
  EXPECT_EQ(Erro("<cteProc versao=\"4.00\">" + xml + "</cteProc>"), "Arquivo Xml incorreto.");
  EXPECT_EQ(Erro("<procCTe><CTe/></procCTe>"), "Arquivo Xml incorreto.");
  EXPECT_EQ(Erro("<CTe><infCte versao=\"4.00\"/></CTe>"), "Não encontrei o atributo: Id.");
  EXPECT_EQ(Erro("<CTe><infCte Id=\"CTe1\"/></CTe>"), "Não encontrei o atributo: versão.");
  const std::string doctype = Erro("<!DOCTYPE CTe [<!ENTITY x \"y\">]><CTe><infCte Id=\"a\" versao=\"4.00\"/></CTe>");
  EXPECT_NE(doctype, "(no error)");
  EXPECT_NE(doctype.find("DOCTYPE"), std::string::npos) << doctype;
  TCTeXmlReader semDestino(nullptr);
  semDestino.SetArquivo(xml);
  EXPECT_THROW(semDestino.LerXml(), dfe::EFiscException);
}

// The identification every CT-e carries: the whole numbers and the codes
// that a reader cannot do without.
constexpr const char* kIde =
    "<CFOP>5353</CFOP><serie>1</serie><tpImp>1</tpImp><tpEmis>1</tpEmis><tpAmb>2</tpAmb><modal>01</modal>";

std::string Documento(const std::string& ide, const std::string& resto = "", const char* versao = "4.00") {
  return std::string("<CTe><infCte Id=\"CTe1\" versao=\"") + versao + "\"><ide>" + ide + "</ide>" + resto +
         "</infCte></CTe>";
}

TEST(CTeReader, VersionTextsAndListsAreReadAgainEachTime) {
  TCTe c;
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<autXML><CPF>11144477735</CPF></autXML>", "3,00"));
  EXPECT_DOUBLE_EQ(c.infCTe.versao, 3.0);
  EXPECT_EQ(c.autXML.Count(), 1);
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "", "1.234,5"));
  EXPECT_DOUBLE_EQ(c.infCTe.versao, 1234.5);
  EXPECT_EQ(c.autXML.Count(), 0);
  // A tpCTe 4 is read as a GTV-e whatever its model.
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod><tpCTe>4</tpCTe>", "<detGTV><qCarga>2.0000</qCarga></detGTV>"));
  EXPECT_DOUBLE_EQ(c.detGTV.qCarga, 2.0);
}

// The shared fiscal codes stop the read on a text outside their table, a
// missing element included; the CT-e's own codes fall back to their first.
TEST(CTeReader, SharedCodesOutsideTheirTableStopTheRead) {
  struct TCaso {
    std::string ide;
    std::string resto;
    std::string erro;
  };
  const std::string base = std::string(kIde) + "<mod>57</mod>";
  auto sem = [&](const std::string& tag) {
    std::string s = base;
    const size_t i = s.find("<" + tag + ">");
    s.erase(i, s.find("</" + tag + ">") - i + tag.size() + 3);
    return s;
  };
  const std::string icms = "<imp><ICMS><ICMS00><CST>07</CST></ICMS00></ICMS></imp>";
  const TCaso casos[] = {
      {base + "<tpImp>9</tpImp>", "", ""},  // the first tpImp wins
      {sem("tpImp") + "<tpImp>7</tpImp>", "", "Valor string inválido para TFiscTipoImpressao: 7"},
      {sem("tpImp"), "", "Valor string inválido para TFiscTipoImpressao: "},
      {sem("tpEmis") + "<tpEmis>0</tpEmis>", "", "Valor string inválido para TFiscTipoEmissao: 0"},
      {sem("tpAmb"), "", "Valor string inválido para TFiscTipoAmbiente: "},
      {sem("modal") + "<modal>1</modal>", "", "Valor string inválido para TModal: 1"},
      {base + "<procEmi>5</procEmi>", "", "Valor string inválido para TFiscProcessoEmissao: 5"},
      {base + "<indIEToma>3</indIEToma>", "", "Valor string inválido para TindIEDest: 3"},
      {base, icms, "Valor string inválido para TCSTIcms: 07"},
      {base, "<imp><ICMS><ICMSSN><CST>99</CST><indSN>1</indSN></ICMSSN></ICMS></imp>",
       "Valor string inválido para TCSTIcms: 99"},
      {std::string(kIde), "<toma><CNPJ>11222333000181</CNPJ><indIEToma>4</indIEToma></toma>",
       "Valor string inválido para TindIEDest: 4"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.ide + k.resto);
    std::string ide = k.ide;
    // The taker group of the CT-e OS.
    if (k.resto.starts_with("<toma>")) ide += "<mod>67</mod>";
    const std::string e = Erro(Documento(ide, k.resto));
    EXPECT_EQ(e, k.erro.empty() ? "(no error)" : k.erro);
  }
  // tpCTe, tpServ and CRT never fail.
  TCTe c;
  Ler(c, Documento(base + "<tpCTe>9</tpCTe><tpServ>5</tpServ>", "<emit><CRT>7</CRT></emit>"));
  EXPECT_EQ(c.ide.tpCTe, tcNormal);
  EXPECT_EQ(c.ide.tpServ, tsNormal);
  EXPECT_EQ(c.emit.CRT, crtNenhum);
}

// CFOP, model and series are whole numbers the read cannot do without.
TEST(CTeReader, WholeNumbersOfTheIdentificationStopTheReadWhenMissingOrNotNumbers) {
  for (const std::string ide : {"<serie>1</serie><mod>57</mod>", "<CFOP>5353</CFOP><serie>1</serie><mod>5X</mod>",
                                "<CFOP>5353</CFOP><mod>57</mod>", "<CFOP>99999999999</CFOP><serie>1</serie><mod>57</mod>",
                                "<CFOP>5.353</CFOP><serie>1</serie><mod>57</mod>",
                                "<CFOP>5353</CFOP><serie>1,0</serie><mod>57</mod>"}) {
    SCOPED_TRACE(ide);
    const std::string e = Erro(Documento(ide + "<tpImp>1</tpImp><tpEmis>1</tpEmis><tpAmb>2</tpAmb><modal>01</modal>"));
    EXPECT_NE(e, "(no error)");
    EXPECT_EQ(e.find("Valor string"), std::string::npos) << e;
  }
}

// Codes read only when present keep what the model held; the payment form,
// the ICMS relief and its benefit code are never read.
TEST(CTeReader, CodesReadOnlyWhenPresentKeepTheModelAndUnreadFieldsStay) {
  TCTe c;
  c.ide.procEmi = dfe::peAvulsaFisco;
  c.ide.retira = rtNao;
  c.ide.indIEToma = dfe::inNaoContribuinte;
  c.ide.forPag = fpOutros;
  c.ide.tpPagAnt = dfe::tpaPagServicoContinuado;
  c.toma.Toma = tmOutros;
  c.toma.indIEToma = dfe::inIsento;
  c.imp.ICMS.ICMS20.vICMSDeson = 7;
  c.imp.ICMS.ICMS20.cBenef = "SP000001";
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod><procEmi></procEmi><forPag>1</forPag>",
                   "<imp><ICMS><ICMS20><CST>20</CST><pRedBC>1.00</pRedBC><vBC>1.00</vBC><pICMS>12.00</pICMS>"
                   "<vICMS>0.12</vICMS><vICMSDeson>9.00</vICMSDeson><cBenef>SP999999</cBenef></ICMS20></ICMS></imp>"));
  EXPECT_EQ(c.ide.procEmi, dfe::peAvulsaFisco);
  EXPECT_EQ(c.ide.retira, rtNao);
  EXPECT_EQ(c.ide.indIEToma, dfe::inNaoContribuinte);
  EXPECT_EQ(c.ide.forPag, fpOutros);
  EXPECT_EQ(c.ide.tpPagAnt, dfe::tpaNenhum);
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst20);
  EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS20.vICMSDeson, 7);
  EXPECT_EQ(c.imp.ICMS.ICMS20.cBenef, "SP000001");
  // The taker of the CT-e OS keeps its code and indicator when they are absent.
  Ler(c, Documento(std::string(kIde) + "<mod>67</mod>", "<toma><CNPJ>11222333000181</CNPJ></toma>"));
  EXPECT_EQ(c.toma.Toma, tmOutros);
  EXPECT_EQ(c.toma.indIEToma, dfe::inIsento);
  EXPECT_EQ(c.toma.CNPJCPF, "11222333000181");
  Ler(c, Documento(std::string(kIde) + "<mod>67</mod><retira>1</retira>",
                   "<toma><CNPJ>11222333000181</CNPJ><indIEToma>9</indIEToma><toma>1</toma></toma>"));
  EXPECT_EQ(c.toma.Toma, tmExpedidor);
  EXPECT_EQ(c.toma.indIEToma, dfe::inNaoContribuinte);
  EXPECT_EQ(c.ide.retira, rtNao);
}

// Codes of the body of a normal CT-e that stop the read on a text outside
// their table (an absent one too when the empty text is no code).
TEST(CTeReader, BodyCodesOutsideTheirTableStopTheRead) {
  auto norm = [](const std::string& corpo) { return "<infCTeNorm>" + corpo + "</infCTeNorm>"; };
  const std::string nf = "<infDoc><infNF><mod>%</mod><serie>1</serie><nDoc>1</nDoc></infNF></infDoc>";
  auto com = [](std::string s, const std::string& v) { return s.replace(s.find('%'), 1, v); };
  const std::string unid = "<infDoc><infNFe><chave>1</chave><infUnidTransp>%<idUnidTransp>A</idUnidTransp>"
                           "</infUnidTransp></infNFe></infDoc>";
  const std::string qtd = "<infCarga><vCarga>1.00</vCarga><infQ><cUnid>%</cUnid><qCarga>1.0000</qCarga></infQ></infCarga>";
  const std::string sub = "<infCteSub><chCte>1</chCte><indAlteraToma>%</indAlteraToma></infCteSub>";
  const std::string propOS = "<infModal><rodoOS><veic><placa>ABC1234</placa><prop><CPF>11144477735</CPF>"
                             "<tpProp>%</tpProp></prop></veic></rodoOS></infModal>";
  const std::pair<std::string, std::string> casos[] = {
      {com(nf, "02"), "Valor string inválido para TModeloNF: 02"},
      {com(nf, ""), "Valor string inválido para TModeloNF: "},
      {com(unid, "<tpUnidTransp>8</tpUnidTransp>"), "Valor string inválido para TUnidTransp: 8"},
      {com(unid, ""), "Valor string inválido para TUnidTransp: "},
      {com(qtd, "09"), "Valor string inválido para TUnidMed: 09"},
      {com(sub, "2"), "Valor string inválido para TIndicador: 2"},
      {com(propOS, "3"), "Valor string inválido para TtpProp: 3"},
  };
  for (const auto& [corpo, erro] : casos) {
    SCOPED_TRACE(corpo);
    const bool os = corpo.find("rodoOS") != std::string::npos;
    EXPECT_EQ(Erro(Documento(std::string(kIde) + (os ? "<mod>67</mod>" : "<mod>57</mod>"), norm(corpo))), erro);
  }
  // A unit that is not a whole number is the platform's conversion error.
  for (const char* u : {"KG", "1,0", "0.001"}) {
    SCOPED_TRACE(u);
    const std::string e = Erro(Documento(std::string(kIde) + "<mod>57</mod>", norm(com(qtd, u))));
    EXPECT_NE(e, "(no error)");
    EXPECT_EQ(e.find("Valor string"), std::string::npos) << e;
  }
}

// Amounts take "," as well as "." (the last separator is the decimal one)
// and whole numbers their digits, in every group; money keeps four places.
TEST(CTeReader, AmountsTakeEitherSeparatorAndWholeNumbersTheirDigits) {
  TCTe c;
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod><nCT>N 000123</nCT>",
                   "<rem><CNPJ>11222333000181</CNPJ><enderReme><CEP>01310-100</CEP><cPais>1058</cPais></enderReme></rem>"
                   "<vPrest><vTPrest>1.234,56</vTPrest><vRec>1234.56</vRec><Comp><xNome>FRETE</xNome>"
                   "<vComp>10,5</vComp></Comp></vPrest>"
                   "<imp><ICMS><ICMS00><CST>00</CST><vBC>1.234,56</vBC><pICMS>12,00</pICMS></ICMS00></ICMS></imp>"
                   "<infCTeNorm><infCarga><vCarga>2.500,00</vCarga><infQ><cUnid>01</cUnid>"
                   "<qCarga>1,2345</qCarga></infQ></infCarga>"
                   "<infModal><duto><vTar>0,123456</vTar></duto></infModal></infCTeNorm>"));
  EXPECT_EQ(c.ide.nCT, 123);
  EXPECT_EQ(c.rem.enderReme.CEP, 1310100);
  EXPECT_DOUBLE_EQ(c.vPrest.vTPrest, 1234.56);
  EXPECT_DOUBLE_EQ(c.vPrest.vRec, 1234.56);
  EXPECT_DOUBLE_EQ(c.vPrest.Comp.GetItem(0).vComp, 10.5);
  EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.vBC, 1234.56);
  EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.pICMS, 12);
  EXPECT_DOUBLE_EQ(c.infCTeNorm.infCarga.vCarga, 2500);
  EXPECT_DOUBLE_EQ(c.infCTeNorm.infCarga.infQ.GetItem(0).qCarga, 1.2345);
  EXPECT_DOUBLE_EQ(c.infCTeNorm.duto.vTar, 0.1235);
}

// The interstate partition rate is read with the other end-state values;
// absent, it reads 0 over what the model held.
TEST(CTeReader, EndStateGroupReadsThePartitionRate) {
  TCTe c;
  const std::string com = "<imp><ICMSUFFim><vBCUFFim>100.00</vBCUFFim><pICMSInter>12.00</pICMSInter>"
                          "<pICMSInterPart>100.00</pICMSInterPart><vICMSUFFim>6.00</vICMSUFFim></ICMSUFFim></imp>";
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", com));
  EXPECT_DOUBLE_EQ(c.imp.ICMSUFFim.pICMSInterPart, 100);
  EXPECT_DOUBLE_EQ(c.imp.ICMSUFFim.vICMSUFFim, 6);
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<imp><ICMSUFFim><vBCUFFim>100.00</vBCUFFim><vICMSUFFim>6.00</vICMSUFFim></ICMSUFFim></imp>"));
  EXPECT_DOUBLE_EQ(c.imp.ICMSUFFim.pICMSInterPart, 0);
}

// The key's Id goes to the model as the document holds it, and the
// supplement is found whatever prefix it carries.
TEST(CTeReader, IdAsWrittenAndSupplementUnderAPrefix) {
  TCTe c;
  Ler(c, "<CTe xmlns:s=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\" CTe1 \" versao=\"4.00\"><ide>" +
             std::string(kIde) + "<mod>57</mod></ide></infCte><s:infCTeSupl><qrCodCTe><![CDATA[https://qr?chCTe=1]]>"
             "</qrCodCTe></s:infCTeSupl></CTe>");
  EXPECT_EQ(c.infCTe.Id, " CTe1 ");
  EXPECT_EQ(c.infCTeSupl.qrCodCTe, "https://qr?chCTe=1");
}

TEST(CTeReader, BodyGroupsKeepWhatIsAbsentAndReadTheirUnitsAndKeys) {
  TCTe c;
  c.infCTeNorm.infCteSub.indAlteraToma = dfe::tiSim;
  c.infCTeNorm.aquav.tpNav = dfe::tnCabotagem;
  c.infCteComp10.New().chCTe = "ANTIGA";
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<infCTeNorm><infCarga><vCarga>1.00</vCarga><infQ><cUnid>1</cUnid><qCarga>2.0000</qCarga></infQ>"
                   "</infCarga><docAnt><emiDocAnt><CNPJ>11222333000181</CNPJ><idDocAnt><idDocAntEle>"
                   "<chCTe>CHAVE-CTE</chCTe><chave>NAO-LIDA</chave></idDocAntEle></idDocAnt></emiDocAnt></docAnt>"
                   "<infModal><aquav><vPrest>1.00</vPrest><irin>IRIN</irin></aquav></infModal>"
                   "<infCteSub><chCte>SUBST</chCte></infCteSub></infCTeNorm>"));
  ASSERT_EQ(c.infCTeNorm.infCarga.infQ.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ.GetItem(0).cUnid, dfe::uKG);
  const auto& ele = c.infCTeNorm.docAnt.emiDocAnt.GetItem(0).idDocAnt.GetItem(0).idDocAntEle.GetItem(0);
  EXPECT_EQ(ele.chCTe, "CHAVE-CTE");
  EXPECT_EQ(ele.chave, "");
  EXPECT_EQ(c.infCTeNorm.infCteSub.chCte, "SUBST");
  EXPECT_EQ(c.infCTeNorm.infCteSub.indAlteraToma, dfe::tiSim);
  EXPECT_EQ(c.infCTeNorm.aquav.tpNav, dfe::tnCabotagem);
  // A navigation kind that comes is read; one outside its table stops the read.
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<infCTeNorm><infModal><aquav><vPrest>1.00</vPrest><tpNav>0</tpNav><irin>IRIN</irin></aquav>"
                   "</infModal></infCTeNorm>"));
  EXPECT_EQ(c.infCTeNorm.aquav.tpNav, dfe::tnInterior);
  EXPECT_EQ(Erro(Documento(std::string(kIde) + "<mod>57</mod>",
                           "<infCTeNorm><infModal><aquav><tpNav>2</tpNav></aquav></infModal></infCTeNorm>")),
            "Valor string inválido para TTipoNavegacao: 2");
  // Above layout 3 the complemented keys are emptied even when none comes.
  EXPECT_EQ(c.infCteComp10.Count(), 0);
  // A multimodal insurance without its insurer's group reads its policy.
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<infCTeNorm><infModal><multimodal><COTM>C1</COTM><indNegociavel>0</indNegociavel>"
                   "<seg><nApol>AP-9</nApol></seg></multimodal></infModal></infCTeNorm>"));
  EXPECT_EQ(c.infCTeNorm.multimodal.nApol, "AP-9");
  // Up to layout 3 only the first complemented key is kept.
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<infCteComp><chCTe>PRIMEIRA</chCTe></infCteComp><infCteComp><chCTe>SEGUNDA</chCTe></infCteComp>",
                   "3.00"));
  EXPECT_EQ(c.infCteComp.chave, "PRIMEIRA");
}

// The simplified CT-e takes the total of its taxes from its totals group;
// its substitute keeps the one of the taxes group.
TEST(CTeReader, TotalOfTheTaxesOfTheSimplifiedCTeComesFromItsTotals) {
  const std::string imp = "<imp><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS><vTotDFe>5.00</vTotDFe></imp>";
  for (const auto& [tipo, esperado] : {std::pair<const char*, double>{"5", 0}, {"6", 5}}) {
    SCOPED_TRACE(tipo);
    TCTe c;
    c.infCTeNorm.rodoOS.TAF = "MANTIDO";
    Ler(c, Documento(std::string(kIde) + "<mod>57</mod><tpCTe>" + tipo + "</tpCTe>",
                     "<infModal><rodoOS><TAF>LIDO</TAF></rodoOS></infModal>" + imp +
                         "<total><vTPrest>5.00</vTPrest><vTRec>5.00</vTRec></total>"));
    EXPECT_DOUBLE_EQ(c.imp.vTotDFe, esperado);
    EXPECT_DOUBLE_EQ(c.total.vTPrest, 5);
    EXPECT_EQ(c.infCTeNorm.rodoOS.TAF, "MANTIDO");
  }
}

// The delivery schedule changes only with an Entrega in the document; an
// ICMS45 absent from the document leaves the situation the model held.
TEST(CTeReader, AbsentDeliveryAndAbsentICMS45LeaveTheModelAlone) {
  TCTe c;
  c.compl_.Entrega.TipoData = tdNaData;
  c.compl_.Entrega.TipoHora = thNoHorario;
  c.imp.ICMS.SituTrib = dfe::cst45;
  c.imp.ICMS.ICMS45.CST = dfe::cst41;
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<compl><xObs>SEM AGENDA</xObs></compl>"
                   "<imp><ICMS><ICMS90><CST>90</CST></ICMS90></ICMS></imp>"));
  EXPECT_EQ(c.compl_.Entrega.TipoData, tdNaData);
  EXPECT_EQ(c.compl_.Entrega.TipoHora, thNoHorario);
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst90);
  c.imp.ICMS.SituTrib = dfe::cst45;
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<imp><vTotTrib>1.00</vTotTrib></imp>"));
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst45);
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<imp><ICMS><ICMS20><CST>20</CST></ICMS20></ICMS></imp>"));
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst20);
  // Present: the schedule starts over, then its subgroups decide.
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<compl><Entrega><semHora><tpHor>0</tpHor></semHora>"
                   "</Entrega></compl><imp><ICMS><ICMS45><CST>45</CST></ICMS45></ICMS></imp>"));
  EXPECT_EQ(c.compl_.Entrega.TipoData, tdNaoInformado);
  EXPECT_EQ(c.compl_.Entrega.TipoHora, thSemHorario);
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst20);
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>", "<imp><ICMS><ICMS45><CST>51</CST></ICMS45></ICMS></imp>"));
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst51);
}

// Air handling codes are the two-digit codes; a text of no code (the old
// one-digit form included) gives the first of the table.
TEST(CTeReader, AirHandlingCodesAreReadAsTwoDigitCodes) {
  TCTe c;
  Ler(c, Documento(std::string(kIde) + "<mod>57</mod>",
                   "<infCTeNorm><infModal><aereo><natCarga><cInfManu>08</cInfManu>"
                   "<cInfManu>2</cInfManu><cInfManu>12</cInfManu></natCarga>"
                   "</aereo></infModal></infCTeNorm>"));
  const auto& m = c.infCTeNorm.aereo.natCarga.cinfManu;
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m.GetItem(0).nInfManu, imAPCC);
  EXPECT_EQ(m.GetItem(1).nInfManu, imCEEAV);
  EXPECT_EQ(m.GetItem(2).nInfManu, imPI967);
}

// A field that stops the read leaves filled what comes before it in the
// document's order and untouched what comes after it.
TEST(CTeReader, AStoppingFieldKeepsWhatWasReadBeforeItOnly) {
  const std::string ide = std::string(kIde) + "<mod>57</mod>";
  struct Caso {
    const char* nome;
    std::string xml;
    bool (*antes)(const TCTe&);   // read before the stop
    bool (*depois)(const TCTe&);  // still the model's
  } casos[] = {
      {"CFOP", Documento("<cCT>7</cCT><CFOP>X</CFOP><natOp>VENDA</natOp>"),
       [](const TCTe& c) { return c.ide.cCT == 7; }, [](const TCTe& c) { return c.ide.natOp == "ANTES"; }},
      {"indIEToma", Documento(ide + "<xJust>CONTINGENCIA</xJust><indIEToma>7</indIEToma>"
                              "<dhSaidaOrig>2026-03-10T10:00:00-03:00</dhSaidaOrig>"),
       [](const TCTe& c) { return c.ide.xJust == "CONTINGENCIA"; },
       [](const TCTe& c) { return c.ide.dhSaidaOrig == dfe::EncodeDateTime(2020, 1, 1); }},
      {"CST", Documento(ide, "<imp><vTotTrib>3.00</vTotTrib><ICMS><ICMS00><CST>77</CST></ICMS00></ICMS>"
                             "<vTotDFe>9.00</vTotDFe></imp>"),
       [](const TCTe& c) { return c.imp.vTotTrib == 3; }, [](const TCTe& c) { return c.imp.vTotDFe == 1; }},
      {"indAlteraToma", Documento(ide, "<infCTeNorm><infCteSub><chCte>SUBST</chCte><indAlteraToma>X</indAlteraToma>"
                                       "<tomaICMS><refNFe>NOVA</refNFe></tomaICMS></infCteSub></infCTeNorm>"),
       [](const TCTe& c) { return c.infCTeNorm.infCteSub.chCte == "SUBST"; },
       [](const TCTe& c) { return c.infCTeNorm.infCteSub.tomaICMS.refNFe == "ANTES"; }},
      {"mod do infNF", Documento(ide, "<infCTeNorm><refCTeCanc>CANC</refCTeCanc><infDoc><infNF><mod>99</mod></infNF>"
                                      "<infNFe><chave>NOVA</chave></infNFe></infDoc></infCTeNorm>"),
       [](const TCTe& c) { return c.infCTeNorm.refCTeCanc == "CANC"; },
       [](const TCTe& c) { return c.infCTeNorm.infDoc.infNFe.GetItem(0).chave == "ANTES"; }},
      {"tpUnidTransp", Documento(ide, "<infCTeNorm><infDoc><infNFe><chave>K</chave><infUnidTransp>"
                                      "<tpUnidTransp>9</tpUnidTransp></infUnidTransp><infUnidCarga>"
                                      "<idUnidCarga>CX</idUnidCarga></infUnidCarga></infNFe></infDoc></infCTeNorm>"),
       [](const TCTe& c) { return c.infCTeNorm.infDoc.infNFe.GetItem(0).chave == "K"; },
       [](const TCTe& c) { return c.infCTeNorm.infDoc.infNFe.GetItem(0).infUnidCarga.Count() == 0; }},
      {"tpRod", Documento(ide, "<infCTeNorm><infModal><rodo><RNTRC>1</RNTRC><occ><nOcc>5</nOcc></occ>"
                               "<veic><cInt>0012</cInt><tpRod>99</tpRod></veic><lacRodo><nLacre>L</nLacre></lacRodo>"
                               "</rodo></infModal></infCTeNorm>"),
       [](const TCTe& c) {
         // The vehicle's internal code was read, as its number, before tpRod stopped the read.
         return c.infCTeNorm.rodo.occ.Count() == 1 && c.infCTeNorm.rodo.veic.Count() == 1 &&
                c.infCTeNorm.rodo.veic.GetItem(0).cInt == "12";
       },
       [](const TCTe& c) { return c.infCTeNorm.rodo.lacRodo.Count() == 2; }},
      {"tpNav", Documento(ide, "<infCTeNorm><infModal><aquav><tpNav>2</tpNav><balsa><xBalsa>B</xBalsa></balsa>"
                               "</aquav></infModal></infCTeNorm>"),
       [](const TCTe& c) { return true; }, [](const TCTe& c) { return c.infCTeNorm.aquav.balsa.Count() == 0; }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TCTe c;
    c.ide.natOp = "ANTES";
    c.ide.dhSaidaOrig = dfe::EncodeDateTime(2020, 1, 1);
    c.imp.vTotDFe = 1;
    c.infCTeNorm.infCteSub.tomaICMS.refNFe = "ANTES";
    c.infCTeNorm.infDoc.infNFe.New().chave = "ANTES";
    c.infCTeNorm.rodo.lacRodo.New();
    c.infCTeNorm.rodo.lacRodo.New();
    TCTeXmlReader r(&c);
    r.SetArquivo(k.xml);
    EXPECT_ANY_THROW(r.LerXml());
    EXPECT_TRUE(k.antes(c));
    EXPECT_TRUE(k.depois(c));
  }
}

}  // namespace
}  // namespace quinvo::cte
