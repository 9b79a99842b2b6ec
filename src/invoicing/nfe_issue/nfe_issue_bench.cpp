// The NF-e of a staged 100-item sale: built from the sale, signed with the
// company's certificate from the store and validated against the schema.
#include <benchmark/benchmark.h>

#include "invoicing/nfe_issue/gerar_nfe.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/convert.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::invoicing {
namespace {

// Everything the timed loop needs but should not measure. The temporary folder is declared first
// so that it is destroyed last, after the component that works under it.
struct Bench {
  db::testing::TempFolder raiz{"quinvo-nfe-issue-bench"};
  nfe::TFiscNFe comp;
  VendaNFe venda;
  Bench() {
    nfe::test::UseStateTimeZones();
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(comp);
    comp.Configuracoes().Arquivos().SetPathSchemas((schema_sets::Folder() / "nfe" / "v4_0").string());
    venda = test::Venda();
    venda.Itens.clear();
    // The second argument cycles through 1 to 7 and the third climbs from 4.25 to 103.25, so the
    // lines differ from one another.
    for (int i = 1; i <= 100; ++i) venda.Itens.push_back(test::Item(i, 1 + i % 7, 3.25 + i));
    double total = 0;
    // Summed from the items so that the sale's product total agrees with its lines.
    for (const auto& it : venda.Itens) total += it.ValorTotalItem;
    venda.ValorFrete = "35,70";
    venda.Descontos = "12,00";
    venda.ValorTotalProdutos = convert::FormatMoney(total, 2);
    venda.Parcelas = {{"1", "10/04/2026", "5000,00"}, {"2", "10/05/2026", "4999,00"}};
  }
};

void BM_BuildSignValidate100ItemSale(benchmark::State& state) {
  if (!schema_sets::Present()) {
    state.SkipWithError(schema_sets::MissingReason().c_str());
    return;
  }
  // Built on first use, after the schema check, and kept when the library calls this function
  // again with another iteration count.
  static Bench b;
  for (auto _ : state) {
    // A fresh copy keeps b.venda as staged for the next round; its cost is part of the measured
    // time.
    VendaNFe v = b.venda;
    auto r = GerarXMLNFe(v, b.comp);
    if (!r.Gerada) state.SkipWithError(r.Mensagem.c_str());
    b.comp.NotasFiscais().Assinar();
    b.comp.NotasFiscais().Validar();
    benchmark::DoNotOptimize(b.comp.NotasFiscais().Items(0).XMLAssinado());
  }
}
BENCHMARK(BM_BuildSignValidate100ItemSale)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::invoicing
