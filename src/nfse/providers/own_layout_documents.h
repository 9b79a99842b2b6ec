#pragma once
// The documents of the own layouts: a provider whose notes are written by W
// and read by R (each made over the note and the provider) names its two
// classes once instead of writing out the two factories (over the own-layout
// base, or over another base of the family such as the JSON one), and reads an
// answer's message list before the rest of it; a party's CPF or CNPJ read
// from its group; the note a returned NFS-e goes to.
#include <functional>
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

template <class W, class R, class Base = TOwnLayoutProvider>
class TOwnLayoutProviderDe : public Base {
 public:
  using Base::Base;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override { return std::make_unique<W>(nfse, *this); }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override { return std::make_unique<R>(nfse, *this); }
  // An answer read as LerRespostaXml reads it: its message list first
  // (LerMensagensRetorno with lista and mensagem), Sucesso when that gave no
  // error, then `ler` (when given) with the root.
  void LerRespostaComMensagens(TNFSeWebserviceResponse& r, const std::string& lista, const std::string& mensagem,
                               const std::function<void(const dfe::TFiscXmlNode* raiz)>& ler = {}) {
    LerRespostaXml(r, [&](const dfe::TFiscXmlNode* raiz) {
      this->LerMensagensRetorno(raiz, r, lista, mensagem);
      r.Sucesso = r.Erros().Count() == 0;
      if (ler) ler(raiz);
    });
  }
};

// The document of a CpfCnpj group: the text of its child Cnpj, else of its
// child Cpf ("" for a null group).
std::string CpfCnpjLido(const dfe::TFiscXmlNode* grupo);
// The component's note of an NFS-e number (FindByNFSe) or of an RPS number
// (FindByRps); none for an empty number, so that the NFS-e goes to a new note.
TNotaFiscal* NotaDaNfse(IFiscNFSeX& owner, const std::string& numero);
TNotaFiscal* NotaDoRps(IFiscNFSeX& owner, const std::string& numero);
// The note of the NFS-e number, else the note of the RPS number (for a
// batch's notes, which have no NFS-e number yet); none for neither.
TNotaFiscal* NotaDaNfseOuDoRps(IFiscNFSeX& owner, const std::string& nfse, const std::string& rps);

}  // namespace quinvo::nfse
