/*
 * Builds one fixed invoice and turns it into text for benchmarks to work on. BuildNFe fills the
 * header, party and total fields and calls FillItem for each item, WriteNFe runs the writer over
 * the result, and NFe100Text keeps the text of the default document for the life of the process.
 * Field values are constants or follow from the item number, and the totals are worked out to
 * match 100 items. BareLibxml2RoundTrip is the baseline and uses none of the project's own types.
 */
#pragma once
// The NF-e of the benchmarks, 100 items by default (about 130 KB written),
// for the writer, reader and signing benchmarks and the document-layer
// comparison with bare libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe::bench {

constexpr int kItems = 100;

// Expects n to count from 1. The tax amounts are the same for every item, while codes,
// descriptions, quantities and product values vary with n.
inline void FillItem(TDetCollectionItem& item, int n) {
  auto& p = item.Prod;
  p.nItem = n;
  // Item 1 becomes P1001 and item 100 becomes P1100, so the code keeps one length across the
  // default document.
  p.cProd = "P" + std::to_string(1000 + n);
  p.cEAN = "SEM GTIN";
  // The accented letter puts a multi-byte UTF-8 character into every item, so the benchmarks cover
  // non-ASCII text.
  p.xProd = "Parafuso sextavado aço " + std::to_string(n) + "mm";
  p.NCM = "73181500";
  p.CFOP = "5102";
  p.uCom = "UN";
  p.qCom = 2.5 + n;
  p.vUnCom = 10.1234567891;
  p.vProd = 25.31 + n;
  p.cEANTrib = "SEM GTIN";
  p.uTrib = "UN";
  p.qTrib = 2.5 + n;
  p.vUnTrib = 10.1234567891;
  p.vDesc = 1.31;
  p.xPed = "PED-77";
  p.nItemPed = std::to_string(n);
  auto& imp = item.Imposto;
  imp.vTotTrib = 5.12;
  imp.ICMS.orig = dfe::oeNacional;
  // Odd items take cst00 and even ones cst10, so the document alternates between two ICMS cases.
  imp.ICMS.CST = n % 2 ? dfe::cst00 : dfe::cst10;
  imp.ICMS.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
  imp.ICMS.vBC = 24;
  imp.ICMS.pICMS = 18;
  imp.ICMS.vICMS = 4.32;
  imp.ICMS.modBCST = TDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  imp.ICMS.pMVAST = 40;
  imp.ICMS.vBCST = 33.6;
  imp.ICMS.pICMSST = 18;
  // The amounts agree with their rates: the base 24 raised by 40% is 33.60, 18% of that is 6.05,
  // and less the 4.32 of own ICMS it leaves 1.73.
  imp.ICMS.vICMSST = 1.73;
  imp.IPI.cEnq = "999";
  imp.IPI.CST = TCstIpi::ipi50;
  imp.IPI.vBC = 24;
  imp.IPI.pIPI = 5;
  imp.IPI.vIPI = 1.2;
  imp.PIS.CST = dfe::pis01;
  imp.PIS.vBC = 24;
  imp.PIS.pPIS = 1.65;
  imp.PIS.vPIS = 0.40;
  imp.COFINS.CST = dfe::cof01;
  imp.COFINS.vBC = 24;
  imp.COFINS.pCOFINS = 7.6;
  imp.COFINS.vCOFINS = 1.82;
  auto& ibs = imp.IBSCBS;
  ibs.CST = dfe::cst000;
  ibs.cClassTrib = "000001";
  ibs.gIBSCBS.vBC = 24;
  ibs.gIBSCBS.gIBSUF.pIBSUF = 0.1;
  ibs.gIBSCBS.gIBSUF.vIBSUF = 0.02;
  ibs.gIBSCBS.vIBS = 0.02;
  ibs.gIBSCBS.gCBS.pCBS = 0.9;
  ibs.gIBSCBS.gCBS.vCBS = 0.22;
  item.infAdProd = "Item " + std::to_string(n);
}

inline void BuildNFe(TNFe& nfe, int items = kItems) {
  // This changes a setting shared by the whole process, and BuildNFe does not put the earlier
  // value back.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  nfe.infNFe.Versao = 4.00;
  auto& ide = nfe.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ide.dSaiEnt = dfe::EncodeDateTime(2026, 3, 10, 14, 0, 0);
  ide.tpNF = dfe::tnSaida;
  ide.cMunFG = 3550308;
  ide.tpImp = dfe::tiRetrato;
  ide.indPres = TPresencaComprador::pcPresencial;
  ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador;
  ide.verProc = "Quinvo 1.0";
  auto& emit = nfe.Emit;
  emit.CNPJCPF = "11222333000181";
  emit.xNome = "Comercio de Pecas Exemplo Ltda";
  emit.IE = "110042490114";
  emit.CRT = TCRT::crtRegimeNormal;
  emit.EnderEmit.xLgr = "Rua das Flores";
  emit.EnderEmit.nro = "100";
  emit.EnderEmit.xBairro = "Centro";
  emit.EnderEmit.cMun = 3550308;
  emit.EnderEmit.xMun = "Sao Paulo";
  emit.EnderEmit.UF = "SP";
  emit.EnderEmit.CEP = 1001000;
  auto& d = nfe.Dest;
  d.CNPJCPF = "11222333000181";
  // The ampersand makes the writer escape a character and the readers decode it again.
  d.xNome = "Cliente & Filhos Ltda";
  d.indIEDest = dfe::inContribuinte;
  d.IE = "110042490114";
  d.EnderDest.xLgr = "Avenida Paulista";
  d.EnderDest.nro = "1000";
  d.EnderDest.xBairro = "Bela Vista";
  d.EnderDest.cMun = 3550308;
  d.EnderDest.xMun = "São Paulo";
  d.EnderDest.UF = "SP";
  d.EnderDest.CEP = 1310100;
  for (int n = 1; n <= items; ++n) FillItem(nfe.Det.New(), n);
  auto& t = nfe.Total.ICMSTot;
  // These are constants for 100 items, not sums taken from the list: 100 x 24 = 2400, 100 x 4.32 =
  // 432, and 100 x 25.31 plus 1 + 2 + ... + 100 (5050) = 7581. Another item count or item price
  // leaves them as they are.
  t.vBC = 2400;
  t.vICMS = 432;
  t.vProd = 7581;
  t.vNF = 7581;
  nfe.Transp.modFrete = TModalidadeFrete::mfContaDestinatario;
  auto& vol = nfe.Transp.Vol.New();
  vol.qVol = 100;
  vol.esp = "CAIXA";
  vol.pesoL = 10.5;
  vol.pesoB = 11.25;
  nfe.Cobr.Fat.nFat = "1234";
  // The billing and payment amounts repeat the total of 7581 and have to change with it.
  nfe.Cobr.Fat.vOrig = 7581;
  nfe.Cobr.Fat.vLiq = 7581;
  auto& pg = nfe.pag.New();
  pg.tPag = TTipoPagamento::fpBoletoBancario;
  pg.vPag = 7581;
  nfe.InfAdic.infCpl = "Documento de medida de desempenho";
}

// GerarXml has to run before Document, which hands back the text it produced.
inline std::string WriteNFe(TNFe& nfe) {
  TNFeXmlWriter w(nfe);
  w.GerarXml();
  return w.Document();
}

// The writer's text of that document.
inline const std::string& NFe100Text() {
  // The text is built on the first call only, and C++ makes that initialisation thread-safe. A
  // benchmark that fetches it before its timed loop does not measure the building.
  static const std::string xml = [] {
    TNFe nfe;
    BuildNFe(nfe);
    return WriteNFe(nfe);
  }();
  return xml;
}

// The yardstick of the document benchmarks: bare libxml2 parsing the text
// and serialising it again.
inline void BareLibxml2RoundTrip(const std::string& xml, int options = XML_PARSE_NONET) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, options);
  xmlChar* buf = nullptr;
  int len = 0;
  // Format 0 adds no indentation, so the output is not padded with whitespace. libxml2 allocates
  // the buffer and the caller owns it, hence xmlFree; the tree needs its own xmlFreeDoc.
  xmlDocDumpFormatMemoryEnc(doc, &buf, &len, "UTF-8", 0);
  xmlFree(buf);
  xmlFreeDoc(doc);
}

}  // namespace quinvo::nfe::bench
