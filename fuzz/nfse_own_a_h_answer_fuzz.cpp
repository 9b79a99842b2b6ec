// The answers of the own-layout NFS-e providers (Giap, Balker, Giap 1.01,
// AssessorPublico, WebFisco, GeisWeb, Equiplano; SigISS 1.00, 1.01 and 1.03, SigISSWeb; Centi, Governa, CTA,
// CTAConsult; SmarAPD 1.00, Smart4, SoftPlan, RLZ 1.00, Siappa, Simple; Agili, EL, Conam, eGoverneISS): any
// bytes go through each web service's clean-up, then
// through every answer step of its provider (the substitution of a note
// and SoftPlan's DF-e query among them), and, raw, through the
// provider's XML and INI readers of a note. What cannot be read ends as the
// component's errors or the reader's exception, never a crash.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_provider
// fuzz-seeds: nfse-providers/giap/requests/*.xml nfse-providers/assessorpublico/requests/*.xml nfse-providers/webfisco/requests/*.xml nfse-providers/geisweb/requests/*.xml nfse-providers/equiplano/requests/*.xml nfse-providers/sigiss/requests/*.xml nfse-providers/sigiss103/requests/*.xml nfse-providers/sigissweb/requests/*.xml nfse-providers/centi202/requests/*.xml nfse-providers/governa/requests/*.xml nfse-providers/cta200/requests/*.xml nfse-providers/ctaconsult/requests/*.xml nfse-providers/smarapd/requests/*.xml nfse-providers/smart4/requests/*.xml nfse-providers/softplan/requests/*.json nfse-providers/rlz/requests/*.xml nfse-providers/siappa/requests/*.xml nfse-providers/simple/requests/*.xml nfse-providers/agili/requests/*.xml nfse-providers/el/requests/*.xml nfse-providers/conam/requests/*.xml nfse-providers/egoverneiss/requests/*.xml
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/provider_base.h"
#include "nfse/providers/assessorPublico.h"
#include "nfse/providers/equiplano.h"
#include "nfse/providers/geisWeb.h"
#include "nfse/providers/giap.h"
#include "nfse/providers/webFisco.h"
#include "nfse/providers/sigiss.h"
#include "nfse/providers/sigissweb.h"
#include "nfse/providers/centi.h"
#include "nfse/providers/cta.h"
#include "nfse/providers/governa.h"
#include "nfse/providers/rlz.h"
#include "nfse/providers/siappa.h"
#include "nfse/providers/simple.h"
#include "nfse/providers/smarAPD_layout.h"
#include "nfse/providers/smart4.h"
#include "nfse/providers/softPlan.h"
#include "nfse/providers/agili.h"
#include "nfse/providers/el.h"
#include "nfse/providers/conam.h"
#include "nfse/providers/egoverneISS.h"
#include "nfse/testing/test_component.h"
#include "nfse_answer_loop.h"

namespace {

using namespace quinvo::nfse;

using fuzzing::LimparCom;
using fuzzing::TProvedorFuzz;

// One row of the table that drives the whole run. The class name is the key that Componentes()
// looks up in its map of creators, the provider name and version become the settings text of the
// component built for the row, and the function pointer is the clean-up that the entry point hands
// to the answer loop together with that component. The strings are plain pointers to literals, so
// rows cost nothing to copy and own nothing.
struct TCaso {
  const char* classe;
  const char* provedor;
  const char* versao;
  std::string (*limpar)(IFiscNFSeX&, const std::string&);
};


// The position of a row matters: the component built from row i is later paired with the clean-up
// of row i. Each class name here needs an entry of the same spelling in the map of Componentes(),
// because the lookup there is dereferenced without a test. A provider type new to the table also
// needs its own Tratar call in the entry point; without one the chain there ends in false and its
// answer steps are silently not run. Provider names may repeat: the two Giap rows differ by class
// and by version, 1.00 and 1.01.
const TCaso kCasos[] = {
    {"TFiscNFSeProviderGiap", "Giap", "1.00", &LimparCom<TFiscNFSeXWebserviceGiap>},
    {"TFiscNFSeProviderBalker", "Balker", "1.00", &LimparCom<TFiscNFSeXWebserviceGiap>},
    {"TFiscNFSeProviderGiap101", "Giap", "1.01", &LimparCom<TFiscNFSeXWebserviceGiap>},
    {"TFiscNFSeProviderAssessorPublico", "AssessorPublico", "1.00", &LimparCom<TFiscNFSeXWebserviceAssessorPublico>},
    {"TFiscNFSeProviderWebFisco", "WebFisco", "1.00", &LimparCom<TFiscNFSeXWebserviceWebFisco>},
    {"TFiscNFSeProviderGeisWeb", "GeisWeb", "1.01", &LimparCom<TFiscNFSeXWebserviceGeisWeb>},
    {"TFiscNFSeProviderEquiplano", "Equiplano", "1.00", &LimparCom<TFiscNFSeXWebserviceEquiplano>},
    {"TFiscNFSeProviderSigISS", "SigISS", "1.00", &LimparCom<TFiscNFSeXWebserviceSigISS>},
    {"TFiscNFSeProviderSigISS101", "SigISS", "1.01", &LimparCom<TFiscNFSeXWebserviceSigISS>},
    {"TFiscNFSeProviderSigISS103", "SigISS", "1.03", &LimparCom<TFiscNFSeXWebserviceSigISS>},
    {"TFiscNFSeProviderSigISSWeb", "SigISSWeb", "1.00", &LimparCom<TFiscNFSeXWebserviceSigISSWeb>},
    {"TFiscNFSeProviderCenti202", "Centi", "2.02", &LimparCom<TFiscNFSeXWebserviceCenti202>},
    {"TFiscNFSeProviderGoverna", "Governa", "1.01", &LimparCom<TFiscNFSeXWebserviceGoverna>},
    {"TFiscNFSeProviderCTA200", "CTA", "2.00", &LimparCom<TFiscNFSeXWebserviceCTA200>},
    {"TFiscNFSeProviderCTAConsult", "CTAConsult", "1.00", &LimparCom<TFiscNFSeXWebserviceCTAConsult>},
    {"TFiscNFSeProviderSmarAPD", "SmarAPD", "1.00", &LimparCom<TFiscNFSeXWebserviceSmarAPD>},
    {"TFiscNFSeProviderSmart4", "Smart4", "1.00", &LimparCom<TFiscNFSeXWebserviceSmart4>},
    {"TFiscNFSeProviderSoftPlan", "SoftPlan", "1.00", &LimparCom<TFiscNFSeXWebserviceSoftPlan>},
    {"TFiscNFSeProviderRLZ", "RLZ", "1.00", &LimparCom<TFiscNFSeXWebserviceRLZ>},
    {"TFiscNFSeProviderSiappa", "Siappa", "1.00", &LimparCom<TFiscNFSeXWebserviceSiappa>},
    {"TFiscNFSeProviderSimple", "Simple", "1.00", &LimparCom<TFiscNFSeXWebserviceSimple>},
    {"TFiscNFSeProviderAgili", "Agili", "1.00", &LimparCom<TFiscNFSeXWebserviceAgili>},
    {"TFiscNFSeProviderEL", "EL", "1.00", &LimparCom<TFiscNFSeXWebserviceEL>},
    {"TFiscNFSeProviderConam", "Conam", "1.00", &LimparCom<TFiscNFSeXWebserviceConam>},
    {"TFiscNFSeProvidereGoverneISS", "eGoverneISS", "1.00", &LimparCom<TFiscNFSeXWebserviceeGoverneISS>},
};

// Hands out the same components for every input. They are built on the first call and kept until
// the process ends, so the cost of setting them up is paid once, and whatever a reader leaves in a
// component is still there for the next input.
std::vector<std::unique_ptr<TFiscNFSeX>>& Componentes() {
  // The lambda is called on the spot, so the static receives a finished list and the map of
  // creators is dropped once the list is built.
  static std::vector<std::unique_ptr<TFiscNFSeX>> v = [] {
    // The providers opened for reading, by the class the municipality names.
    const std::map<std::string, testing::TComponenteDeTeste::TCriar, std::less<>> criadores = {
        {"TFiscNFSeProviderGiap", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderGiap>>},
        {"TFiscNFSeProviderBalker", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderBalker>>},
        {"TFiscNFSeProviderGiap101", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderGiap101>>},
        {"TFiscNFSeProviderAssessorPublico", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderAssessorPublico>>},
        {"TFiscNFSeProviderWebFisco", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderWebFisco>>},
        {"TFiscNFSeProviderGeisWeb", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderGeisWeb>>},
        {"TFiscNFSeProviderEquiplano", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderEquiplano>>},
        {"TFiscNFSeProviderSigISS", [](IFiscNFSeX& o) { return CriarSigISS<TProvedorFuzz<TFiscNFSeProviderSigISS>>(o, "TFiscNFSeProviderSigISS"); }},
        {"TFiscNFSeProviderSigISS101", [](IFiscNFSeX& o) { return CriarSigISS<TProvedorFuzz<TFiscNFSeProviderSigISS>>(o, "TFiscNFSeProviderSigISS101"); }},
        {"TFiscNFSeProviderSigISS103", [](IFiscNFSeX& o) { return CriarSigISS<TProvedorFuzz<TFiscNFSeProviderSigISS>>(o, "TFiscNFSeProviderSigISS103"); }},
        {"TFiscNFSeProviderSigISSWeb", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSigISSWeb>>},
        {"TFiscNFSeProviderCenti202", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderCenti202>>},
        {"TFiscNFSeProviderGoverna", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderGoverna>>},
        {"TFiscNFSeProviderCTA200", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderCTA200>>},
        {"TFiscNFSeProviderCTAConsult", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderCTAConsult>>},
        {"TFiscNFSeProviderSmarAPD", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSmarAPD>>},
        {"TFiscNFSeProviderSmart4", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSmart4>>},
        {"TFiscNFSeProviderSoftPlan", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSoftPlan>>},
        {"TFiscNFSeProviderRLZ", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderRLZ>>},
        {"TFiscNFSeProviderSiappa", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSiappa>>},
        {"TFiscNFSeProviderSimple", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderSimple>>},
        {"TFiscNFSeProviderAgili", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderAgili>>},
        {"TFiscNFSeProviderEL", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderEL>>},
        {"TFiscNFSeProviderConam", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProviderConam>>},
        {"TFiscNFSeProvidereGoverneISS", &TFiscNFSeXProvider::Criar<TProvedorFuzz<TFiscNFSeProvidereGoverneISS>>},
    };
    // The list holds pointers, so when it grows only the pointers move and each component keeps
    // its address.
    std::vector<std::unique_ptr<TFiscNFSeX>> r;
    for (const TCaso& k : kCasos) {
      // The creator taken from the map makes the fuzz wrapper of the provider instead of the plain
      // class. Tratar depends on this, since it recognises a provider by its wrapper type.
      auto c = std::make_unique<testing::TComponenteDeTeste>(criadores.find(k.classe)->second);
      // The settings are given as INI text, so no municipality file is needed. For the Giap 1.01
      // row the text has a section [3106200] with Provedor=Giap and Versao=1.01, then a section
      // [Giap] with Versao=1.01 again. The first literal is wrapped in std::string because two
      // character pointers cannot be joined with a plus sign.
      c->Configuracoes().WebServices().Params.SetText(std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") +
                                                      k.provedor + "\nVersao=" + k.versao + "\n[" + k.provedor +
                                                      "]\nVersao=" + k.versao + "\n");
      // The code is the name of the section written just above, so the two numbers have to change
      // together, and the text is in place before the code is set.
      c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
      // Nothing of what is read is written anywhere.
      c->Configuracoes().Arquivos().Salvar = false;
      c->Configuracoes().Geral().Salvar = false;
      c->Configuracoes().WebServices().Salvar = false;
      // Centi reads the notes of an emission answer only when the batch is
      // synchronous.
      if (std::string_view(k.classe) == "TFiscNFSeProviderCenti202") c->WebService().Emite.ModoEnvio = meLoteSincrono;
      // One component is pushed for each row, with none skipped, which keeps the indexes of this
      // list and of the table equal.
      r.push_back(std::move(c));
    }
    return r;
  }();
  return v;
}

// The same list is used for every provider, so a service left out here is not asked of any of
// them. A provider that gains an answer step for another service needs that service added here.
constexpr TServicoNFSe kServicos[] = {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps,
                                      TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaNFSe,
                                      TServicoNFSe::CancelaNFSe, TServicoNFSe::SubstituiNFSe,
                                      TServicoNFSe::GerarToken, TServicoNFSe::ConsultaSituacao,
                                      TServicoNFSe::ConsultaLinkNFSe, TServicoNFSe::ConsultarDFe};

// Tries the provider as one type and tells whether the type matched, not whether the answer could
// be read. Exceptions of the answer step are not caught here and pass to the caller.
template <class P>
bool Tratar(IFiscNFSeXProvider* p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The cast gives null for a provider of another type. SigISS 1.00, 1.01 and 1.03 share one
  // wrapper type, so the 25 rows of the table need only 23 types in the chain below.
  auto* f = dynamic_cast<TProvedorFuzz<P>*>(p);
  if (f) f->TratarRetorno(s, r);
  return f != nullptr;
}

}  // namespace

// libFuzzer calls this once for each input. There is no limit on the size here, and an empty input
// still goes through all the components.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built from pointer and length, so zero bytes inside the input are kept and do not cut the text
  // short.
  const std::string entrada(reinterpret_cast<const char*>(data), size);
  auto& componentes = Componentes();
  for (size_t i = 0; i < componentes.size(); ++i) {
    TFiscNFSeX& c = *componentes[i];
    // The chain of calls stops at the first type that matches, so one answer is handled at most
    // once. For a SigISS 1.01 component the first seven casts fail, the eighth matches and the
    // rest are not tried. The cast to void drops the result.
    const bool lido = quinvo::nfse::fuzzing::LerComoRespostas(
        c, entrada, kServicos, kCasos[i].limpar, [](IFiscNFSeXProvider* p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
          (void)(Tratar<TFiscNFSeProviderGiap>(p, s, r) || Tratar<TFiscNFSeProviderBalker>(p, s, r) ||
                 Tratar<TFiscNFSeProviderGiap101>(p, s, r) || Tratar<TFiscNFSeProviderAssessorPublico>(p, s, r) ||
                 Tratar<TFiscNFSeProviderWebFisco>(p, s, r) || Tratar<TFiscNFSeProviderGeisWeb>(p, s, r) ||
                 Tratar<TFiscNFSeProviderEquiplano>(p, s, r) ||
                 Tratar<TFiscNFSeProviderSigISS>(p, s, r) || Tratar<TFiscNFSeProviderSigISSWeb>(p, s, r) ||
                 Tratar<TFiscNFSeProviderCenti202>(p, s, r) || Tratar<TFiscNFSeProviderGoverna>(p, s, r) ||
                 Tratar<TFiscNFSeProviderCTA200>(p, s, r) || Tratar<TFiscNFSeProviderCTAConsult>(p, s, r) ||
                 Tratar<TFiscNFSeProviderSmarAPD>(p, s, r) || Tratar<TFiscNFSeProviderSmart4>(p, s, r) ||
                 Tratar<TFiscNFSeProviderSoftPlan>(p, s, r) || Tratar<TFiscNFSeProviderRLZ>(p, s, r) ||
                 Tratar<TFiscNFSeProviderSiappa>(p, s, r) || Tratar<TFiscNFSeProviderSimple>(p, s, r) ||
                 Tratar<TFiscNFSeProviderAgili>(p, s, r) || Tratar<TFiscNFSeProviderEL>(p, s, r) ||
                 Tratar<TFiscNFSeProviderConam>(p, s, r) || Tratar<TFiscNFSeProvidereGoverneISS>(p, s, r));
        });
    // A false result skips only the INI reading of this row; the loop goes on with the next
    // provider.
    if (!lido) continue;
    // A new note for each provider, so fields filled by one reader before it failed do not reach
    // the next.
    TNFSe ini;
    try {
      // The reader gets the input as it came, not the cleaned text. An exception derived from
      // std::exception is an accepted outcome for unreadable text; anything else thrown leaves the
      // function and ends the run.
      c.Provider()->LerIni(entrada, ini);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
