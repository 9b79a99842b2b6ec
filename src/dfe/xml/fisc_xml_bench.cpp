// Parse and write back an NF-e-sized document (100 items, about 150 KB)
// through the document layer and through bare libxml2.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "dfe/xml/fisc_xml_document.h"

namespace {

// One det element without any blank between tags, which the comparison with bare libxml2 relies
// on. Only nItem, cProd and xProd change with n; the amounts are fixed text.
std::string Item(int n) {
  std::string s = "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>PROD" + std::to_string(n) +
                  "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " + std::to_string(n) +
                  " COM DESCRICAO LONGA PARA OCUPAR ESPACO</xProd><NCM>84713012</NCM><CFOP>5102</CFOP>"
                  "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>150.0000000000</vUnCom><vProd>300.00</vProd>"
                  "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
                  "<vUnTrib>150.0000000000</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>45.30</vTotTrib>"
                  "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>300.00</vBC><pICMS>18.00</pICMS>"
                  "<vICMS>54.00</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>300.00</vBC>"
                  "<pIPI>5.00</pIPI><vIPI>15.00</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>300.00</vBC>"
                  "<pPIS>1.65</pPIS><vPIS>4.95</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST>"
                  "<vBC>300.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>22.80</vCOFINS></COFINSAliq></COFINS>"
                  "<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>300.00</vBC>"
                  "<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.30</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun>"
                  "<vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.30</vIBS><gCBS><pCBS>0.9000</pCBS><vCBS>2.70</vCBS>"
                  "</gCBS></gIBSCBS></IBSCBS></imposto><infAdProd>ITEM COM INFORMACAO ADICIONAL</infAdProd></det>";
  return s;
}

// Built once, on the first call, and shared by reference. The benchmarks fetch it before their
// timed loops, so building the text is not measured.
const std::string& Document() {
  static const std::string doc = [] {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe versao=\"4.00\" Id=\"NFe35250112345678000195550010000000011000000019\"><ide><cUF>35</cUF>"
        "<natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>1</nNF></ide>";
    for (int i = 1; i <= 100; ++i) s += Item(i);
    // The totals are literals that fit 100 items: 100 times 300.00 is 30000.00, and 100 times
    // 15.00 of vIPI brings vNF to 31500.00. Another item count needs new figures here to stay
    // consistent.
    s += "<total><ICMSTot><vProd>30000.00</vProd><vNF>31500.00</vNF></ICMSTot></total></infNFe></NFe>";
    return s;
  }();
  return doc;
}

// The document is created inside the loop, so its construction and destruction are timed together
// with parsing and writing.
void BM_DocumentLayer(benchmark::State& state) {
  const std::string& xml = Document();
  for (auto _ : state) {
    quinvo::dfe::TFiscXmlDocument doc;
    doc.SetSaveOptions(quinvo::dfe::TSaveOptions{quinvo::dfe::TSaveOptions::kAsXml});
    doc.LoadFromXml(xml);
    std::string out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  // Counts the input once per iteration although it is both parsed and written. The three
  // benchmarks use the same measure, so their throughputs compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_DocumentLayer)->Unit(benchmark::kMicrosecond);

// Counts the node itself, its attributes, its namespace declarations and, by recursion, everything
// below it: a leaf with one attribute and no declaration gives 2. The node must not be nullptr,
// and the recursion goes as deep as the tree.
int ReadAll(quinvo::dfe::TFiscXmlNode* n) {
  int k = 1 + n->Attributes().Count() + n->Namespaces().Count();
  for (quinvo::dfe::TFiscXmlNode* c : n->Childrens()) k += ReadAll(c);
  return k;
}

// As above, with every list of the tree read (a wrapper for every node,
// attribute and declaration), the way a reader that visits everything pays.
void BM_DocumentLayerReadingEveryNode(benchmark::State& state) {
  const std::string& xml = Document();
  for (auto _ : state) {
    quinvo::dfe::TFiscXmlDocument doc;
    doc.SetSaveOptions(quinvo::dfe::TSaveOptions{quinvo::dfe::TSaveOptions::kAsXml});
    doc.LoadFromXml(xml);
    // The walk stands between loading and writing, and the rest matches BM_DocumentLayer, so the
    // difference in time is the walk plus whatever its wrappers add to later steps. Passing on the
    // count keeps the walk from being optimized away.
    benchmark::DoNotOptimize(ReadAll(doc.Root()));
    std::string out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_DocumentLayerReadingEveryNode)->Unit(benchmark::kMicrosecond);

// The document text has no blank nodes, so keeping blanks (the layer) or not
// (here) parses the same tree. The layer parses without a dictionary, each
// node owning its names so that it can move between documents.
void BM_BareLibxml2(benchmark::State& state) {
  const std::string& xml = Document();
  for (auto _ : state) {
    // The null arguments are the base URL and the encoding; without the latter the parser goes by
    // the document's own declaration.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlChar* buf = nullptr;
    int len = 0;
    // The final 0 turns formatting off, so no indentation is added to the output. The call
    // allocates buf, which the caller then owns.
    xmlDocDumpFormatMemoryEnc(doc, &buf, &len, "UTF-8", 0);
    benchmark::DoNotOptimize(buf);
    // The buffer comes from libxml2's allocator and goes back through xmlFree; the tree is
    // separate and needs xmlFreeDoc. Both are released in each iteration, which keeps memory from
    // growing and includes the release in the time, as in the layer's benchmarks.
    xmlFree(buf);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_BareLibxml2)->Unit(benchmark::kMicrosecond);

}  // namespace
