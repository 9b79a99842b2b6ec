// The service groups of the DPS (foreign trade, lease of public ways, the
// construction work, the event, complementary information and the toll
// road on reading): what each layout level writes, checked against the
// published sets, and read back.
#include <gtest/gtest.h>

#include "nfse/national/dps_reader.h"
#include "nfse/national/tests/dps_fixture.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// The section name is the municipality code that Gerar sets on the component, so the two must
// change together. An empty nt leaves HomVersaoNT without a value, which is how the tests ask for
// the layout without the technical note.
std::string Servicos(const std::string& versao, const std::string& nt) {
  return "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=" + versao +
         "\nHomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=" + nt + "\n";
}

// Fills the fields of all the layouts at once, including ones that exclude each other, such as
// vServMoeda beside nFatura and vFatura, or nDI beside nContCambio. The tests then show which of
// them a level writes and which it drops, so removing a field here weakens the checks for its
// absence.
void Preencher(TNFSe& n) {
  NotaNacionalBasica(n, "7", "Linha 1\nLinha 2");
  auto& c = n.Servico.comExt;
  c.tpMoeda = 220;
  c.mdPrestacao = mpTransfronteirico;
  c.vincPrest = vpSemVinculo;
  c.vServMoeda = 180.5;
  c.nFatura = "4501";
  c.vFatura = 200;
  c.mecAFComexP = mapsNenhum;
  c.mecAFComexT = matsZPE;
  c.movTempBens = mtNao;
  c.nDI = "DI1";
  c.mdic = 1;
  c.nContCambio = "900123";
  n.ConstrucaoCivil.inscImobFisc = "IMOB1";
  // The hyphen matters: a national address is written with 01001000, while the foreign address of
  // layout 1.00 keeps 01001-000 as typed.
  n.ConstrucaoCivil.Endereco.CEP = "01001-000";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  n.ConstrucaoCivil.Endereco.Numero = "10";
  n.ConstrucaoCivil.Endereco.Bairro = "Centro";
  auto& e = n.Servico.Evento;
  e.xNome = "Feira";
  e.dtIni = dfe::EncodeDateTime(2026, 4, 1);
  e.dtFim = dfe::EncodeDateTime(2026, 4, 3);
  // Six digits, one short of a municipality code, so that the zero-filling shows: the
  // technical-note layout writes 0355030.
  e.cMun = 355030;
  e.Endereco.UF = "Ontario";
  e.Endereco.CEP = "M5V";
  e.Endereco.xMunicipio = "Toronto";
  e.Endereco.Endereco = "Front St";
  e.Endereco.Numero = "1";
  e.Endereco.Bairro = "Downtown";
  auto& i = n.Servico.infoCompl;
  i.xPed = "PED-1";
  i.gItemPed.New().xItemPed = "A1";
  i.gItemPed.New().xItemPed = "A2";
  // The line feed is written to the XML as a backslash and the letter n, and read back as a
  // carriage return and line feed.
  i.xInfComp = "Obs\nfinal";
  n.Servico.Locacao.extensao = "12";
  n.Servico.Locacao.categ = cPermissao;
  n.Servico.Locacao.nPostes = 4;
}

class NFSeDpsServico : public NFSeDpsPublicado {
 protected:
  NFSeDpsServico() : NFSeDpsPublicado("dps-servico") {}
  // The DPS of the note at a layout version and technical-note level.
  // Each DPS is also read back and written again to the same text, unless
  // it holds what the reader cannot bring back (reescrever false).
  std::string Gerar(const TNFSe& nota, const std::string& versao, const std::string& nt, std::string* alertas = nullptr,
                    bool reescrever = true) {
    // A new component for each call, so no setting passes from one level to the next. It stays in
    // c_, and a test that calls LerXML afterwards reads with the version and note level of its
    // latest Gerar.
    c_ = NovoComponente(Servicos(versao, nt), dir_, Saida() / "ca.pem");
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    EXPECT_NE(c_->Provider(), nullptr);
    // The writer gets a copy, so the caller's note stays as filled and can be written again at
    // another level.
    TNFSe n = nota;
    std::string xml, a;
    EXPECT_TRUE(c_->Provider()->GerarXml(n, xml, a));
    // Replaces the text instead of adding to it: a string used for two calls holds only the alerts
    // of the second.
    if (alertas) *alertas = a;
    if (reescrever) EsperarMesmaDpsAoReescrever(*c_->Provider(), xml);
    return xml;
  }
};

// Finds a piece of the XML and records the failure itself when it is absent. That is needed for
// the order checks: npos is the largest size_t, so a missing second piece would still satisfy
// EXPECT_LT.
size_t Pos(const std::string& x, const std::string& s) {
  const size_t p = x.find(s);
  EXPECT_NE(p, std::string::npos) << s << "\n" << x;
  return p;
}

TEST_F(NFSeDpsServico, LayoutWithoutTechnicalNote) {
  TNFSe n;
  Preencher(n);
  const std::string x = Gerar(n, "1.01", "");
  Gravar(Saida() / "dps-servico-v101.xml", x);
  const fs::path schemas = PastaSchemasNacional(dir_ / "schemas");
  // Validar gives back the schema errors as text, so an empty string means the document conforms.
  EXPECT_EQ(Validar(x, schemas / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd"), "");
  // xDescServ third; the foreign trade of this layout; no lease in 1.01.
  EXPECT_LT(Pos(x, "<cTribNac>010101</cTribNac><xDescServ>"), Pos(x, "</xDescServ><cNBS>115022000</cNBS>"));
  EXPECT_NE(Pos(x, "<comExt><mdPrestacao>1</mdPrestacao><vincPrest>0</vincPrest><tpMoeda>220</tpMoeda>"
                   "<vServMoeda>180.50</vServMoeda><mecAFComexP>01</mecAFComexP><mecAFComexT>26</mecAFComexT>"
                   "<movTempBens>1</movTempBens><nDI>DI1</nDI><mdic>1</mdic></comExt>"),
            std::string::npos);
  // The first two and the event's municipality are fields of the technical-note layout, and
  // lsadppu is the lease group of layout 1.00. All four were filled by Preencher, so their absence
  // is the writer's choice and not a lack of data.
  for (const char* ausente : {"nFatura", "nContCambio", "lsadppu", "<cMun>355030"}) EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;
  EXPECT_NE(Pos(x, "<obra><inscImobFisc>IMOB1</inscImobFisc><end><CEP>01001000</CEP><xLgr>Rua da Obra</xLgr>"),
            std::string::npos);
  // The event has a foreign address here: postal code, city and region go inside endExt. Under the
  // technical note the same event carries only a municipality code and no address.
  EXPECT_NE(Pos(x, "<atvEvento><xNome>Feira</xNome><dtIni>2026-04-01</dtIni><dtFim>2026-04-03</dtFim><end><endExt>"
                   "<cEndPost>M5V</cEndPost><xCidade>Toronto</xCidade><xEstProvReg>Ontario</xEstProvReg></endExt>"),
            std::string::npos);
  EXPECT_NE(Pos(x, "<infoCompl><xPed>PED-1</xPed><gItemPed><xItemPed>A1</xItemPed><xItemPed>A2</xItemPed></gItemPed>"
                   "<xInfComp>Obs\\nfinal</xInfComp></infoCompl>"),
            std::string::npos);

  // Read back: the groups come home.
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(x, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.comExt.tpMoeda, 220);
  EXPECT_EQ(lida.Servico.comExt.mecAFComexT, matsZPE);
  EXPECT_DOUBLE_EQ(lida.Servico.comExt.vServMoeda, 180.5);
  // Comes back without the hyphen it was filled with, since only the digits were written.
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CEP, "01001000");
  EXPECT_EQ(lida.ConstrucaoCivil.inscImobFisc, "IMOB1");
  EXPECT_EQ(lida.Servico.Evento.Endereco.UF, "Ontario");
  EXPECT_EQ(lida.Servico.Evento.dtFim, dfe::EncodeDateTime(2026, 4, 3));
  ASSERT_EQ(lida.Servico.infoCompl.gItemPed.Count(), 2);
  EXPECT_EQ(lida.Servico.infoCompl.xInfComp, "Obs\r\nfinal");
  // Each piece gathered into OutrasInformacoes is preceded by a line break, hence the one at the
  // start.
  EXPECT_EQ(lida.OutrasInformacoes, "\r\nObs\r\nfinal");
}

// The same note under the technical note: cNBS now precedes xDescServ, the invoice number and
// value take the place of vServMoeda, and nContCambio is written while nDI is not.
TEST_F(NFSeDpsServico, LayoutOfTechnicalNote009) {
  TNFSe n;
  Preencher(n);
  n.ConstrucaoCivil.CodigoObra = "OBRA-1";
  n.ConstrucaoCivil.Cib = "12345678";  // the work code wins
  n.Servico.Evento.idAtvEvt = "EVT-9";
  const std::string x = Gerar(n, "1.01", "009.1.01");
  Gravar(Saida() / "dps-servico-nt009.xml", x);
  EXPECT_EQ(Validar(x, schema_sets::Folder() / "nfse" / "v1_01_nt009" / "DPS_v1.01.xsd"), "");
  EXPECT_NE(x.find("<cNBS>115022000</cNBS><xDescServ>"), std::string::npos) << x;
  EXPECT_NE(x.find("<tpMoeda>220</tpMoeda><nFatura>4501</nFatura><vFatura>200.00</vFatura><mecAFComexP>"),
            std::string::npos);
  EXPECT_NE(x.find("<mdic>1</mdic><nContCambio>900123</nContCambio></comExt>"), std::string::npos);
  for (const char* ausente : {"vServMoeda", "<nDI>", "cCIB"}) EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;
  // With a work code present the filled address is left out as well, and the registration stays in
  // front of the code.
  EXPECT_NE(x.find("<obra><inscImobFisc>IMOB1</inscImobFisc><cObra>OBRA-1</cObra></obra>"), std::string::npos);
  // 355030 filled to seven digits. The event closes right after idAtvEvt, so the Toronto address
  // is not written at this level.
  EXPECT_NE(x.find("<dtFim>2026-04-03</dtFim><cMun>0355030</cMun><idAtvEvt>EVT-9</idAtvEvt></atvEvento>"),
            std::string::npos);
}

TEST_F(NFSeDpsServico, GroupsLeftOutAndAlerts) {
  TNFSe n;
  Preencher(n);
  n.Servico.comExt.tpMoeda = 0;  // no currency: no foreign trade, whatever else is filled
  n.ConstrucaoCivil = TDadosConstrucaoCivil{};
  // A registration alone does not make a work in this layout; in the first test it was written
  // because an address came with it.
  n.ConstrucaoCivil.inscImobFisc = "SO-ISTO";
  // The name decides for the whole event: its dates and address are still filled, yet the group is
  // left out.
  n.Servico.Evento.xNome.clear();
  // Emptied first, so that the order number and the items A1 and A2 do not count among the hundred
  // added next.
  n.Servico.infoCompl = TinfoCompl{};
  for (int i = 0; i < 100; ++i) n.Servico.infoCompl.gItemPed.New().xItemPed = "I" + std::to_string(i);
  std::string alertas;
  const std::string x = Gerar(n, "1.01", "", &alertas);
  for (const char* ausente : {"comExt", "<obra>", "atvEvento", "<xPed>"}) EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;
  size_t itens = 0;
  // The step past each match is needed, or find would return the same position for ever.
  for (size_t p = 0; (p = x.find("<xItemPed>", p)) != std::string::npos; ++p) ++itens;
  // One item over the maximum of 99 is still written: the limit brings an alert and cuts nothing.
  EXPECT_EQ(itens, 100u);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 99"), std::string::npos)
      << alertas;

  // A plain DPS of layout 1.00 (its lease of public ways, no work or event)
  // against the published 1.00 set.
  {
    TNFSe p;
    Preencher(p);
    p.ConstrucaoCivil = TDadosConstrucaoCivil{};
    p.Servico.Evento = TEvento{};
    p.Servico.infoCompl = TinfoCompl{};
    p.Servico.comExt = TComExterior{};
    const std::string plain = Gerar(p, "1.00", "");
    Gravar(Saida() / "dps-v100.xml", plain);
    EXPECT_EQ(Validar(plain, schema_sets::Folder() / "nfse" / "v1_0" / "DPS_v1.00.xsd"), "");
  }

  // Layout 1.00 carries the lease of public ways; a work abroad its foreign
  // address (the work is one of code, registration or address there).
  Preencher(n);
  n.ConstrucaoCivil.inscImobFisc.clear();
  // A country other than Brazil turns the work's address into endExt. The registration was cleared
  // above so that the address is what stands for the work.
  n.ConstrucaoCivil.Endereco.CodigoPais = 249;
  n.ConstrucaoCivil.Endereco.xMunicipio = "Miami";
  n.ConstrucaoCivil.Endereco.UF = "FL";
  // The work's endExt carries no country, so a reading cannot tell it abroad.
  const std::string v100 = Gerar(n, "1.00", "", nullptr, false);
  // The lease is written at this level only; Preencher's category cPermissao becomes 5.
  EXPECT_NE(v100.find("<lsadppu><categ>5</categ><objeto>1</objeto><extensao>12</extensao><nPostes>4</nPostes>"
                      "</lsadppu>"),
            std::string::npos)
      << v100;
  EXPECT_NE(v100.find("<obra><end><endExt><cEndPost>01001-000</cEndPost>"
                      "<xCidade>Miami</xCidade><xEstProvReg>FL</xEstProvReg></endExt><xLgr>"),
            std::string::npos)
      << v100;
}

// The groups whose structure layout 1.00 has of its own: the work, the
// event, the municipal benefit and the link codes of foreign trade.
TEST_F(NFSeDpsServico, Layout100Structures) {
  TNFSe n;
  Preencher(n);
  // A link that has a code in layout 1.00, so no alert may name vincPrest. The end of the test
  // changes it to vpSemVinculo to get that alert.
  n.Servico.comExt.vincPrest = vpControlada;
  n.Servico.Evento.idAtvEvt = "EVT-100";
  n.Servico.Locacao = TLocacao{};
  n.ConstrucaoCivil.Cib = "12345678";  // no CIB in 1.00: the registration stands for the work
  // A reference into n, so the change to m further down also changes the note that the later calls
  // write.
  auto& m = n.Servico.Valores.tribMun;
  m.nBM = "35503080000001";
  m.tpBM = tbAliquota;
  // Zero lets the percentage through: with no reduction value, 1.5 is written as pRedBCBM 1.50.
  // Once the value is 40, the percentage is left out although it is still filled.
  m.vRedBCBM = 0;
  m.pRedBCBM = 1.5;
  std::string alertas;
  // The CIB that brought the work in is not in 1.00: read back, the
  // registration alone does not make a work.
  const std::string x = Gerar(n, "1.00", "", &alertas, false);
  Gravar(Saida() / "dps-v100-grupos.xml", x);
  EXPECT_EQ(Validar(x, schema_sets::Folder() / "nfse" / "v1_0" / "DPS_v1.00.xsd"), "") << x;
  // The registration stands alone: neither the CIB nor the address that Preencher filled is
  // written beside it.
  EXPECT_NE(x.find("<obra><inscImobFisc>IMOB1</inscImobFisc></obra>"), std::string::npos) << x;
  // Layout 1.00 names the event's fields desc and id where 1.01 has xNome and idAtvEvt. The
  // reading below must bring both back to the same model fields.
  EXPECT_NE(x.find("<atvEvento><desc>Feira</desc><dtIni>2026-04-01</dtIni><dtFim>2026-04-03</dtFim>"
                   "<id>EVT-100</id></atvEvento>"),
            std::string::npos);
  EXPECT_NE(x.find("<BM><tpBM>1</tpBM><nBM>35503080000001</nBM><pRedBCBM>1.50</pRedBCBM></BM>"), std::string::npos);
  EXPECT_EQ(alertas.find("vincPrest"), std::string::npos) << alertas;

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(x, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Evento.xNome, "Feira");
  EXPECT_EQ(lida.Servico.Evento.idAtvEvt, "EVT-100");
  EXPECT_EQ(lida.Servico.Valores.tribMun.tpBM, tbAliquota);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.tribMun.pRedBCBM, 1.5);
  EXPECT_EQ(lida.Servico.comExt.vincPrest, vpControlada);

  // The 1.01 benefit: a value leaves the percentage out, and no kind.
  m.vRedBCBM = 40;
  const std::string v101 = Gerar(n, "1.01", "");
  EXPECT_NE(v101.find("<BM><nBM>35503080000001</nBM><vRedBCBM>40.00</vRedBCBM></BM>"), std::string::npos) << v101;
  // "No link" has no code in layout 1.00: alerted, written all the same.
  n.Servico.comExt.vincPrest = vpSemVinculo;
  // Back to layout 1.00, so c_ and the alerts now belong to this call; the XML itself is not
  // looked at.
  Gerar(n, "1.00", "", &alertas, false);
  EXPECT_NE(alertas.find("vincPrest"), std::string::npos) << alertas;
}

TEST_F(NFSeDpsServico, DeductionDocumentsWithoutTechnicalNote) {
  TNFSe n;
  Preencher(n);
  auto& v = n.Servico.Valores;
  v.AliquotaDeducoes = 10;
  v.ValorDeducoes = 100;
  // When both are filled the percentage is written and the value of 100 is not.
  EXPECT_NE(Gerar(n, "1.01", "").find("<vDedRed><pDR>10.00</pDR></vDedRed>"), std::string::npos);

  // Both back to zero, so that vDedRed carries the list of documents.
  v.AliquotaDeducoes = v.ValorDeducoes = 0;
  // Each document is filled completely before the next New, so no reference to an element is used
  // after the list has grown.
  auto& a = v.DocDeducao.New();
  a.chNFSe = std::string(50, '3');
  a.chNFe = std::string(44, '4');  // the NFS-e key wins
  // Written as 99, the kind that goes with the free description in xDescOutDed.
  a.tpDedRed = drOutrasDeducoes;
  a.xDescOutDed = "Outras";
  a.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 1);
  a.vDedutivelRedutivel = 300;
  a.vDeducaoReducao = 250;
  a.fornec.Identificacao.CpfCnpj = "11222333000181";
  a.fornec.RazaoSocial = "Fornecedor";
  a.fornec.Endereco.CodigoMunicipio = "3550308";
  a.fornec.Endereco.CodigoPais = 249;  // a municipality makes it national all the same
  a.fornec.Endereco.CEP = "01001000";
  a.fornec.Endereco.Endereco = "Rua F";
  a.fornec.Endereco.Numero = "5";
  a.fornec.Endereco.Bairro = "B";
  auto& b = v.DocDeducao.New();
  b.NFSeMun.nNFSeMun = "123456789012345";  // no municipality: not a municipal NFS-e
  // The order inside the braces is the order of the members: number, then modNFS, then series. The
  // reading below finds 123456789012345 in modNFS.
  b.NFNFS = {"1234567", "123456789012345", "A"};
  b.tpDedRed = drMateriais;
  b.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 2);
  b.fornec.Identificacao.CpfCnpj = "99888777000161";  // no name: no supplier
  auto& c = v.DocDeducao.New();
  c.nDoc = "REC-1";
  c.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 3);
  const std::string x = Gerar(n, "1.01", "");
  Gravar(Saida() / "dps-deducoes.xml", x);
  const fs::path schemas = PastaSchemasNacional(dir_ / "schemas");
  EXPECT_EQ(Validar(x, schemas / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd"), "");
  EXPECT_NE(x.find("<vDedRed><documentos><docDedRed><chNFSe>" + std::string(50, '3') +
                   "</chNFSe><tpDedRed>99</tpDedRed><xDescOutDed>Outras</xDescOutDed><dtEmiDoc>2026-02-01</dtEmiDoc>"
                   "<vDedutivelRedutivel>300.00</vDedutivelRedutivel><vDeducaoReducao>250.00</vDeducaoReducao>"
                   "<fornec><CNPJ>11222333000181</CNPJ><xNome>Fornecedor</xNome><end><endNac><cMun>3550308</cMun>"),
            std::string::npos)
      << x;
  EXPECT_NE(x.find("<docDedRed><NFNFS><nNFS>1234567</nNFS>"), std::string::npos);
  // Amounts left at zero are written as 0.00 and not omitted. The document closes right after
  // them, which shows that the supplier without a name is gone.
  EXPECT_NE(x.find("</NFNFS><tpDedRed>2</tpDedRed><dtEmiDoc>2026-02-02</dtEmiDoc><vDedutivelRedutivel>0.00"
                   "</vDedutivelRedutivel><vDeducaoReducao>0.00</vDeducaoReducao></docDedRed><docDedRed><nDoc>REC-1"),
            std::string::npos)
      << x;
  // The search for the bare name is exact, because chNFSe does not contain chNFe.
  EXPECT_EQ(x.find("chNFe"), std::string::npos);
  EXPECT_EQ(x.find("NFSeMun"), std::string::npos);

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(x, lida, tipo, tratado));
  // Stops the test on a wrong count, since the lines below index all three documents.
  ASSERT_EQ(lida.Servico.Valores.DocDeducao.Count(), 3);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao[0].tpDedRed, drOutrasDeducoes);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao[0].fornec.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(lida.Servico.Valores.DocDeducao[1].NFNFS.modNFS, "123456789012345");
  EXPECT_EQ(lida.Servico.Valores.DocDeducao[2].nDoc, "REC-1");

  // The supplier's phone and CEP go as typed (a CEP too long is alerted).
  v.DocDeducao[0].fornec.Contato.Telefone = "(11) 3333-4444";
  v.DocDeducao[0].fornec.Endereco.CEP = "01001-000";
  {
    std::string alertas;
    const std::string y = Gerar(n, "1.01", "", &alertas, false);
    EXPECT_NE(y.find("<cMun>3550308</cMun><CEP>01001-000</CEP></endNac><xLgr>Rua F</xLgr>"), std::string::npos) << y;
    EXPECT_NE(y.find("<fone>(11) 3333-4444</fone></fornec>"), std::string::npos) << y;
    EXPECT_NE(alertas.find("CEP"), std::string::npos) << alertas;
  }

  // Every document is written; past 1000 the writer says so once.
  for (const int total : {1000, 1001}) {
    v.DocDeducao.Clear();
    for (int i = 0; i < total; ++i) v.DocDeducao.New().nDoc = "D" + std::to_string(i);
    std::string alertas;
    const std::string y = Gerar(n, "1.01", "", &alertas);
    size_t docs = 0;
    for (size_t p = 0; (p = y.find("<docDedRed>", p)) != std::string::npos; ++p) ++docs;
    EXPECT_EQ(docs, static_cast<size_t>(total));
    EXPECT_EQ(alertas.find("Máximo 1000") != std::string::npos, total > 1000) << total;
  }
}

TEST_F(NFSeDpsServico, BaseAdjustmentOfTechnicalNote009) {
  TNFSe n;
  Preencher(n);
  auto& v = n.Servico.Valores;
  v.vAjusteBCISSQN = 50;
  v.pAjusteBCISSQN = 20;  // the value wins
  // Belongs to another tax base and stands beside the ISSQN adjustment without competing with it.
  // The minus sign must survive both the writing and the reading.
  v.vAjusteBCIBSCBSComExt = -10;
  auto& a = v.docAjusteBC.New();
  a.tpAjusteBC = tajbc101;
  a.vTotDoc = 80;
  a.vAjusteAplic = 50;
  a.dFeNacional.tipoChaveDFe = tcNFe;
  a.dFeNacional.ChaveDFe = std::string(44, '5');
  a.docFiscalOutro.nDocFiscal = "X";  // the key wins
  a.fornec.Identificacao.CpfCnpj = "11222333000181";  // a document alone brings the supplier, without a name
  auto& b = v.docAjusteBC.New();
  b.tpAjusteBC = tajbc2;
  b.vTotDoc = 10;
  b.vAjusteAplic = 10;
  // Number first, then description, as the members are ordered.
  b.docOutro = {"N1", "Recibo"};
  const std::string x = Gerar(n, "1.01", "009.1.01");
  Gravar(Saida() / "dps-ajuste-nt009.xml", x);
  EXPECT_EQ(Validar(x, schema_sets::Folder() / "nfse" / "v1_01_nt009" / "DPS_v1.01.xsd"), "");
  // Unlike a deduction percentage, which was written alone, the adjustment value of 50.00 and the
  // documents appear in the same group here.
  EXPECT_NE(x.find("<vAjusteBC><vAjusteBCISSQN>50.00</vAjusteBCISSQN><documentos><docAjusteBC><tpAjusteBC>101"
                   "</tpAjusteBC><vTotDoc>80.00</vTotDoc><vAjusteAplic>50.00</vAjusteAplic><dFeNacional>"
                   "<tipoChaveDFe>2</tipoChaveDFe><chaveDFe>" + std::string(44, '5') +
                   "</chaveDFe></dFeNacional><fornec><CNPJ>11222333000181</CNPJ></fornec></docAjusteBC>"),
            std::string::npos)
      << x;
  EXPECT_NE(x.find("<docOutro><nDoc>N1</nDoc><xDoc>Recibo</xDoc></docOutro></docAjusteBC></documentos>"
                   "<vAjusteBCIBSCBSComExt>-10.00</vAjusteBCIBSCBSComExt></vAjusteBC>"),
            std::string::npos)
      << x;
  for (const char* ausente : {"vDedRed", "pAjusteBCISSQN", "docFiscalOutro", "dtEmiDoc"})
    EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(x, lida, tipo, tratado));
  ASSERT_EQ(lida.Servico.Valores.docAjusteBC.Count(), 2);
  EXPECT_EQ(lida.Servico.Valores.docAjusteBC[0].tpAjusteBC, tajbc101);
  EXPECT_EQ(lida.Servico.Valores.docAjusteBC[0].dFeNacional.ChaveDFe, std::string(44, '5'));
  EXPECT_EQ(lida.Servico.Valores.docAjusteBC[1].docOutro.xDoc, "Recibo");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.vAjusteBCIBSCBSComExt, -10);

  // An adjustment document of no known kind stops the reading.
  const std::string dois = "<tpAjusteBC>2</tpAjusteBC>";
  // Only the second document has kind 2, the first being 101, so the replacement touches that one.
  // Without this check a missing tag would make replace throw out_of_range.
  ASSERT_NE(x.find(dois), std::string::npos);
  // This tipo hides the TtpXML of the same name above, so the reading in the loop uses lidoComo.
  // The empty string covers a tag that is present but has no content.
  for (const std::string tipo : {"3", ""}) {
    // A fresh copy for each pass, so that the tag with kind 2 is there to be replaced again.
    std::string ruim = x;
    ruim.replace(ruim.find(dois), dois.size(), "<tpAjusteBC>" + tipo + "</tpAjusteBC>");
    TNFSe r;
    TtpXML lidoComo = txmlNFSe;
    try {
      c_->Provider()->LerXML(ruim, r, lidoComo, tratado);
      ADD_FAILURE() << "read a document of kind '" << tipo << "'";
    } catch (const dfe::EFiscException& e) {
      // The refused text ends the message as it was read, so for the empty tag the message ends
      // after the colon and space.
      EXPECT_EQ(std::string(e.what()), "Valor string invalido para TtpAjusteBC: " + tipo);
    }
  }
}

// The provider's regime, the parties, the replaced NFS-e and the taxes come
// back from the DPS into the model (and the DPS written again is the same).
TEST_F(NFSeDpsServico, RegimePartiesAndTaxesReadBack) {
  TNFSe n;
  Preencher(n);
  n.Servico.comExt = TComExterior{};
  n.Servico.Locacao = TLocacao{};
  n.OptanteSN = osnOptanteMEEPP;
  n.RegimeApuracaoSN = raFederaisSN;
  n.RegimeEspecialTributacao = retSociedadeProfissionais;
  n.Prestador.Contato.Telefone = "(11) 3333-4444";
  n.Prestador.Contato.Email = "prest@exemplo.com";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  // The key is made up as in the access-key test: 7 digits of municipality, two single digits and
  // a CNPJ of 14 make 23, so the 13-digit number starts at position 24. The last 5 is the check
  // digit for the other 49.
  n.subst.chSubstda = "35503081211222333000181000000000012326030000001235";
  n.subst.cMotivo = cmOutros;
  n.subst.xMotivo = "Corrige o valor do servico";
  // The taker is identified by the foreign number instead, and the intermediary below by the
  // reason for having none, so both other forms of identification are read back.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  n.Intermediario.RazaoSocial = "Intermediario";
  n.Intermediario.Identificacao.CpfCnpj.clear();
  n.Intermediario.Identificacao.cNaoNIF = tnnDispensado;
  n.Intermediario.Endereco.CodigoMunicipio = "3550308";
  n.Intermediario.Endereco.CEP = "01002000";
  n.Intermediario.Endereco.Endereco = "Rua I";
  n.Intermediario.Endereco.Numero = "7";
  n.Intermediario.Endereco.Bairro = "Se";
  n.Intermediario.Contato.Email = "interm@exemplo.com";
  auto& m = n.Servico.Valores.tribMun;
  m.tribISSQN = tiImunidade;
  m.tpImunidade = timTemplos;
  m.tpSusp = tsProcessoAdm;
  m.nProcesso = std::string(30, '9');
  m.tpRetISSQN = trRetidoPeloTomador;
  auto& f = n.Servico.Valores.tribFed;
  f.CST = cst01;
  // The figures agree with each other: 0.65% of 1000 is 6.50 and 3% of 1000 is 30.00.
  f.vBCPisCofins = 1000;
  f.pAliqPis = 0.65;
  f.pAliqCofins = 3;
  f.vPis = 6.5;
  f.vCofins = 30;
  f.tpRetPisCofins = trpcRetido;
  f.vRetCP = 11;
  f.vRetIRRF = 15;
  f.vRetCSLL = 10;
  n.Servico.Valores.totTrib.pTotTribSN = 6;

  const std::string x = Gerar(n, "1.01", "");
  Gravar(Saida() / "dps-regime-tributos.xml", x);
  const fs::path schemas = PastaSchemasNacional(dir_ / "schemas");
  EXPECT_EQ(Validar(x, schemas / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd"), "");
  EXPECT_NE(x.find("<regTrib><opSimpNac>3</opSimpNac><regApTribSN>2</regApTribSN><regEspTrib>6</regEspTrib>"
                   "</regTrib>"),
            std::string::npos)
      << x;

  TNFSe l;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(x, l, tipo, tratado));
  EXPECT_EQ(l.RegimeEspecialTributacao, retSociedadeProfissionais);
  EXPECT_EQ(l.OptanteSN, osnOptanteMEEPP);
  EXPECT_EQ(l.RegimeApuracaoSN, raFederaisSN);
  // Filled as (11) 3333-4444 and back as digits alone, whereas a deduction supplier's phone is
  // written as typed.
  EXPECT_EQ(l.Prestador.Contato.Telefone, "1133334444");
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  // The identifier begins directly with the municipality, as in the layout that GerarIdDPS builds.
  EXPECT_EQ(l.InfID.ID.substr(0, 7), "3550308");
  EXPECT_EQ(l.cLocEmi, "3550308");
  EXPECT_EQ(l.Producao, snNao);  // a test environment's DPS
  // The number of the replaced NFS-e is the 13 digits from position 24 of its key.
  EXPECT_EQ(l.NfseSubstituida, "0000000000123");
  // The line about the replaced key comes before the complementary text.
  EXPECT_EQ(l.OutrasInformacoes, "\r\nChave da NFSe Substituida: " + n.subst.chSubstda + "\r\nObs\r\nfinal");
  EXPECT_EQ(l.subst.cMotivo, cmOutros);
  EXPECT_EQ(l.Tomador.IdentificacaoTomador.Nif, "NIF-77");
  EXPECT_EQ(l.Intermediario.Identificacao.cNaoNIF, tnnDispensado);
  EXPECT_EQ(l.Intermediario.Endereco.CEP, "01002000");
  // The test gives only the code 3550308; the city's name is there after the reading.
  EXPECT_EQ(l.Intermediario.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(l.Intermediario.Contato.Email, "interm@exemplo.com");
  const auto& v = l.Servico.Valores;
  EXPECT_EQ(v.tribMun.tpImunidade, timTemplos);
  EXPECT_EQ(v.tribMun.tpSusp, tsProcessoAdm);
  EXPECT_EQ(v.tribMun.nProcesso, std::string(30, '9'));
  // Derived from tpRetISSQN: withheld by the taker reads as stRetencao. In the same way vRetCP
  // comes back as ValorInss and vRetIRRF as ValorIr.
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.tribFed.CST, cst01);
  EXPECT_EQ(v.tribFed.tpRetPisCofins, trpcRetido);
  EXPECT_DOUBLE_EQ(v.ValorPis, 6.5);
  EXPECT_DOUBLE_EQ(v.ValorCofins, 30);
  EXPECT_DOUBLE_EQ(v.ValorInss, 11);
  EXPECT_DOUBLE_EQ(v.ValorIr, 15);
  EXPECT_DOUBLE_EQ(v.ValorCsll, 10);
  EXPECT_DOUBLE_EQ(v.totTrib.pTotTribSN, 6);

  // A DPS without indTotTrib reads as "1"; a not retained ISS is not retained.
  n.OptanteSN = osnNaoOptante;
  m.tpRetISSQN = trNaoRetido;
  const std::string y = Gerar(n, "1.01", "");
  TNFSe l2;
  // Given a value beforehand, so the zero expected below proves that the reader resets the field
  // and does not merely leave a default.
  l2.Servico.Valores.ValorIssRetido = 9;
  ASSERT_TRUE(c_->Provider()->LerXML(y, l2, tipo, tratado));
  EXPECT_EQ(y.find("indTotTrib"), std::string::npos);
  EXPECT_EQ(l2.Servico.Valores.totTrib.indTotTrib, indSim);
  EXPECT_EQ(l2.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(l2.Servico.Valores.ValorIssRetido, 0);
}

// The taxes of valores by the issuer's Simples Nacional status, and the
// municipal rate's published width.
TEST_F(NFSeDpsServico, TaxGroupsByIssuerStatus) {
  // Each row gives the issuer's status and the totals filled in, then the one form of totTrib
  // expected and whether the federal group is written. A MEI with indSim gets the three values, at
  // 0.00; a non-opting issuer with only the municipal percentage gets all three percentages, the
  // others at 0.00.
  struct Caso {
    TOptanteSN optante;
    TindTotTrib ind;
    double pTotTribSN, pTotTribMun;
    const char* totTrib;
    bool tribFed;
  } casos[] = {
      {osnOptanteMEI, indNao, 0, 0, "<totTrib><indTotTrib>0</indTotTrib></totTrib>", false},
      {osnOptanteMEI, indSim, 0, 0,
       "<totTrib><vTotTrib><vTotTribFed>0.00</vTotTribFed><vTotTribEst>0.00</vTotTribEst>"
       "<vTotTribMun>0.00</vTotTribMun></vTotTrib></totTrib>",
       false},
      {osnOptanteMEEPP, indNao, 6, 0, "<totTrib><pTotTribSN>6.00</pTotTribSN></totTrib>", true},
      {osnNaoOptante, indNao, 0, 2,
       "<totTrib><pTotTrib><pTotTribFed>0.00</pTotTribFed><pTotTribEst>0.00</pTotTribEst>"
       "<pTotTribMun>2.00</pTotTribMun></pTotTrib></totTrib>",
       true},
  };
  for (const Caso& k : casos) {
    TNFSe n;
    Preencher(n);
    n.Servico.comExt = TComExterior{};
    n.OptanteSN = k.optante;
    auto& v = n.Servico.Valores;
    // Cleared, so that only the totals of the row decide which form is written.
    v.totTrib = TtotTrib{};
    v.totTrib.indTotTrib = k.ind;
    v.totTrib.pTotTribSN = k.pTotTribSN;
    v.totTrib.pTotTribMun = k.pTotTribMun;
    v.tribFed = TtribFed{};
    v.tribFed.vRetIRRF = 15;  // withheld, yet a MEI issuer sends no federal data
    v.tribMun.tpRetISSQN = trNaoRetido;
    v.tribMun.pAliq = 2;
    std::string alertas;
    const std::string x = Gerar(n, "1.01", "", &alertas, false);
    EXPECT_NE(x.find(k.totTrib), std::string::npos) << k.totTrib << "\n" << x;
    // Compares presence with the row's flag, so a group written for a MEI fails just as one
    // missing for the others does.
    EXPECT_EQ(x.find("<tribFed><vRetIRRF>15.00</vRetIRRF></tribFed>") != std::string::npos, k.tribFed) << x;
    // A one-character withholding code is never too short.
    EXPECT_NE(x.find("<tpRetISSQN>1</tpRetISSQN><pAliq>2.00</pAliq>"), std::string::npos) << x;
    EXPECT_EQ(alertas.find("tpRetISSQN"), std::string::npos) << alertas;
    EXPECT_EQ(alertas.find("pAliq"), std::string::npos) << alertas;
  }

  // A rate of 12.5% is written, and alerted: the layout holds one whole digit.
  TNFSe n;
  Preencher(n);
  n.Servico.comExt = TComExterior{};
  n.Servico.Valores.tribMun.pAliq = 12.5;
  n.Servico.Valores.tribFed = TtribFed{};
  n.Servico.Valores.tribFed.CST = cst08;
  // Filled on purpose for a code that takes no base: the piscofins expected below must not show
  // it.
  n.Servico.Valores.tribFed.vBCPisCofins = 100;
  n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
  std::string alertas;
  const std::string x = Gerar(n, "1.01", "", &alertas, false);
  EXPECT_NE(x.find("<pAliq>12.50</pAliq>"), std::string::npos) << x;
  EXPECT_NE(alertas.find("pAliq"), std::string::npos) << alertas;
  // The alert quotes the model's number, 12.5, and not the 12.50 of the XML.
  EXPECT_NE(alertas.find("Tamanho maior que o máximo permitido [12.5]"), std::string::npos) << alertas;
  // CST 08: the code and the withholding kind, no base, rates or values.
  EXPECT_NE(x.find("<piscofins><CST>08</CST><tpRetPisCofins>1</tpRetPisCofins></piscofins>"), std::string::npos) << x;
}

}  // namespace
}  // namespace quinvo::nfse
