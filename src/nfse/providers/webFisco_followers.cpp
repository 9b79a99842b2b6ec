/*
 * Picks the member row for a class name and builds the objects of Sam and PriMax. A provider keeps
 * the row it is given by reference, which stays valid because the table has static storage.
 * Facundo and FGMaiss need only their rows here, being aliases over the leader's provider.
 */
#include "nfse/providers/webFisco_followers.h"

#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {

namespace {

// The leader's row first: the one of a class of no row.
constexpr TMembroWebFisco kMembros[] = {
    {"TFiscNFSeProviderWebFisco", false, "www.webfiscotecnologia.com.br"},
    {"TFiscNFSeProviderWebFisco101", true, "www.webfiscotecnologia.com.br"},
    {"TFiscNFSeProviderFacundo", false, "www.facundo.com.br"},
    {"TFiscNFSeProviderFacundo101", true, "www.facundo.com.br"},
    {"TFiscNFSeProviderFGMaiss", false, "www.fgmaiss.com.br:443"},
    {"TFiscNFSeProviderFGMaiss101", true, "www.fgmaiss.com.br:443"},
    {"TFiscNFSeProviderSam", false, "www.samweb.com.br"},
    {"TFiscNFSeProviderSam101", true, "www.samweb.com.br"},
    {"TFiscNFSeProviderPriMax", false, "www.primaxonline.com.br"},
    {"TFiscNFSeProviderPriMax101", true, "www.primaxonline.com.br"},
};

const TMembroWebFisco* Membro(std::string_view classe) {
  for (const auto& m : kMembros)
    if (m.classe == classe) return &m;
  return nullptr;
}

}  // namespace

// Never fails: a name that matches no row exactly, such as a misspelt one, silently gets the first
// row, so its version is 1.00 even if the name ends in 101. Moving that row changes the fallback.
const TMembroWebFisco& MembroWebFisco(std::string_view classe) {
  const TMembroWebFisco* m = Membro(classe);
  return m ? *m : kMembros[0];
}

std::string TFiscNFSeXWebservicePriMax::ObterUrlSoapAction() {
  if (!FOwner.Provider()) return EnderecoFixo();
  const std::string a = SoapActionDoAmbiente(FOwner);
  return a.empty() ? EnderecoFixo() : a;
}

// The followers' objects.
#define QUINVO_SEGUIDOR_WEBFISCO(P, W, R, WS)                                                                 \
  std::unique_ptr<TNFSeWClass> P::CriarGeradorXml(TNFSe& nfse) { return std::make_unique<W>(nfse, *this); }   \
  std::unique_ptr<TNFSeRClass> P::CriarLeitorXml(TNFSe& nfse) { return std::make_unique<R>(nfse, *this); }    \
  std::unique_ptr<TFiscNFSeXWebservice> P::CriarWebservice(TMetodo m) { return CriarWebserviceDe<WS>(m, "text/xml"); }
// Arguments run provider, writer, reader, web service; the provider's class must declare all three
// overrides.
QUINVO_SEGUIDOR_WEBFISCO(TFiscNFSeProviderSam, TNFSeW_Sam, TNFSeR_Sam, TFiscNFSeXWebserviceSam)
QUINVO_SEGUIDOR_WEBFISCO(TFiscNFSeProviderSam101, TNFSeW_Sam101, TNFSeR_Sam101, TFiscNFSeXWebserviceSam101)
QUINVO_SEGUIDOR_WEBFISCO(TFiscNFSeProviderPriMax, TNFSeW_PriMax, TNFSeR_PriMax, TFiscNFSeXWebservicePriMax)
QUINVO_SEGUIDOR_WEBFISCO(TFiscNFSeProviderPriMax101, TNFSeW_PriMax101, TNFSeR_PriMax101,
                         TFiscNFSeXWebservicePrimax101)
#undef QUINVO_SEGUIDOR_WEBFISCO

}  // namespace quinvo::nfse
