/*
 * Feeds NF-e texts to TNFeXmlReader and checks the TNFe it fills, the exceptions it raises and
 * what a failed reading leaves in the object. SetArquivo stores a text and LerXml parses it and
 * fills the target in a fixed order: the protocol of a wrapper, the groups of infNFe, then the
 * groups beside infNFe. The target is not cleared first, so a second reading adds items to those
 * already there. Most texts are built from kIde, which Doc places in an infNFe and Wrapped in an
 * nfeProc. Tests that look at the state after a failure keep their own object and reader, while
 * Read serves those that need just the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dfe/codes/fisc_exception.h"
#include "nfe/xml/nfe_reader.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfe {
namespace {

// Several values are picked for the tests: a cNF of zeros reads as -2 and idDest 7 is no code and
// falls back. Other tests find pieces such as the nNF, tpNF, tpAmb and idDest elements by their
// exact text and replace them by length. A changed value here makes find return npos, and replace
// then throws.
const char kIde[] =
    "<ide><cUF>35</cUF><cNF>00000000</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>9</nNF>"
    "<dhEmi>2026-03-10T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>7</idDest><cMunFG>3550308</cMunFG>"
    "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal>"
    "<indPres>1</indPres><procEmi>0</procEmi><verProc>x</verProc></ide>";

// A document of the given version around the given infNFe content.
std::string Doc(const std::string& content, const char* versao = "4.00") {
  // The content goes in as it stands, without escaping, so it has to be markup already. The
  // leading std::string is what makes the additions join strings.
  return std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"") + versao +
         "\">" + content + "</infNFe></NFe>";
}

// An authorised document's wrapper around the NFe element given.
std::string Wrapped(const std::string& nfe) {
  // The protocol stands after the document in the text, though the reader takes it first. Its
  // tpAmb is needed, since a protocol without one stops the reading.
  return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + nfe +
         "<protNFe><infProt><tpAmb>2</tpAmb><nProt>135</nProt></infProt></protNFe></nfeProc>";
}

// A text to read, named for the test's trace.
struct TextCase {
  const char* what;
  std::string xml;
};

// Starts from a new object each time, so nothing of an earlier reading shows in the result. An
// exception from LerXml passes on to the test.
TNFe Read(const std::string& xml) {
  TNFe nfe;
  TNFeXmlReader r(&nfe);
  r.SetArquivo(xml);
  r.LerXml();
  return nfe;
}

TEST(NFeReader, FrameFailuresAreExceptionsWithTheirMessages) {
  // The messages are compared whole, accents included. In the wrapper case the NFe is empty too,
  // yet the protocol's missing tpAmb is what gets reported, because the protocol comes first.
  // Where tpAmb is cut out of ide, the code reads as an empty text, so that message ends right
  // after the colon.
  struct Case {
    std::string xml;
    const char* message;
  } cases[] = {
      {"", "Arquivo xml da Nfe não carregado."},
      {"<NFe><x/></NFe>", "Arquivo xml incorreto."},
      {"<NFe><infNFe versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id"},
      {"<NFe><infNFe Id=\"NFe1\"/></NFe>", "Não encontrei o atributo: versao"},
      {"<nfeProc><protNFe><infProt><nProt>1</nProt></infProt></protNFe><NFe/></nfeProc>",
       "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado."},
      {Doc(std::string(kIde).replace(std::string(kIde).find("<tpAmb>2</tpAmb>"), 16, "")),
       "Valor string inválido para TFiscTipoAmbiente: "},
      {Doc(std::string(kIde) + "<det nItem=\"1\"><prod><cAtivSN>1</cAtivSN></prod></det>"),
       "Valor string inválido para TcAtivSN: 1"},
  };
  for (const auto& c : cases) {
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.SetArquivo(c.xml);
    try {
      r.LerXml();
      // Reached when LerXml did not throw. It records the failure and names the message that was
      // expected.
      ADD_FAILURE() << c.message;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The constructor takes a null target; the exception comes from LerXml.
  TNFeXmlReader noTarget(nullptr);
  noTarget.SetArquivo("<NFe/>");
  EXPECT_THROW(noTarget.LerXml(), Exception);
  TNFe nfe;
  TNFeXmlReader bad(&nfe);
  // Markup left open fails in the parse, with the XML exception type instead of one of the
  // messages above.
  bad.SetArquivo("<NFe><infNFe>");
  EXPECT_THROW(bad.LerXml(), dfe::EFiscXmlException);
}

TEST(NFeReader, MissingElementsReadAsEmptyValuesAndFallbacks) {
  // The nItem values 5, 9 and 1 are out of order on purpose: the items come out numbered by
  // position, 1 to 3. The items also put CST codes into ICMSPart and ICMSST, where the surrounding
  // group takes part in the meaning.
  std::string content = std::string(kIde) +
                        "<emit><CNPJ>11222333000181</CNPJ><xNome>E</xNome><enderEmit><xLgr>R</xLgr></enderEmit>"
                        "<CRT>1</CRT></emit>"
                        "<retirada><CPF>11144477735</CPF><xLgr>R</xLgr></retirada>"
                        "<det nItem=\"5\"><prod><cProd>A</cProd></prod><imposto><ICMS><ICMSPart><orig>0</orig>"
                        "<CST>10</CST></ICMSPart></ICMS><IPI><cEnq>999</cEnq></IPI></imposto></det>"
                        "<det nItem=\"9\"><prod><cProd>B</cProd></prod><imposto><ICMS><ICMSPart><orig>0</orig>"
                        "<CST>20</CST></ICMSPart></ICMS></imposto></det>"
                        "<det nItem=\"1\"><prod/><imposto><ICMS><ICMSST><orig>0</orig><CST>60</CST>"
                        "<pRedAdRem>0.00</pRedAdRem><motRedAdRem>9</motRedAdRem><indDeduzDeson>1</indDeduzDeson>"
                        "</ICMSST></ICMS></imposto></det>"
                        "<total><ISSQNtot><vServ>10.00</vServ></ISSQNtot></total>"
                        "<pag><vTroco>5.00</vTroco><detPag><tPag>01</tPag><vPag>15.00</vPag></detPag>"
                        "<detPag><tPag>77</tPag><vPag>1.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag></pag>";
  TNFe nfe = Read(Doc(content));
  // The eight zeros of kIde do not become 0 but this marker value.
  EXPECT_EQ(nfe.Ide.cNF, -2);
  EXPECT_EQ(nfe.Ide.idDest, TDestinoOperacao::doInterna);
  EXPECT_EQ(nfe.Ide.tpAmb, dfe::taHomologacao);
  // The issuer's address falls back to country 1058 and BRASIL when the text names none. The
  // pickup place below gets no such fallback and stays at 0 and an empty name.
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Emit.CRT, TCRT::crtSimplesNacional);
  EXPECT_EQ(nfe.Retirada.CNPJCPF, "11144477735");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
  EXPECT_EQ(nfe.Dest.indIEDest, dfe::inNaoContribuinte);
  ASSERT_EQ(nfe.Det.Count(), 3);
  EXPECT_EQ(nfe.Det[0].Prod.nItem, 1);
  EXPECT_EQ(nfe.Det[2].Prod.nItem, 3);
  // The same element yields different codes by group: 10 inside ICMSPart becomes cstPart10 and 60
  // inside ICMSST becomes cstRep60, while 20 inside ICMSPart stays cst20.
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, dfe::cstPart10);
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, dfe::csosnVazio);
  EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, TCstIpi::ipi03);  // preset from tpNF 1
  EXPECT_EQ(nfe.Det[1].Imposto.ICMS.CST, dfe::cst20);
  EXPECT_EQ(nfe.Det[2].Imposto.ICMS.CST, dfe::cstRep60);
  EXPECT_EQ(nfe.Det[2].Imposto.ICMS.motRedAdRem, TmotRedAdRem::motTranspColetivo);  // pRedAdRem 0: kept
  EXPECT_EQ(nfe.Det[2].Imposto.ICMS.indDeduzDeson, dfe::tieSim);
  // indDeduzDeson: "0" is no, any text that is neither code is none, not an error.
  for (auto [texto, esperado] : {std::pair{"0", dfe::tieNao}, {"2", dfe::tieNenhum}, {"S", dfe::tieNenhum}}) {
    std::string icms = std::string(kIde) + "<det nItem=\"1\"><prod/><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST>"
                       "<vICMSDeson>1.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>" + texto +
                       "</indDeduzDeson></ICMS40></ICMS></imposto></det>";
    // Declared outside the assertion, because the macro gives its statement a scope of its own and
    // the checks below still need the value.
    TNFe lida;
    ASSERT_NO_THROW(lida = Read(Doc(icms))) << texto;
    ASSERT_EQ(lida.Det.Count(), 1);
    EXPECT_EQ(lida.Det[0].Imposto.ICMS.indDeduzDeson, esperado) << texto;
  }
  EXPECT_EQ(nfe.Det[2].Imposto.ICMS.modBCST, TDeterminacaoBaseIcmsST::dbisNaoInformado);
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, dfe::RTISSNenhum);
  // The change belongs to the pag group as a whole, not to one of its two payments.
  EXPECT_DOUBLE_EQ(nfe.pag.vTroco, 5);
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag[1].tPag, TTipoPagamento::fpDinheiro);  // "77" is no code: fallback
  EXPECT_EQ(nfe.pag[1].tBand, TBandeiraCartao::bcNaoInformada);
  EXPECT_EQ(nfe.pag[1].tpIntegra, dfe::tiPagNaoIntegrado);
}

TEST(NFeReader, VersionRulesAndRepeatedGroups) {
  // Layout 3.10: each pag of infNFe is one payment; no change value.
  std::string v310 = std::string(kIde) + "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>"
                     "<pag><tPag>03</tPag><vPag>2.00</vPag></pag>";
  // The length 18 is that of the whole idDest element, so the 3.10 text goes without it and must
  // still read.
  v310.replace(v310.find("<idDest>7</idDest>"), 18, "");
  TNFe a = Read(Doc(v310, "3.10"));
  ASSERT_EQ(a.pag.Count(), 2);
  EXPECT_EQ(a.pag[1].tPag, TTipoPagamento::fpCartaoCredito);

  // Layout 2.00: dEmi/hSaiEnt and the payments are left as they were.
  std::string v200 =
      "<ide><cUF>35</cUF><cNF>1</cNF><indPag>0</indPag><mod>55</mod><dEmi>2010-05-04</dEmi><dSaiEnt>2010-05-05</dSaiEnt>"
      "<hSaiEnt>13:14:15</hSaiEnt><tpNF>0</tpNF><tpImp>1</tpImp><tpEmis>1</tpEmis><tpAmb>1</tpAmb><procEmi>0</procEmi>"
      "</ide><pag><tPag>01</tPag></pag>";
  TNFe b;
  // The object needs a payment before the reading starts, so this case sets up its own reader and
  // does not go through Read.
  b.pag.New();
  TNFeXmlReader rb(&b);
  rb.SetArquivo(Doc(v200, "2.00"));
  rb.LerXml();
  EXPECT_EQ(b.pag.Count(), 1);
  EXPECT_EQ(b.Ide.dEmi, dfe::EncodeDateTime(2010, 5, 4));
  EXPECT_EQ(b.Ide.cNF, 1);

  // Names pass the character-reference decoder; gCompraGov replaces its keys;
  // linked payments append.
  std::string rtc = std::string(kIde);
  // The closing tag is replaced by the new group followed by the same tag, which puts the group
  // last inside ide.
  rtc.replace(rtc.find("</ide>"), 6,
              "<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>5.0000</pRedutor><tpOperGov>1</tpOperGov>"
              "<refDFeAnt>K1</refDFeAnt><refDFeAnt>K2</refDFeAnt></gCompraGov></ide>");
  rtc += "<dest><CNPJ>11222333000181</CNPJ><xNome>A &amp;amp; B</xNome><indIEDest>9</indIEDest></dest>"
         "<gPgtoVinc><gPgto nPag=\"3\"><tpMeioPgto>03</tpMeioPgto></gPgto></gPgtoVinc>";
  TNFe c;
  TNFeXmlReader rc(&c);
  rc.SetArquivo(Doc(rtc));
  rc.LerXml();
  // The second reading of the same text into the same object tells the two lists apart. The two
  // refDFeAnt keys are replaced and stay 2, while the one linked payment is added again and makes
  // 2.
  rc.LerXml();
  // Decoded in two steps: the XML parse turns the text into A &amp; B, and the name decoder turns
  // that into A & B.
  EXPECT_EQ(c.Dest.xNome, "A & B");
  EXPECT_EQ(c.Ide.gCompraGov.refDFeAnt.Count(), 2);
  EXPECT_EQ(c.pgtoVinc.pgto.Count(), 2);
  EXPECT_EQ(c.pgtoVinc.pgto[0].nPag, 3);
  EXPECT_EQ(c.pgtoVinc.pgto[0].idTransacao, "");
}

TEST(NFeReader, LayoutVersionTexts) {
  // With a comma present, the comma is the decimal sign and the dot a thousands mark, so 1.004,00
  // reads as 1004. Without one the dot is the decimal sign, so 3.10 reads as 3.1. Blanks around
  // the number are ignored.
  struct Case {
    const char* versao;
    double expected;
  } cases[] = {{"4.00", 4}, {"3.10", 3.1}, {" 4,00 ", 4}, {"1.004,00", 1004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.versao);
    // An infNFe without a single group reads without error, so the version attribute is the only
    // thing at work here.
    std::string doc = Doc("", "X");
    doc.replace(doc.find("versao=\"X\""), 10, std::string("versao=\"") + c.versao + "\"");
    EXPECT_DOUBLE_EQ(Read(doc).infNFe.Versao, c.expected);
  }
  // A version that is no number stops the reading instead of falling back to a default.
  EXPECT_ANY_THROW(Read(Doc("", "quatro")));
}

TEST(NFeReader, ItemTaxGroupsAndProductLists) {
  // Takes its text by value, so the change from exit to entry is made in a copy and kIde stays as
  // the other tests expect it.
  auto entrada = [](std::string ide) { return ide.replace(ide.find("<tpNF>1</tpNF>"), 14, "<tpNF>0</tpNF>"); };
  // The first item has an IPI with neither IPITrib nor IPINT, so its situation must come from the
  // operation kind. The second one states its IPI code itself and has its PIS by quantity, without
  // a percentage.
  const std::string itens =
      "<det nItem=\"1\"><prod><NVE>AA0001</NVE><NVE>AA0002</NVE><DI><nDI>1</nDI><adi><nAdicao>1</nAdicao></adi>"
      "<adi><nAdicao>2</nAdicao></adi></DI><comb><cProdANP>210203001</cProdANP><pMixGN>0.5000</pMixGN></comb></prod>"
      "<imposto><ICMS><ICMSPrevistoPagtoAntecip><orig>0</orig><CST>00</CST></ICMSPrevistoPagtoAntecip></ICMS>"
      "<IPI><cEnq>999</cEnq></IPI></imposto></det>"
      "<det nItem=\"2\"><prod/><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102></ICMS>"
      "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>"
      "<PIS><PISOutr><CST>99</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.50</vPIS></PISOutr>"
      "</PIS></imposto></det>";
  TNFe nfe = Read(Doc(entrada(kIde) + itens));
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TProd& p = nfe.Det[0].Prod;
  EXPECT_EQ(p.NVE.Count(), 2);
  ASSERT_EQ(p.DI.Count(), 1);
  EXPECT_EQ(p.DI[0].adi.Count(), 2);
  EXPECT_EQ(p.DI[0].tpViaTransp, TTipoViaTransp::tvMaritima);  // missing: "0", no code
  EXPECT_DOUBLE_EQ(p.comb.pMixGN, 0.5);
  // The text says CST 00; it is the name of the group around it that gives this code.
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, dfe::cstICMSPrevisto);
  EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, TCstIpi::ipi53);  // an entry, no IPITrib nor IPINT
  const TImposto& i = nfe.Det[1].Imposto;
  // A group of the simplified regime fills CSOSN and leaves CST empty, so one of the two tells
  // which regime an item follows.
  EXPECT_EQ(i.ICMS.CSOSN, dfe::csosn400);
  EXPECT_EQ(i.ICMS.CST, dfe::cstVazio);
  EXPECT_EQ(i.IPI.CST, TCstIpi::ipi52);
  EXPECT_DOUBLE_EQ(i.PIS.qBCProd, 3);
  EXPECT_DOUBLE_EQ(i.PIS.vAliqProd, 0.5);
  // vBC and pPIS are not in the text; missing amounts read as zero next to the quantity and its
  // rate.
  EXPECT_DOUBLE_EQ(i.PIS.vBC, 0);
  EXPECT_DOUBLE_EQ(i.PIS.pPIS, 0);
  // ISSQN has no empty incentive code.
  try {
    Read(Doc(std::string(kIde) + "<det nItem=\"1\"><prod/><imposto><ISSQN><vBC>1.00</vBC></ISSQN></imposto></det>"));
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Valor string inválido para TindIncentivo: ");
  }
}

// infNFe's groups are read in the document model's order whatever order the
// text holds them in: an item read before ide would take its IPI situation
// from the object's earlier operation kind (an entry by default).
TEST(NFeReader, GroupsAreReadInTheModelsOrderWhateverTheTextsOrder) {
  // Without IPITrib or IPINT the IPI code depends on tpNF, which makes this item show whether ide
  // was read before it.
  const std::string item =
      "<det nItem=\"1\"><prod><cProd>A</cProd></prod><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det>";
  const std::string cobr = "<cobr><fat><nFat>77</nFat></fat><dup><nDup>001</nDup><vDup>5.00</vDup></dup></cobr>";
  const std::string pag = "<pag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag></pag>";
  const std::string total = "<total><ICMSTot><vNF>5.00</vNF></ICMSTot></total>";
  const std::string adic = "<infAdic><infCpl>obs</infCpl></infAdic>";
  // Here the root, infNFe and the cobr and pag groups carry a prefix while ide, the item, the
  // totals and the notes have none. Elements are thus matched by their local names, and both kinds
  // may stand in one document.
  const std::string prefixed =
      "<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\"><n:infNFe Id=\"NFe1\" versao=\"4.00\">" +
      std::string(kIde) + item + total +
      "<n:cobr><n:fat><n:nFat>77</n:nFat></n:fat><n:dup><n:nDup>001</n:nDup></n:dup></n:cobr>"
      "<n:pag><n:detPag><n:tPag>01</n:tPag><n:vPag>5.00</n:vPag></n:detPag></n:pag>" + adic +
      "</n:infNFe></n:NFe>";
  const std::string inOrder = Doc(std::string(kIde) + item + total + cobr + pag + adic);
  // The texts hold the same values apart from order, prefixes and wrapper, so one set of
  // expectations serves them all.
  const TextCase cases[] = {
      {"in order", inOrder},
      {"in order, wrapped", Wrapped(inOrder)},
      {"in order, prefixed", prefixed},
      {"items before ide", Doc(item + std::string(kIde) + total + cobr + pag + adic)},
      {"payments before the billing, notes before the totals", Doc(std::string(kIde) + adic + pag + cobr + total + item)},
      {"out of order, wrapped", Wrapped(Doc(pag + item + adic + cobr + total + std::string(kIde)))},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TNFe nfe = Read(c.xml);
    EXPECT_EQ(nfe.Ide.nNF, 9);
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, TCstIpi::ipi03);  // the document is an exit
    EXPECT_DOUBLE_EQ(nfe.Total.ICMSTot.vNF, 5);
    EXPECT_EQ(nfe.Cobr.Fat.nFat, "77");
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(nfe.Cobr.Dup[0].nDup, "001");
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_DOUBLE_EQ(nfe.pag[0].vPag, 5);
    EXPECT_EQ(nfe.InfAdic.infCpl, "obs");
    EXPECT_EQ(nfe.Dest.indIEDest, dfe::inNaoContribuinte);
  }
}

// A document without dest holds a non-contributor recipient from dest's
// place on: a failure in a later group leaves it so.
TEST(NFeReader, AMissingRecipientIsSetAtItsPlaceBeforeALaterFailure) {
  // XX is no ICMS situation, so the reading fails in the item, after the place of dest.
  const std::string refused =
      "<det nItem=\"1\"><prod><cProd>A</cProd></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>XX</CST>"
      "</ICMS00></ICMS></imposto></det>";
  const std::string wrapped = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + Doc(refused + std::string(kIde)) +
                              "<protNFe><infProt><tpAmb>2</tpAmb></infProt></protNFe></nfeProc>";
  for (const std::string& xml : {Doc(std::string(kIde) + refused), Doc(refused + std::string(kIde)), wrapped}) {
    TNFe nfe;
    // Guards the test itself: if a new object already held the non-contributor value, the check
    // after the failure would prove nothing.
    ASSERT_EQ(nfe.Dest.indIEDest, dfe::inContribuinte);
    TNFeXmlReader r(&nfe);
    r.SetArquivo(xml);
    EXPECT_ANY_THROW(r.LerXml());
    // Holds for the text with the item in front as well, because ide is read first wherever it
    // stands.
    EXPECT_EQ(nfe.Ide.nNF, 9);
    EXPECT_EQ(nfe.Dest.indIEDest, dfe::inNaoContribuinte);
  }
}

// The groups beside infNFe (the QR code, the PAA's and the signature) are
// read after infNFe, its billing and payments included: a document whose
// infNFe fails leaves them as they were, wherever the text puts them.
TEST(NFeReader, TheGroupsBesideInfNFeAreReadOnlyAfterIt) {
  // The plain item reads without error; the one below carries a cAtivSN that is no code and makes
  // infNFe fail.
  const std::string item = "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>";
  const std::string refusedItem = "<det nItem=\"1\"><prod><cProd>B</cProd><cAtivSN>1</cAtivSN></prod></det>";
  const std::string badIndPag = "<pag><detPag><indPag>X</indPag><tPag>01</tPag><vPag>5.00</vPag></detPag></pag>";
  const std::string badCard =
      "<pag><detPag><tPag>03</tPag><vPag>5.00</vPag><card><tpIntegra>9</tpIntegra></card></detPag></pag>";
  // The signature has to stay last in this string: one case takes everything from its opening tag
  // on to get the signature alone.
  const std::string beside =
      "<infNFeSupl><qrCode>Q</qrCode><urlChave>U</urlChave></infNFeSupl>"
      "<infPAA><CNPJPAA>11222333000181</CNPJPAA></infPAA>"
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>S</SignatureValue></Signature>";
  // The root is left open so a case can put the groups before or after infNFe and close it itself.
  // Doc cannot be used here, as it closes the NFe right behind infNFe.
  const std::string open = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
  auto infNFe = [](const std::string& content) {
    return "<infNFe Id=\"NFe1\" versao=\"4.00\">" + std::string(kIde) + content + "</infNFe>";
  };
  // The failures lie in the items or in the payments, the latter being late in infNFe. Even then
  // nothing beside it may have been read, be it in front of infNFe or behind a protocol.
  const TextCase cases[] = {
      {"payments last, indPag refused", open + infNFe(item + badIndPag) + beside + "</NFe>"},
      {"payments last, card refused", open + infNFe(item + badCard) + beside + "</NFe>"},
      {"payments last, indPag refused, wrapped", Wrapped(open + infNFe(item + badIndPag) + beside + "</NFe>")},
      {"payments last, signature only after", open + infNFe(item + badIndPag) +
                                                  beside.substr(beside.find("<Signature")) + "</NFe>"},
      {"beside groups before infNFe", open + beside + infNFe(refusedItem) + "</NFe>"},
      {"beside groups before infNFe, wrapped", Wrapped(open + beside + infNFe(refusedItem) + "</NFe>")},
      {"beside groups before infNFe, payments refused", open + beside + infNFe(item + badIndPag) + "</NFe>"},
      {"beside groups before infNFe, protocol first",
       "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><protNFe><infProt><tpAmb>2</tpAmb></infProt></protNFe>" +
           open + beside + infNFe(refusedItem) + "</NFe></nfeProc>"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.SetArquivo(c.xml);
    EXPECT_ANY_THROW(r.LerXml());
    EXPECT_EQ(nfe.Ide.nNF, 9);  // what was read before the failure stays
    // A new object holds empty texts here, so any of the values Q, U, the CNPJ or S would show
    // that a group was read too early.
    EXPECT_EQ(nfe.infNFeSupl.qrCode, "");
    EXPECT_EQ(nfe.infNFeSupl.urlChave, "");
    EXPECT_EQ(nfe.infPAA.CNPJPAA, "");
    EXPECT_EQ(nfe.signature.SignatureValue, "");
  }
  // The same groups, in the text's usual place or before infNFe, with an
  // infNFe that reads: all three are read.
  for (const std::string& xml : {open + infNFe(item + "<pag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag></pag>") + beside + "</NFe>",
                                 Wrapped(open + infNFe(item) + beside + "</NFe>"),
                                 open + beside + infNFe(item) + "</NFe>",
                                 Wrapped(open + beside + infNFe(item) + "</NFe>")}) {
    SCOPED_TRACE(xml);
    const TNFe nfe = Read(xml);
    EXPECT_EQ(nfe.Ide.nNF, 9);
    EXPECT_EQ(nfe.infNFeSupl.qrCode, "Q");
    EXPECT_EQ(nfe.infNFeSupl.urlChave, "U");
    EXPECT_EQ(nfe.infPAA.CNPJPAA, "11222333000181");
    EXPECT_EQ(nfe.signature.SignatureValue, "S");
  }
}

TEST(NFeReader, ClosingGroupsListsAndAttributes) {
  // The first obsCont has no xCampo attribute and the second volume no seals, so both the missing
  // attribute and the empty inner list are covered.
  const std::string fim =
      "<transp><modFrete>9</modFrete><vol><qVol>1</qVol><lacres><nLacre>A</nLacre></lacres>"
      "<lacres><nLacre>B</nLacre></lacres></vol><vol><qVol>2</qVol></vol></transp>"
      "<infAdic><obsCont><xTexto>sem campo</xTexto></obsCont><obsCont xCampo=\"c\"><xTexto>t</xTexto></obsCont>"
      "</infAdic><cana><safra>2025/2026</safra><forDia dia=\"5\"><qtde>100.0000000000</qtde></forDia></cana>";
  TNFe nfe = Read(Doc(std::string(kIde) + fim));
  ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
  // Seals stay with their own volume: two for the first, none for the second.
  EXPECT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol[0].Lacres[1].nLacre, "B");
  EXPECT_EQ(nfe.Transp.Vol[1].Lacres.Count(), 0);
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 2);
  EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, "");
  EXPECT_EQ(nfe.InfAdic.obsCont[0].xTexto, "sem campo");
  EXPECT_EQ(nfe.InfAdic.obsCont[1].xCampo, "c");
  ASSERT_EQ(nfe.cana.fordia.Count(), 1);
  EXPECT_EQ(nfe.cana.fordia[0].dia, 5);
  EXPECT_DOUBLE_EQ(nfe.cana.fordia[0].qtde, 100);
  // A day that is not a number stops the read.
  std::string mau = fim;
  // Replaces the whole attribute, seven characters with its quotes, so the document stays well
  // formed and only the number is wrong.
  mau.replace(mau.find("dia=\"5\""), 7, "dia=\"x\"");
  EXPECT_ANY_THROW(Read(Doc(std::string(kIde) + mau)));
}

TEST(NFeReader, ServiceTotalsFollowTheLayoutVersion) {
  // The marker is no markup; the lambda below swaps it for a regime element or for nothing at all.
  const std::string total =
      "<total><ISSQNtot><vServ>10.00</vServ><vISS>0.50</vISS><dCompet>2026-03-01</dCompet>"
      "<vDeducao>2.00</vDeducao><vISSRet>1.00</vISSRet>%REG%</ISSQNtot></total>";
  // Works on a copy of total, so the marker is still there for the next call.
  auto with = [&](const std::string& reg) {
    std::string t = total;
    return t.replace(t.find("%REG%"), 5, reg);
  };
  // Layout 4.00: every field, a missing regime read as none.
  TNFe a = Read(Doc(std::string(kIde) + with("")));
  EXPECT_DOUBLE_EQ(a.Total.ISSQNtot.vDeducao, 2);
  EXPECT_DOUBLE_EQ(a.Total.ISSQNtot.vISSRet, 1);
  EXPECT_EQ(a.Total.ISSQNtot.dCompet, dfe::EncodeDateTime(2026, 3, 1));
  EXPECT_EQ(a.Total.ISSQNtot.cRegTrib, dfe::RTISSNenhum);
  EXPECT_EQ(Read(Doc(std::string(kIde) + with("<cRegTrib>5</cRegTrib>"))).Total.ISSQNtot.cRegTrib, dfe::RTISSMEI);
  // Layout 2.00 has only the five amounts: the rest keep the model's.
  const std::string v200 =
      "<ide><cUF>35</cUF><cNF>1</cNF><indPag>0</indPag><mod>55</mod><dEmi>2010-05-04</dEmi><tpNF>0</tpNF>"
      "<tpImp>1</tpImp><tpEmis>1</tpEmis><tpAmb>1</tpAmb><procEmi>0</procEmi></ide>";
  TNFe b;
  // Both values differ from what a new object holds and from the text, which has 2.00 and regime
  // 1. That way a kept field can be told from one that was read or reset.
  b.Total.ISSQNtot.vDeducao = 7;
  b.Total.ISSQNtot.cRegTrib = dfe::RTISSMEI;
  TNFeXmlReader rb(&b);
  rb.SetArquivo(Doc(v200 + with("<cRegTrib>1</cRegTrib>"), "2.00"));
  rb.LerXml();
  EXPECT_DOUBLE_EQ(b.Total.ISSQNtot.vServ, 10);
  EXPECT_DOUBLE_EQ(b.Total.ISSQNtot.vISS, 0.5);
  EXPECT_DOUBLE_EQ(b.Total.ISSQNtot.vDeducao, 7);
  // The text has 1.00, but vISSRet is not among the fields that layout 2.00 reads.
  EXPECT_DOUBLE_EQ(b.Total.ISSQNtot.vISSRet, 0);
  EXPECT_EQ(b.Total.ISSQNtot.dCompet, TDateTime{});
  EXPECT_EQ(b.Total.ISSQNtot.cRegTrib, dfe::RTISSMEI);
}

TEST(NFeReader, AFailureHalfwayKeepsWhatWasReadBeforeIt) {
  const std::string item = "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>";
  TNFe nfe;
  TNFeXmlReader r(&nfe);
  r.SetArquivo(Doc(std::string(kIde) + item));
  r.LerXml();
  ASSERT_EQ(nfe.Det.Count(), 1);
  // Keeps the state after one good reading, with number 9 and one item, as the starting point for
  // each case below.
  const TNFe antes = nfe;
  std::string outra = std::string(kIde).replace(std::string(kIde).find("<nNF>9</nNF>"), 12, "<nNF>77</nNF>");
  // The object already has one item. The reading adds the first and then the second, which fails
  // at cAtivSN after cProd was stored, and that makes 3. The third item and the totals are not
  // reached.
  const std::string refusedCode = Doc(outra + item + "<det nItem=\"2\"><prod><cProd>B</cProd><cAtivSN>1</cAtivSN>"
                                      "</prod></det>" + item + "<total><ICMSTot><vNF>5.00</vNF></ICMSTot></total>");
  // Taking 8 characters off the end removes the closing NFe tag and the last two characters of the
  // infNFe one, so the text breaks inside a tag.
  const std::string cutShort = Doc(outra + item + item).substr(0, Doc(outra + item + item).size() - 8);
  const std::string twoRoots = Doc(outra + item + "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>") + "<NFe/>";
  // The xml member is a reference, so the strings above have to outlive the cases.
  struct Case {
    const std::string& xml;
    int nNF, items;
  } cases[] = {
      // The groups before the refused code are in, the item being read as
      // far as it was filled; nothing after it is read.
      {refusedCode, 77, 3},
      // Text that is no XML fails before anything is read.
      {cutShort, 9, 1},
      {twoRoots, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml.substr(c.xml.size() - 60));
    // Needed because a reading does not clear its target: without it, items of one case would be
    // counted in the next. Assigning keeps the object at its address, so the reader's pointer
    // still holds.
    nfe = antes;
    r.SetArquivo(c.xml);
    EXPECT_ANY_THROW(r.LerXml());
    EXPECT_EQ(nfe.Ide.nNF, c.nNF);
    ASSERT_EQ(nfe.Det.Count(), c.items);
    if (c.items == 3) {
      EXPECT_EQ(nfe.Det[2].Prod.cProd, "B");
      EXPECT_EQ(nfe.Det[2].Prod.nItem, 3);
      EXPECT_DOUBLE_EQ(nfe.Total.ICMSTot.vNF, 0);
    }
  }
  // A good text still fills the object without clearing it, read the usual
  // way too (an attribute holding a reference) or read as a stream.
  nfe = antes;
  // The two attributes mean the same, as reference 50 is the digit 2. Each pass adds one item to
  // the one restored above, which gives the 3 checked after the loop.
  for (const char* det : {"<det nItem=\"2\">", "<det nItem=\"&#50;\">"}) {
    r.SetArquivo(Doc(outra + det + "<prod><cProd>B</cProd></prod></det>"));
    r.LerXml();
    EXPECT_EQ(nfe.Ide.nNF, 77);
    EXPECT_EQ(nfe.Det[nfe.Det.Count() - 1].Prod.cProd, "B");
  }
  EXPECT_EQ(nfe.Det.Count(), 3);
  ASSERT_NE(r.Document().Root(), nullptr);
  EXPECT_EQ(r.Document().Root()->LocalName(), "NFe");
}

// The wrapper's protocol is read before its document, though the document
// comes first in the text.
TEST(NFeReader, PaymentsAreReplacedAtTheirPlaceAndADocumentWithoutInfNFeKeepsNothing) {
  const std::string pag = "<pag><detPag><tPag>01</tPag><vPag>15.00</vPag></detPag></pag>";
  const std::string refused = "<det nItem=\"1\"><prod><cProd>B</cProd><cAtivSN>1</cAtivSN></prod></det>";
  TNFe nfe;
  TNFeXmlReader r(&nfe);
  // Puts one payment into the object, which the following readings either keep or replace.
  r.SetArquivo(Doc(std::string(kIde) + pag));
  r.LerXml();
  ASSERT_EQ(nfe.pag.Count(), 1);
  // A failure in the items, before the payments' place: the object's
  // payments are still there.
  r.SetArquivo(Doc(std::string(kIde) + refused + pag));
  EXPECT_ANY_THROW(r.LerXml());
  EXPECT_EQ(nfe.pag.Count(), 1);
  // A document without payments still replaces them (from layout 3.00 on).
  r.SetArquivo(Doc(kIde));
  r.LerXml();
  // Unlike items, which pile up from reading to reading, payments are emptied when their place is
  // reached, even if the text has none.
  EXPECT_EQ(nfe.pag.Count(), 0);
  // The text set last is the one read.
  EXPECT_EQ(nfe.Ide.nNF, 9);
  // An NFe without infNFe: what it holds besides is not kept.
  const TNFe antes = nfe;
  r.SetArquivo("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFeSupl><qrCode>q</qrCode>"
               "<urlChave>u</urlChave></infNFeSupl></NFe>");
  try {
    r.LerXml();
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo xml incorreto.");
  }
  EXPECT_EQ(nfe.infNFeSupl.qrCode, antes.infNFeSupl.qrCode);
  // In a wrapper the protocol read before the failure stays.
  r.SetArquivo("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFeSupl><qrCode>q</qrCode>"
               "</infNFeSupl></NFe><protNFe><infProt><tpAmb>2</tpAmb><nProt>135</nProt></infProt></protNFe>"
               "</nfeProc>");
  EXPECT_ANY_THROW(r.LerXml());
  // The document fails for want of infNFe, but by then the protocol has been stored, although it
  // stands last in the text.
  EXPECT_EQ(nfe.procNFe.nProt, "135");
  EXPECT_EQ(nfe.infNFeSupl.qrCode, antes.infNFeSupl.qrCode);
  // A reading that fails past the parse leaves the parsed text in the
  // document.
  r.SetArquivo(Doc(std::string(kIde) + refused));
  EXPECT_ANY_THROW(r.LerXml());
  // The failure came from a code inside the item, not from the parse, so the root is there to be
  // examined.
  ASSERT_NE(r.Document().Root(), nullptr);
  EXPECT_EQ(r.Document().Root()->LocalName(), "NFe");
}

TEST(NFeReader, TheDocumentHoldsTheLastTextReadUntilTheNextReading) {
  TNFe nfe;
  TNFeXmlReader r(&nfe);
  r.SetArquivo(Doc(kIde));
  r.LerXml();
  ASSERT_NE(r.Document().Root(), nullptr);
  EXPECT_EQ(r.Document().Root()->LocalName(), "NFe");
  EXPECT_NE(r.Document().Xml().find("<nNF>9</nNF>"), std::string::npos);
  // A second reading replaces it, whether or not the first was asked for.
  std::string outra = std::string(kIde).replace(std::string(kIde).find("<nNF>9</nNF>"), 12, "<nNF>77</nNF>");
  // This second reader goes through two readings without its document being asked for in between,
  // whereas the one above was asked after its first.
  TNFe segunda;
  TNFeXmlReader r2(&segunda);
  r2.SetArquivo(Doc(kIde));
  r2.LerXml();
  r2.SetArquivo(Doc(outra));
  r2.LerXml();
  const std::string texto = r2.Document().Xml();
  EXPECT_NE(texto.find("<nNF>77</nNF>"), std::string::npos);
  EXPECT_EQ(texto.find("<nNF>9</nNF>"), std::string::npos);
  // Text that is no XML leaves it empty.
  r2.SetArquivo("<NFe>");
  EXPECT_ANY_THROW(r2.LerXml());
  // After a text that does not parse the root is null, not the one of the reading before, so
  // callers have to check it before use.
  EXPECT_EQ(r2.Document().Root(), nullptr);
}

TEST(NFeReader, AWrapperReadsItsProtocolFirst) {
  // Two changes in one: nNF stands before the invalid tpNF, so it is stored before the failure. A
  // result of 77 therefore means the document was entered, and 0 that it was not.
  std::string badIde = kIde;
  badIde.replace(badIde.find("<nNF>9</nNF>"), 12, "<nNF>77</nNF>");
  badIde.replace(badIde.find("<tpNF>1</tpNF>"), 14, "<tpNF>9</tpNF>");
  const std::string withoutTpAmb = "<protNFe><infProt><nProt>135</nProt><cStat>100</cStat></infProt></protNFe>";
  const std::string protocol = "<protNFe><infProt><tpAmb>2</tpAmb><nProt>135</nProt><cStat>100</cStat></infProt></protNFe>";
  // The numbers are what remains after the failure; 0 marks a part that was not stored. The third
  // case also lacks the Id attribute, and the protocol's message still wins.
  struct Case {
    std::string xml;
    const char* message;
    int nNF, cStat;
  } cases[] = {
      // The protocol fails: nothing of the document is read.
      {"<nfeProc versao=\"4.00\">" + Doc(badIde) + withoutTpAmb + "</nfeProc>",
       "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.", 0, 0},
      {"<procNFe>" + Doc(kIde) + withoutTpAmb + "</procNFe>",
       "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.", 0, 0},
      {"<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\">" + std::string(kIde) + "</infNFe></NFe>" +
           withoutTpAmb + "</nfeProc>",
       "A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.", 0, 0},
      // The protocol reads, then the document fails where it fails.
      {"<nfeProc versao=\"4.00\">" + Doc(badIde) + protocol + "</nfeProc>", "Valor string inválido para TTipoNFe: 9",
       77, 100},
      {"<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe1\">" + std::string(kIde) + "</infNFe></NFe>" + protocol +
           "</nfeProc>",
       "Não encontrei o atributo: versao", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.SetArquivo(c.xml);
    try {
      r.LerXml();
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(nfe.Ide.nNF, c.nNF);
    // Stays 0 when tpAmb is missing even though the text holds cStat 100: the protocol is refused
    // before its status is stored.
    EXPECT_EQ(nfe.procNFe.cStat, c.cStat);
  }
  TNFe nfe = Read("<nfeProc versao=\"4.00\">" + Doc(kIde) + protocol + "</nfeProc>");
  EXPECT_EQ(nfe.Ide.nNF, 9);
  EXPECT_EQ(nfe.procNFe.nProt, "135");
}

// The names of the recipient, the places and the carrier decode the
// references written over the escaping: those of the markup, the currency
// and mark signs and the accented letters; others stay as written.
TEST(NFeReader, NamesDecodeTheirCharacterReferences) {
  // The file holds each reference escaped twice. For instance, &amp;lt; becomes &lt; in the XML
  // parse and then < in the decoder. The last case shows what is left alone: names outside the
  // decoder's set, a malformed number and a bare ampersand.
  struct Case {
    const char* file;  // the xNome as the file holds it
    const char* name;
  } cases[] = {
      {"A &amp;amp; B", "A & B"},
      {"&amp;lt;X&amp;gt; &amp;quot;Y&amp;quot;", "<X> \"Y\""},
      {"&amp;cent;&amp;pound;&amp;yen;&amp;euro;&amp;copy;&amp;reg;", "\u00A2\u00A3\u00A5\u20AC\u00A9\u00AE"},
      {"A&amp;nbsp;B", "A B"},
      {"&amp;Iuml;&amp;ograve;&amp;Ucirc;&amp;euml;&amp;Ccedil;&amp;atilde;", "\u00CF\u00F2\u00DB\u00EB\u00C7\u00E3"},
      {"&amp;#65;&amp;#x42;", "AB"},
      {"D&amp;apos;Ávila &amp;deg; &amp;ordm; &amp;ntilde; &amp;#xZZ; &amp; sem", "D&apos;Ávila &deg; &ordm; &ntilde; &#xZZ; & sem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string nome = std::string("<xNome>") + c.file + "</xNome>";
    // One text puts the same name in all four places, so each case checks that recipient, pickup,
    // delivery and carrier decode alike.
    TNFe nfe = Read(Doc(std::string(kIde) + "<dest><CPF>11144477735</CPF>" + nome + "<indIEDest>9</indIEDest></dest>" +
                        "<retirada><CPF>11144477735</CPF>" + nome + "</retirada><entrega><CPF>11144477735</CPF>" + nome +
                        "</entrega><transp><modFrete>9</modFrete><transporta>" + nome + "</transporta></transp>"));
    EXPECT_EQ(nfe.Dest.xNome, c.name);
    EXPECT_EQ(nfe.Retirada.xNome, c.name);
    EXPECT_EQ(nfe.Entrega.xNome, c.name);
    EXPECT_EQ(nfe.Transp.Transporta.xNome, c.name);
  }
}

TEST(NFeReader, LoadsAFileWithByteOrderMark) {
  const std::filesystem::path dir = quinvo::test_output::Folder();
  auto path = (dir / "nfe-bom.xml").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is loaded. Binary mode keeps the bytes as given, and the mark has to come ahead of the XML
  // declaration.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << Doc(kIde);
  TNFe nfe;
  TNFeXmlReader r(&nfe);
  // Loading gives the reader its text but does not fill nfe; LerXml still has to follow.
  ASSERT_TRUE(r.CarregarArquivo(path));
  r.LerXml();
  EXPECT_EQ(nfe.Ide.nNF, 9);
  // A file that does not exist is reported by an exception, not by a false result.
  EXPECT_THROW(r.CarregarArquivo((dir / "missing.xml").string()), Exception);
}

}  // namespace
}  // namespace quinvo::nfe
