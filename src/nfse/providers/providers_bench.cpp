// The answer cleaning of the provider rows on a large answer: chain EDP and
// the answer path over 1 MiB of escaped ABRASF XML.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/providers/provider_dados.h"

namespace {

using namespace quinvo::nfse::provedores;

std::string RespostaGrande() {
  std::string itens;
  while (itens.size() < (size_t{1} << 20))
    itens += "&lt;ns2:CompNfse&gt;&lt;ns2:Nfse&gt;&lt;ns2:InfNfse&gt;&lt;ns2:Numero&gt;900&lt;/ns2:Numero&gt;"
             "&lt;ns2:Discriminacao&gt;Servi&ccedil;o &amp;amp; manuten&ccedil;&atilde;o&lt;/ns2:Discriminacao&gt;"
             "&lt;/ns2:InfNfse&gt;&lt;/ns2:Nfse&gt;&lt;/ns2:CompNfse&gt;";
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r><outputXML>"
         "&lt;?xml version=\"1.0\"?&gt;&lt;ns2:ConsultarLoteRpsResposta&gt;&lt;ns2:ListaNfse&gt;" + itens +
         "&lt;/ns2:ListaNfse&gt;&lt;/ns2:ConsultarLoteRpsResposta&gt;</outputXML></r></soap:Body></soap:Envelope>";
}

std::string Corpo(const std::string& s) {
  const size_t a = s.find("<soap:Body>"), b = s.rfind("</soap:Body>");
  return a == std::string::npos ? s : s.substr(a + 11, b - a - 11);
}

void BM_CadeiaEDP(benchmark::State& st) {
  const std::string resposta = RespostaGrande();
  for (auto _ : st) benchmark::DoNotOptimize(Limpar("EDP", resposta, &Corpo));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * resposta.size()));
}
BENCHMARK(BM_CadeiaEDP)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
