/*
 * Declares two sibling providers that inherit the constructors of TFiscNFSeProviderABRASFv2 and
 * add no data members of their own. Each plugs into the base through overrides: Configuracao for
 * the settings and three factories for the writer, the reader and the web service client.
 * ISSDSF203 also replaces eight message builders, so a change to one of those does not reach
 * Campinas.
 */
#pragma once
// ISSDSF and ISSCampinas on the ABRASF 2.03 messages: their settings, their
// writer, reader and SOAP client; ISSDSF's messages without the root's
// namespace declaration, Campinas's as the ABRASF 2 base builds them.
#include "nfse/abrasf/provider_abrasf2.h"

namespace quinvo::nfse::provedores {

class TFiscNFSeProviderISSDSF203 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSDSF203"; }
  void Configuracao() override;

 protected:
  // The factories return a unique_ptr, so the caller owns the object. The note comes in by
  // non-const reference, not as a copy.
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // Each builder takes its response as a mutable reference and returns nothing, so its result can
  // only come back through r; p is read-only.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, const TNFSeParamsResponse& p) override;
};

class TFiscNFSeProviderISSCampinas203 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSCampinas203"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};

}  // namespace quinvo::nfse::provedores
