#pragma once
// A carrier's CT-e for the entry tests, written by the CT-e writer with its
// authorisation protocol.
#include <string>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"

namespace quinvo::purchases::testing {

// CT-e 456 of the carrier CNPJ 11.222.333/0001-81, sender 11222333000181,
// ICMS 180 in CST 00 (`outra_uf`: due to another state); `duplicatas`
// installments of 100, 101, ...
inline std::string AmostraCTe(int duplicatas = 2, bool producao = true, int cst90 = 0, bool outra_uf = false) {
  cte::TCTe c;
  cte::test::FillCTe(c);
  c.ide.tpAmb = producao ? dfe::taProducao : dfe::taHomologacao;
  if (cst90 > 0) {
    c.imp.ICMS.SituTrib = dfe::cst90;
    c.imp.ICMS.ICMS00 = {};
    c.imp.ICMS.ICMS90.CST = dfe::cst90;
    c.imp.ICMS.ICMS90.vBC = 1500;
    c.imp.ICMS.ICMS90.pICMS = 4;
    c.imp.ICMS.ICMS90.vICMS = cst90;
  }
  if (outra_uf) {
    c.imp.ICMS.SituTrib = dfe::cstICMSOutraUF;
    c.imp.ICMS.ICMSOutraUF.CST = dfe::cst90;
    c.imp.ICMS.ICMSOutraUF.vBCOutraUF = 1500;
    c.imp.ICMS.ICMSOutraUF.pICMSOutraUF = 12;
    c.imp.ICMS.ICMSOutraUF.vICMSOutraUF = 180;
  }
  for (int i = 0; i < duplicatas; ++i) {
    auto& d = c.infCTeNorm.cobr.dup.New();
    d.nDup = "00" + std::to_string(i + 1);
    d.dVenc = dfe::EncodeDateTime(2026, 4 + i, 10);
    d.vDup = 100 + i;
  }
  {
    cte::TCTeXmlWriter w(c);
    w.GerarXml();  // fills the key
  }
  auto& p = c.procCTe;
  p.tpAmb = c.ide.tpAmb;
  p.verAplic = "SP-CTe-2026";
  p.chDFe = c.infCTe.Id.substr(3);
  p.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
  p.nProt = "135260000654321";
  p.digVal = "BBBBBBBBBBBBBBBBBBBBBBBBBBB=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do CT-e";
  cte::TCTeXmlWriter w(c);
  w.GerarXml();
  return w.Xml();
}

}  // namespace quinvo::purchases::testing
