// The answer cleaning of the provider rows on a large answer: chain EDP and
// the answer path over 1 MiB of escaped ABRASF XML.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace {

using namespace quinvo::nfse::provedores;

// Repeats one escaped note until the list reaches 1 MiB, so the size overshoots by less than one
// note. The inner document is escaped once inside a plain envelope; "&amp;amp;" is escaped twice
// so that it is still "&amp;" after one decoding. "&ccedil;" and "&atilde;" are HTML names, not
// among XML's five predefined entities.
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

// Cuts out what lies between the first opening tag and the last closing tag; 11 is the length of
// "<soap:Body>". For "<soap:Body>ab</soap:Body>", a is 0 and b is 13, which leaves 2 characters.
// Without an opening tag the text comes back whole; without a closing one the count becomes huge
// and substr stops at the end. The soap prefix is fixed, matching RespostaGrande.
std::string Corpo(const std::string& s) {
  const size_t a = s.find("<soap:Body>"), b = s.rfind("</soap:Body>");
  return a == std::string::npos ? s : s.substr(a + 11, b - a - 11);
}

// The answer is built before the loop, so the timing covers Limpar alone, with Corpo handed in as
// the body extractor.
void BM_CadeiaEDP(benchmark::State& st) {
  const std::string resposta = RespostaGrande();
  for (auto _ : st) benchmark::DoNotOptimize(Limpar("EDP", resposta, &Corpo));
  // Gives the report a throughput figure. It stands after the loop because the number of
  // iterations is final only then.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * resposta.size()));
}
BENCHMARK(BM_CadeiaEDP)->Unit(benchmark::kMillisecond);

// The Integridade digest over a 1 MiB message (aim: 10 ms).
void BM_Integridade1MiB(benchmark::State& st) {
  std::string msg = "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">";
  // The accented letters are written as UTF-8 bytes. A hex escape swallows all hex digits that
  // follow it, so the letter after one must not be a to f; here it is an "o".
  while (msg.size() < (size_t{1} << 20))
    msg += "<Rps><InfDeclaracaoPrestacaoServico Id=\"Dec_1\"><Discriminacao>Servi\xc3\xa7o de manuten\xc3\xa7\xc3\xa3o"
           "</Discriminacao></InfDeclaracaoPrestacaoServico></Rps>\n";
  msg += "</GerarNfseEnvio>";
  quinvo::nfse::TFiscNFSeX c;
  c.Configuracoes().Geral().SetSSLLib(quinvo::dfe::libWinCrypt);  // the library the NFS-e screens choose
  c.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-de-acesso";
  // The second argument repeats the name of the root element that msg was built with; change both
  // together.
  for (auto _ : st) benchmark::DoNotOptimize(ComIntegridade(msg, "GerarNfseEnvio", c));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * msg.size()));
}
BENCHMARK(BM_Integridade1MiB)->Unit(benchmark::kMillisecond);

// The type prefix over the RPS of a 50-RPS batch (the Ginfes and
// ISSFortaleza sends).
void BM_PrefixarTags50Rps(benchmark::State& st) {
  // A run of sibling Rps elements without a common root. For i = 7 the Id is "Rps_7A" and the
  // number 7. One iteration prefixes all 50.
  std::string lista;
  for (int i = 0; i < 50; ++i)
    lista += "<Rps><InfRps Id=\"Rps_" + std::to_string(i) + "A\"><IdentificacaoRps><Numero>" + std::to_string(i) +
             "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
             "</ValorServicos></Valores><ItemListaServico>1401</ItemListaServico><Discriminacao>Teste &amp; mais"
             "</Discriminacao></Servico></InfRps></Rps>";
  for (auto _ : st) benchmark::DoNotOptimize(PrefixarTags(lista, "ns4:"));
}
BENCHMARK(BM_PrefixarTags50Rps)->Unit(benchmark::kMicrosecond);

// The Giss writer and reader over 50 RPS with the national groups (aim: 20 ms).
void BM_GissEscritaELeitura50Rps(benchmark::State& st) {
  using namespace quinvo::nfse;
  TFiscNFSeX c;
  // The first section's name is the number given to SetCodigoMunicipio below, and its Provedor
  // entry names the second section.
  c.Configuracoes().WebServices().Params.SetText("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n"
                                                 "[Giss]\nVersao=2.04\n");
  c.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  IFiscNFSeXProvider* p = c.Provider();
  // Ends the benchmark with an error in the report; going on would dereference a null pointer.
  if (!p) return st.SkipWithError("no Giss provider");
  std::vector<TNFSe> notas(50);
  for (size_t i = 0; i < notas.size(); ++i) {
    TNFSe& n = notas[i];
    n.IdentificacaoRps.Numero = std::to_string(i + 1);
    n.IdentificacaoRps.Serie = "A";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
    n.Tomador.RazaoSocial = "Cliente";
    n.Servico.ItemListaServico = "01.01";
    n.Servico.Discriminacao = "Servico de manutencao";
    n.Servico.CodigoMunicipio = "3106200";
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.tribFed.CST = cst01;
    n.Servico.comExt.vServMoeda = 10;
    n.Servico.Valores.DocDeducao.New().nDoc = "D1";
  }
  for (auto _ : st) {
    for (TNFSe& n : notas) {
      // Fresh texts and a fresh note for each round trip, so nothing read from one note carries
      // over to the next; their construction is part of the measured time. LerXML reads the text
      // GerarXml has just produced, so the order is fixed.
      std::string xml, alertas, tratado;
      p->GerarXml(n, xml, alertas);
      TNFSe lida;
      TtpXML tipo{};
      p->LerXML(xml, lida, tipo, tratado);
      benchmark::DoNotOptimize(lida.Servico.Valores.ValorServicos);
    }
  }
}
BENCHMARK(BM_GissEscritaELeitura50Rps)->Unit(benchmark::kMillisecond);

// SSInformatica's UsernameToken of one request: the nonce drawn, the time
// with the UF's offset, the SHA-1 and the Base64 texts (aim: 50 µs).
void BM_TokenSSInformatica(benchmark::State& st) {
  // A fixed time taken outside the loop keeps reading the clock out of the measurement.
  const quinvo::dfe::TDateTime agora = quinvo::dfe::EncodeDateTime(2026, 3, 9, 8, 7, 6);
  for (auto _ : st) benchmark::DoNotOptimize(TokenSSInformatica("11.222.333/0001-81", agora, "MG"));
}
BENCHMARK(BM_TokenSSInformatica)->Unit(benchmark::kMicrosecond);


// Pronim's own API: the batch of 50 DPS written, each packed in GZip and
// Base64 (unsigned here: no certificate) (aim: 30 ms).
void BM_LotePronim50Dps(benchmark::State& st) {
  using namespace quinvo::nfse;
  TFiscNFSeX c;
  // Saving is switched off in both places to keep file writes out of the timing.
  c.Configuracoes().Geral().Salvar = false;
  c.Configuracoes().Arquivos().Salvar = false;
  c.Configuracoes().WebServices().Params.SetText("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Pronim\n"
                                                 "Versao=1.01\nParams=APIPropria:\n[Pronim]\nVersao=1.01\n");
  c.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  c.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  IFiscNFSeXProvider* p = c.Provider();
  if (!p) return st.SkipWithError("no Pronim provider");
  // Set on the provider object, so it has to follow the choice of the municipality and the null
  // check. With it on, the RPS would call for a signature, and no certificate is configured here.
  p->ConfigAssinar().RpsGerarNFSe = false;
  for (int i = 0; i < 50; ++i) {
    // The notes are added to the component itself, because GerarLote gets no list and works from
    // the component's own.
    TNFSe& n = c.NotasFiscais().New().NFSe();
    n.IdentificacaoRps.Numero = std::to_string(i + 1);
    n.IdentificacaoRps.Serie = "1";
    n.DataEmissao = quinvo::dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
    n.Competencia = quinvo::dfe::EncodeDateTime(2026, 3, 10);
    n.verAplic = "Quinvo1.0";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
    n.Prestador.Endereco.UF = "MG";
    n.Prestador.Endereco.CodigoMunicipio = "3106200";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
    n.Tomador.RazaoSocial = "Cliente";
    n.Servico.CodigoMunicipio = "3106200";
    n.Servico.ItemListaServico = "010101";
    n.Servico.Discriminacao = "Servico de manutencao";
    n.Servico.Valores.ValorServicos = 100;
  }
  for (auto _ : st) {
    c.GerarLote("1", 50, meUnitario);
    benchmark::DoNotOptimize(c.WebService().Gerar.ArquivoEnvio.size());
  }
  // An empty message would make the timings meaningless, so the run is reported as failed.
  // Checking once after the loop adds nothing to the measured time.
  if (c.WebService().Gerar.ArquivoEnvio.empty()) st.SkipWithError("no batch");
}
BENCHMARK(BM_LotePronim50Dps)->Unit(benchmark::kMillisecond);
}  // namespace

// Expands to main, which runs the benchmarks registered above; it must stay outside the unnamed
// namespace, since main has to be a global function.
BENCHMARK_MAIN();
