// What the modal groups and the groups of the other document kinds write on
// their conditions: the element present or absent, and the alerts raised.
#include <gtest/gtest.h>

#include <string>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"

namespace quinvo::cte {
namespace {

struct TResultado {
  std::string xml;
  std::string alertas;
};

TResultado Escrever(TCTe& c) {
  TCTeXmlWriter w(c);
  w.GerarXml();
  return {w.Xml(), w.ListaDeAlertas().Text()};
}

int Contar(const std::string& xml, const std::string& texto) {
  int n = 0;
  for (auto p = xml.find(texto); p != std::string::npos; p = xml.find(texto, p + 1)) ++n;
  return n;
}

constexpr char kMax[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

struct TCaso {
  const char* nome;
  void (*preparar)(TCTe&);
  const char* presente;   // a text the XML holds ("" none)
  const char* ausente;    // a text the XML lacks ("" none)
  const char* alerta;     // a text the alert list holds ("" none)
};

const TCaso kCasos[] = {
    {"RNTRC ISENTO unchanged", [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = "ISENTO"; },
     "<RNTRC>ISENTO</RNTRC>", "", ""},
    {"RNTRC isento reduced to its digits",
     [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = "isento"; }, "<RNTRC></RNTRC>", "<RNTRC>isento",
     "Nenhum valor informado"},
    {"RNTRC with a blank before ISENTO",
     [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = " ISENTO"; }, "<RNTRC></RNTRC>", "<RNTRC> ISENTO", "Nenhum valor informado"},
    {"simplified CT-e reads its own road group",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       c.infModal.rodo.RNTRC = "ISENTO";
       c.infCTeNorm.rodo.RNTRC = "87654321";
     },
     "<rodo><RNTRC>ISENTO</RNTRC></rodo>", "87654321", ""},
    {"layout 4.00 road writes only RNTRC and occ",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& r = c.infCTeNorm.rodo;
       r.lota = ltSim;
       r.CIOT = "123456789012";
       r.lacRodo.New().nLacre = "L-1";
       r.moto.New() = {"Joao Motorista", "52998224725"};
       r.valePed.New().nCompra = "VP";
     },
     "<rodo><RNTRC>12345678</RNTRC></rodo>", "<lacRodo>", ""},
    {"eleven collection orders all written with one alert",
     [](TCTe& c) {
       test::FillCTe(c);
       for (int i = 1; i <= 11; ++i) {
         auto& o = c.infCTeNorm.rodo.occ.New();
         o.nOcc = i;
         o.dEmi = dfe::EncodeDateTime(2026, 3, 1);
         o.emiOcc.CNPJ = "11222333000181";
         o.emiOcc.IE = "110042490114";
         o.emiOcc.UF = "SP";
       }
     },
     "<nOcc>11</nOcc>", "", "Máximo 10"},
    {"CT-e OS without TAF writes the state registry; blank plate drops the vehicle",
     [](TCTe& c) {
       test::FillCTeOS(c);
       auto& r = c.infCTeNorm.rodoOS;
       r.TAF.clear();
       r.NroRegEstadual = "1234567890123456789012345";
       r.veic.placa = "   ";
       r.veic.prop.xNome = "DONO DO ONIBUS";
     },
     "<rodoOS><NroRegEstadual>1234567890123456789012345</NroRegEstadual><infFretamento>", "<veic>", ""},
    {"continuous charter has no trip time",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tpContinuo;
     },
     "<infFretamento><tpFretamento>2</tpFretamento></infFretamento>", "<dhViagem>", ""},
    {"no charter kind: no charter group",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tfNenhum;
     },
     "", "<infFretamento>", ""},
    {"charter outside passenger transport: no charter group",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.ide.tpServ = tsTranspValores;
     },
     "", "<infFretamento>", ""},
    {"eventual charter trip time with the state's offset",
     [](TCTe& c) { test::FillCTeOS(c); }, "<dhViagem>2026-03-12T07:00:00-03:00</dhViagem>", "", ""},
    {"air layout 4.00 never writes cIMP",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdAereo;
       c.infCTeNorm.aereo.natCarga.cIMP = "ABC";
       c.infCTeNorm.aereo.tarifa.CL = "G";
     },
     "", "<cIMP>", ""},
    {"waterway layout 4.00 without navigation kind writes no tpNav",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdAquaviario;
       auto& a = c.infCTeNorm.aquav;
       a.xNavio = "NAVIO";
       a.irin = "PP1";
       a.tpNav = dfe::tnNenhum;
       auto& nf = a.detCont.New();
       nf.nCont = "MSCU1234567";
       auto& d = nf.infDoc.infNF.New();
       d.serie = "1";
       d.nDoc = "12.345-6";
     },
     "<nDoc>123456</nDoc>", "<tpNav>", ""},
    {"rail: a railway with blank CNPJ and name is skipped",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdFerroviario;
       auto& f = c.infCTeNorm.ferrov;
       f.tpTraf = ttMutuo;
       f.fluxo = "F1";
       f.ferroEnv.New().cInt = "SKIP";
       auto& fe = f.ferroEnv.New();
       fe.CNPJ = "11222333000181";
       fe.xNome = "FERROVIA";
     },
     "<trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi><ferroEnv><CNPJ>11222333000181</CNPJ>", "SKIP", ""},
    {"pipeline without class writes no classDuto",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdDutoviario;
       c.infCTeNorm.duto.classDuto = tcdNenhum;
       c.infCTeNorm.duto.tpContratacao = tcNenhum;
     },
     "<duto>", "<classDuto>", ""},
    {"multimodal without insurer writes no seg",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdMultimodal;
       c.infCTeNorm.multimodal.COTM = "C1";
       c.infCTeNorm.multimodal.nApol = "AP";
     },
     "<multimodal><COTM>C1</COTM><indNegociavel>", "<seg>", ""},
    {"simplified CT-e of rail: infModal with its attribute only",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       c.ide.modal = dfe::mdFerroviario;
     },
     "<infModal versaoModal=\"4.00\"></infModal>", "<rodo>", ""},
    // Complement, annulment, GTV-e and simplified groups.
    {"complement layout 4.00: one group per key, eleven with one alert",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpCTe = tcComplemento;
       for (int i = 0; i < 11; ++i) c.infCteComp10.New().chCTe = test::kChaveNFe;
     },
     "<infCteComp><chCTe>", "<infCteAnu>", "Máximo 10"},
    {"complement layout 2.00: one group with chave, list ignored",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 2.0;
       c.ide.tpCTe = tcComplemento;
       c.infCteComp.chave = test::kChaveNFe;
       c.infCteComp10.New().chCTe = "X";
     },
     "<infCteComp><chave>", "<chCTe>X", ""},
    {"annulment of layout 4.00 writes no infCteAnu",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpCTe = tcAnulacao;
       c.infCteAnu.chCTe = test::kChaveNFe;
     },
     "", "<infCteAnu>", ""},
    {"annulment of layout 3.00 with chCte",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 3.0;
       c.ide.tpCTe = tcAnulacao;
       c.infCteAnu.chCTe = test::kChaveNFe;
     },
     "<infCteAnu><chCte>", "", ""},
    {"normal CT-e with a complement key writes no infCteComp",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCteComp.chave = test::kChaveNFe;
       c.infCteComp10.New().chCTe = test::kChaveNFe;
     },
     "", "<infCteComp>", ""},
    {"GTV-e list item with zero components holds its key unchanged only",
     [](TCTe& c) {
       test::FillCTeOS(c);
       auto& g = c.infCTeNorm.infGTVe.New();
       g.chCTe = std::string("CTe") + test::kChaveNFe;
       g.Comp.New().tpComp = tcCustodia;
     },
     "<infGTVe><chCTe>CTe", "<Comp><tpComp>", ""},
    {"GTV-e without vehicles ends with qCarga",
     [](TCTe& c) {
       test::FillGTVe(c);
       c.detGTV.infVeiculo.Clear();
     },
     "<qCarga>1.0000</qCarga></detGTV>", "<infVeiculo>", ""},
    {"simplified items numbered from 1; net value zero omitted",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       c.det.New() = c.det[0];
       c.det[2].vRec = 0;
     },
     "<det nItem=\"3\">", "<vPrestLiq>", ""},
    {"simplified CT-e of tcCTeSimp has no substitution group",
     [](TCTe& c) { test::FillCTeSimp(c); c.infCteSub.chCte = test::kChaveNFe; }, "", "<infCteSub>", ""},
};

TEST(CTeWriterGroups, EachGroupOnItsCondition) {
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TCTe c;
    k.preparar(c);
    const auto r = Escrever(c);
    if (*k.presente) EXPECT_NE(r.xml.find(k.presente), std::string::npos) << r.xml;
    if (*k.ausente) EXPECT_EQ(r.xml.find(k.ausente), std::string::npos) << r.xml;
    if (*k.alerta) EXPECT_NE(r.alertas.find(k.alerta), std::string::npos) << r.alertas;
  }
}

TEST(CTeWriterGroups, CountsOfTheListsOnTheirLimits) {
  TCTe c;
  test::FillCTe(c);
  for (int i = 1; i <= 11; ++i) {
    auto& o = c.infCTeNorm.rodo.occ.New();
    o.nOcc = i;
    o.emiOcc.CNPJ = "11222333000181";
    o.emiOcc.UF = "SP";
  }
  auto r = Escrever(c);
  EXPECT_EQ(Contar(r.xml, "<occ>"), 11);
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "10"), 1) << r.alertas;

  TCTe s;
  test::FillCTeSimp(s);
  for (int i = 0; i < 991; ++i) s.det[0].infdocAnt.New().chCTe = test::kChaveNFe;
  r = Escrever(s);
  EXPECT_EQ(Contar(r.xml, "<infDocAnt>"), 991);
  EXPECT_NE(r.alertas.find(std::string(kMax) + "990"), std::string::npos) << r.alertas;
  EXPECT_NE(r.xml.find("<vRec>300.00</vRec>"), std::string::npos);

  // The invoices of one container: above 999 of either list, one alert each.
  TCTe a;
  test::FillCTe(a);
  a.ide.modal = dfe::mdAquaviario;
  a.infCTeNorm.aquav.xNavio = "NAVIO";
  a.infCTeNorm.aquav.irin = "PP1";
  auto& ct = a.infCTeNorm.aquav.detCont.New();
  ct.nCont = "msc-1";
  for (int i = 0; i < 1000; ++i) {
    auto& nf = ct.infDoc.infNF.New();
    nf.serie = "1";
    nf.nDoc = std::to_string(i + 1);
  }
  for (int i = 0; i < 999; ++i) ct.infDoc.infNFe.New().chave = test::kChaveNFe;
  r = Escrever(a);
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "999"), 1) << r.alertas;
  EXPECT_NE(r.alertas.find("infNF"), std::string::npos) << r.alertas;
  EXPECT_EQ(r.alertas.find("nCont"), std::string::npos) << r.alertas;
  ct.infDoc.infNFe.New().chave = test::kChaveNFe;
  r = Escrever(a);
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "999"), 2) << r.alertas;
}

// With the registrations check on, an empty state registration is one the
// check rejects: the party's IE is alerted.
TEST(CTeWriterGroups, EmptyRegistrationIsAlertedWhenRegistrationsAreChecked) {
  TCTe c;
  test::FillCTe(c);
  c.rem.IE = "";
  TCTeXmlWriter w(c);
  w.Opcoes().ValidarInscricoes = true;
  w.GerarXml();
  EXPECT_NE(w.ListaDeAlertas().Text().find("Inscrição Estadual"), std::string::npos) << w.ListaDeAlertas().Text();
  TCTeXmlWriter sem(c);
  sem.GerarXml();
  EXPECT_EQ(sem.ListaDeAlertas().Text().find("Inscrição Estadual"), std::string::npos);
  // "ISENTO" with any white space around it is the exempt registration, as written.
  c.rem.IE = "\tISENTO\r\n";
  TCTeXmlWriter isento(c);
  isento.GerarXml();
  EXPECT_NE(isento.Xml().find("<rem><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::cte
