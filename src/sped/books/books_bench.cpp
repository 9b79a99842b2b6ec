// Both presses over a month of N NF-e of 10 items each (rows in memory, the
// files written), and a year's assessment of N documents.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "sped/books/apuracao.h"
#include "sped/books/efd_contribuicoes.h"
#include "sped/books/efd_fiscal.h"
#include "sped/books/testing/books_fixture.h"

namespace {

using namespace quinvo;
using namespace quinvo::sped::books;
namespace fs = std::filesystem;

// Fields 37 and 38 must hold numbers: ApuraMes parses them for entry notes and purchases, and a
// text that is no number would stop the benchmark.
std::string Empresa() {
  std::vector<std::string> f(92);
  f[1] = "1";
  f[2] = "EMPRESA";
  f[4] = "11.222.333/0001-81";
  f[5] = "110042490114";
  f[8] = "SP";
  f[11] = "3550308";
  f[35] = "1,65";
  f[36] = "7,60";
  f[37] = "1,65";
  f[38] = "7,60";
  return testing_books::TextoDosCampos(f);
}

// The process id keeps simultaneous runs apart, and the removal clears what an earlier run under
// the same id left behind. The folder is not created here.
fs::path Pasta(const char* nome) {
  fs::path p = fs::temp_directory_path() / (std::string(nome) + std::to_string(::getpid()));
  fs::remove_all(p);
  return p;
}

void BM_ICMSIPIPress(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DadosSpedFiscal d;
  d.TextoEmpresa = Empresa();
  d.Efd = {{"5.102", "000", "0", "S", "", "", ""}};
  for (int v = 0; v < n; ++v) {
    VendaSped s;
    s.NumeroVenda = v + 1;
    s.NumeroNFe = std::to_string(1000 + v);
    s.Situacao = "NF";
    s.TotalICMS = 18;
    s.Cliente = ClienteSped{"CLIENTE", "J", "99.888.777/0001-66", "ISENTO", "3550308", "", "RUA", "1", "", "CENTRO"};
    for (int i = 0; i < 10; ++i) {
      ItemSped it;
      it.NumeroLanc = i + 1;
      it.CodGrupo = "1";
      // Codes repeat after 500 items: sale 50 starts again at P0. With 2000 sales, 20000 items
      // share 500 products, each used 40 times.
      it.CodProduto = "P" + std::to_string((v * 10 + i) % 500);
      it.Descricao = "PRODUTO";
      it.Unidade = "UN";
      it.ClasFiscal = "73181500";
      it.CFOP = "5.102";
      it.SitTributaria = "000";
      it.Quantidade = 1;
      // Days run from 1 to 28, so each date is valid and falls inside the March period set below.
      it.Emissao = Date{2024, 3, 1 + v % 28};
      s.Itens.push_back(it);
    }
    d.Vendas.push_back(std::move(s));
  }
  OpcoesSpedFiscal o;
  o.Inicio = "01/03/2024";
  o.Fim = "31/03/2024";
  o.Versao = ItensVersaoLeiaute()[17];
  o.VenctoICMS = "10/04/2024";
  o.MesRef = "03/2024";
  o.MotivoInventario = kItensMotivo[0];
  const fs::path dir = Pasta("books-bench-fiscal-");
  for (auto _ : state) {
    // A new component for each pass, so that no pass starts with registers left by the one before.
    // The sales are built outside the timed loop and are not measured.
    quinvo::sped::fiscal::TFiscSPEDFiscal sped;
    benchmark::DoNotOptimize(GeraSpedFiscal(sped, d, o, "|0|C||||H|K||", dir));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ICMSIPIPress)->Arg(2000)->Unit(benchmark::kMillisecond);

// The sales travel in `sel`, apart from the tables in `d`, as the press takes the selection as its
// own argument.
void BM_PISCOFINSPress(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DadosContrib d;
  d.TextoEmpresa = Empresa();
  d.Efd = {{"5.102", "000", "0", "", "", "S", "", "", "01", "", "", "01", "", "01"}};
  std::vector<VendaContrib> sel;
  for (int v = 0; v < n; ++v) {
    VendaContrib s;
    s.NumeroVenda = v + 1;
    s.NumeroNFe = std::to_string(1000 + v);
    s.Situacao = "NF";
    s.DataEmissao = Date{2024, 3, 1 + v % 28};
    s.TotalGeral = s.TotalProd = 100;
    s.CodFiscalOP = "5.102";
    s.Cliente = ClienteSped{"CLIENTE", "J", "99.888.777/0001-66", "ISENTO", "3550308", "", "RUA", "1", "", "CENTRO"};
    for (int i = 0; i < 10; ++i) {
      ItemContrib it;
      it.NumeroLanc = i + 1;
      it.CodProduto = "P" + std::to_string((v * 10 + i) % 500);
      it.Unidade = "UN";
      it.CFOP = "5.102";
      it.SitTributaria = "000";
      it.Quantidade = 1;
      it.ValorUnitItem = it.ValorTotalItem = 10;
      s.Itens.push_back(it);
    }
    sel.push_back(std::move(s));
  }
  OpcoesContrib o;
  o.Inicio = "01/03/2024";
  o.Fim = "31/03/2024";
  o.DirecaoC = "1 - Saída";
  o.SituacaoC = kItensSituacao[0];
  o.Situacao1 = kItensSituacao[0];
  const fs::path dir = Pasta("books-bench-contrib-");
  // One timed pass writes four files, one per run code, so the reported time is the sum of the
  // four.
  for (auto _ : state)
    for (const char* run : {"0", "C", "M", "1"}) {
      quinvo::sped::contribuicoes::TFiscSPEDPisCofins sped;
      benchmark::DoNotOptimize(GeraArquivoContrib(sped, run, d, sel, o, dir));
    }
  fs::remove_all(dir);
}
BENCHMARK(BM_PISCOFINSPress)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_YearAssessment(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<DocumentoApuracao> docs;
  for (int i = 0; i < n; ++i) {
    DocumentoApuracao d;
    d.NumeroVenda = i;
    // The remainders spread the documents over the twelve months and over days 1 to 28.
    d.DataEmissao = Date{2024, 1 + i % 12, 1 + i % 28};
    // One document in ten is an NFSE and one in seven an entry. Where both meet, as at 0 and 70,
    // ApuraMes adds the document to no total.
    d.Situacao = i % 10 == 0 ? "NFSE" : "NF";
    d.TipoNF = i % 7 == 0 ? "E" : "S";
    d.NumeroNFe = std::to_string(i);
    // One in thirteen carries a CFOP that the assessment leaves out, so the exclusion path is
    // timed too.
    d.PrimeiroCFOP = i % 13 == 0 ? "5.202" : "5102";
    d.TotalICMS = d.TotalGeral = d.TotalProd = 10;
    docs.push_back(d);
  }
  // All purchases fall in May: with 24000 documents, 2400 rows are added in that month and merely
  // skipped in the other eleven.
  const std::vector<CompraApuracao> compras(n / 10, CompraApuracao{Date{2024, 5, 1}, 100, 12, 1});
  const std::string e = Empresa();
  // Each month walks the full list again, which makes 12 x 24000 = 288000 document date tests per
  // pass.
  for (auto _ : state)
    for (int m = 1; m <= 12; ++m) benchmark::DoNotOptimize(LinhasApuracao(m, ApuraMes(m, 2024, docs, compras, e)));
}
BENCHMARK(BM_YearAssessment)->Arg(24000)->Unit(benchmark::kMillisecond);

}  // namespace

// The test helpers linked in bring a main of their own: this one runs the
// benchmarks.
int main(int argc, char** argv) {
  // Must come first: it takes the benchmark options out of argc and argv, and the run follows
  // them.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
