#pragma once
// The answer of the own layouts' web services that carry their document as
// escaped text of the body: the body's content with its entities decoded,
// trimmed and without its declaration.
#include <string>

#include "dfe/text/fiscal_text.h"
#include "nfse/provider/provider_base.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

// The text t with its entities decoded, trimmed and without its declaration.
inline std::string TextoDecodificado(const std::string& t) {
  return RetirarDeclaracaoXml(dfe::texto::TrimFisc(TrocarEntidadesHtml(t, true)));
}

// A web service of transport B (its body as B extracts it) whose answer is
// the body's text so cleaned; a vendor with further cleaning starts from
// this one's.
template <class B>
class TCorpoDecodificado : public B {
 public:
  using B::B;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return TextoDecodificado(this->ExtrairBody(aXML));
  }
};

}  // namespace quinvo::nfse
