// Signing and schema validation of an NF-e through the facade, with the
// certificate loaded once and the schema parsed once: of 10, 100 and 990
// items (the argument) for signing, validation and both in a row, where the
// growth with the items is measured; of 100 items for the rest.
#include <benchmark/benchmark.h>

#include <memory>

#include "nfe/signing_tests/signing_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "nfe/xml/bench_document.h"

namespace quinvo::signing_test {
namespace {

struct Bench {
  std::unique_ptr<dfe::TDFeSSL> ssl = CompanyFacade();
  std::string xml;
  std::string schema = SchemaDir() + "nfe/v4_0/nfe_v4.00.xsd";
  explicit Bench(int items = 100) {
    nfe::TNFe doc;
    FillNFeWithItems(doc, items);
    xml = WriteNFe(doc).xml;
    ssl->CarregarCertificado();
    std::string msg;
    std::string s = ssl->Assinar(xml, "NFe", "infNFe");
    if (quinvo::schema_sets::Present() && !ssl->Validar(s, schema, msg))
      throw std::runtime_error("invalid benchmark document: " + msg);
  }
};

// The validation figures need the published sets; without them they are
// reported as skipped with the reason and the others still run.
bool SemSchemas(benchmark::State& state) {
  if (quinvo::schema_sets::Present()) return false;
  state.SkipWithError(quinvo::schema_sets::MissingReason().c_str());
  return true;
}

Bench& Shared() {
  static Bench b;
  return b;
}

void BM_Sign(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(b.ssl->Assinar(b.xml, "NFe", "infNFe"));
  state.counters["bytes"] = static_cast<double>(b.xml.size());
}
BENCHMARK(BM_Sign)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A freshly written tree for one round, outside the timing.
std::unique_ptr<nfe::TNFeXmlWriter> FreshTree(benchmark::State& state, nfe::TNFe& doc) {
  state.PauseTiming();
  auto w = std::make_unique<nfe::TNFeXmlWriter>(doc);
  w->XmlDocument().SetFolhasComoNos(true);  // as the component writes a tree to sign
  w->GerarXml();
  state.ResumeTiming();
  return w;
}

// The writer's tree signed in place (the component's way): each round gets
// a freshly written tree; freeing it counts, as the text path frees the
// tree it parsed.
void BM_SignTree100Items(benchmark::State& state) {
  Bench& b = Shared();
  nfe::TNFe doc;
  FillNFeWithItems(doc, 100);
  for (auto _ : state) {
    auto w = FreshTree(state, doc);
    benchmark::DoNotOptimize(b.ssl->AssinarDocumento(w->XmlDocument(), kDecl, "NFe", "infNFe"));
    w.reset();
  }
  state.counters["bytes"] = static_cast<double>(b.xml.size());
}
BENCHMARK(BM_SignTree100Items)->Unit(benchmark::kMillisecond);

// The component's whole way to a signed text: the writer's tree written and
// signed in place, both timed.
void BM_WriteAndSignTree100Items(benchmark::State& state) {
  Bench& b = Shared();
  nfe::TNFe doc;
  FillNFeWithItems(doc, 100);
  for (auto _ : state) {
    auto w = std::make_unique<nfe::TNFeXmlWriter>(doc);
    w->XmlDocument().SetFolhasComoNos(true);
    w->GerarXml();
    benchmark::DoNotOptimize(b.ssl->AssinarDocumento(w->XmlDocument(), kDecl, "NFe", "infNFe"));
    w.reset();
  }
  state.counters["bytes"] = static_cast<double>(b.xml.size());
}
BENCHMARK(BM_WriteAndSignTree100Items)->Unit(benchmark::kMillisecond);

void BM_Validate(benchmark::State& state) {
  if (SemSchemas(state)) return;
  Bench b(static_cast<int>(state.range(0)));
  std::string s = b.ssl->Assinar(b.xml, "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) benchmark::DoNotOptimize(b.ssl->Validar(s, b.schema, msg));
}
BENCHMARK(BM_Validate)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_SignAndValidate(benchmark::State& state) {
  if (SemSchemas(state)) return;
  Bench b(static_cast<int>(state.range(0)));
  std::string msg;
  for (auto _ : state) {
    std::string s = b.ssl->Assinar(b.xml, "NFe", "infNFe");
    if (!b.ssl->Validar(s, b.schema, msg)) state.SkipWithError(msg.c_str());
  }
  state.counters["bytes"] = static_cast<double>(b.xml.size());
}
BENCHMARK(BM_SignAndValidate)->Arg(10)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_SignTreeAndValidate100Items(benchmark::State& state) {
  if (SemSchemas(state)) return;
  Bench& b = Shared();
  nfe::TNFe doc;
  FillNFeWithItems(doc, 100);
  std::string msg;
  for (auto _ : state) {
    auto w = FreshTree(state, doc);
    std::string s = b.ssl->AssinarDocumento(w->XmlDocument(), kDecl, "NFe", "infNFe");
    w.reset();
    if (!b.ssl->Validar(s, b.schema, msg)) state.SkipWithError(msg.c_str());
  }
}
BENCHMARK(BM_SignTreeAndValidate100Items)->Unit(benchmark::kMillisecond);

// The component's way since the signed tree is validated as it stands: no
// parse of the signed text. Freeing the tree counts here too.
void BM_SignTreeAndValidateTree100Items(benchmark::State& state) {
  if (SemSchemas(state)) return;
  Bench& b = Shared();
  nfe::TNFe doc;
  FillNFeWithItems(doc, 100);
  std::string msg;
  for (auto _ : state) {
    auto w = FreshTree(state, doc);
    bool naArvore = false;
    benchmark::DoNotOptimize(
        b.ssl->AssinarDocumento(w->XmlDocument(), kDecl, "NFe", "infNFe", {}, {}, {}, {}, {}, &naArvore));
    if (!naArvore) state.SkipWithError("signed through its text");
    if (!b.ssl->ValidarDocumento(w->XmlDocument(), b.schema, msg)) state.SkipWithError(msg.c_str());
    w.reset();
  }
}
BENCHMARK(BM_SignTreeAndValidateTree100Items)->Unit(benchmark::kMillisecond);

// Verification loads the public certificate from the document each time.
void BM_Verify100Items(benchmark::State& state) {
  Bench& b = Shared();
  std::string s = b.ssl->Assinar(b.xml, "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) benchmark::DoNotOptimize(b.ssl->VerificarAssinatura(s, msg, "infNFe"));
}
BENCHMARK(BM_Verify100Items)->Unit(benchmark::kMillisecond);

// The yardstick: bare libxml2 parsing and serialising the signed text, in
// the same run.
void BM_BareLibxml2Signed100Items(benchmark::State& state) {
  Bench& b = Shared();
  std::string s = b.ssl->Assinar(b.xml, "NFe", "infNFe");
  for (auto _ : state) {
    quinvo::nfe::bench::BareLibxml2RoundTrip(s);
  }
  state.counters["bytes"] = static_cast<double>(s.size());
}
BENCHMARK(BM_BareLibxml2Signed100Items)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::signing_test
