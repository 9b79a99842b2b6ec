#pragma once
// Base of the providers with a layout of their own (not ABRASF): the
// layout family says so, and the query of an NFS-e by its access key has a
// step of its own.
#include <string>
#include <string_view>

#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

class TFiscNFSeProviderProprio : public TFiscNFSeXProvider {
 public:
  using TFiscNFSeXProvider::TFiscNFSeXProvider;
  void Configuracao() override {
    TFiscNFSeXProvider::Configuracao();
    FConfigGeral.Layout = loProprio;
  }
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }

 protected:
  // Every service but the send refused under its step's caption: a provider
  // offers a service by preparing it in its own override first.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  // The query by access key signs its own element under its own switch;
  // every other message as the base signs it.
  void AssinarConsultaNFSe(TNFSeWebserviceResponse& r) override;
  // The query by key, signed on its own element under its own switch.
  virtual void AssinarConsultaNFSeporChave(TNFSeWebserviceResponse& r);
  // The NFS-e query of a kind the provider does not serve: its method chosen,
  // then refused under the kind's caption; the query by verification code is
  // recorded as "X001" instead.
  void RecusarConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  // A service (a step of it) this layout does not offer: the component back
  // to idle and "Serviço <rotulo> não implementado para este provedor."
  // raised, before anything is sent.
  [[noreturn]] void Recusar(std::string_view rotulo);

  // The substitution's checks (X107, X002, X003), its one RPS written and
  // signed when asked, and the text handed to GerarMsgDadosSubstituiNFSe.
  virtual void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r);
  // Refused here: a provider that sends the substitution writes its message.
  virtual void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, const TNFSeParamsResponse& p);
  // Every CR LF and lone CR as LF, then every LF as `substituto` (unless it
  // is LF; an empty one removes them); a blank text unchanged.
  virtual std::string ConverterQuebraDeLinha(const std::string& texto, const std::string& substituto);
  // One RPS written, its text on one line under a UTF-8 declaration, signed
  // when asked, kept in the note and stored.
  // The RPS element is signed under prefixo2 (the RPS namespace's prefix).
  std::string PrepararRpsProprio(TNotaFiscal& nota, bool assinar, TNFSeWebserviceResponse& r,
                                 const std::string& prefixo2 = {});
};

}  // namespace quinvo::nfse
