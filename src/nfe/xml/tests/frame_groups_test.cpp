// The frame groups the fixture set leaves out: the separate issuing
// authority, the places of pickup and delivery, and the layouts before 4.00
// (payment indicator in ide, pag without detPag, instalments with optional
// fields, export by UFEmbarq). Each document is written, kept in
// <test-output>/nfe, read back and written again to the same text. Then the
// groups after the items as the writer builds them: the transport group's
// carrier, retention, vehicles and volumes, the intermediary, and the lists
// whose length is limited (one alert, every entry still written).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {
namespace {

struct Written {
  std::string xml;
  std::vector<std::string> alerts;
};

// The writer stores values such as the access key in the model, so the invoice is passed by
// reference and may differ after the call. The text and the alerts are returned by value, because
// the writer itself ends with this function.
Written Write(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(TModeloDF::moNFe);
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines()};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Adds to the fixture the groups it leaves out, some with values whose written form differs from
// the model: the phone (11) 3333-4444 comes out as 1133334444 and ipSEFAZ as 0. Fields of the
// older and newer layouts are filled together (UFembarq beside UFSaidaPais), so the version alone
// decides which of them reach the document.
void FillFrame(TNFe& nfe) {
  test::FillNFe(nfe);
  auto& a = nfe.Avulsa;
  a.CNPJ = "11222333000181";
  a.xOrgao = "SEFAZ";
  a.matr = "123";
  a.xAgente = "Agente";
  a.fone = "(11) 3333-4444";
  // XX is no state. It is still written as it stands, and it gives the D07 alert that the run of
  // each layout expects.
  a.UF = "XX";
  a.nDAR = "77";
  a.vDAR = 10.5;
  a.repEmi = "Reparticao";
  auto& r = nfe.Retirada;
  r.CNPJCPF = "11144477735";
  r.xLgr = "Rua A";
  r.nro = "10";
  r.xBairro = "Centro";
  r.cMun = 3550308;
  r.xMun = "SAO PAULO";
  r.UF = "SP";
  // Copies just the TLocal part of the pickup place into the delivery place. The street is changed
  // afterwards, so a writer or reader that mixed up the two groups would fail on Rua A against Rua
  // B.
  static_cast<TLocal&>(nfe.Entrega) = nfe.Retirada;
  nfe.Entrega.xLgr = "Rua B";
  nfe.exporta.UFembarq = "SP";
  nfe.exporta.xLocEmbarq = "Porto de Santos";
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "Porto de Santos";
  nfe.exporta.xLocDespacho = "Recinto";
  auto& p = nfe.InfAdic.procRef.New();
  p.nProc = "PROC-1";
  p.indProc = TIndicadorProcesso::ipSEFAZ;
  nfe.Dest.IM = "998877";
}

// Runs the same filled invoice through three versions and changes nothing but the version, so each
// difference between the documents comes from the layout rules.
TEST(NFeFrameGroups, WritesAndRereadsEachLayout) {
  struct Case {
    const char* name;
    double versao;
    // A piece in present is matched as one unbroken string, so it fixes the order of neighbouring
    // elements as well as their values.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"frame-4.00",
       4.00,
       {"<avulsa><CNPJ>11222333000181</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr><xAgente>Agente</xAgente>"
        "<fone>1133334444</fone><UF>XX</UF><nDAR>77</nDAR><vDAR>10.50</vDAR><repEmi>Reparticao</repEmi></avulsa>",
        "<retirada><CPF>11144477735</CPF><xLgr>Rua A</xLgr>", "<entrega><CPF>11144477735</CPF><xLgr>Rua B</xLgr>",
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>Porto de Santos</xLocExporta>"
        "<xLocDespacho>Recinto</xLocDespacho></exporta>",
        "<procRef><nProc>PROC-1</nProc><indProc>0</indProc></procRef>", "<detPag>", "<IM>998877</IM>"},
       {"</natOp><indPag>", "UFEmbarq"}},
      {"frame-3.10",
       3.10,
       {"</natOp><indPag>", "<exporta><UFSaidaPais>SP</UFSaidaPais>", "<IM>998877</IM>"},
       {"<pag>", "UFEmbarq", "<indIntermed>"}},
      {"frame-2.00",
       2.00,
       {"<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>Porto de Santos</xLocEmbarq></exporta>", "<dEmi>"},
       // The buyer's municipal registration came with layout 3.10.
       {"<idDest>", "<indFinal>", "UFSaidaPais", "<dhEmi>", "<pag>", "<IM>998877</IM>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNFe nfe;
    FillFrame(nfe);
    // Set after the fill, so the version of the case holds whatever the fixture puts there.
    nfe.infNFe.Versao = c.versao;
    auto first = Write(nfe);
    // Saved ahead of the checks, so the document can be looked at when one of them fails.
    test::SaveTestDocument(c.name, first.xml);
    for (const auto& part : c.present) EXPECT_TRUE(Has(first.xml, part)) << part;
    for (const auto& part : c.absent) EXPECT_FALSE(Has(first.xml, part)) << part;
    // The UF of the issuing authority is checked where it stands.
    EXPECT_TRUE(std::any_of(first.alerts.begin(), first.alerts.end(), [](const std::string& a) {
      return Has(a, "ID:D07/UF(Sigla da UF) - Conteúdo inválido.");
    }));

    TNFe back;
    TNFeXmlReader r(&back);
    r.SetArquivo(first.xml);
    r.LerXml();
    // The reread model holds the digits that were written, not the punctuated phone from
    // FillFrame. The round trip therefore compares texts, not models.
    EXPECT_EQ(back.Avulsa.fone, "1133334444");
    EXPECT_DOUBLE_EQ(static_cast<double>(back.Avulsa.vDAR), 10.5);
    EXPECT_EQ(back.Entrega.xLgr, "Rua B");
    // Nothing sets the version on the reread model, so the 3.10 and 2.00 cases match only if the
    // reader takes the layout from the document. An element lost in reading shows up here too.
    EXPECT_EQ(Write(back).xml, first.xml);
  }
}

// Cuts out the first group from its start tag to the end of its end tag; the 3 added to the tag's
// length stands for the characters of "</" and ">". The closing bracket in the search keeps
// "transp" from matching <transporta>. A start tag with attributes is not found, and an absent
// group gives an empty string.
std::string Group(const std::string& xml, const std::string& tag) {
  auto a = xml.find("<" + tag + ">");
  if (a == std::string::npos) return {};
  auto b = xml.find("</" + tag + ">", a);
  return xml.substr(a, b + tag.size() + 3 - a);
}

int Count(const std::string& s, const std::string& part) {
  int n = 0;
  for (auto p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
  return n;
}

// Counts alert lines that contain the text, each line at most once. A partial match is enough
// because the lines carry a prefix before the ID.
int Count(const std::vector<std::string>& alerts, const std::string& part) {
  int n = 0;
  for (const auto& a : alerts) n += a.find(part) != std::string::npos;
  return n;
}

// Any single filled field brings in its group: a CFOP alone makes the whole retention group
// appear, with its amounts as 0.00 and an alert for the municipality left at 0. Groups with
// nothing filled are left out, while modFrete is written in every case.
TEST(NFeFrameGroups, TransportGroupWritesWhatIsFilled) {
  struct Case {
    const char* name;
    std::function<void(TTransp&)> fill;
    std::string transp;              // the whole transp group
    std::vector<std::string> alerts;  // each once
  } cases[] = {
      {"no carrier, no freight", [](TTransp&) {}, "<transp><modFrete>9</modFrete></transp>", {}},
      {"exempt carrier",
       [](TTransp& t) { t.Transporta.IE = " ISENTO "; },
       "<transp><modFrete>9</modFrete><transporta><IE>ISENTO</IE></transporta></transp>",
       {}},
      {"carrier registration by its digits, wrong state",
       [](TTransp& t) {
         // A registration is reduced to its digits, 12.345.678-9 giving 123456789, whereas the
         // word ISENTO in the case above only loses its outer blanks.
         t.Transporta.IE = "12.345.678-9";
         t.Transporta.UF = "XX";
       },
       "<transp><modFrete>9</modFrete><transporta><IE>123456789</IE><UF>XX</UF></transporta></transp>",
       {"ID:X10/UF(Sigla da UF) - Conteúdo inválido."}},
      {"carrier with only its name",
       [](TTransp& t) { t.Transporta.xNome = "Transportes Rapidos"; },
       "<transp><modFrete>9</modFrete><transporta><xNome>Transportes Rapidos</xNome></transporta></transp>",
       {}},
      {"retention with only its CFOP",
       [](TTransp& t) { t.retTransp.CFOP = "5.352"; },
       "<transp><modFrete>9</modFrete><retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet>"
       "<vICMSRet>0.00</vICMSRet><CFOP>5352</CFOP><cMunFG>0</cMunFG></retTransp></transp>",
       {"ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido."}},
      {"vehicle, wagon and ferry together; a volume of none",
       [](TTransp& t) {
         t.veicTransp.placa = "ABC1D23";
         t.veicTransp.UF = "ZZ";
         t.vagao = "VG-1";
         t.balsa = "BL-2";
         // An added volume counts as filled even with quantity 0 and is written as <qVol>0</qVol>.
         t.Vol.New().qVol = 0;
       },
       "<transp><modFrete>9</modFrete><veicTransp><placa>ABC1D23</placa><UF>ZZ</UF></veicTransp><vagao>VG-1</vagao>"
       "<balsa>BL-2</balsa><vol><qVol>0</qVol></vol></transp>",
       {"ID:X20/UF(Sigla da UF) - Conteúdo inválido."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNFe nfe;
    test::FillNFe(nfe);
    // Drops whatever transport data the fixture holds, since the expected text is the complete
    // group and one leftover field would break it.
    nfe.Transp = TTransp{};
    nfe.Transp.modFrete = TModalidadeFrete::mfSemFrete;
    c.fill(nfe.Transp);
    auto w = Write(nfe);
    EXPECT_EQ(Group(w.xml, "transp"), c.transp);
    for (const auto& a : c.alerts) EXPECT_EQ(Count(w.alerts, a), 1) << a;
  }
}

// Three writes of one invoice, in an order that matters: unnamed, then named under the fixture's
// layout, then still named under 3.10, where the group must vanish although its fields remain
// filled.
TEST(NFeFrameGroups, IntermediaryOnlyFromLayoutFourWhenNamed) {
  TNFe nfe;
  test::FillNFe(nfe);
  EXPECT_EQ(Count(Write(nfe).xml, "<infIntermed>"), 0);
  nfe.infIntermed.CNPJ = "11222333000181";
  nfe.infIntermed.idCadIntTran = "loja-exemplo";
  EXPECT_NE(Write(nfe).xml.find("</pag><infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>loja-exemplo"
                                "</idCadIntTran></infIntermed>"),
            std::string::npos);
  nfe.infNFe.Versao = 3.10;
  EXPECT_EQ(Count(Write(nfe).xml, "<infIntermed>"), 0);
}

// A template, so that one body fills both the taxpayer and the tax-authority list. It clears
// first, because the count must be exactly k.
template <class L>
void Observations(L& list, int k) {
  list.Clear();
  for (int i = 0; i < k; ++i) {
    auto& o = list.New();
    o.xCampo = "Campo";
    o.xTexto = "Texto";
  }
}

// One entry past each list's limit gives one alert and every entry; the
// limit itself gives none.
TEST(NFeFrameGroups, ListsPastTheirLimitGiveOneAlertAndEveryEntry) {
  struct Case {
    const char* name;
    int limit;
    std::function<void(TNFe&, int)> fill;  // n entries
    std::string element;
    std::string alert;
  } cases[] = {
      {"trailers", 5,
       [](TNFe& n, int k) {
         // Appends without clearing; the loop below empties the trailers and the referenced
         // processes before it calls fill.
         for (int i = 0; i < k; ++i) n.Transp.Reboque.New().placa = "ABC1D23";
       },
       "<reboque>", "ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5."},
      {"instalments", 120,
       [](TNFe& n, int k) {
         // The fixture's own instalments must go, or the document would hold more than k of them.
         n.Cobr.Dup.Clear();
         for (int i = 0; i < k; ++i) {
           auto& d = n.Cobr.Dup.New();
           d.nDup = "001";
           d.dVenc = dfe::EncodeDateTime(2026, 4, 10);
           d.vDup = 1;
         }
       },
       "<dup>", "ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 120."},
      {"payments", 100,
       [](TNFe& n, int k) {
         n.pag.Clear();
         for (int i = 0; i < k; ++i) {
           auto& p = n.pag.New();
           p.tPag = TTipoPagamento::fpDinheiro;
           p.vPag = 1;
         }
       },
       "<detPag>", "ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - Máximo 100."},
      {"taxpayer observations", 10, [](TNFe& n, int k) { Observations(n.InfAdic.obsCont, k); }, "<obsCont ",
       "ID:Z04/obsCont(Observações de interesse do Contribuite) - Número de ocorrências maior que o máximo permitido - "
       "Máximo 10."},
      {"tax-authority observations", 10, [](TNFe& n, int k) { Observations(n.InfAdic.obsFisco, k); }, "<obsFisco ",
       "ID:Z07/obsFisco(Observações de interesse do Fisco) - Número de ocorrências maior que o máximo permitido - "
       "Máximo 10."},
      {"referenced processes", 100,
       [](TNFe& n, int k) {
         for (int i = 0; i < k; ++i) n.InfAdic.procRef.New().nProc = "PROC-1";
       },
       "<procRef>",
       "ID:Z10/procRef(Observações de interesse do Fisco) - Número de ocorrências maior que o máximo permitido - "
       "Máximo 100."},
      {"daily cane supplies", 31,
       [](TNFe& n, int k) {
         n.cana.safra = "2025/2026";
         for (int i = 0; i < k; ++i) {
           auto& f = n.cana.fordia.New();
           // Keeps the day within 1 to 31. The 32nd entry has i = 31 and gets day 1 again, so it
           // breaks the length limit without also bringing in a day 32.
           f.dia = i % 31 + 1;
           f.qtde = 1;
         }
       },
       "<forDia ",
       "ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - Número de ocorrências maior que o máximo permitido - "
       "Máximo 31."},
      {"cane deductions", 10,
       [](TNFe& n, int k) {
         n.cana.safra = "2025/2026";
         for (int i = 0; i < k; ++i) {
           auto& d = n.cana.deduc.New();
           d.xDed = "Taxa";
           d.vDed = 1;
         }
       },
       "<deduc>",
       "ID:ZC10/deduc(Grupo de Deduções – Taxas e Contribuições) - Número de ocorrências maior que o máximo permitido "
       "- Máximo 10."},
  };
  for (const auto& c : cases) {
    // Tests both sides of the limit: 120 instalments must pass silently and 121 must give the
    // alert.
    for (int k : {c.limit, c.limit + 1}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(k));
      TNFe nfe;
      test::FillNFe(nfe);
      nfe.Transp.Reboque.Clear();
      nfe.InfAdic.procRef.Clear();
      // Items have observations of their own under the same names, and Count searches the whole
      // document, so they would be added to those of the additional information group.
      for (int i = 0; i < nfe.Det.Count(); ++i) nfe.Det[i].obsCont = nfe.Det[i].obsFisco = {};
      c.fill(nfe, k);
      auto w = Write(nfe);
      // The count must be k past the limit too: a list that is too long is reported but not cut.
      EXPECT_EQ(Count(w.xml, c.element), k);
      EXPECT_EQ(Count(w.alerts, c.alert), k > c.limit ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace quinvo::nfe
