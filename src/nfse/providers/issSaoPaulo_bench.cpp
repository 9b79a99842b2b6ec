// São Paulo's batch: 1,000 RPS, each with the RSA-SHA1 signature of its
// fixed-width text, written into the batch document (aim: 2 s).
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/providers/issSaoPaulo.h"
#include "platform/crypto/testing/test_pki.h"

namespace {

using namespace quinvo::nfse;
namespace pki = quinvo::crypto::testing;

// Building the 1,000 notes happens once, before the timed loop, so the measure covers signing
// alone. Each iteration signs the same notes again, replacing nothing in the set itself.
void BM_SaoPaulo1000RpsAssinados(benchmark::State& st) {
  TFiscNFSeX c;
  auto& cfg = c.Configuracoes();
  // The PFX is made with the same password that SetSenha receives below; the two must stay equal
  // for the key to open.
  const auto pfx = pki::TestPki::Shared().Pfx(pki::TestPki::Shared().company(), "s3nh@Cert");
  cfg.Geral().SetSSLLib(quinvo::dfe::libWinCrypt);
  cfg.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
  cfg.Certificados().SetSenha("s3nh@Cert");
  cfg.Geral().Salvar = false;
  cfg.Arquivos().Salvar = false;
  TFiscNFSeProviderISSSaoPaulo p(c);
  p.Configuracao();
  for (int i = 0; i < 1000; ++i) {
    TNFSe& n = c.NotasFiscais().New().NFSe();
    n.IdentificacaoRps.Numero = std::to_string(i + 1);
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = quinvo::dfe::EncodeDateTime(2024, 3, 5);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
    n.Servico.ItemListaServico = "01.01";
    // Numbers run from 1 to 1000 and amounts from 1000 to 1999, so no two notes carry the same
    // data.
    n.Servico.Valores.ValorServicos = 1000 + i;
  }
  for (auto _ : st)
    for (int i = 0; i < c.NotasFiscais().Count(); ++i) p.GerarAssinaturaRps(c.NotasFiscais().Items(i));
  // Items are notes, not batches. The 1000 repeats the bound of the building loop and must change
  // with it, or the reported rate is off.
  st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_SaoPaulo1000RpsAssinados)->Unit(benchmark::kMillisecond);

}  // namespace
