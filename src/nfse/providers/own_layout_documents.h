#pragma once
// An own-layout provider whose notes are written by W and read by R, each
// made over the note and the provider: the provider names its two document
// classes once instead of writing out the two factories.
#include <memory>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

template <class W, class R>
class TOwnLayoutProviderDe : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override { return std::make_unique<W>(nfse, *this); }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override { return std::make_unique<R>(nfse, *this); }
};

}  // namespace quinvo::nfse
