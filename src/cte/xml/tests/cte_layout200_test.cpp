// Layout 2.00 of the modal groups and of the normal CT-e's dangerous goods:
// what the published 2.00 layout puts where 3.00 and 4.00 differ.
#include <gtest/gtest.h>

#include <string>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"

namespace quinvo::cte {
namespace {

// Takes the document by non-const reference because the writer may change it, for example by
// filling in a country code of 0.
std::string Escrever(TCTe& c) {
  TCTeXmlWriter w(c);
  w.GerarXml();
  return w.Xml();
}

// The text of the first element of the name, whole.
std::string Grupo(const std::string& xml, const std::string& nome) {
  // The search includes the closing bracket, so rodo does not match rodoOS, but an element with
  // attributes, such as infModal, is not found and gives an empty text. The 3 in the length stands
  // for the characters around the name in the closing tag.
  const auto a = xml.find("<" + nome + ">");
  const auto b = xml.find("</" + nome + ">");
  if (a == std::string::npos || b == std::string::npos) return {};
  return xml.substr(a, b + nome.size() + 3 - a);
}

// The element names of a group's direct children, in order, joined by a blank.
std::string Filhos(const std::string& grupo) {
  // Follows the nesting depth: the group's own tag raises it to 1, and names opened at that depth
  // are collected. For <a><b>1</b><c/></a> the result is "b c".
  std::string r;
  int nivel = 0;
  for (std::size_t i = 0; i < grupo.size(); ++i) {
    if (grupo[i] != '<') continue;
    // Used as a number too: it adds 1 to the offsets to step over the slash of a closing tag.
    const bool fecha = grupo[i + 1] == '/';
    const auto fim = grupo.find_first_of(" >/", i + 1 + fecha);
    const std::string nome = grupo.substr(i + 1 + fecha, fim - i - 1 - fecha);
    // A self-closing element has no closing tag to lower the depth again, so it must not raise it.
    const bool vazio = grupo[grupo.find('>', i) - 1] == '/';
    if (fecha) {
      --nivel;
    } else {
      if (nivel == 1) r += (r.empty() ? "" : " ") + nome;
      if (!vazio) ++nivel;
    }
  }
  return r;
}

// Fills vehicles and drivers whatever lota says, so that their absence from the output is the
// writer's decision and not a gap in the data. The owner has no IE, which also shows that a blank
// one is left out.
void Rodo200(TCTe& c, TLotacao lota) {
  test::FillCTe(c);
  c.infCTe.versao = 2.0;
  TRodo& r = c.infCTeNorm.rodo;
  r.dPrev = dfe::EncodeDateTime(2026, 3, 12, 0, 0, 0);
  r.lota = lota;
  r.CIOT = "123456789012";
  auto& vp = r.valePed.New();
  vp.CNPJForn = "11222333000181";
  vp.nCompra = "VP-1";
  vp.vValePed = 35.5;
  auto& v = r.veic.New();
  v.cInt = "12";
  v.RENAVAM = "123456789";
  v.placa = "ABC1D23";
  v.tara = 8000;
  v.capKG = 20000;
  v.capM3 = 80;
  v.tpProp = tpTerceiro;
  v.tpRod = dfe::trTruck;
  v.tpCar = dfe::tcFechada;
  v.UF = "SP";
  v.Prop = {"52998224725", "12345678", "Jose Agregado", "", "SP", dfe::tpTACAgregado};
  r.lacRodo.New().nLacre = "L-77";
  r.moto.New() = {"Joao Motorista", "52998224725"};
}

TEST(CTeLayout200, RoadVehiclesAndDriversOnlyForAFullLoad) {
  TCTe c;
  Rodo200(c, ltSim);
  const std::string xml = Escrever(c);
  EXPECT_NE(xml.find("<infModal versaoModal=\"2.00\">"), std::string::npos);
  const std::string rodo = Grupo(xml, "rodo");
  // The order shows the seals between vehicles and drivers and the 2.00 fields directly after
  // RNTRC.
  EXPECT_EQ(Filhos(rodo), "RNTRC dPrev lota CIOT valePed veic lacRodo moto");
  EXPECT_NE(rodo.find("<dPrev>2026-03-12</dPrev><lota>1</lota><CIOT>123456789012</CIOT>"), std::string::npos);
  // The owner is the last child of veic, after the vehicle's own UF.
  EXPECT_EQ(Filhos(Grupo(rodo, "veic")),
            "cInt RENAVAM placa tara capKG capM3 tpProp tpVeic tpRod tpCar UF prop");
  EXPECT_NE(rodo.find("<tpProp>T</tpProp><tpVeic>0</tpVeic><tpRod>01</tpRod><tpCar>02</tpCar>"), std::string::npos);
  EXPECT_NE(rodo.find("<prop><CPF>52998224725</CPF><RNTRC>12345678</RNTRC><xNome>Jose Agregado</xNome><UF>SP</UF>"
                      "<tpProp>0</tpProp></prop>"),
            std::string::npos)
      << rodo;
  EXPECT_NE(rodo.find("<vValePed>35.50</vValePed>"), std::string::npos);

  // Read back and written again: the same text.
  TCTe lido;
  lido.compl_.Entrega.TipoData = tdNaoInformado;  // no schedule written, none read
  lido.compl_.Entrega.TipoHora = thNaoInformado;
  TCTeXmlReader r(&lido);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(lido.infCTeNorm.rodo.lota, ltSim);
  EXPECT_EQ(lido.infCTeNorm.rodo.veic.GetItem(0).Prop.xNome, "Jose Agregado");
  // Comparing the whole text catches any field that is lost, altered or moved on the way through
  // the reader, not just those checked above.
  EXPECT_EQ(Escrever(lido), xml);

  // Not a full load: neither vehicles nor drivers, the lists notwithstanding.
  TCTe fracionada;
  Rodo200(fracionada, ltNao);
  EXPECT_EQ(Filhos(Grupo(Escrever(fracionada), "rodo")), "RNTRC dPrev lota CIOT valePed lacRodo");

  // From 3.00 on the road group is RNTRC and the collection orders only.
  TCTe v4;
  Rodo200(v4, ltSim);
  // Has to follow Rodo200, which sets the version to 2.0. The same full load now shows that
  // vehicles, tolls, seals and drivers are all dropped.
  v4.infCTe.versao = 4.0;
  EXPECT_EQ(Filhos(Grupo(Escrever(v4), "rodo")), "RNTRC");
}

TEST(CTeLayout200, AirWaterAndRailGroupsInTheirOldOrder) {
  TCTe a;
  test::FillCTe(a);
  a.infCTe.versao = 2.0;
  a.ide.modal = dfe::mdAereo;
  TAereo& ar = a.infCTeNorm.aereo;
  ar.nMinu = 123456789;
  ar.xLAgEmi = "AGENTE 1";
  ar.IdT = "TOMADOR-9";
  ar.tarifa = {"G", "1", 250};
  ar.natCarga.cIMP = "AVI";
  ar.natCarga.cinfManu.New().nInfManu = imSAC;
  ar.natCarga.cinfManu.New().nInfManu = imPI965;  // no short code: left out before 4.00
  ar.peri.New().nONU = "1234";  // the air list belongs to 3.00 on
  const std::string aereo = Grupo(Escrever(a), "aereo");
  // The tariff precedes the cargo nature, and the dangerous goods added above do not appear.
  EXPECT_EQ(Filhos(aereo), "nMinu xLAgEmi IdT tarifa natCarga");
  // Two handling codes went in and one comes out: imSAC gives 3, while imPI965 is skipped. cIMP
  // follows the codes.
  EXPECT_NE(aereo.find("<natCarga><cInfManu>3</cInfManu><cIMP>AVI</cIMP></natCarga>"), std::string::npos) << aereo;
  // The same document is written again with only the version changed, so the differences come from
  // the layout alone.
  a.infCTe.versao = 4.0;
  const std::string aereo4 = Grupo(Escrever(a), "aereo");
  // natCarga is now there because of the handling codes, since cIMP no longer counts. It moves
  // ahead of the tariff, and peri closes the group.
  EXPECT_EQ(Filhos(aereo4), "nMinu natCarga tarifa peri");
  EXPECT_EQ(aereo4.find("cIMP"), std::string::npos);

  TCTe w;
  test::FillCTe(w);
  w.infCTe.versao = 2.0;
  w.ide.modal = dfe::mdAquaviario;
  TAquav& aq = w.infCTeNorm.aquav;
  aq.vPrest = 1500;
  aq.vAFRMM = 37.5;
  aq.nBooking = "BK1";
  aq.xNavio = "NAVIO TESTE";
  aq.balsa.New().xBalsa = "BALSA 1";
  aq.direc = drSul;
  aq.prtEmb = "SANTOS";
  aq.tpNav = dfe::tnCabotagem;
  aq.irin = "IRIN1";
  std::string aquav = Grupo(Escrever(w), "aquav");
  // The containers are left empty, so the list covers only the fields around them.
  EXPECT_EQ(Filhos(aquav), "vPrest vAFRMM nBooking xNavio balsa direc prtEmb tpNav irin");
  w.infCTe.versao = 4.0;
  aquav = Grupo(Escrever(w), "aquav");
  // Against 2.00, the booking and the port are gone, and tpNav has moved from before irin to after
  // it.
  EXPECT_EQ(Filhos(aquav), "vPrest vAFRMM xNavio balsa direc irin tpNav");

  TCTe f;
  test::FillCTe(f);
  f.infCTe.versao = 2.0;
  f.ide.modal = dfe::mdFerroviario;
  TFerrov& fe = f.infCTeNorm.ferrov;
  fe.tpTraf = ttMutuo;
  // Two different values share the name vFrete, this one and the 1500 below. Checking the children
  // of ferrov and of trafMut separately tells which of them was written.
  fe.trafMut.vFrete = 99;  // the mutual traffic's value is 3.00 on
  fe.fluxo = "F1";
  fe.idTrem = "T12";
  fe.vFrete = 1500;
  auto& env = fe.ferroEnv.New();
  env.CNPJ = "11222333000181";
  env.xNome = "FERROVIA PARCEIRA";
  env.enderFerro = {"RUA DOS TRILHOS", "1", "", "CENTRO", 3550308, "SAO PAULO", 1001000, "SP"};
  auto& vag = fe.detVag.New();
  vag.nVag = 12345678;
  vag.pesoR = 50;
  vag.pesoBC = 48;
  std::string ferrov = Grupo(Escrever(f), "ferrov");
  EXPECT_EQ(Filhos(ferrov), "tpTraf trafMut fluxo idTrem vFrete ferroEnv detVag");
  // No vFrete here: in 2.00 only the value of ferrov itself is written.
  EXPECT_EQ(Filhos(Grupo(ferrov, "trafMut")), "respFat ferrEmi");
  EXPECT_NE(ferrov.find("<detVag><nVag>12345678</nVag><pesoR>50.00</pesoR><pesoBC>48.00</pesoBC></detVag>"),
            std::string::npos);
  f.infCTe.versao = 4.0;
  ferrov = Grupo(Escrever(f), "ferrov");
  // The train, the freight value and the wagons leave the group, and the railway moves into
  // trafMut.
  EXPECT_EQ(Filhos(ferrov), "tpTraf trafMut fluxo");
  // The originating key was never filled in, so its element is absent although 4.00 has a place
  // for it.
  EXPECT_EQ(Filhos(Grupo(ferrov, "trafMut")), "respFat ferrEmi vFrete ferroEnv");
}

// The normal CT-e's dangerous goods: in 2.00 before the new vehicles, with
// the old fields; from 3.00 on never written there.
TEST(CTeLayout200, DangerousGoodsOfTheNormalCTe) {
  TCTe c;
  test::FillCTe(c);
  c.infCTe.versao = 2.0;
  auto& p = c.infCTeNorm.peri.New();
  p.nONU = "1203";
  p.xNomeAE = "GASOLINA";
  p.xClaRisco = "3";
  p.qTotProd = "1000 L";
  p.pontoFulgor = "-43";
  // A new vehicle is added only to give the position of the dangerous goods something to be
  // measured against.
  c.infCTeNorm.veicNovos.New() = {"9BWZZZ377VT004251", "1", "BRANCO", "01", 50000, 1200};
  const std::string xml = Escrever(c);
  const auto peri = xml.find("<peri><nONU>1203</nONU><xNomeAE>GASOLINA</xNomeAE><xClaRisco>3</xClaRisco>"
                             "<qTotProd>1000 L</qTotProd><pontoFulgor>-43</pontoFulgor></peri>");
  ASSERT_NE(peri, std::string::npos) << xml;
  // The offsets in the text prove the order: infModal closes, then peri starts, then veicNovos.
  EXPECT_LT(xml.find("</infModal>"), peri);
  EXPECT_LT(peri, xml.find("<veicNovos>"));
  c.infCTe.versao = 4.0;
  EXPECT_EQ(Escrever(c).find("<peri>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::cte
