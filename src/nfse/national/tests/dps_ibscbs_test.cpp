// The tax-reform (IBS/CBS) groups: the declaration's group in the base
// layout and in the technical-note layout, checked against the published
// sets and read back; the NFS-e's own group and the linked payments; the
// INI sections written and read back.
#include <gtest/gtest.h>

#include <utility>

#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/tests/dps_fixture.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// The section name is the municipality code that Componente selects, so the two must change
// together. nt goes into HomVersaoNT and picks the layout: "" gives the base layout, "009.1.01" or
// "009.1.02" a level of the technical note.
std::string Servicos(const std::string& nt) {
  return "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01"
         "\nHomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=" +
         nt + "\n";
}

// The smallest group that both layouts accept; the tests add to it or overwrite parts of it.
// Expected fragments rely on its values: class 200001, for example, turns up in the technical-note
// cases although those tests change only the CST.
void Preencher(TNFSe& n) {
  NotaNacionalBasica(n, "9", "Consultoria");
  auto& ib = n.IBSCBS;
  ib.indFinal = ifNao;
  ib.cIndOp = "100301";
  ib.tpOper = togFornecimento;
  ib.gRefNFSe.New().refNFSe = std::string(50, '1');
  ib.valores.trib.gIBSCBS.CST = dfe::cst200;
  ib.valores.trib.gIBSCBS.cClassTrib = "200001";
}

// Holds one component at a time in the inherited c_. Componente replaces it, which destroys the
// previous one, so a writer or reader built on *c_->Provider() belongs after the last Componente
// or Gerar call of its test.
class NFSeIbsCbs : public NFSeDpsPublicado {
 protected:
  NFSeIbsCbs() : NFSeDpsPublicado("dps-ibscbs") {}
  // Returns void because ASSERT_NE needs it. The municipality is set before the provider is asked
  // for, since the code is what leads to the section Servicos wrote.
  void Componente(const std::string& nt) {
    c_ = NovoComponente(Servicos(nt), dir_, Saida() / "ca.pem");
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    ASSERT_NE(c_->Provider(), nullptr);
  }
  // Sets up a new component for the given level, so one test can write the same note under several
  // levels. The alerts replace the caller's text instead of adding to it, and a call that passes
  // no pointer drops them.
  std::string Gerar(const TNFSe& nota, const std::string& nt, std::string* alertas = nullptr) {
    Componente(nt);
    // The writer may change the note it is given, as the service description test at the end
    // shows, so it works on a copy and the caller can reuse its note for the next level.
    TNFSe n = nota;
    std::string xml, a;
    EXPECT_TRUE(c_->Provider()->GerarXml(n, xml, a));
    if (alertas) *alertas = a;
    // Read back and written again, each DPS is the same text.
    EsperarMesmaDpsAoReescrever(*c_->Provider(), xml);
    return xml;
  }
  // Reads with the component that the last Gerar or Componente call left in c_, so one of them
  // must come first. tipo and tratado only complete the call; no test looks at them.
  TNFSe Ler(const std::string& xml) {
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
    return lida;
  }
};

// Moves on one character after each match, so overlapping matches would count too: "aa" in "aaa"
// gives 2. Callers pass a whole opening tag, which keeps the closing tags out, and <gDetCobranca>
// out of the count of <gCobranca>.
size_t Conta(const std::string& x, const std::string& s) {
  size_t n = 0;
  for (size_t p = 0; (p = x.find(s, p)) != std::string::npos; ++p) ++n;
  return n;
}

// Fills the groups of the base layout side by side with values the writer must leave out, then
// checks the text three ways: against the schema, by fragments that fix the order of the elements,
// and by reading it back.
TEST_F(NFSeIbsCbs, BaseLayoutAgainstThePublishedSetAndBack) {
  TNFSe n;
  Preencher(n);
  auto& ib = n.IBSCBS;
  ib.tpEnteGov = dfe::tcgMunicipios;
  ib.indDest = idTomadorAdquirenteIguais;
  ib.dest.CNPJCPF = "11222333000181";
  ib.dest.NIF = "IGNORADO";  // a CNPJ leaves the NIF out
  ib.dest.xNome = "Destino";
  ib.dest.ender.endNac.cMun = 3550308;
  ib.dest.ender.endNac.CEP = "01001000";
  ib.dest.ender.xLgr = "Rua A";
  ib.dest.ender.nro = "1";
  ib.dest.ender.xBairro = "Centro";
  ib.dest.email = "d@exemplo.com.br";
  ib.imovel.cCIB = "12345678";
  ib.imovel.ender.xLgr = "Rua do Imovel";  // with a CIB the address stays out
  // The two documents take different forms: this one is identified by a national key and names its
  // supplier, the next by the number of a municipal note.
  auto& d1 = ib.valores.gReeRepRes.documentos.New();
  d1.dFeNacional.tipoChaveDFe = tcNFe;
  d1.dFeNacional.ChaveDFe = std::string(44, '3');
  d1.fornec.xNome = "Fornecedor";
  d1.dtEmiDoc = d1.dtCompDoc = dfe::EncodeDateTime(2026, 2, 1);
  d1.tpReeRepRes = trrr02;
  d1.vlrReeRepRes = 50;
  auto& d2 = ib.valores.gReeRepRes.documentos.New();
  d2.docFiscalOutro.cMunDocFiscal = 3550308;
  d2.docFiscalOutro.nDocFiscal = "77";
  d2.docFiscalOutro.xDocFiscal = "Nota municipal";
  d2.dtEmiDoc = d2.dtCompDoc = dfe::EncodeDateTime(2026, 2, 2);
  // The type 99 goes with a free description in xTpReeRepRes, which the first document, of type
  // 02, does without.
  d2.tpReeRepRes = trrr99;
  d2.xTpReeRepRes = "Outros";
  d2.vlrReeRepRes = 10.5;
  auto& gi = ib.valores.trib.gIBSCBS;
  gi.cCredPres = dfe::cp03;
  // The CST and the class are both needed for this group to be written; the test of left-out
  // groups sets the CST alone and expects no gTribRegular.
  gi.gTribRegular.CSTReg = dfe::cst000;
  gi.gTribRegular.cClassTribReg = "000001";
  // One percentage is enough to bring out the whole gDif: the other two stay at zero here and are
  // still expected as 0.00.
  gi.gDif.pDifCBS = 1.5;

  const std::string x = Gerar(n, "");
  Gravar(Saida() / "dps-ibscbs-v101.xml", x);
  const fs::path schemas = PastaSchemasNacional(dir_ / "schemas");
  EXPECT_EQ(Validar(x, schemas / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd"), "");
  // A fragment found whole proves more than the presence of its elements: nothing stands between
  // them and their order is right. Here it also shows that the group follows </valores> directly
  // and opens with finNFSe, which this test leaves at its default.
  EXPECT_NE(x.find("</valores><IBSCBS><finNFSe>0</finNFSe><indFinal>0</indFinal><cIndOp>100301</cIndOp>"
                   "<tpOper>1</tpOper><gRefNFSe><refNFSe>"),
            std::string::npos)
      << x;
  // xName follows the CNPJ directly, so no NIF came between them; the search for IGNORADO below
  // rules it out in the rest of the text.
  EXPECT_NE(x.find("<tpEnteGov>4</tpEnteGov><indDest>1</indDest><dest><CNPJ>11222333000181</CNPJ><xNome>Destino"),
            std::string::npos);
  // The group closes right after cCIB, which shows that the street set above was dropped.
  EXPECT_NE(x.find("<imovel><cCIB>12345678</cCIB></imovel>"), std::string::npos);
  EXPECT_EQ(x.find("IGNORADO"), std::string::npos);
  EXPECT_NE(x.find("<gIBSCBS><CST>200</CST><cClassTrib>200001</cClassTrib><cCredPres>03</cCredPres>"
                   "<gTribRegular><CSTReg>000</CSTReg><cClassTribReg>000001</cClassTribReg></gTribRegular>"
                   "<gDif><pDifUF>0.00</pDifUF><pDifMun>0.00</pDifMun><pDifCBS>1.50</pDifCBS></gDif></gIBSCBS>"),
            std::string::npos);

  // Ler works with the base-layout component that Gerar has just set up, so the text is read under
  // the level it was written with.
  const TNFSe l = Ler(x);
  const auto& r = l.IBSCBS;
  EXPECT_EQ(r.indFinal, ifNao);
  EXPECT_EQ(r.tpOper, togFornecimento);
  ASSERT_EQ(r.gRefNFSe.Count(), 1);
  EXPECT_EQ(r.tpEnteGov, dfe::tcgMunicipios);
  EXPECT_EQ(r.indDest, idTomadorAdquirenteIguais);
  EXPECT_EQ(r.dest.CNPJCPF, "11222333000181");
  EXPECT_EQ(r.dest.ender.endNac.cMun, 3550308);
  EXPECT_EQ(r.dest.email, "d@exemplo.com.br");
  EXPECT_EQ(r.imovel.cCIB, "12345678");
  // An ASSERT, because the lines below index the list: a wrong count ends the test instead of
  // reading past the end. Index 1 is the municipal note, so the order of the documents is checked
  // as well.
  ASSERT_EQ(r.valores.gReeRepRes.documentos.Count(), 2);
  const auto& rd = r.valores.gReeRepRes.documentos[1];
  EXPECT_EQ(rd.docFiscalOutro.cMunDocFiscal, 3550308);
  EXPECT_EQ(rd.tpReeRepRes, trrr99);
  EXPECT_DOUBLE_EQ(rd.vlrReeRepRes, 10.5);
  EXPECT_EQ(r.valores.gReeRepRes.documentos[0].dFeNacional.tipoChaveDFe, tcNFe);
  EXPECT_EQ(r.valores.trib.gIBSCBS.CST, dfe::cst200);
  EXPECT_EQ(r.valores.trib.gIBSCBS.cCredPres, dfe::cp03);
  EXPECT_EQ(r.valores.trib.gIBSCBS.gTribRegular.cClassTribReg, "000001");
  EXPECT_DOUBLE_EQ(r.valores.trib.gIBSCBS.gDif.pDifCBS, 1.5);
}

// The same kind of check for the technical-note layout, which moves the recipient out of the
// group, takes the CST and class out of gIBSCBS and adds the lease, property units, movable goods
// and condominium groups.
TEST_F(NFSeIbsCbs, TechnicalNoteLayoutAgainstThePublishedSetAndBack) {
  TNFSe n;
  Preencher(n);
  auto& ib = n.IBSCBS;
  ib.indDest = idTomadorAdquirenteIguais;
  // Eleven digits go out as a CPF, where the fourteen of the base test went out as a CNPJ: the
  // writer picks the element from the one field CNPJCPF.
  ib.dest.CNPJCPF = "52998224725";
  ib.dest.xNome = "Destinataria";
  ib.dest.ender.endNac.cMun = 3550308;
  ib.dest.ender.endNac.CEP = "01001000";
  ib.dest.ender.xLgr = "Rua B";
  ib.dest.ender.nro = "2";
  ib.dest.ender.xBairro = "Se";
  ib.tpEnteGov = dfe::tcgMunicipios;
  // The municipality is what brings out the technical-note form of the property. Without it the
  // writer falls back to the base form, as the rules test below checks.
  ib.imovel.cMun = 3550308;
  // A share or a total is what makes the lease appear; a lease holding just a discount is left
  // out, which the rules test checks.
  ib.imovel.gLocacao.pCopropriedade = 50;
  ib.imovel.gLocacao.vTotOper = 1200;
  ib.imovel.gLocacao.dVencOrig = dfe::EncodeDateTime(2026, 4, 5);
  auto& u1 = ib.imovel.gUnidImob.New();
  u1.cCIB = "87654321";
  u1.ender.CEP = "01001000";  // with a CIB the address stays out
  u1.ender.xLgr = "Nao sai";
  // The second unit has no CIB and is identified by its registration, so its address does go out.
  // The pair covers both branches of the same rule.
  auto& u2 = ib.imovel.gUnidImob.New();
  u2.inscImobFisc = "IMOB-2";
  u2.ender.CEP = "01002000";
  u2.ender.xLgr = "Rua C";
  u2.ender.nro = "3";
  auto& aj = u2.gAjusteBCLocImoveis.New();
  aj.tpAjusteBCLocImoveis = tabl04;
  aj.vAjusteBCLocImoveis = 25;
  auto& bem = ib.bensMoveis.New();
  bem.cNCMBemMovel = "84713012";
  bem.xNCMBemMovel = "Notebook";
  bem.qtdNCMBemMovel = 2;
  auto& c = ib.condominios;
  c.dVencOrig = dfe::EncodeDateTime(2026, 4, 10);
  auto& cob = c.gCobranca.New();
  cob.tpCobranca = "01";
  cob.vCobranca = 300;
  auto& det = cob.gDetCobranca.New();
  det.tpDetCobranca = "001";
  det.vDetCobranca = 300;
  auto& des = c.gDesconto.New();
  des.tpDesconto = "1";
  des.vDesconto = 5;
  des.xTpDesconto = "Pontualidade";
  // Replaces the CST 200 of Preencher. With CST 000 and no presumed credit the layout wants an
  // empty gIBSCBS element, not a missing one.
  ib.valores.trib.gIBSCBS.CST = dfe::cst000;
  ib.valores.trib.gIBSCBS.cClassTrib = "000001";

  std::string alertas;
  const std::string x = Gerar(n, "009.1.01", &alertas);
  Gravar(Saida() / "dps-ibscbs-nt009.xml", x);
  // Validated against the technical-note set, whose file bears the same name as the base one: the
  // folder tells the two apart, so a wrong folder would check the wrong layout.
  EXPECT_EQ(Validar(x, schema_sets::Folder() / "nfse" / "v1_01_nt009" / "DPS_v1.01.xsd"), "");
  // The recipient stands in infDPS; the group has no finNFSe, indDest or dest.
  EXPECT_NE(x.find("<indDest>1</indDest><dest><CPF>52998224725</CPF><xNome>Destinataria</xNome>"), std::string::npos)
      << x;
  // indFinal directly after the opening tag is the proof that finNFSe is absent from the group in
  // this layout.
  EXPECT_NE(x.find("<IBSCBS><indFinal>0</indFinal><cIndOp>100301</cIndOp><tpOper>1</tpOper><gRefNFSe>"),
            std::string::npos);
  // imovel directly after tpEnteGov shows that indDest and dest, which stood here in the base
  // layout, have gone.
  EXPECT_NE(x.find("<tpEnteGov>4</tpEnteGov><imovel><cMun>3550308</cMun><gLocacao><pCopropriedade>50.00"),
            std::string::npos);
  // The first unit closes right after its CIB, while the second carries its registration and then
  // its address in the element end.
  EXPECT_NE(x.find("<gUnidImob><cCIB>87654321</cCIB></gUnidImob><gUnidImob><inscImobFisc>IMOB-2</inscImobFisc>"
                   "<end><CEP>01002000</CEP>"),
            std::string::npos);
  // The CST and the class stand directly in trib, ahead of gIBSCBS, where the base layout had them
  // inside it.
  EXPECT_NE(x.find("<valores><trib><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS></gIBSCBS></trib></valores>"
                   "</IBSCBS>"),
            std::string::npos);

  const TNFSe l = Ler(x);
  const auto& r = l.IBSCBS;
  EXPECT_EQ(r.indDest, idTomadorAdquirenteIguais);
  EXPECT_EQ(r.dest.xNome, "Destinataria");
  EXPECT_EQ(r.tpEnteGov, dfe::tcgMunicipios);
  EXPECT_EQ(r.imovel.cMun, 3550308);
  EXPECT_DOUBLE_EQ(r.imovel.gLocacao.vTotOper, 1200);
  EXPECT_EQ(r.imovel.gLocacao.dVencOrig, dfe::EncodeDateTime(2026, 4, 5));
  ASSERT_EQ(r.imovel.gUnidImob.Count(), 2);
  // The address set on the first unit was not written, so it reads back empty although the note
  // had a CEP.
  EXPECT_EQ(r.imovel.gUnidImob[0].ender.CEP, "");
  EXPECT_EQ(r.imovel.gUnidImob[1].ender.xLgr, "Rua C");
  ASSERT_EQ(r.imovel.gUnidImob[1].gAjusteBCLocImoveis.Count(), 1);
  EXPECT_EQ(r.imovel.gUnidImob[1].gAjusteBCLocImoveis[0].tpAjusteBCLocImoveis, tabl04);
  ASSERT_EQ(r.bensMoveis.Count(), 1);
  EXPECT_EQ(r.bensMoveis[0].qtdNCMBemMovel, 2);
  ASSERT_EQ(r.condominios.gCobranca.Count(), 1);
  EXPECT_EQ(r.condominios.gCobranca[0].gDetCobranca.Count(), 1);
  ASSERT_EQ(r.condominios.gDesconto.Count(), 1);
  EXPECT_EQ(r.condominios.gDesconto[0].xTpDesconto, "Pontualidade");
  // Whichever place the layout gives the CST and class, the reader puts them into the same fields
  // of gIBSCBS, so callers need not know the level.
  EXPECT_EQ(r.valores.trib.gIBSCBS.CST, dfe::cst000);
  EXPECT_EQ(r.valores.trib.gIBSCBS.cClassTrib, "000001");
}

// Covers what the schema check above doesn't: when gIBSCBS appears, lists over their limit, a
// refused code, the element order that differs between two levels, the fallback of the property
// and the one group that makes the writing fail.
TEST_F(NFSeIbsCbs, TechnicalNoteRulesAndLimits) {
  // The gIBSCBS of the technical-note layout: empty, left out or full.
  struct Caso {
    // The fragment starts at the class and runs to </trib> in the first two cases, so it tells an
    // empty gIBSCBS from a missing one. CST 220 alone leaves the group out; with credit 01 it
    // returns, holding just the credit.
    dfe::TCSTIBSCBS cst;
    dfe::TcCredPres cred;
    const char* esperado;
  } casos[] = {
      {dfe::cst000, dfe::cpNenhum, "<cClassTrib>200001</cClassTrib><gIBSCBS></gIBSCBS></trib>"},
      {dfe::cst220, dfe::cpNenhum, "<cClassTrib>200001</cClassTrib></trib>"},
      {dfe::cst220, dfe::cp01, "<gIBSCBS><cCredPres>01</cCredPres></gIBSCBS></trib>"},
  };
  for (const Caso& k : casos) {
    TNFSe n;
    Preencher(n);
    n.IBSCBS.valores.trib.gIBSCBS.CST = k.cst;
    n.IBSCBS.valores.trib.gIBSCBS.cCredPres = k.cred;
    const std::string x = Gerar(n, "009.1.01");
    EXPECT_NE(x.find(k.esperado), std::string::npos) << k.esperado << "\n" << x;
  }

  // From here one note gathers all the odd values and is written twice, under 009.1.02 and then
  // 009.1.01.
  TNFSe n;
  Preencher(n);
  auto& ib = n.IBSCBS;
  // One more than the limit of 1000, the smallest list that must raise the alert.
  for (int i = 0; i < 1001; ++i) {
    auto& b = ib.bensMoveis.New();
    b.cNCMBemMovel = "84713012";
    b.xNCMBemMovel = "Bem";
    b.qtdNCMBemMovel = 1;
  }
  ib.condominios.dVencOrig = dfe::EncodeDateTime(2026, 4, 10);
  // Again one over, this time for the limit of 20 charges.
  for (int i = 0; i < 21; ++i) {
    auto& c = ib.condominios.gCobranca.New();
    c.tpCobranca = "01";
    c.vCobranca = 1;
  }
  auto& d = ib.condominios.gDesconto.New();
  d.tpDesconto = "1";
  d.vDesconto = 2;
  d.xTpDesconto = "Desc";
  ib.imovel.cMun = 3550308;
  ib.imovel.gLocacao.vDescCondTot = 9;  // no share and no total: no lease
  ib.tpEnteGov = dfe::tcgComiteGestorIBS;  // a kind the layout refuses: alerted, written
  std::string alertas;
  std::string x = Gerar(n, "009.1.02", &alertas);
  EXPECT_NE(x.find("<tpEnteGov>6</tpEnteGov>"), std::string::npos);
  EXPECT_NE(alertas.find("tpEnteGov"), std::string::npos) << alertas;
  // A list over its limit is still written whole: the excess is reported, not cut off.
  EXPECT_EQ(Conta(x, "<bensMoveis>"), 1001u);
  EXPECT_EQ(Conta(x, "<gCobranca>"), 21u);
  // The count of 1 shows one alert for the list, not one for each entry past the limit.
  EXPECT_EQ(Conta(alertas, "Máximo 1000"), 1u) << alertas;
  EXPECT_EQ(Conta(alertas, "Máximo 20"), 1u);
  // Searched without brackets, so an opening tag, a closing tag or an attribute would all be
  // caught.
  EXPECT_EQ(x.find("gLocacao"), std::string::npos);
  // Level 009.1.02: the description before the value, and the layout 1.02.
  EXPECT_NE(x.find("<gDesconto><tpDesconto>1</tpDesconto><xTpDesconto>Desc</xTpDesconto><vDesconto>2.00</vDesconto>"),
            std::string::npos);
  EXPECT_NE(x.find("versao=\"1.02\""), std::string::npos);
  // The same note under the other level: here the value comes before the description. The order
  // depends on the level alone, so the schema of one level would not fit the text of the other.
  x = Gerar(n, "009.1.01");
  EXPECT_NE(x.find("<gDesconto><tpDesconto>1</tpDesconto><vDesconto>2.00</vDesconto><xTpDesconto>Desc</xTpDesconto>"),
            std::string::npos);

  // A property without a municipality falls back to the base form.
  {
    // A fresh note, since the shared one already has a municipality on its property.
    TNFSe b;
    Preencher(b);
    b.IBSCBS.imovel.inscImobFisc = "IM9";
    b.IBSCBS.imovel.cCIB = "12345678";
    const std::string y = Gerar(b, "009.1.01");
    EXPECT_NE(y.find("<imovel><inscImobFisc>IM9</inscImobFisc><cCIB>12345678</cCIB></imovel>"), std::string::npos)
        << y;
  }

  // Reimbursement documents do not exist in the technical-note layout.
  ib.valores.gReeRepRes.documentos.New().docOutro.nDoc = "1";
  // The provider is called directly here because Gerar expects success, and the setup stays
  // outside EXPECT_THROW so that only an error of GerarXml itself can satisfy it.
  Componente("009.1.01");
  std::string xml, a;
  EXPECT_THROW(c_->Provider()->GerarXml(n, xml, a), EFiscNFSeException);
}

// The limits of the base layout and the groups that stay out when half filled: a recipient without
// a name, a regular taxation without its class and a gDif with no percentage.
TEST_F(NFSeIbsCbs, BaseLayoutListLimitsAndLeftOutGroups) {
  TNFSe n;
  Preencher(n);
  auto& ib = n.IBSCBS;
  // Removes the reference Preencher added, so that the count below is exactly the 120 added here.
  ib.gRefNFSe.Clear();
  for (int i = 0; i < 120; ++i) ib.gRefNFSe.New().refNFSe = std::string(50, '2');
  for (int i = 0; i < 1001; ++i) {
    auto& d = ib.valores.gReeRepRes.documentos.New();
    d.docOutro.nDoc = "D";
    d.docOutro.xDoc = "Recibo";
    d.vlrReeRepRes = 1;
  }
  ib.dest.CNPJCPF = "11222333000181";  // no name: no recipient
  ib.valores.trib.gIBSCBS.gTribRegular.CSTReg = dfe::cst000;  // no class: no regular taxation
  std::string alertas;
  const std::string x = Gerar(n, "", &alertas);
  // 120 references against a limit of 99 and 1001 documents against 1000: as in the other layout,
  // all are written and each list gives one alert.
  EXPECT_EQ(Conta(x, "<refNFSe>"), 120u);
  EXPECT_EQ(Conta(x, "<documentos>"), 1001u);
  EXPECT_EQ(Conta(alertas, "Máximo 99"), 1u) << alertas;
  EXPECT_EQ(Conta(alertas, "Máximo 1000"), 1u);
  for (const char* ausente : {"<dest>", "gTribRegular", "gDif"}) EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;
}

// The NFS-e's own group and the linked payments through the writer and
// reader bases.
TEST_F(NFSeIbsCbs, NFSeGroupAndLinkedPayments) {
  Componente("");
  TNFSe n;
  // This is the group of the issued NFS-e, under infNFSe, not the declaration's n.IBSCBS that
  // Preencher fills.
  auto& ib = n.infNFSe.IBSCBS;
  ib.cLocalidadeIncid = 3550308;
  ib.xLocalidadeIncid = "Sao Paulo";
  ib.valores.vBC = 900;
  ib.valores.uf.pIBSUF = 0.1;
  ib.valores.uf.pAliqEfetUF = 0.1;
  ib.valores.fed.pCBS = 0.9;
  ib.valores.fed.pAliqEfetCBS = 0.9;
  ib.totCIBS.vTotNF = 1000;
  ib.totCIBS.gIBS.vIBSTot = 0.9;
  ib.totCIBS.gCBS.vCBS = 8.1;
  TNFSeW_PadraoNacional w(n, *c_->Provider());
  // The two groups are asked of the writer one by one and not through GerarXml. Each comes back as
  // an element, or as null when there is nothing to write.
  auto e = w.GerarXMLIBSCBSNfse();
  TgPgtoVinc pg;
  auto& p = pg.pgto.New();
  p.nPag = 1;
  p.idTransacao = "TX-1";
  p.tpMeioPgto = "17";
  // Given with its punctuation on purpose: the writer keeps the digits alone, so 14 characters go
  // out and 14 are read back.
  p.CNPJReceb = "11.222.333/0001-81";
  p.CNPJBasePSP = "18236120";
  auto pe = w.GerarXMLgPgtoVinc(pg);
  ASSERT_TRUE(e && pe);
  // With no payment in the list there is no element at all, so a caller must test the pointer
  // before using it, as the line above does.
  EXPECT_EQ(w.GerarXMLgPgtoVinc(TgPgtoVinc{}), nullptr);
  // Puts both elements side by side under infNFSe to give the reader a document of the shape it
  // expects.
  const std::string xml = "<NFSe><infNFSe Id=\"NFS1\">" + e->OuterXml() + pe->OuterXml() + "</infNFSe></NFSe>";
  EXPECT_NE(xml.find("<pgto nPag=\"1\" idTransacao=\"TX-1\"><tpMeioPgto>17</tpMeioPgto><CNPJReceb>11222333000181"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<uf><pIBSUF>0.10</pIBSUF><pAliqEfetUF>0.10</pAliqEfetUF></uf>"), std::string::npos);

  // Makes Carregar public, so the test can take the root of the document and hand a single node to
  // the reader of one group.
  class Leitor : public TNFSeR_PadraoNacional {
   public:
    using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
    using TNFSeRClass::Carregar;
  };
  TNFSe lida;
  Leitor r(lida, *c_->Provider());
  // The text must be in Arquivo before LerXml or Carregar is called, as both work from it.
  r.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.totCIBS.gCBS.vCBS, 8.1);
  TgPgtoVinc pl;
  const auto* raiz = r.Carregar();
  // The payments are read by a call of their own. The group lies two levels below the root, so it
  // is looked up by Descendente; the short documents below have it right under the root and use
  // Filho.
  r.LerXMLgPgtoVinc(Descendente(raiz, "gPgtoVinc"), pl);
  ASSERT_EQ(pl.pgto.Count(), 1);
  EXPECT_EQ(pl.pgto[0].CNPJReceb, "11222333000181");
  EXPECT_EQ(pl.pgto[0].idTransacao, "TX-1");

  // vCalcReeRepRes falls back on vCalcAjusteBCIBSCBS; a payment without
  // its number does not read.
  TNFSe l2;
  Leitor r2(l2, *c_->Provider());
  r2.Arquivo = "<x><IBSCBS><valores><vBC>1</vBC><vCalcAjusteBCIBSCBS>7.5</vCalcAjusteBCIBSCBS></valores></IBSCBS>"
               "<gPgtoVinc><pgto idTransacao=\"A\"/></gPgtoVinc></x>";
  const auto* x2 = r2.Carregar();
  r2.LerXMLIBSCBSNfse(Filho(x2, "IBSCBS"), l2.infNFSe.IBSCBS);
  EXPECT_DOUBLE_EQ(l2.infNFSe.IBSCBS.valores.vCalcReeRepRes, 7.5);
  // The payment number converts as an integer does: a missing or
  // non-numeric one raises the conversion error.
  for (const auto& [pgto, erro] : {std::pair{"<pgto idTransacao=\"A\"/>", "'' não é um valor inteiro válido"},
                                   std::pair{"<pgto nPag=\"1a\"/>", "'1a' não é um valor inteiro válido"}}) {
    // A new note and reader for each bad payment, so the first failure leaves nothing behind for
    // the second.
    TNFSe l3;
    Leitor r3(l3, *c_->Provider());
    r3.Arquivo = std::string("<x><gPgtoVinc>") + pgto + "</gPgtoVinc></x>";
    TgPgtoVinc p3;
    // Caught by hand instead of with EXPECT_THROW because the message is compared too. ADD_FAILURE
    // covers the case where nothing is raised.
    try {
      r3.LerXMLgPgtoVinc(Filho(r3.Carregar(), "gPgtoVinc"), p3);
      ADD_FAILURE() << pgto;
    } catch (const dfe::EConvertError& e) {
      EXPECT_STREQ(e.what(), erro);
    }
  }
}

// The NFS-e's group read from an authorised NFS-e takes its decimals with
// either separator, as every other value of the reader.
TEST_F(NFSeIbsCbs, NFSeGroupDecimalsWithEitherSeparator) {
  Componente("");
  // Comma and point are mixed within one document, even between neighbours: pIBSUF has a comma and
  // pAliqEfetUF a point, so the separator has to be settled for each value.
  const std::string xml =
      "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infNFSe Id=\"NFS35503082211222333000181000000000000126010000000001\">"
      "<IBSCBS><cLocalidadeIncid>3550308</cLocalidadeIncid><xLocalidadeIncid>Sao Paulo</xLocalidadeIncid>"
      "<pRedutor>12,5</pRedutor><valores><vBC>1.000,50</vBC><vCalcReeRepRes>7,25</vCalcReeRepRes>"
      "<uf><pIBSUF>0,10</pIBSUF><pAliqEfetUF>0.1</pAliqEfetUF></uf></valores>"
      "<totCIBS><vTotNF>1000,5</vTotNF><gIBS><vIBSTot>0,9</vIBSTot></gIBS><gCBS><vCBS>8,10</vCBS></gCBS></totCIBS>"
      "</IBSCBS></infNFSe></NFSe>";
  const TNFSe n = Ler(xml);
  const auto& ib = n.infNFSe.IBSCBS;
  EXPECT_EQ(ib.cLocalidadeIncid, 3550308);
  EXPECT_DOUBLE_EQ(ib.pRedutor, 12.5);
  // With both marks present the point separates thousands and the comma decimals: "1.000,50" is
  // 1000.5. A lone point, as in "0.1", is the decimal mark.
  EXPECT_DOUBLE_EQ(ib.valores.vBC, 1000.5);
  EXPECT_DOUBLE_EQ(ib.valores.vCalcReeRepRes, 7.25);
  EXPECT_DOUBLE_EQ(ib.valores.uf.pIBSUF, 0.1);
  EXPECT_DOUBLE_EQ(ib.valores.uf.pAliqEfetUF, 0.1);
  EXPECT_DOUBLE_EQ(ib.totCIBS.vTotNF, 1000.5);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gIBS.vIBSTot, 0.9);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gCBS.vCBS, 8.1);
}

// The INI sections of both groups written and read back, and the reading
// rules of the numbered sections.
TEST_F(NFSeIbsCbs, IniSectionsRoundTripAndGaps) {
  Componente("");
  TNFSe n;
  Preencher(n);
  auto& ib = n.IBSCBS;
  ib.dest.xNome = "Destino";
  ib.dest.IE = "123";
  ib.dest.IM = "456";
  ib.dest.ender.endExt.xCidade = "Lisboa";
  ib.imovel.cMun = 3550308;
  ib.imovel.gLocacao.vTotOper = 1200.5;
  ib.imovel.gLocacao.dVencOrig = dfe::EncodeDateTime(2026, 4, 5);
  auto& u = ib.imovel.gUnidImob.New();
  u.cCIB = "1";
  // The first adjustment of the first unit. Its section name carries both positions, two digits
  // for the unit and three for the adjustment, hence gAjusteBCLocImoveis01001 below.
  u.gAjusteBCLocImoveis.New().tpAjusteBCLocImoveis = tabl99;
  ib.bensMoveis.New().qtdNCMBemMovel = 3;
  ib.condominios.dVencOrig = dfe::EncodeDateTime(2026, 5, 1);
  ib.condominios.gCobranca.New().gDetCobranca.New().vDetCobranca = 4.25;
  ib.condominios.gDesconto.New().tpDesconto = "2";
  auto& doc = ib.valores.gReeRepRes.documentos.New();
  doc.docOutro.nDoc = "10";
  doc.dFeNacional.xtipoChaveDFe = "Outro tipo";  // a key only the readers know
  doc.dtEmiDoc = dfe::EncodeDateTime(2026, 1, 31);
  doc.tpReeRepRes = trrr03;
  ib.valores.trib.gIBSCBS.gDif.pDifMun = 2.5;
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  n.infNFSe.IBSCBS.valores.mun.pIBSMun = 0.05;
  n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun = 0.5;

  TNFSeW_PadraoNacional w(n, *c_->Provider());
  dfe::TMemIniFile arq;
  // Both groups go into the same INI object, so their section names must not clash; the NFS-e's
  // values section, for one, ends in NFSE.
  w.GerarINIIBSCBSDPS(arq, ib);
  w.GerarINIIBSCBSNFSe(arq, n.infNFSe.IBSCBS);
  std::string texto = arq.Text();
  // Turns the CRLF line ends into LF so that the expected fragments can be written plainly. The
  // search starts over after each replacement and ends because the text gets shorter every time.
  for (size_t p; (p = texto.find("\r\n")) != std::string::npos;) texto.replace(p, 2, "\n");
  EXPECT_NE(texto.find("[IBSCBSDPS]\nfinNFSe=0\nindFinal=0\ncIndOp=100301\ntpOper=1\n"), std::string::npos) << texto;
  // The municipal registration comes first although the test set the state one first: the writer
  // fixes the order of the keys.
  EXPECT_NE(texto.find("InscricaoMunicipal=456\nInscricaoEstadual=123\n"), std::string::npos);
  EXPECT_NE(texto.find("[gAjusteBCLocImoveis01001]"), std::string::npos);
  // The lease's share and total are written with the section; only its
  // discounts and due date are left out at zero. The NFS-e's calculation
  // base of reimbursements goes with vBC; its two adjustments only when set.
  EXPECT_NE(texto.find("[gLocacao]\npCopropriedade=0\nvTotOper=1200,5\ndVencOrig=05/04/2026\n"), std::string::npos)
      << texto;
  EXPECT_NE(texto.find("[IBSCBSValoresNFSE]\nvBC=0\nvCalcReeRepRes=0\npIBSUF=0\n"), std::string::npos);
  // The key type was not set, yet it is written with its default, and the empty key keeps its
  // line. The readers need the type: without it they raise an error, as shown further down.
  EXPECT_NE(texto.find("[Documentos0001]\ntipoChaveDFe=1\nchaveDFe=\n"), std::string::npos) << texto;
  // The description given to the key type above is not written, so it cannot survive the round
  // trip; the INI text further down supplies it by hand.
  EXPECT_EQ(texto.find("xTipoChaveDFe"), std::string::npos);

  // Adds no Carregar this time: the INI readers take the INI object directly and there is no XML
  // tree to reach.
  class Leitor : public TNFSeR_PadraoNacional {
   public:
    using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  };
  TNFSe lida;
  Leitor r(lida, *c_->Provider());
  dfe::TMemIniFile volta;
  // The text is loaded into a new INI object, so what is read back has really passed through the
  // written form.
  volta.SetText(texto);
  r.LerINIIBSCBSDPS(volta, lida.IBSCBS);
  r.LerINIIBSCBSNFSe(volta, lida.infNFSe.IBSCBS);
  const auto& l = lida.IBSCBS;
  EXPECT_EQ(l.indFinal, ifNao);
  EXPECT_EQ(l.cIndOp, "100301");
  ASSERT_EQ(l.gRefNFSe.Count(), 1);
  EXPECT_EQ(l.dest.IE, "123");
  EXPECT_EQ(l.dest.IM, "456");
  EXPECT_EQ(l.dest.ender.endExt.xCidade, "Lisboa");
  EXPECT_EQ(l.imovel.cMun, 3550308);
  EXPECT_DOUBLE_EQ(l.imovel.gLocacao.vTotOper, 1200.5);
  // Written as 05/04/2026 and read back as 5 April: the day comes first in both directions.
  EXPECT_EQ(l.imovel.gLocacao.dVencOrig, dfe::EncodeDateTime(2026, 4, 5));
  ASSERT_EQ(l.imovel.gUnidImob.Count(), 1);
  EXPECT_EQ(l.imovel.gUnidImob[0].gAjusteBCLocImoveis[0].tpAjusteBCLocImoveis, tabl99);
  EXPECT_EQ(l.bensMoveis[0].qtdNCMBemMovel, 3);
  EXPECT_DOUBLE_EQ(l.condominios.gCobranca[0].gDetCobranca[0].vDetCobranca, 4.25);
  EXPECT_EQ(l.condominios.gDesconto[0].tpDesconto, "2");
  ASSERT_EQ(l.valores.gReeRepRes.documentos.Count(), 1);
  EXPECT_EQ(l.valores.gReeRepRes.documentos[0].tpReeRepRes, trrr03);
  EXPECT_EQ(l.valores.gReeRepRes.documentos[0].dtEmiDoc, dfe::EncodeDateTime(2026, 1, 31));
  EXPECT_DOUBLE_EQ(l.valores.trib.gIBSCBS.gDif.pDifMun, 2.5);
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.valores.mun.pIBSMun, 0.05);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun, 0.5);

  // Gaps end the numbered families; a charge without "condominios" still
  // reads; a code a converter refuses raises its own error.
  TNFSe g;
  // One reader serves the cases below. Each call fills the group passed to it, not the note the
  // reader was built on, so a new TNFSe per case keeps the results apart.
  Leitor rg(g, *c_->Provider());
  dfe::TMemIniFile b;
  // References 01 and 03 without 02 give one entry, as the reading stops at the gap.
  // Documentos0002 has a description but no number and adds no document, so that list has one
  // entry too.
  b.SetText("[IBSCBSDPS]\nindFinal=1\n[gRefNFSe01]\nrefNFSe=A\n[gRefNFSe03]\nrefNFSe=C\n"
            "[gCobranca01]\nvCobranca=1,5\n[Documentos0001]\ntipoChaveDFe=9\nxTipoChaveDFe=Outro\nnDoc=1\n"
            "tpReeRepRes=99\n[Documentos0002]\nxDoc=so descricao\n");
  rg.LerINIIBSCBSDPS(b, g.IBSCBS);
  EXPECT_EQ(g.IBSCBS.gRefNFSe.Count(), 1);
  ASSERT_EQ(g.IBSCBS.condominios.gCobranca.Count(), 1);
  EXPECT_DOUBLE_EQ(g.IBSCBS.condominios.gCobranca[0].vCobranca, 1.5);
  // The charge is read although the section with the due date is missing; the date just keeps its
  // default.
  EXPECT_EQ(g.IBSCBS.condominios.dVencOrig, dfe::TDateTime{});
  ASSERT_EQ(g.IBSCBS.valores.gReeRepRes.documentos.Count(), 1);
  const auto& d1 = g.IBSCBS.valores.gReeRepRes.documentos[0];
  EXPECT_EQ(d1.dFeNacional.xtipoChaveDFe, "Outro");
  EXPECT_EQ(d1.fornec.cNaoNIF, tnnNenhum);  // absent: the empty code
  // An absent document code reads as the empty text, which its converter refuses.
  TNFSe sem_tipo;
  b.SetText("[IBSCBSDPS]\n[Documentos0001]\nnDoc=1\ntpReeRepRes=01\n");
  try {
    rg.LerINIIBSCBSDPS(b, sem_tipo.IBSCBS);
    ADD_FAILURE() << "no error";
  } catch (const dfe::EFiscException& e) {
    // Nothing follows the colon because the refused value is the empty text itself. The comparison
    // is exact, so the final space counts.
    EXPECT_STREQ(e.what(), "Valor string inválido para TtipoChaveDFe: ");
  }
  // So does an absent adjustment type of a property unit.
  TNFSe sem_ajuste;
  b.SetText("[IBSCBSDPS]\n[Imovel]\ncCIB=1\n[gUnidImob01]\ncCIB=1\n[gAjusteBCLocImoveis01001]\n"
            "vAjusteBCLocImoveis=1\n");
  try {
    rg.LerINIIBSCBSDPS(b, sem_ajuste.IBSCBS);
    ADD_FAILURE() << "no error";
  } catch (const dfe::EFiscException& e) {
    // This converter's message is spelt without the accent the other two carry. Each has its own
    // text, and the comparison is byte for byte.
    EXPECT_STREQ(e.what(), "Valor string invalido para TtpAjusteBCLocImoveis: ");
  }
  // The references go on until a key reads "FIM", its default: an empty key
  // still adds one, a key holding "FIM" or a section without it ends them.
  TNFSe refs;
  b.SetText("[IBSCBSDPS]\n[gRefNFSe01]\nrefNFSe=\n[gRefNFSe02]\nrefNFSe=B\n[gRefNFSe03]\nrefNFSe=FIM\n"
            "[gRefNFSe04]\nrefNFSe=D\n[Imovel]\ncCIB=1\ncPais=76\n");
  rg.LerINIIBSCBSDPS(b, refs.IBSCBS);
  // Sections 01 and 02 are added, 03 ends the list, and the D of section 04 is not reached.
  ASSERT_EQ(refs.IBSCBS.gRefNFSe.Count(), 2);
  EXPECT_EQ(refs.IBSCBS.gRefNFSe[0].refNFSe, "");
  EXPECT_EQ(refs.IBSCBS.gRefNFSe[1].refNFSe, "B");
  EXPECT_EQ(refs.IBSCBS.imovel.ender.endExt.cPais, 76);
  TNFSe sem_chave;
  // Section 02 exists but lacks its key, so the default applies and ends the list at one entry;
  // the C of section 03 is not read.
  b.SetText("[IBSCBSDPS]\n[gRefNFSe01]\nrefNFSe=A\n[gRefNFSe02]\nx=1\n[gRefNFSe03]\nrefNFSe=C\n");
  rg.LerINIIBSCBSDPS(b, sem_chave.IBSCBS);
  ASSERT_EQ(sem_chave.IBSCBS.gRefNFSe.Count(), 1);
  b.SetText("[IBSCBSDPS]\nindFinal=7\n");
  try {
    rg.LerINIIBSCBSDPS(b, g.IBSCBS);
    ADD_FAILURE() << "no error";
  } catch (const dfe::EFiscException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TindFinal: 7");
  }
}

// The BACEN country codes go out as their ISO codes and come back: the
// taker's foreign address, the place of a service abroad, the country of the
// result and the IBS/CBS addressee's foreign address. A code the country
// table lacks goes out empty, with its alert, and reads back as 0.
TEST_F(NFSeIbsCbs, CountryCodesTravelAsTheirIsoCodes) {
  // The conversion depends on the country table, so without that file the test is skipped instead
  // of failing.
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  TNFSe n;
  Preencher(n);
  auto& t = n.Tomador.Endereco;
  // With the municipality empty and a country given, the taker's address goes out as endExt; its
  // CEP then becomes cEndPost, which is why it holds a foreign postal code.
  t.CodigoMunicipio.clear();
  t.CodigoPais = 2496;
  t.CEP = "33101";
  t.xMunicipio = "Miami";
  t.UF = "FL";
  t.Endereco = "Ocean Drive";
  t.Numero = "1";
  t.Bairro = "South Beach";
  // The same switch for the place of the service: no municipality and a country give
  // cPaisPrestacao.
  n.Servico.CodigoMunicipio.clear();
  n.Servico.CodigoPais = 6076;
  n.Servico.Valores.tribMun.cPaisResult = 2496;
  auto& d = n.IBSCBS.dest;
  d.xNome = "Destino";
  d.ender.endExt.cPais = 6076;
  d.ender.endExt.cEndPost = "1000-001";
  d.ender.endExt.xCidade = "Lisboa";
  d.ender.endExt.xEstProvReg = "Lisboa";
  d.ender.xLgr = "Rua Augusta";
  d.ender.nro = "10";
  d.ender.xBairro = "Baixa";
  std::string alertas;
  const std::string xml = Gerar(n, "", &alertas);
  EXPECT_NE(xml.find("<endExt><cPais>US</cPais><cEndPost>33101</cEndPost>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<cPaisPrestacao>PT</cPaisPrestacao>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<cPaisResult>US</cPaisResult>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<endExt><cPais>PT</cPais><cEndPost>1000-001</cEndPost>"), std::string::npos) << xml;
  // The counterpart of the unknown code below: countries found in the table raise no alert about
  // the country.
  EXPECT_EQ(alertas.find("País"), std::string::npos) << alertas;
  const TNFSe l = Ler(xml);
  EXPECT_EQ(l.Tomador.Endereco.CodigoPais, 2496);
  EXPECT_EQ(l.Servico.CodigoPais, 6076);
  EXPECT_EQ(l.Servico.Valores.tribMun.cPaisResult, 2496);
  EXPECT_EQ(l.IBSCBS.dest.ender.endExt.cPais, 6076);

  n.Servico.CodigoPais = 9999;
  n.Servico.Valores.tribMun.cPaisResult = 9999;
  const std::string sem = Gerar(n, "", &alertas);
  // For the country of the result the element is missing altogether, not present and empty.
  EXPECT_EQ(sem.find("<cPaisResult>"), std::string::npos) << sem;
  EXPECT_FALSE(alertas.empty());
  // 9999 does not come back: what the table could not translate is lost in the document, so the
  // reader gives 0.
  EXPECT_EQ(Ler(sem).Servico.CodigoPais, 0);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The DPS takes its service description from the items only when a
// consolidation form is set.
TEST_F(NFSeIbsCbs, ItemsRewriteTheServiceDescriptionWhenAFormIsSet) {
  Componente("");
  // Both settings run on a new note, because the writer changes the description inside the note
  // and the second pass must start from "Original" again.
  for (auto f : {fdNenhum, fdConsolidado}) {
    TNFSe n;
    n.IdentificacaoRps.Numero = "7";
    n.IdentificacaoRps.Serie = "1";
    n.Servico.Discriminacao = "Original";
    n.Servico.ItemServico.New().Descricao = "Consultoria";
    TNFSeW_PadraoNacional w(n, *c_->Provider());
    // Must be set before GerarXml, which is where the description is rebuilt from the items.
    w.FormatoDiscriminacao = f;
    ASSERT_TRUE(w.GerarXml());
    // The items replace the description instead of being added to it: "Original" disappears, and
    // the text starts with the configured line break, followed by "Consultoria".
    const std::string esperado =
        f == fdNenhum ? "Original" : c_->Provider()->ConfigGeral().QuebradeLinha + "Consultoria";
    // Checks the note itself, not the document: the writer works on the caller's object, so the
    // new description is still there after the call.
    EXPECT_EQ(n.Servico.Discriminacao, esperado);
    EXPECT_NE(w.Document().Xml().find("<xDescServ>"), std::string::npos);
  }
}

}  // namespace
}  // namespace quinvo::nfse
