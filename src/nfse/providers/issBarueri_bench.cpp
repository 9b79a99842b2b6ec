// Barueri's batch file: 10,000 RPS written into one file and the file read
// back by the reader (aim: 1 s).
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/providers/issBarueri.h"

namespace {

using namespace quinvo::nfse;

void BM_Barueri10000Rps(benchmark::State& st) {
  TFiscNFSeX c;
  c.Configuracoes().Geral().Salvar = false;
  c.Configuracoes().Arquivos().Salvar = false;
  TFiscNFSeProviderISSBarueri p(c);
  p.Configuracao();
  p.ConfigGeral().Params.SetAsString("PMB004:");
  for (auto _ : st) {
    std::string rps;
    for (int i = 0; i < 10000; ++i) {
      TNFSe n;
      n.IdentificacaoRps.Numero = std::to_string(i + 1);
      n.DataEmissaoRps = quinvo::dfe::EncodeDateTime(2024, 5, 31, 14, 30, 15);
      n.Servico.Discriminacao = "Servico de manutencao\r\nsegunda linha";
      n.Servico.Valores.ValorServicos = 100 + i;
      n.Servico.Valores.ValorIr = 1.5;
      n.Servico.Valores.RetidoIr = snSim;
      n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
      std::string txt, alertas;
      p.GerarXml(n, txt, alertas);
      rps += txt;
    }
    const std::string arquivo = p.ArquivoLote(rps, "20240531123");
    TNFSe lida;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    p.LerXML(arquivo, lida, tipo, tratado);
    benchmark::DoNotOptimize(lida.Servico.ItemServico.Count());
  }
}
BENCHMARK(BM_Barueri10000Rps)->Unit(benchmark::kMillisecond);

}  // namespace
