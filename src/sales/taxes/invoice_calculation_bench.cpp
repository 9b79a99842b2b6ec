#include <benchmark/benchmark.h>

#include "sales/taxes/invoice_calculation.h"

namespace quinvo::sales {
namespace {

// "Cálcular" of a tax-substitution sale of 500 items over 50 NCMs with the
// freight in the base: the whole run the calculation page makes, its ST
// rows and items included (aim: well under 200 ms).
void BM_CalcularNFeST500Itens(benchmark::State& state) {
  EntradaCalculoNFe e;
  e.pagina.RadioButton5 = true;
  e.pagina.RadioButton8 = true;
  e.pagina.CheckBox11 = true;
  e.pagina.Edit13 = "150,00";
  e.pagina.Edit15 = "20,00";
  e.pagina.Edit16 = "0,00";
  for (int n = 0; n < 50; ++n) {
    LinhaST l;
    l.NCM = "8471" + std::to_string(1000 + n);
    l.AliquotaICMSVenda = 12;
    l.AliquotaICMSOrigem = 18;
    l.IVA = "40";
    e.linhas_st.push_back(l);
  }
  for (int i = 0; i < 500; ++i) {
    ItemCalculoNFe it;
    it.ValorTotalItem = DecimalNumber::FromDouble(123.45 + i);
    it.ValorIPIVenda = DecimalNumber::FromDouble(6.17);
    it.AliquotaICMSVenda = 12;
    e.itens.push_back(it);
    ItemST st;
    st.NumeroLanc = i + 1;
    st.NCM = e.linhas_st[i % 50].NCM;
    st.CodSitTrib = "010";
    st.ValorTotalItem = it.ValorTotalItem;
    st.ValorIPIVenda = it.ValorIPIVenda;
    st.AliquotaICMSVenda = 12;
    st.AliquotaFCP = 2;
    e.linhas_st[i % 50].TotalProdutos += it.ValorTotalItem;
    e.itens_st.push_back(st);
    e.totais.TotalProdutosVenda += it.ValorTotalItem;
    e.totais.TotalIPIVenda += it.ValorIPIVenda;
    e.totais.TotalBaseICMSVenda += it.ValorTotalItem;
    e.totais.TotalICMSVenda += DecimalNumber::Divide(it.ValorTotalItem * 12, 100);
  }
  e.pagina.Edit11 = e.totais.TotalProdutosVenda.Format(2);
  for (auto _ : state) {
    ScriptedPrompter prompter({"12", "5"});  // the freight rate dialog: ICMS and IPI
    benchmark::DoNotOptimize(CalcularNFe(e, prompter));
  }
}
BENCHMARK(BM_CalcularNFeST500Itens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::sales
