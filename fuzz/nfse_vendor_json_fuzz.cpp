// The JSON answers of the municipal NFS-e vendors that answer in JSON
// (HM2): any bytes as the answer of each of its services, read by the
// provider's answer reader, which reports what it cannot read as errors.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_provider
// fuzz-seeds: nfse-providers/HM2203/saved/*-rec*.json
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/providers/provider_dados.h"

namespace {

using namespace quinvo::nfse;
namespace pv = quinvo::nfse::provedores;

struct TProvedorJson {
  std::unique_ptr<TFiscNFSeX> componente;
  IFiscNFSeXProviderPtr provedor;
  pv::TFiscNFSeProviderDados* dados = nullptr;
};

TProvedorJson& HM2() {
  static TProvedorJson p = [] {
    TProvedorJson r;
    r.componente = std::make_unique<TFiscNFSeX>();
    r.componente->Configuracoes().Geral().Salvar = false;
    r.componente->Configuracoes().Arquivos().Salvar = false;
    r.provedor = pv::CriarProvedor("TFiscNFSeProviderHM2203", *r.componente);
    r.dados = dynamic_cast<pv::TFiscNFSeProviderDados*>(r.provedor.get());
    return r;
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& p = HM2();
  if (!p.dados) return 0;
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  auto& ws = p.componente->WebService();
  const std::pair<TServicoNFSe, TNFSeWebserviceResponse*> servicos[] = {
      {TServicoNFSe::Emitir, &ws.Emite},
      {TServicoNFSe::ConsultaNFSeporRps, &ws.ConsultaNFSeporRps},
      {TServicoNFSe::ConsultaNFSe, &ws.ConsultaNFSe},
      {TServicoNFSe::CancelaNFSe, &ws.CancelaNFSe}};
  for (const auto& [s, r] : servicos) {
    r->Erros().Clear();
    r->Alertas().Clear();
    r->ArquivoRetorno = resposta;
    try {
      p.dados->LerRetorno(s, *r);
    } catch (const quinvo::Exception&) {
    }
    p.componente->NotasFiscais().Clear();
  }
  return 0;
}
