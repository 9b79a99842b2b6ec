// The JSON answers of the municipal NFS-e vendors that answer in JSON
// (HM2; the own APIs of SigCorp, SpeedGov and Pronim): any bytes as the
// answer of each of their services, read by the provider's answer reader,
// which reports what it cannot read as errors.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_provider
// fuzz-seeds: nfse-providers/HM2203/saved/*-rec*.json nfse-providers/sigcorpapipropria/requests/*-lista-*.json nfse-providers/speedgovapipropria/requests/*-lista-*.json nfse-providers/pronimapipropria/requests/*-lista-*.json
#include <nlohmann/json.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

TProvedorJson Criar(const char* classe) {
  TProvedorJson r;
  r.componente = std::make_unique<TFiscNFSeX>();
  r.componente->Configuracoes().Geral().Salvar = false;
  r.componente->Configuracoes().Arquivos().Salvar = false;
  r.provedor = pv::CriarProvedor(classe, *r.componente);
  if (!r.provedor) r.provedor = pv::CriarProvedorApiPropria(classe, *r.componente);
  r.dados = dynamic_cast<pv::TFiscNFSeProviderDados*>(r.provedor.get());
  return r;
}

std::vector<TProvedorJson>& Provedores() {
  static std::vector<TProvedorJson> v = [] {
    std::vector<TProvedorJson> r;
    for (const char* c : {"TFiscNFSeProviderHM2203", "TFiscNFSeProviderSigCorpAPIPropria",
                          "TFiscNFSeProviderSpeedGovAPIPropria", "TFiscNFSeProviderPronimAPIPropria"})
      r.push_back(Criar(c));
    return r;
  }();
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  for (auto& p : Provedores()) {
    if (!p.dados) continue;
    auto& ws = p.componente->WebService();
    const std::pair<TServicoNFSe, TNFSeWebserviceResponse*> servicos[] = {
        {TServicoNFSe::Emitir, &ws.Emite},
        {TServicoNFSe::ConsultaSituacao, &ws.ConsultaSituacao},
        {TServicoNFSe::ConsultaLoteRps, &ws.ConsultaLoteRps},
        {TServicoNFSe::ConsultaNFSeporRps, &ws.ConsultaNFSeporRps},
        {TServicoNFSe::ConsultaNFSe, &ws.ConsultaNFSe},
        {TServicoNFSe::CancelaNFSe, &ws.CancelaNFSe},
        {TServicoNFSe::EnviarEvento, &ws.EnviarEvento},
        {TServicoNFSe::ConsultarEvento, &ws.ConsultarEvento}};
    for (const auto& [s, r] : servicos) {
      r->Erros().Clear();
      r->Alertas().Clear();
      r->ArquivoRetorno = resposta;
      // A refusal of the program's own, or the JSON parser's error for a
      // text that looks like JSON and is not an object (the NFS-e screens
      // show either): neither may crash the reading.
      try {
        p.dados->LerRetorno(s, *r);
      } catch (const quinvo::Exception&) {
      } catch (const nlohmann::json::exception&) {
      }
      p.componente->NotasFiscais().Clear();
    }
  }
  return 0;
}
