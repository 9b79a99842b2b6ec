// Writing and reading back an NF-e of 10, 100 and 990 items (the argument,
// the layout's largest), to see the cost grow with the items; the rate
// counter is documents per second.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "nfe/xml/bench_document.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {
namespace {

using bench::BuildNFe;
using bench::WriteNFe;

void BM_BuildNFe100(benchmark::State& state) {
  for (auto _ : state) {
    TNFe nfe;
    BuildNFe(nfe);
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildNFe100)->Unit(benchmark::kMillisecond);

void BM_WriteNFe(benchmark::State& state) {
  TNFe nfe;
  BuildNFe(nfe, static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string xml = WriteNFe(nfe);
    bytes += xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["bytes"] = static_cast<double>(bytes / std::max<size_t>(state.iterations(), 1));
  state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteNFe)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_ReadNFe(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  TNFe source;
  BuildNFe(source, items);
  const std::string xml = WriteNFe(source);
  for (auto _ : state) {
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.SetArquivo(xml);
    r.LerXml();
    if (nfe.Det.Count() != items) throw std::runtime_error("items lost on reading");
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(xml.size() * state.iterations()));
  state.counters["docs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadNFe)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

// The yardstick of the two above: bare libxml2 parsing and serialising the
// same text, in the same run.
void BM_BareLibxml2NFe100(benchmark::State& state) {
  const std::string& xml = bench::NFe100Text();
  for (auto _ : state) {
    bench::BareLibxml2RoundTrip(xml);
  }
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_BareLibxml2NFe100)->Unit(benchmark::kMillisecond);

// The yardstick of the read: bare libxml2 parsing the same text into its
// tree and freeing it, in the same run.
void BM_BareLibxml2ParseNFe100(benchmark::State& state) {
  const std::string& xml = bench::NFe100Text();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(xml.size() * state.iterations()));
}
BENCHMARK(BM_BareLibxml2ParseNFe100)->Unit(benchmark::kMillisecond);

// The floors a reader without a tree would stand on, in the same run: the
// parser's events alone (nothing kept), and a pass of libxml2's pull reader
// over every node, reading each text.
void BM_BareLibxml2SaxNFe100(benchmark::State& state) {
  const std::string& xml = bench::NFe100Text();
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                          const xmlChar**) {};
  sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
  sax.characters = [](void*, const xmlChar*, int) {};
  for (auto _ : state) {
    xmlParserCtxtPtr ctx = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    xmlCtxtUseOptions(ctx, XML_PARSE_NONET);
    xmlParseChunk(ctx, xml.data(), static_cast<int>(xml.size()), 1);
    benchmark::DoNotOptimize(ctx->wellFormed);
    xmlFreeParserCtxt(ctx);
  }
  state.SetBytesProcessed(static_cast<int64_t>(xml.size() * state.iterations()));
}
BENCHMARK(BM_BareLibxml2SaxNFe100)->Unit(benchmark::kMillisecond);

void BM_BareLibxml2PullNFe100(benchmark::State& state) {
  const std::string& xml = bench::NFe100Text();
  for (auto _ : state) {
    xmlTextReaderPtr r = xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    while (xmlTextReaderRead(r) == 1)
      if (xmlTextReaderNodeType(r) == XML_READER_TYPE_TEXT) benchmark::DoNotOptimize(xmlTextReaderConstValue(r));
    xmlFreeTextReader(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(xml.size() * state.iterations()));
}
BENCHMARK(BM_BareLibxml2PullNFe100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::nfe
