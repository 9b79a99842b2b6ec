// The register's listing rules over a month of 10,000 sales (the aim of a
// whole listing is 2 s; the database reads come on top of this).
#include <benchmark/benchmark.h>

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"
#include "invoicing/register/listing_rules.h"
#include "invoicing/register/tests/import_samples.h"

namespace quinvo::invoicing::registro {
namespace {

void BM_ClassificaMesDeVendas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<VendaListada> vendas(static_cast<std::size_t>(n));
  const char* situacoes[] = {"NF", "NFPD", "NFD", "C", "NFC"};
  for (int i = 0; i < n; ++i) {
    VendaListada& v = vendas[static_cast<std::size_t>(i)];
    v.NumeroVenda = i + 1;
    v.NumeroNFe = i + 1;
    v.Situacao = situacoes[i % 5];
    v.TotalGeral = 100 + i;
    v.TotalICMS = 10;
    v.BaseCalcICMS = 100;
  }
  ContextoListagem c;
  c.regime = "3";
  c.exibir_tot_todas_nfs = "Não";
  c.ate = {2024, 3, 31};
  DetalhesVenda d;
  d.cfop = "5.102";
  d.parcelas = {{"S", Date{2024, 4, 10}, 50, 50}, {"N", Date{2024, 5, 10}, 0, 50}};
  for (auto _ : state) {
    TotaisNFSaida t;
    EstadoListagem e;
    int linhas = 0;
    for (const VendaListada& v : vendas) linhas += ClassificaVenda(c, v, d, e, t).linha ? 1 : 0;
    benchmark::DoNotOptimize(linhas);
  }
}
BENCHMARK(BM_ClassificaMesDeVendas)->Arg(10000)->Unit(benchmark::kMillisecond);

// The import's reading of 500 issued NF-e of 20 items each, with their
// outlines and sale rows (the aim of a whole import is 30 s; the database
// writes and the DANFE come on top of this).
void BM_LeImportacaoDeNFes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string itens;
  for (int i = 2; i <= 20; ++i)
    itens += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>P" + std::to_string(i) +
             "</cProd><cEAN>SEM GTIN</cEAN><xProd>Item</xProd><NCM>96081000</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
             "<qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vProd>1.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN"
             "</uTrib><qTrib>1.0000</qTrib><vUnTrib>1.00</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS00>"
             "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1.00</vBC><pICMS>18.00</pICMS><vICMS>0.18</vICMS>"
             "</ICMS00></ICMS><PIS><PISNT><CST>06</CST></PISNT></PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT>"
             "</COFINS></imposto></det>";
  std::vector<std::string> arquivos;
  for (int i = 0; i < n; ++i) {
    testing::AmostraNFe a;
    a.numero = std::to_string(1000 + i);
    a.item_extra = itens;
    arquivos.push_back(testing::NFeAutorizada(a));
  }
  for (auto _ : state) {
    std::size_t linhas = 0;
    for (const std::string& x : arquivos)
      for (const NFeLida& l : LerNFesDoTexto(x)) {
        NoArvore raiz{"NFe", {}};
        MontarArvoreNFe(raiz, l.nfe);
        linhas += DespejoArvore({raiz}).size();
        for (int i = 0; i < l.nfe.Det.Count(); ++i) linhas += ItemDaNFe(l.nfe, l.nfe.Det.Items(i)).Descricao.size();
      }
    benchmark::DoNotOptimize(linhas);
  }
}
BENCHMARK(BM_LeImportacaoDeNFes)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::invoicing::registro
