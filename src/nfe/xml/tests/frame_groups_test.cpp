// The frame groups the fixture set leaves out: the separate issuing
// authority, the places of pickup and delivery, and the layouts before 4.00
// (payment indicator in ide, pag without detPag, instalments with optional
// fields, export by UFEmbarq). Each document is written, kept in
// <test-output>/nfe, read back and written again to the same text.
#include <gtest/gtest.h>

#include <algorithm>

#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {
namespace {

struct Written {
  std::string xml;
  std::vector<std::string> alerts;
};

Written Write(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(TModeloDF::moNFe);
  w.GerarXml();
  return {w.Document(), w.ListaDeAlertas().Lines()};
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

void FillFrame(TNFe& nfe) {
  test::FillNFe(nfe);
  auto& a = nfe.Avulsa;
  a.CNPJ = "11222333000181";
  a.xOrgao = "SEFAZ";
  a.matr = "123";
  a.xAgente = "Agente";
  a.fone = "(11) 3333-4444";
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

TEST(NFeFrameGroups, WritesAndRereadsEachLayout) {
  struct Case {
    const char* name;
    double versao;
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
    nfe.infNFe.Versao = c.versao;
    auto first = Write(nfe);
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
    EXPECT_EQ(back.Avulsa.fone, "1133334444");
    EXPECT_DOUBLE_EQ(static_cast<double>(back.Avulsa.vDAR), 10.5);
    EXPECT_EQ(back.Entrega.xLgr, "Rua B");
    EXPECT_EQ(Write(back).xml, first.xml);
  }
}

}  // namespace
}  // namespace quinvo::nfe
