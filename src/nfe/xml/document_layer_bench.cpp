// Parse and write back the NF-e writer's 100-item document (about 130 KB)
// through the document layer and through bare libxml2.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/xml/fisc_xml_document.h"
#include "nfe/xml/bench_document.h"

namespace {

// The NF-e writer's own output for its 100-item benchmark document.
const std::string& Document() { return quinvo::nfe::bench::NFe100Text(); }

// The size measured, in every result line.
void Size(benchmark::State& state, const std::string& xml) {
  state.counters["bytes"] = static_cast<double>(xml.size());
}

void BM_DocumentLayer(benchmark::State& state) {
  const std::string& xml = Document();
  for (auto _ : state) {
    quinvo::dfe::TFiscXmlDocument doc;
    doc.SetSaveOptions(quinvo::dfe::TSaveOptions{quinvo::dfe::TSaveOptions::kAsXml});
    doc.LoadFromXml(xml);
    std::string out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
  Size(state, xml);
}
BENCHMARK(BM_DocumentLayer)->Unit(benchmark::kMicrosecond);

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
    benchmark::DoNotOptimize(ReadAll(doc.Root()));
    std::string out = doc.Xml();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
  Size(state, xml);
}
BENCHMARK(BM_DocumentLayerReadingEveryNode)->Unit(benchmark::kMicrosecond);

// The document text has no blank nodes, so keeping blanks (the layer) or not
// (here) parses the same tree. The layer parses without a dictionary, each
// node owning its names so that it can move between documents.
void BM_BareLibxml2(benchmark::State& state) {
  const std::string& xml = Document();
  for (auto _ : state) {
    quinvo::nfe::bench::BareLibxml2RoundTrip(xml, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
  Size(state, xml);
}
BENCHMARK(BM_BareLibxml2)->Unit(benchmark::kMicrosecond);

}  // namespace
