// The answers of the municipal NFS-e providers built as rows: any bytes go
// through every web-service row's cleaning chain, then its answer paths,
// then the answer readers of every provider row and class of its own (send
// and the queries), which report what they cannot read as the component's
// errors; the readers of the own APIs that carry the national NFS-e
// document, and those of ISSNet's own API; each line as a line of a
// vendor's city file; and the text as Tecnos 2.01's INI form of a note.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_national quinvo_nfse_provider
// fuzz-seeds: nfse-providers/*/saved/*-soap.xml
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_document.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace {

using namespace quinvo::nfse;
namespace pv = quinvo::nfse::provedores;

class TTransporte : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Selecionar(const std::string& limpo, const std::vector<std::string>& caminho) {
    return ExtrairRetorno(limpo, caminho);
  }
};

struct TProvedorFuzz {
  std::unique_ptr<TFiscNFSeX> componente;
  pv::TFiscNFSeProviderDados* dados = nullptr;
};

std::vector<TProvedorFuzz>& Provedores() {
  static std::vector<TProvedorFuzz> v = [] {
    std::vector<TProvedorFuzz> r;
    std::vector<std::string_view> classes;
    for (const pv::TProvedorDados* d : pv::TodosProvedores()) classes.push_back(d->classe);
    // The own APIs among them.
    for (std::string_view c : pv::ClassesApiPropria()) classes.push_back(c);
    for (std::string_view classe : classes) {
      TProvedorFuzz p;
      p.componente = std::make_unique<TFiscNFSeX>();
      p.componente->Configuracoes().Geral().Salvar = false;
      p.componente->Configuracoes().Arquivos().Salvar = false;
      auto provedor = pv::CriarProvedor(classe, *p.componente);
      p.dados = dynamic_cast<pv::TFiscNFSeProviderDados*>(provedor.get());
      static std::vector<IFiscNFSeXProviderPtr> vivos;
      vivos.push_back(provedor);
      if (p.dados) r.push_back(std::move(p));
    }
    return r;
  }();
  return v;
}

struct TProprioFuzz {
  std::unique_ptr<TFiscNFSeX> componente;
  pv::TFiscNFSeProviderDocumentoNacional* provedor = nullptr;
};

std::vector<TProprioFuzz>& Proprios() {
  static std::vector<TProprioFuzz> v = [] {
    std::vector<TProprioFuzz> r;
    for (const char* classe : {"TFiscNFSeProviderDigifredAPIPropria", "TFiscNFSeProviderDBSellerAPIPropria",
                               "TFiscNFSeProviderFiorilliAPIPropria", "TFiscNFSeProviderFiorilliAPIPropria101"}) {
      TProprioFuzz p;
      p.componente = std::make_unique<TFiscNFSeX>();
      p.componente->Configuracoes().Geral().Salvar = false;
      p.componente->Configuracoes().Arquivos().Salvar = false;
      auto provedor = pv::CriarProvedor(classe, *p.componente);
      p.provedor = dynamic_cast<pv::TFiscNFSeProviderDocumentoNacional*>(provedor.get());
      static std::vector<IFiscNFSeXProviderPtr> vivos;
      vivos.push_back(provedor);
      if (p.provedor) r.push_back(std::move(p));
    }
    return r;
  }();
  return v;
}

constexpr TServicoNFSe kServicos[] = {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps,
                                      TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaNFSe,
                                      TServicoNFSe::CancelaNFSe, TServicoNFSe::ConsultaLinkNFSe};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFiscNFSeX* componente = new TFiscNFSeX();
  static auto* soap = new TTransporte(*componente, tmRecepcionar, "https://a.invalid");
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> selecionadas;
  for (const pv::TWebserviceDados* w : pv::TodosWebservices()) {
    std::string limpo;
    try {
      limpo = pv::Limpar(w->limpeza.empty() ? std::string_view("Body") : w->limpeza, resposta,
                         [](const std::string& s) { return soap->ExtrairBody(s); });
      for (const pv::TOperacao& op : pv::LerOperacoes(w->operacoes))
        if (selecionadas.size() < 64) selecionadas.push_back(soap->Selecionar(limpo, op.respostas));
    } catch (const quinvo::Exception&) {
    }
  }
  selecionadas.push_back(resposta);
  // The lines of a vendor's city file.
  for (size_t a = 0, b; a < resposta.size(); a = b + 1) {
    b = resposta.find('\n', a);
    if (b == std::string::npos) b = resposta.size();
    if (auto c = pv::LinhaCidadeGoiania(std::string_view(resposta).substr(a, b - a))) (void)c->uf.size();
  }
  // Each provider reads one of the selected answers with each reader.
  auto& provedores = Provedores();
  for (size_t i = 0; i < provedores.size(); ++i) {
    auto& p = provedores[i];
    const std::string& texto = selecionadas[(i + size) % selecionadas.size()];
    for (TServicoNFSe s : kServicos) {
      auto& ws = p.componente->WebService();
      TNFSeWebserviceResponse* r = nullptr;
      switch (s) {
        case TServicoNFSe::Emitir:
          // Both the batch's reader and the unitary one.
          ws.Emite.ModoEnvio = size % 2 ? meUnitario : meAutomatico;
          r = &ws.Emite;
          break;
        case TServicoNFSe::ConsultaLinkNFSe: r = &ws.ConsultaLinkNFSe; break;
        case TServicoNFSe::ConsultaLoteRps: r = &ws.ConsultaLoteRps; break;
        case TServicoNFSe::ConsultaNFSeporRps: r = &ws.ConsultaNFSeporRps; break;
        case TServicoNFSe::ConsultaNFSe: r = &ws.ConsultaNFSe; break;
        default: r = &ws.CancelaNFSe; break;
      }
      r->Erros().Clear();
      r->Alertas().Clear();
      r->ArquivoRetorno = texto;
      try {
        p.dados->LerRetorno(s, *r);
      } catch (const quinvo::Exception&) {
      }
      p.componente->NotasFiscais().Clear();
    }
  }
  for (auto& p : Proprios()) {
    auto& ws = p.componente->WebService();
    for (auto [s, r] : {std::pair<TServicoNFSe, TNFSeWebserviceResponse*>{TServicoNFSe::Emitir, &ws.Emite},
                        {TServicoNFSe::EnviarEvento, &ws.EnviarEvento},
                        {TServicoNFSe::ConsultaSituacao, &ws.ConsultaSituacao},
                        {TServicoNFSe::ConsultaLoteRps, &ws.ConsultaLoteRps},
                        {TServicoNFSe::ConsultaNFSeporRps, &ws.ConsultaNFSeporRps}}) {
      r->Erros().Clear();
      r->Alertas().Clear();
      r->ArquivoRetorno = selecionadas[size % selecionadas.size()];
      try {
        p.provedor->LerRetorno(s, *r);
      } catch (const quinvo::Exception&) {
      }
      p.componente->NotasFiscais().Clear();
    }
  }
  // ISSNet's own API: its send (batch and unitary), queries and event.
  static TFiscNFSeX* issnet = [] {
    auto* c = new TFiscNFSeX();
    c->Configuracoes().Geral().Salvar = false;
    c->Configuracoes().Arquivos().Salvar = false;
    return c;
  }();
  static IFiscNFSeXProviderPtr issnetApi = pv::CriarProvedor("TFiscNFSeProviderISSNetAPIPropria", *issnet);
  if (issnetApi) {
    auto& ws = issnet->WebService();
    ws.Emite.ModoEnvio = size % 2 ? meUnitario : meLoteSincrono;
    ws.ConsultaNFSe.Metodo = size % 3 == 0 ? tmConsultarNFSePorFaixa
                             : size % 3 == 1 ? tmConsultarNFSeServicoTomado
                                             : tmConsultarNFSeServicoPrestado;
    for (auto [s, r] : {std::pair<TServicoNFSe, TNFSeWebserviceResponse*>{TServicoNFSe::Emitir, &ws.Emite},
                        {TServicoNFSe::ConsultaLoteRps, &ws.ConsultaLoteRps},
                        {TServicoNFSe::ConsultaNFSeporRps, &ws.ConsultaNFSeporRps},
                        {TServicoNFSe::ConsultaNFSe, &ws.ConsultaNFSe},
                        {TServicoNFSe::EnviarEvento, &ws.EnviarEvento}}) {
      r->Erros().Clear();
      r->Alertas().Clear();
      r->ArquivoRetorno = selecionadas[size % selecionadas.size()];
      try {
        pv::LerRetornoISSNetAPIPropria(*issnetApi, s, *r);
      } catch (const quinvo::Exception&) {
      }
      issnet->NotasFiscais().Clear();
    }
  }
  // Tecnos 2.01's INI form of a note (a text a user imports), read and
  // written again.
  static TFiscNFSeX* tecnos = [] {
    auto* c = new TFiscNFSeX();
    c->Configuracoes().Geral().Salvar = false;
    c->Configuracoes().Arquivos().Salvar = false;
    return c;
  }();
  static IFiscNFSeXProviderPtr tecnosProv = pv::CriarProvedor("TFiscNFSeProviderTecnos201", *tecnos);
  // Only INI text: anything else would be taken for a file name.
  if (tecnosProv && resposta.size() <= (64u << 10) && resposta.find('\n') != std::string::npos &&
      resposta.find('[') != std::string::npos && resposta.find('=') != std::string::npos) {
    TNFSe nfse;
    try {
      tecnosProv->LerIni(resposta, nfse);
      (void)tecnosProv->GerarIni(nfse);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
