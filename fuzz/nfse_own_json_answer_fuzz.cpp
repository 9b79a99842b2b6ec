// The answers of the JSON vendors' NFS-e providers (Keep, Aspec, Bauhaus,
// eISS, Prescon, Setfocus, XTRTecnologia): any bytes go through each web
// service's clean-up, then through every answer step of its provider (the
// packed XML attachments of Bauhaus and Setfocus, Prescon's answer texts
// and codes among them), and, raw, through the provider's reader of a note.
// What cannot be read ends as the component's errors or the reader's
// exception, never a crash.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_provider
// fuzz-seeds: nfse-providers/keep/requests/*.json nfse-providers/bauhaus/requests/*.json nfse-providers/eiss/requests/*.json nfse-providers/setfocus/requests/*.json nfse-providers/xtrtecnologia/requests/*.json nfse-providers/prescon/requests/*.xml
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/provider_base.h"
#include "nfse/providers/aspec.h"
#include "nfse/providers/eiss.h"
#include "nfse/providers/keep.h"
#include "nfse/providers/prescon.h"
#include "nfse/providers/setfocus_xtr.h"
#include "nfse/testing/test_component.h"
#include "nfse_answer_loop.h"

namespace {

using namespace quinvo::nfse;

using fuzzing::LimparCom;
using fuzzing::TProvedorFuzz;

struct TCaso {
  const char* classe;
  const char* provedor;
  std::string (*limpar)(IFiscNFSeX&, const std::string&);
  void (*tratar)(IFiscNFSeXProvider*, TServicoNFSe, TNFSeWebserviceResponse&);
};

template <class P>
void TratarCom(IFiscNFSeXProvider* p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (auto* f = dynamic_cast<TProvedorFuzz<P>*>(p)) f->TratarRetorno(s, r);
}

#define QV_CASO(P, W, nome, provedor) \
  {nome, provedor, &LimparCom<W>, &TratarCom<P>}
const TCaso kCasos[] = {
    QV_CASO(TFiscNFSeProviderKeep, TFiscNFSeXWebserviceKeep, "TFiscNFSeProviderKeep", "Keep"),
    QV_CASO(TFiscNFSeProviderAspec, TFiscNFSeXWebserviceAspec, "TFiscNFSeProviderAspec", "Aspec"),
    QV_CASO(TFiscNFSeProviderBauhaus, TFiscNFSeXWebserviceBauhaus, "TFiscNFSeProviderBauhaus", "Bauhaus"),
    QV_CASO(TFiscNFSeProvidereISS, TFiscNFSeXWebserviceeISS, "TFiscNFSeProvidereISS", "eISS"),
    QV_CASO(TFiscNFSeProviderPrescon, TFiscNFSeXWebservicePrescon, "TFiscNFSeProviderPrescon", "Prescon"),
    QV_CASO(TFiscNFSeProviderSetfocus, TFiscNFSeXWebserviceSetfocus, "TFiscNFSeProviderSetfocus", "Setfocus"),
    QV_CASO(TFiscNFSeProviderXTRTecnologia, TFiscNFSeXWebserviceXTRTecnologia, "TFiscNFSeProviderXTRTecnologia",
            "XTRTecnologia"),
};
#undef QV_CASO

std::vector<std::unique_ptr<TFiscNFSeX>>& Componentes() {
  static std::vector<std::unique_ptr<TFiscNFSeX>> v = [] {
    // The providers opened for reading, by the class the municipality names.
    const std::map<std::string, testing::TComponenteDeTeste::TCriar, std::less<>> criadores = {
        {"TFiscNFSeProviderKeep", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderKeep>>},
        {"TFiscNFSeProviderAspec", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderAspec>>},
        {"TFiscNFSeProviderBauhaus", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderBauhaus>>},
        {"TFiscNFSeProvidereISS", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProvidereISS>>},
        {"TFiscNFSeProviderPrescon", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderPrescon>>},
        {"TFiscNFSeProviderSetfocus", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSetfocus>>},
        {"TFiscNFSeProviderXTRTecnologia", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderXTRTecnologia>>},
    };
    std::vector<std::unique_ptr<TFiscNFSeX>> r;
    for (const TCaso& k : kCasos) {
      auto c = std::make_unique<testing::TComponenteDeTeste>(criadores.find(k.classe)->second);
      c->Configuracoes().WebServices().Params.SetText(std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") +
                                                      k.provedor + "\nVersao=1.00\n[" + k.provedor +
                                                      "]\nVersao=1.00\n");
      c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
      // Nothing of what is read is written anywhere.
      c->Configuracoes().Arquivos().Salvar = false;
      c->Configuracoes().Geral().Salvar = false;
      c->Configuracoes().WebServices().Salvar = false;
      r.push_back(std::move(c));
    }
    return r;
  }();
  return v;
}

constexpr TServicoNFSe kServicos[] = {TServicoNFSe::Emitir, TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaNFSe,
                                      TServicoNFSe::CancelaNFSe, TServicoNFSe::SubstituiNFSe, TServicoNFSe::GerarToken};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string entrada(reinterpret_cast<const char*>(data), size);
  auto& componentes = Componentes();
  for (size_t i = 0; i < componentes.size(); ++i)
    quinvo::nfse::fuzzing::LerComoRespostas(*componentes[i], entrada, kServicos, kCasos[i].limpar, kCasos[i].tratar);
  return 0;
}
