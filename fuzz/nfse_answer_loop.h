// The loop the NFS-e answer harnesses share: the input cleaned by the web
// service of a component's provider, read as the answer of each service (in
// the response the provider itself keeps), then raw through the provider's
// reader of a note. What cannot be read ends as the component's errors or
// the reader's exception, never a crash.
#pragma once
#include <exception>
#include <span>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse::fuzzing {

// The protected steps a harness drives: a provider's answer steps and its
// web service's clean-up of an answer.
template <class P>
class TProvedorFuzz : public P {
 public:
  using P::P;
  using P::TratarRetorno;
};
template <class W>
class TWebserviceFuzz : public W {
 public:
  using W::W;
  std::string Limpar(const std::string& s) { return this->TratarXmlRetornado(s); }
};

// The clean-up of web service W (of the sending operation) applied to s.
template <class W>
std::string LimparCom(IFiscNFSeX& o, const std::string& s) {
  TWebserviceFuzz<W> w(o, tmRecepcionar, "https://a.invalid");
  return w.Limpar(s);
}

// False when the component's provider is none of the generic base's.
template <class Limpar, class Tratar>
bool LerComoRespostas(TFiscNFSeX& c, const std::string& entrada, std::span<const TServicoNFSe> servicos,
                      Limpar limpar, Tratar tratar) {
  IFiscNFSeXProvider* p = c.Provider();
  auto* base = dynamic_cast<TFiscNFSeXProvider*>(p);
  if (!base) return false;
  std::string limpo;
  try {
    limpo = limpar(c, entrada);
  } catch (const std::exception&) {
    limpo = entrada;
  }
  for (TServicoNFSe s : servicos) {
    TNFSeWebserviceResponse* r = &base->Resposta(s);
    r->Erros().Clear();
    r->ArquivoRetorno = limpo;
    try {
      tratar(p, s, *r);
    } catch (const std::exception&) {
    }
    c.NotasFiscais().Clear();
  }
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  try {
    p->LerXML(entrada, n, tipo, tratado);
  } catch (const std::exception&) {
  }
  return true;
}

}  // namespace quinvo::nfse::fuzzing
