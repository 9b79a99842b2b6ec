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

#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/fisc_nfsex.h"
#include "nfse/component/provider_manager.h"
#include "nfse/core/configuracoes_nfse.h"

namespace {

using namespace quinvo::nfse;

class TLeitorV1 : public TFiscNFSeProviderABRASFv1 {
 public:
  using TFiscNFSeProviderABRASFv1::TFiscNFSeProviderABRASFv1;
  using TFiscNFSeProviderABRASFv1::TratarRetorno;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGinfes"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

class TLeitorV2 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  using TFiscNFSeProviderABRASFv2::TratarRetorno;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

std::unique_ptr<TFiscNFSeX> Componente(int municipio) {
  auto c = std::make_unique<TFiscNFSeX>();
  c->Configuracoes().WebServices().Params.SetText(
      "[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Ginfes\nVersao=1.00\n[Ginfes]\nVersao=1.00\n"
      "[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n");
  c->Configuracoes().Geral().SetCodigoMunicipio(municipio);
  // Nothing of an answer is written anywhere.
  c->Configuracoes().Arquivos().Salvar = false;
  c->Configuracoes().Geral().Salvar = false;
  c->Configuracoes().WebServices().Salvar = false;
  return c;
}

struct TLeitores {
  TLeitores() {
    TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGinfes", &TFiscNFSeXProvider::Criar<TLeitorV1>);
    TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGiss204", &TFiscNFSeXProvider::Criar<TLeitorV2>);
    v1 = Componente(3550308);
    v2 = Componente(3106200);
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
