// The own layouts: 1,000 notes written and read back per layout (aim 1 ms
// a note), and 1,000 canned answers cleaned and read (aim 0.5 ms each).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/giap.h"

namespace {

using namespace quinvo::nfse;

// A component whose services table is written in memory with a single municipality, so a benchmark
// picks provider and version by argument and needs no table file.
std::unique_ptr<TFiscNFSeX> Componente(const char* provedor, const char* versao) {
  auto c = std::make_unique<TFiscNFSeX>();
  c->Configuracoes().WebServices().Params.SetText(std::string("[3106200]\nNome=BH\nUF=MG\nProvedor=") + provedor +
                                                  "\nVersao=" + versao + "\n[" + provedor + "]\nVersao=" + versao + "\n");
  // The code has to match the section name in the table above, since that section is what names
  // the provider.
  c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  // With the three saving switches off, the timings are not meant to include files written to
  // disk.
  c->Configuracoes().Arquivos().Salvar = false;
  c->Configuracoes().Geral().Salvar = false;
  c->Configuracoes().WebServices().Salvar = false;
  return c;
}

// The notes differ in their number alone; date, taker and amounts are fixed, so runs can be
// compared.
void Nota(TNFSe& n, int i) {
  n.IdentificacaoRps.Numero = std::to_string(i);
  n.DataEmissao = n.DataEmissaoRps = quinvo::dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Servico de manutencao";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
  auto& item = n.Servico.ItemServico.New();
  item.Descricao = "Hora";
  item.ValorUnitario = 100;
}

// One iteration covers 1,000 notes, so the reported time is for the thousand: 1,000 ms means 1 ms
// a note. The component is built before the loop and stays out of the timing.
void BM_OwnLayout1000Notes(benchmark::State& st, const char* provedor, const char* versao) {
  auto c = Componente(provedor, versao);
  IFiscNFSeXProvider* p = c->Provider();
  // A provider name or version that yields no provider marks this benchmark as failed and leaves
  // the others running.
  if (!p) return st.SkipWithError("no provider");
  for (auto _ : st) {
    for (int i = 1; i <= 1000; ++i) {
      TNFSe n;
      Nota(n, i);
      std::string xml, alertas, tratado;
      p->GerarXml(n, xml, alertas);
      // The note read back is a new one on each pass, so nothing from the note before adds to its
      // lists.
      TNFSe lida;
      TtpXML tipo = txmlRPS;
      p->LerXML(xml, lida, tipo, tratado);
      // Using a value that was read keeps the compiler from dropping the work as unused.
      benchmark::DoNotOptimize(lida.Servico.Valores.ValorServicos);
    }
  }
}
// Each line registers the same function under a name of its own; a provider measured in two
// versions, as WebFisco is, needs two names.
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Giap, "Giap", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, AssessorPublico, "AssessorPublico", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, WebFisco, "WebFisco", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, WebFisco101, "WebFisco", "1.01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, GeisWeb, "GeisWeb", "1.01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Equiplano, "Equiplano", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Centi202, "Centi", "2.02")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Governa, "Governa", "1.01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, CTA200, "CTA", "2.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, CTAConsult, "CTAConsult", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Agili, "Agili", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, EL, "EL", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Conam, "Conam", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, eGoverneISS, "eGoverneISS", "1.00")->Unit(benchmark::kMillisecond);

// Giap's answer clean-up and its send answer read, 1,000 times.
class TGiapBench : public TFiscNFSeXWebserviceGiap {
 public:
  using TFiscNFSeXWebserviceGiap::TFiscNFSeXWebserviceGiap;
  // Opens the clean-up to the benchmark, which can then time it on a canned text without any
  // request.
  std::string Limpar(const std::string& s) { return TratarXmlRetornado(s); }
};

void BM_Giap1000Answers(benchmark::State& st) {
  auto c = Componente("Giap", "1.00");
  TGiapBench w(*c, tmRecepcionar, "https://a.invalid");
  // The message holds HTML entities that XML does not define, so the text has to pass through
  // Limpar before LoadFromXml.
  const std::string resposta =
      "<?xml version=\"1.0\"?>\n<nfeResposta>\n  <notaFiscal><numeroNota>900</numeroNota><statusEmissao>401"
      "</statusEmissao><messages>Chave de autoriza&ccedil;&atilde;o inv&aacute;lida</messages></notaFiscal>\n"
      "</nfeResposta>";
  // The cast is done once, outside the timing. If it gives null, the loop still times the clean-up
  // and the parsing but reads no messages.
  auto* p = dynamic_cast<TFiscNFSeProviderGiap*>(c->Provider());
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) {
      const std::string limpo = w.Limpar(resposta);
      quinvo::dfe::TFiscXmlDocument d;
      d.LoadFromXml(limpo);
      // A new response on each pass keeps the error count from growing over the thousand answers.
      TNFSeEmiteResponse r;
      if (p) p->LerMensagensRetorno(d.Root(), r, {}, {});
      benchmark::DoNotOptimize(r.Erros().Count());
    }
  }
}
BENCHMARK(BM_Giap1000Answers)->Unit(benchmark::kMillisecond);

}  // namespace

// The JSON vendors: 1,000 Keep and eISS bodies written and read (aim 1 ms
// each); 1,000 Setfocus attachments unpacked and cut (aim 2 ms each).
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/national/packing.h"
#include "nfse/providers/json_layout.h"

// These reuse the function defined above, which is why they have to stay in the same source: it
// sits in an unnamed namespace.
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, Keep, "Keep", "1.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OwnLayout1000Notes, eISS, "eISS", "1.00")->Unit(benchmark::kMillisecond);

namespace {
void BM_Setfocus1000Attachments(benchmark::State& st) {
  std::string xml = "<NFSe><ComplNfse><Nfse>";
  // The blanks around each number element give RemoverEspacosEntreTags something to remove in all
  // 200 items.
  for (int i = 0; i < 200; ++i) xml += "<Item>  <Numero>" + std::to_string(i) + "</Numero>  </Item>";
  xml += "</Nfse></ComplNfse></NFSe>";
  // Packed once before the loop, so only unpacking, extracting and cutting are timed.
  const std::string anexo = quinvo::nfse::CompactarGZipBase64(xml);
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) {
      // The element is cut out first, so the blanks are removed from that part alone and not from
      // the whole document.
      const std::string d = quinvo::dfe::RemoverEspacosEntreTags(
          quinvo::nfse::json_layout::ExtrairElemento(quinvo::nfse::DescompactarBase64(anexo), "ComplNfse"));
      benchmark::DoNotOptimize(d.size());
    }
  }
}
BENCHMARK(BM_Setfocus1000Attachments)->Unit(benchmark::kMillisecond);
}  // namespace
