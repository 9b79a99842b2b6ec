// A folder of 1,000 supplier NF-e of 10 items imported (aim: 30 s) and a
// distribution answer of 50 documents stored (aim: 1 s).
// The samples first: their models name a member "emit", a word Qt defines.
#include "nfe/testing/sefaz_fixture.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/nfe_writer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/tabledata/testing/test_database.h"
#include "nfe/distribution/ret_dist_dfe.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;

// Built at the first call and kept by pointer for the whole run, so every benchmark and every
// Limpa works on the same database and its destructor does not run at exit.
tabledata::BancoTeste& Banco() {
  static auto* banco = new tabledata::BancoTeste(testing::kTabelas);
  return *banco;
}

void Limpa() {
  for (auto t : testing::kTabelas) Banco().Executa("DELETE FROM " + std::string(t));
}

// One NF-e of ten items numbered `numero`.
std::string NotaDe10Itens(int numero) {
  nfe::TNFe doc;
  nfe::test::FillNFe(doc);
  doc.Ide.nNF = numero;
  // Requires the sample to bring at least one item, since the new ones are copies of Det[0]. The
  // copy overwrites the whole item, so number and code are set after it: with one item to start
  // from, the copies become 2 to 10 with codes "P2" to "P10".
  while (doc.Det.Count() < 10) {
    auto& d = doc.Det.New();
    d = doc.Det[0];
    d.Prod.nItem = doc.Det.Count();
    d.Prod.cProd = "P" + std::to_string(doc.Det.Count());
  }
  nfe::TNFeXmlWriter w(doc);
  w.GerarXml();
  nfe::test::FillProtocol(doc);
  nfe::TNFeXmlWriter com(doc);
  com.GerarXml();
  return com.Document();
}

fs::path Pasta() {
  // The lambda runs once per process, so the 1,000 files are written at the first call and later
  // calls only return the path. The process id in the name keeps parallel runs apart.
  static const fs::path p = [] {
    fs::path dir = fs::temp_directory_path() / ("quinvo-incoming-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "entrada");
    for (int i = 1; i <= 1000; ++i) std::ofstream(dir / "entrada" / (std::to_string(i) + ".xml")) << NotaDe10Itens(i);
    return dir;
  }();
  return p;
}

void BM_FolderOf1000NFeWith10Items(benchmark::State& state) {
  const fs::path dir = Pasta();
  std::vector<std::string> nomes;
  for (int i = 1; i <= 1000; ++i) nomes.push_back(std::to_string(i) + ".xml");
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;
  o.cnpj_empresa = "11222333000181";
  o.hoje = {2026, 3, 15};
  o.pasta_xml = dir / "XMLNFe";
  for (auto _ : state) {
    // Emptying the tables is kept off the clock, and every iteration starts without the rows of
    // the one before.
    state.PauseTiming();
    Limpa();
    state.ResumeTiming();
    const auto r = ImportarPastaXML(Banco().Conexao(), 1, dir / "entrada", nomes, o);
    // A partial import would look fast; the count turns it into an error instead of a time.
    if (r.importados != 1000) state.SkipWithError("not every document was imported");
  }
}
BENCHMARK(BM_FolderOf1000NFeWith10Items)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AnswerOf50DocumentsStored(benchmark::State& state) {
  std::vector<std::pair<std::string, std::string>> docs;
  for (int i = 1; i <= 50; ++i) {
    const std::string chave =
        dfe::GerarChaveAcesso(35, "99888777000161", 1, dfe::EncodeDateTime(2026, 3, 1), i, 1, 10000000 + i, 55);
    docs.push_back({"resNFe_v1.01.xsd", nfe::test::ResNFe(chave)});
  }
  nfe::TRetDistDFeInt r(nullptr, "NFe");
  r.XmlRetorno = nfe::test::Lote(docs);
  // The answer is parsed once, before the loop: the time covers storing it, not reading its XML.
  r.LerXml();
  for (auto _ : state) {
    state.PauseTiming();
    Limpa();
    state.ResumeTiming();
    const auto g = GuardaDistribuicao(Banco().Conexao(), 1, r, "11222333000181");
    if (g.guardados != 50) state.SkipWithError("not every document was stored");
  }
}
BENCHMARK(BM_AnswerOf50DocumentsStored)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::purchases
