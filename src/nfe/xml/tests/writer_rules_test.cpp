// Rules of the NF-e writer that change what is written, each seen in the
// written document and its alerts: the identification and party groups, the
// imposto frame of credit notes, the agricultural group, and the product
// group (GTIN check, homologation description, CEST with its companions,
// product identification, exit date).
#include <gtest/gtest.h>

#include <functional>

#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {
namespace {

struct Result {
  std::string xml;
  std::vector<std::string> alerts;
};

// Runs one note through a fresh writer. Model 65 selects NFC-e and any other number NF-e; setup
// comes after that and before GerarXml, so a test can switch options on or replace the model
// chosen here. The note goes in by non-const reference because writing can change it, as the
// homologation test shows.
Result Write(TNFe& nfe, std::function<void(TNFeXmlWriter&)> setup = {}) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(nfe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe);
  if (setup) setup(w);
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines()};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Counts alert lines, not matches: a line holding part twice adds 1. A short part such as
// "ID:G07/" covers whatever message follows the id.
int Count(const std::vector<std::string>& alerts, const std::string& part) {
  int n = 0;
  for (const auto& a : alerts) n += Has(a, part) ? 1 : 0;
  return n;
}

// The text between <tag> and </tag> (first occurrence), empty when absent.
std::string Group(const std::string& xml, const std::string& tag) {
  // The search is for the bare start tag, so an element with attributes is not found. The result
  // includes both tags: the end tag is tag.size() + 3 characters long, 7 for emit. A group without
  // its end tag gives the rest of the document.
  auto b = xml.find("<" + tag + ">");
  if (b == std::string::npos) return {};
  auto e = xml.find("</" + tag + ">", b);
  return xml.substr(b, e == std::string::npos ? std::string::npos : e - b + tag.size() + 3);
}

TEST(NFePartyRules, ReferencedPaperInvoiceAndTransportDocument) {
  // The period 2413 has month 13, so each case expects the period alert once. Model 2 is refused
  // at version 3.10 and accepted at 4.00, as model 1 is.
  struct Case {
    double versao;
    int modelo;
    bool modeloInvalido;
  };
  for (const Case c : {Case{3.10, 2, true}, Case{4.00, 2, false}, Case{4.00, 1, false}}) {
    SCOPED_TRACE(c.versao);
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.infNFe.Versao = c.versao;
    // With the list cleared, the entry made below is the note's single NFref, which matters
    // because Group returns the first one.
    nfe.Ide.NFref.Clear();
    auto& r = nfe.Ide.NFref.New();
    r.RefNF.cUF = 35;
    r.RefNF.AAMM = "2413";
    r.RefNF.CNPJ = "11222333000181";
    r.RefNF.modelo = c.modelo;
    r.RefNF.serie = 1;
    r.RefNF.nNF = 77;
    r.refCTe = dfe::GerarChaveAcesso(35, "11222333000181", 1, dfe::EncodeDateTime(2026, 3, 1), 5, 1, 12345678, 57);
    auto out = Write(nfe);
    std::string ref = Group(out.xml, "NFref");
    // Both kinds of one entry go into the same NFref, the paper invoice first.
    EXPECT_TRUE(Has(ref, "<refNF><cUF>35</cUF><AAMM>2413</AAMM><CNPJ>11222333000181</CNPJ>")) << ref;
    EXPECT_TRUE(Has(ref, "</refNF><refCTe>" + r.refCTe + "</refCTe>")) << ref;
    EXPECT_EQ(Count(out.alerts, "ID:B16/AAMM"), 1);
    EXPECT_EQ(Count(out.alerts, "Periodo inválido"), 1);
    EXPECT_EQ(Count(out.alerts, "Modelo de documento inválido"), c.modeloInvalido ? 1 : 0);
  }
}

TEST(NFePartyRules, DebitAndCreditNoteKinds) {
  TNFe debit;
  test::FillNFe(debit);
  // finNFe decides which kind is written. With both kinds filled in, a debit note (6) writes
  // tpNFDebito, directly between finNFe and indFinal, and drops tpNFCredito.
  debit.Ide.finNFe = TFinalidadeNFe::fnDebito;
  debit.Ide.tpNFDebito = dfe::tdPagamentoAntecipado;
  debit.Ide.tpNFCredito = dfe::tcMultaJuros;  // not the note's kind: not written
  auto d = Write(debit);
  EXPECT_TRUE(Has(d.xml, "<finNFe>6</finNFe><tpNFDebito>" + dfe::tpNFDebitoToStr(dfe::tdPagamentoAntecipado) +
                             "</tpNFDebito><indFinal>"));
  EXPECT_FALSE(Has(d.xml, "<tpNFCredito>"));

  TNFe normal;
  test::FillNFe(normal);
  normal.Ide.tpNFDebito = dfe::tdPagamentoAntecipado;
  auto n = Write(normal);
  EXPECT_FALSE(Has(n.xml, "<tpNFDebito>"));
  EXPECT_FALSE(Has(n.xml, "<tpNFCredito>"));

  // A credit note for fines and interest carries no ICMS-era tax group.
  TNFe credit;
  test::FillNFe(credit);
  credit.Ide.finNFe = TFinalidadeNFe::fnCredito;
  credit.Ide.tpNFCredito = dfe::tcMultaJuros;
  auto c = Write(credit);
  std::string imposto = Group(c.xml, "imposto");
  // The checks below look for absence and would all pass on an empty text, so a missing imposto
  // group has to stop the test first.
  ASSERT_FALSE(imposto.empty());
  for (const char* tag : {"<ICMS>", "<IPI>", "<II>", "<PIS>", "<PISST>", "<COFINS>", "<COFINSST>", "<ICMSUFDest>"})
    EXPECT_FALSE(Has(imposto, tag)) << tag;
  EXPECT_TRUE(Has(c.xml, "<finNFe>5</finNFe><tpNFCredito>" + dfe::tpNFCreditoToStr(dfe::tcMultaJuros) + "</tpNFCredito>"));
}

TEST(NFePartyRules, IssuerRegistrations) {
  struct Case {
    std::string ie;
    std::string written;  // empty: no IE element in emit
  };
  for (const Case& c : {Case{"ISENTO", "<IE>ISENTO</IE>"}, Case{"110.042.490.114", "<IE>110042490114</IE>"},
                        Case{"", ""}}) {
    SCOPED_TRACE(c.ie);
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.Emit.IE = c.ie;
    nfe.Emit.IM = "";
    nfe.Emit.CNAE = "4930202";
    auto out = Write(nfe);
    std::string emit = Group(out.xml, "emit");
    if (c.written.empty())
      EXPECT_FALSE(Has(emit, "<IE>")) << emit;
    else
      EXPECT_TRUE(Has(emit, "</enderEmit>" + c.written)) << emit;
    // Without a municipal registration the activity code is left out.
    EXPECT_FALSE(Has(emit, "<CNAE>"));
  }
  TNFe withIM;
  test::FillNFe(withIM);
  withIM.Emit.IM = "12345";
  withIM.Emit.CNAE = "4930202";
  EXPECT_TRUE(Has(Write(withIM).xml, "<IM>12345</IM><CNAE>4930202</CNAE><CRT>3</CRT>"));

  // The registration check runs only when asked for.
  TNFe wrong;
  test::FillNFe(wrong);
  wrong.Emit.IE = "123";
  EXPECT_EQ(Count(Write(wrong).alerts, "ID:C17/IE"), 0);
  // setup switches the option on before GerarXml runs. The same number 123 gives no alert under
  // the default options just above and one alert here.
  EXPECT_EQ(Count(Write(wrong, [](TNFeXmlWriter& w) { w.Opcoes().ValidarInscricoes = true; }).alerts,
                  "ID:C17/IE(Inscrição Estadual) - Conteúdo inválido"),
            1);
}

TEST(NFePartyRules, AdditionalIdentificationAndCounterNote) {
  TNFe nfe;
  test::FillNFe(nfe);
  // CPF and CNPJ are both filled in for the issuer: the CPF is written, the CNPJ is dropped and
  // one alert says so.
  nfe.Emit.gIdentificacaoAdicional.CPFAdicional = "111.444.777-35";
  nfe.Emit.gIdentificacaoAdicional.CNPJAdicional = "11.222.333/0001-81";
  // Punctuation goes and letters become capitals: 12.abc.345/01de-35 is expected as
  // 12ABC34501DE35.
  nfe.Dest.gIdentificacaoAdicional.CNPJAdicional = "12.abc.345/01de-35";
  nfe.Emit.gContranotaPR.cIndOpCN = TcIndOpCN::iocnContraNotaSimples;
  auto out = Write(nfe);
  std::string emit = Group(out.xml, "emit");
  EXPECT_TRUE(Has(emit, "<gIdentificacaoAdicional><CPFAdicional>11144477735</CPFAdicional></gIdentificacaoAdicional>"))
      << emit;
  EXPECT_TRUE(Has(emit, "<gContranotaPR><cIndOpCN>2</cIndOpCN></gContranotaPR>")) << emit;
  EXPECT_EQ(Count(out.alerts, "ID:C24/CPFAdicional e CNPJ Adicional(Nao preencher os dois, somente um)"), 1);
  EXPECT_TRUE(Has(Group(out.xml, "dest"),
                  "<gIdentificacaoAdicional><CNPJAdicional>12ABC34501DE35</CNPJAdicional></gIdentificacaoAdicional>"));

  // The counter-note group belongs to the NF-e writer only.
  auto nfce = Write(nfe, [](TNFeXmlWriter& w) { w.SetModeloDF(TModeloDF::moNFCe); });
  EXPECT_FALSE(Has(nfce.xml, "<gContranotaPR>"));
}

TEST(NFePartyRules, RecipientRegistrationIndicator) {
  TNFe nfe;
  test::FillNFe(nfe);
  // Indicator 2 drops a registration even when the model holds one, while indicator 9 below still
  // writes what is there, here the word ISENTO.
  nfe.Dest.indIEDest = dfe::inIsento;
  nfe.Dest.IE = "110042490114";
  std::string dest = Group(Write(nfe).xml, "dest");
  EXPECT_TRUE(Has(dest, "<indIEDest>2</indIEDest>")) << dest;
  EXPECT_FALSE(Has(dest, "<IE>")) << dest;

  nfe.Dest.indIEDest = dfe::inNaoContribuinte;
  nfe.Dest.IE = "ISENTO";
  EXPECT_TRUE(Has(Group(Write(nfe).xml, "dest"), "<indIEDest>9</indIEDest><IE>ISENTO</IE>"));
}

TEST(NFePartyRules, PlacesOfPickupAndDelivery) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto& r = nfe.Retirada;
  r.CNPJCPF = "111.444.777-35";
  r.xLgr = "Rua A";
  r.nro = "5";
  r.xBairro = "Centro";
  r.cMun = 3550308;
  r.xMun = "SAO PAULO";
  r.UF = "SP";
  r.IE = "110.042.490.114";
  auto& e = nfe.Entrega;
  e.CNPJCPF = "11222333000181";
  e.xLgr = "5th Avenue";
  e.nro = "12";
  e.xBairro = "Midtown";
  // This delivery is abroad: country 2496 and no city code. The document is expected to show
  // 9999999, EXTERIOR and EX in place of the model's 0, New York and NY, without the G alerts
  // checked below.
  e.cMun = 0;
  e.xMun = "New York";
  e.UF = "NY";
  e.cPais = 2496;
  e.xPais = "ESTADOS UNIDOS";

  auto plain = Write(nfe);
  EXPECT_TRUE(Has(Group(plain.xml, "retirada"), "<CPF>11144477735</CPF><xLgr>Rua A</xLgr><nro>5</nro>"));
  EXPECT_TRUE(Has(Group(plain.xml, "retirada"), "<IE>110042490114</IE>"));
  std::string entrega = Group(plain.xml, "entrega");
  EXPECT_TRUE(Has(entrega, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")) << entrega;
  EXPECT_TRUE(Has(entrega, "<cPais>2496</cPais>")) << entrega;
  for (const char* id : {"ID:G07/", "ID:G09/", "ID:G11/"}) EXPECT_EQ(Count(plain.alerts, id), 0) << id;
  // The country code a place writes is checked as the buyer's is: a place
  // without one passes, a code with a wrong check digit does not.
  EXPECT_EQ(Count(plain.alerts, "ID:F11/"), 0);
  // Brazil's code is 1058 and its last digit is the check digit, so 1059 fails. The field goes
  // back to 0 afterwards because the same note is written again below.
  r.cPais = 1059;
  EXPECT_EQ(Count(Write(nfe).alerts, "ID:F11/cPais(Código do País) - Conteúdo inválido."), 1);
  r.cPais = 0;

  auto adjusted = Write(nfe, [](TNFeXmlWriter& w) { w.Opcoes().AjustarTagNro = true; });
  EXPECT_TRUE(Has(Group(adjusted.xml, "retirada"), "<nro>005</nro>"));
  EXPECT_TRUE(Has(Group(adjusted.xml, "entrega"), "<nro>012</nro>"));

  // A blank street leaves the place out.
  nfe.Retirada.xLgr = "   ";
  EXPECT_FALSE(Has(Write(nfe).xml, "<retirada>"));
}

TEST(NFePartyRules, AgriculturalGroup) {
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_FALSE(Has(Write(nfe).xml, "<agropecuario>"));

  // g refers into the note, so the guide stays filled in for the rest of the test. The later write
  // can then show prescriptions winning over a guide that is still present.
  auto& g = nfe.agropecuario.guiaTransito;
  g.tpGuia = TtpGuia::tpgGTA;
  g.UFGuia = "PR";
  g.nGuia = "123";
  EXPECT_TRUE(Has(Write(nfe).xml,
                  "<agropecuario><guiaTransito><tpGuia>1</tpGuia><UFGuia>PR</UFGuia><nGuia>123</nGuia></guiaTransito>"
                  "</agropecuario>"));

  // Prescriptions take the place of the guide; more than 20 add one alert.
  for (int i = 0; i < 21; ++i) {
    auto& d = nfe.agropecuario.defensivo.New();
    d.nReceituario = "R" + std::to_string(i);
    d.CPFRespTec = "11144477735";
  }
  auto out = Write(nfe);
  std::string agro = Group(out.xml, "agropecuario");
  EXPECT_FALSE(Has(agro, "<guiaTransito>"));
  EXPECT_TRUE(Has(agro, "<agropecuario><defensivo><nReceituario>R0</nReceituario><CPFRespTec>11144477735</CPFRespTec>"
                        "</defensivo>"));
  // 21 entries are one over the limit of 20, and the list gets one alert as a whole.
  EXPECT_EQ(Count(out.alerts, "ID:ZF02/defensivo() - Número de ocorrências maior que o máximo permitido - Máximo 20"), 1);
}

TEST(NFeProductRules, BarcodeWithWrongCheckDigitIsWrittenWithAnAlert) {
  TNFe nfe;
  test::FillNFe(nfe);
  // Weights 1 and 3 alternate over the first twelve digits: 7+24+9+3+2+9+4+15+6+21+8+27 = 135, and
  // 5 more reach 140. The last digit 0 therefore raises the alert, yet the code is written
  // unchanged.
  nfe.Det[0].Prod.cEAN = "7891234567890";      // check digit should be 5
  nfe.Det[0].Prod.cEANTrib = "7891234567895";  // valid
  auto out = Write(nfe);
  EXPECT_TRUE(Has(out.xml, "<cEAN>7891234567890</cEAN>"));
  EXPECT_TRUE(Has(out.xml, "<cEANTrib>7891234567895</cEANTrib>"));
  EXPECT_EQ(Count(out.alerts, "ID:I03/cEAN"), 1);
  EXPECT_EQ(Count(out.alerts, "ID:I12/cEANTrib"), 0);
}

TEST(NFeProductRules, HomologationDescriptionOnlyForTheFirstItemOfSimplifiedDocuments) {
  const std::string kText = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  struct Case {
    dfe::TFiscTipoImpressao tpImp;
    bool replaced;
  };
  for (const Case c : {Case{dfe::tiRetrato, false}, Case{dfe::tiSimplificadoTipo2, true}}) {
    SCOPED_TRACE(static_cast<int>(c.tpImp));
    TNFe nfe;
    test::FillNFe(nfe);
    nfe.Ide.tpAmb = dfe::taHomologacao;
    nfe.Ide.tpImp = c.tpImp;
    auto out = Write(nfe);
    EXPECT_EQ(Has(out.xml, "<xProd>" + kText + "</xProd>"), c.replaced);
    // The replacement is made in the model, not just in the document: after writing, the first
    // item's xProd itself holds the text, and code that uses the note later sees it. The second
    // item keeps its own name.
    EXPECT_EQ(nfe.Det[0].Prod.xProd == kText, c.replaced);
    EXPECT_EQ(nfe.Det[1].Prod.xProd, "Arruela lisa");
  }
}

TEST(NFeProductRules, TaxSubstitutionCodeCarriesScaleAndMaker) {
  TNFe nfe;
  test::FillNFe(nfe);
  auto& p = nfe.Det[0].Prod;
  p.CEST = "28.038.00";
  p.indEscala = TIndEscala::ieNaoRelevante;
  p.CNPJFab = "11222333000181";
  EXPECT_TRUE(Has(Write(nfe).xml, "<CEST>2803800</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"));
  // CEST alone is cleared; scale and maker stay filled in, so their absence below shows that they
  // depend on it.
  p.CEST = "";
  auto out = Write(nfe);
  // Cutting at the first end tag of prod confines the search to item 0; the other items would be
  // searched too otherwise.
  auto first = out.xml.substr(0, out.xml.find("</prod>"));
  EXPECT_FALSE(Has(first, "<CEST>"));
  EXPECT_FALSE(Has(first, "<indEscala>"));
  EXPECT_FALSE(Has(first, "<CNPJFab>"));
}

TEST(NFeProductRules, ProductIdentification) {
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_FALSE(Has(Write(nfe).xml, "<identProd>"));
  auto& id = nfe.Det[0].Prod.identProd;
  id.indAutomotor = dfe::tieSim;
  EXPECT_TRUE(Has(Write(nfe).xml, "<identProd><indAutomotor>" + dfe::IndicadorExToStr(dfe::tieSim) +
                                      "</indAutomotor></identProd></prod>"));
  // The type code goes first, then one cIdentProd per list entry in list order, and last
  // indAutomotor, which is still set from above.
  id.tpIdentProd = TtpIdentProd::tipIMEI;
  id.cIdentProdLista.New().cIdentProd = "356938035643809";
  id.cIdentProdLista.New().cIdentProd = "356938035643817";
  EXPECT_TRUE(Has(Write(nfe).xml,
                  "<identProd><tpIdentProd>04</tpIdentProd><cIdentProd>356938035643809</cIdentProd>"
                  "<cIdentProd>356938035643817</cIdentProd><indAutomotor>"));
}

TEST(NFeProductRules, ExitDateOnlyForTheNFe) {
  TNFe nfce;
  test::FillNFCe(nfce);
  // The date is filled in so that its absence from the document comes from the kind of document
  // and not from an empty field.
  nfce.Ide.dSaiEnt = dfe::EncodeDateTime(2026, 3, 10, 14, 0, 0);
  EXPECT_FALSE(Has(Write(nfce).xml, "<dhSaiEnt>"));
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_TRUE(Has(Write(nfe).xml, "<dhSaiEnt>2026-03-10T14:00:00-03:00</dhSaiEnt>"));
}

}  // namespace
}  // namespace quinvo::nfe
