// The answers of the national NFS-e REST API: any bytes, first through the
// REST transport's answer handling (a PDF or JSON passes, anything else
// becomes the API's error), then as the JSON answer of every service, are
// read into the service's response or refused with the component's error.
// The length of the input picks the service (the seeds stay whole); the
// DANFSE's PDF lands in a folder of the harness's own.
// fuzz-link: quinvo_nfse_component quinvo_nfse_national
// fuzz-seeds: nfse/national/*/*/ws/*.json nfse/national/*/*/notas/*.json
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "nfse/testing/test_component.h"
#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/provider_nacional.h"

namespace {

using namespace quinvo::nfse;

// The REST transport's own answer handling, without a network.
class TTransporte : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;
  std::string Tratar(const std::string& resposta) { return ExtrairRetorno(resposta, {}); }
};

class TLeitorNacional : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  using TFiscNFSeProviderPadraoNacional::TratarRetorno;
};

struct TLeitor {
  TLeitor() {
    c = std::make_unique<testing::TComponenteDeTeste>(&TFiscNFSeXProvider::Criar<TLeitorNacional>);
    c->Configuracoes().WebServices().Params.SetText(
        "[4106902]\nNome=Curitiba\nUF=PR\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n");
    c->Configuracoes().Geral().SetCodigoMunicipio(4106902);
    c->Configuracoes().Arquivos().Salvar = false;
    c->Configuracoes().Geral().Salvar = false;
    c->Configuracoes().WebServices().Salvar = false;
    char pasta[] = "/tmp/quinvo-fuzz-danfse-XXXXXX";
    if (!::mkdtemp(pasta)) std::abort();
    c->Configuracoes().Arquivos().PathNFSe = pasta;
    transporte = std::make_unique<TTransporte>(*c, tmGerar, "https://nfse.invalid/nfse");
  }
  std::unique_ptr<TFiscNFSeX> c;
  std::unique_ptr<TTransporte> transporte;
};

constexpr TServicoNFSe kServicos[] = {
    TServicoNFSe::Emitir,         TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaNFSe,
    TServicoNFSe::EnviarEvento,   TServicoNFSe::ConsultarEvento,    TServicoNFSe::ConsultarDFe,
    TServicoNFSe::ConsultarParam, TServicoNFSe::CancelaNFSe,        TServicoNFSe::ConsultaSituacao,
    TServicoNFSe::ObterDANFSE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TLeitor leitor;
  const std::string bruto(reinterpret_cast<const char*>(data), size);
  auto* p = dynamic_cast<TLeitorNacional*>(leitor.c->Provider());
  if (!p) return 0;
  const TServicoNFSe s = kServicos[size % (sizeof kServicos / sizeof kServicos[0])];
  try {
    const std::string resposta = leitor.transporte->Tratar(bruto);
    TNFSeWebserviceResponse& r = p->Resposta(s);
    r.Erros().Clear();
    r.Alertas().Clear();
    r.ArquivoRetorno = resposta;
    p->TratarRetorno(s, r);
  } catch (const quinvo::Exception&) {
  }
  leitor.c->NotasFiscais().Clear();
  return 0;
}
