// The answers of the ABRASF 1 and ABRASF 2 authorities (the XML the SOAP
// envelope carries): any bytes as the answer of every service are read into
// the service's response, its errors and its notes, or refused with the
// component's error. The length of the input picks the layout and the
// service (the seeds stay whole).
// fuzz-link: quinvo_nfse_component quinvo_nfse_abrasf
// fuzz-seeds: nfse/abrasf1/*/*/ws/*.xml nfse/abrasf2/*/*/ws/*.xml
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse_fuzz_providers.h"

namespace {

using namespace quinvo::nfse;
using namespace quinvo::nfse::fuzzing;

struct TLeitores {
  TLeitores() {
    v1 = Componente(kMunicipioV1);
    v2 = Componente(kMunicipioV2);
  }
  std::unique_ptr<TFiscNFSeX> v1, v2;
};

constexpr TServicoNFSe kServicos[] = {
    TServicoNFSe::Emitir,         TServicoNFSe::ConsultaSituacao, TServicoNFSe::ConsultaLoteRps,
    TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaNFSe, TServicoNFSe::ConsultaLinkNFSe,
    TServicoNFSe::CancelaNFSe,    TServicoNFSe::SubstituiNFSe,    TServicoNFSe::GerarToken,
    TServicoNFSe::EnviarEvento,   TServicoNFSe::ConsultarEvento,  TServicoNFSe::ConsultarDFe,
    TServicoNFSe::ConsultarParam, TServicoNFSe::ConsultarSeqRps};
constexpr size_t kQuantos = sizeof kServicos / sizeof kServicos[0];

template <class P>
void Tratar(TFiscNFSeX& c, TServicoNFSe s, const std::string& resposta) {
  auto* p = dynamic_cast<P*>(c.Provider());
  if (!p) return;
  TNFSeWebserviceResponse& r = p->Resposta(s);
  r.Erros().Clear();
  r.Alertas().Clear();
  r.ArquivoRetorno = resposta;
  p->TratarRetorno(s, r);
  // The notes an answer brought stay with this input only.
  c.NotasFiscais().Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TLeitores leitores;
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  const TServicoNFSe s = kServicos[(size / 2) % kQuantos];
  try {
    if (size & 1) {
      Tratar<TLeitorV2>(*leitores.v2, s, resposta);
    } else {
      Tratar<TLeitorV1>(*leitores.v1, s, resposta);
    }
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
