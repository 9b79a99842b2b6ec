#pragma once
// A supplier's NF-e for the entry tests, written by the NF-e writer with its
// authorisation protocol.
#include <string>

#include "nfe/signing_tests/signing_fixture.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::purchases::testing {

// What the folder-import tests vary in the sample.
struct VarianteNFe {
  int nNF = 4567;
  std::string destinatario = "11222333000181";
  int referencias = 1;
  bool cst10 = false;  // every item with CST 10 and vICMS 7
  dfe::TCSTIcms cst_primeiro = dfe::cstVazio;  // the first item's ICMS kind; empty: the fixture's
  double primeira_duplicata = 10;
  std::string cprod;         // the first item's code; empty: the fixture's
  bool estrangeiro = false;  // an issuer of state "EX" without a number
  bool mesma_descricao = false;  // the second item described as the first
  std::string fone;              // the issuer's phone; empty: the fixture's
  bool sem_fantasia = false;     // an issuer without a trade name
};

// NF-e 4567 of CNPJ 11.222.333/0001-81 with three duplicates, vICMS 100 and vST 30.
inline std::string AmostraNFe(int duplicatas = 3, const VarianteNFe& v = {}) {
  nfe::TNFe doc;
  nfe::test::FillNFe(doc);
  doc.Ide.nNF = v.nNF;
  doc.Dest.CNPJCPF = v.destinatario;
  for (int i = 1; i < v.referencias; ++i)
    doc.Ide.NFref.New().refNFe =
        dfe::GerarChaveAcesso(35, "11222333000181", 1, dfe::EncodeDateTime(2026, 3, 1), 1200 + i, 1, 87654321, 55);
  if (v.cst10)
    for (int i = 0; i < doc.Det.Count(); ++i) {
      auto& icms = doc.Det[i].Imposto.ICMS;
      icms.CST = dfe::cst10;
      icms.vICMS = 7;
    }
  if (v.cst_primeiro != dfe::cstVazio) doc.Det[0].Imposto.ICMS.CST = v.cst_primeiro;
  doc.Ide.tpNF = dfe::tnSaida;
  if (!v.cprod.empty()) doc.Det[0].Prod.cProd = v.cprod;
  if (!v.fone.empty()) doc.Emit.EnderEmit.fone = v.fone;
  if (v.sem_fantasia) doc.Emit.xFant.clear();
  if (v.estrangeiro) {
    doc.Emit.CNPJCPF.clear();
    doc.Emit.EnderEmit.UF = "EX";
  }
  doc.Total.ICMSTot.vICMS = 100;
  doc.Total.ICMSTot.vST = 30;
  doc.Total.ICMSTot.vIPI = 4;
  doc.Det[0].Prod.xProd = "Parafuso \"sextavado\"";
  if (v.mesma_descricao) doc.Det[1].Prod.xProd = doc.Det[0].Prod.xProd;
  doc.Cobr.Dup.Clear();
  for (int i = 0; i < duplicatas; ++i) {
    auto& d = doc.Cobr.Dup.New();
    d.nDup = "00" + std::to_string(i + 1);
    d.dVenc = EncodeDateTime(2026, 4 + i, 10);
    d.vDup = i == 0 ? v.primeira_duplicata : 10 + i;
  }
  nfe::TNFeXmlWriter w(doc);
  w.GerarXml();  // fills the key
  nfe::test::FillProtocol(doc);
  nfe::TNFeXmlWriter com_protocolo(doc);
  com_protocolo.GerarXml();
  std::string xml = com_protocolo.Document();
  // The writer fills a missing number with zeros; a foreign issuer has none.
  const std::string zeros = "<emit><CNPJ>00000000000000</CNPJ>";
  if (v.estrangeiro && xml.find(zeros) != std::string::npos) xml.replace(xml.find(zeros), zeros.size(), "<emit>");
  return xml;
}

// The sample as the supplier sends it: its NF-e signed (the test company's
// certificate, of the test CA).
inline std::string AmostraNFeAssinada(int duplicatas = 3, const VarianteNFe& v = {}) {
  return signing_test::CompanyFacade()->Assinar(AmostraNFe(duplicatas, v), "NFe", "infNFe");
}

}  // namespace quinvo::purchases::testing
