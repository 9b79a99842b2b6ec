#pragma once
// The two interfaces of the NFS-e layer: IFiscNFSeXProvider, through which
// the component, the list of notes, the writers and readers reach the
// current provider; and IFiscNFSeX, through which the settings, the notes
// and the providers reach the component without knowing its class.
#include <memory>
#include <string>
#include <string_view>

#include "nfse/core/provider_config.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/model/nfse_responses.h"

namespace quinvo::dfe {
class TFiscDFe;
}

namespace quinvo::nfse {

class TConfiguracoesNFSe;
class TNotasFiscais;

class IFiscNFSeXProvider {
 public:
  virtual ~IFiscNFSeXProvider() = default;
  // The class that was created (the name the provider choice gives).
  virtual std::string NomeClasse() const = 0;

  // The XML of one note, with the writer's alerts; false when none was made.
  virtual bool GerarXml(TNFSe& nfse, std::string& xml, std::string& aAlerts) = 0;
  // Reads a document into the note; tipo says what it held.
  virtual bool LerXML(const std::string& xml, TNFSe& nfse, TtpXML& tipo, std::string& aXmlTratado) = 0;
  virtual std::string GerarIni(TNFSe& nfse) = 0;
  virtual bool LerIni(const std::string& ini, TNFSe& nfse) = 0;

  virtual void GeraLote() = 0;
  virtual void Emite() = 0;
  virtual void ConsultaSituacao() = 0;
  virtual void ConsultaLoteRps() = 0;
  virtual void ConsultaNFSeporRps() = 0;
  virtual void ConsultaNFSe() = 0;
  virtual void ConsultaLinkNFSe() = 0;
  virtual void CancelaNFSe() = 0;
  virtual void SubstituiNFSe() = 0;
  virtual void GerarToken() = 0;
  virtual void EnviarEvento() = 0;
  virtual void ConsultarEvento() = 0;
  virtual void ConsultarDFe() = 0;
  virtual void ConsultarParam() = 0;
  virtual void ConsultarSeqRps() = 0;
  virtual void ObterDANFSE() = 0;

  // The provider's settings: the getters a provider gives, and the
  // properties that read them.
  virtual TConfigGeral& GetConfigGeral() = 0;
  virtual TConfigWebServices& GetConfigWebServices() = 0;
  virtual TConfigMsgDados& GetConfigMsgDados() = 0;
  virtual TConfigAssinar& GetConfigAssinar() = 0;
  virtual TConfigSchemas& GetConfigSchemas() = 0;
  TConfigGeral& ConfigGeral() { return GetConfigGeral(); }
  TConfigWebServices& ConfigWebServices() { return GetConfigWebServices(); }
  TConfigMsgDados& ConfigMsgDados() { return GetConfigMsgDados(); }
  TConfigAssinar& ConfigAssinar() { return GetConfigAssinar(); }
  TConfigSchemas& ConfigSchemas() { return GetConfigSchemas(); }
  virtual std::string GetSchemaPath() = 0;
  virtual void AlteraVersao(TVersaoNFSe v) = 0;
  virtual bool SuportaVersao(TVersaoNFSe v) = 0;
  virtual std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) = 0;

  // The text codes a provider reads (the base's by default; a municipal
  // provider with other codes overrides them). Unknown text: ok false and
  // the table's first value.
  virtual TnfseSimNao StrToSimNao(bool& ok, std::string_view s) { return nfse::StrToSimNao(ok, s); }
  virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) {
    return nfse::StrToSituacaoTributaria(ok, s);
  }
  virtual std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
    return nfse::SituacaoTributariaDescricao(v);
  }
  virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
    return nfse::StrToRegimeEspecialTributacao(ok, s);
  }
  virtual TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) { return nfse::StrToTipoRPS(ok, s); }
  virtual TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) { return nfse::StrToStatusRPS(ok, s); }
  virtual std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return nfse::SituacaoLoteRpsToStr(v); }
  virtual TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) {
    return nfse::StrToSituacaoLoteRps(ok, s);
  }
  virtual std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) { return nfse::SituacaoLoteRpsToDescr(v); }
  // The captions of the printed forms.
  virtual std::string SimNaoDescricao(TnfseSimNao v) { return nfse::SimNaoDescricao(v); }
  virtual std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao v) {
    return nfse::ResponsavelRetencaoDescricao(v);
  }
  virtual std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
    return nfse::RegimeEspecialTributacaoDescricao(v);
  }
  virtual std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS v) { return nfse::ExigibilidadeISSDescricao(v); }
  virtual std::string TributacaoDescricao(TTributacao v) { return nfse::TributacaoDescricao(v); }
  virtual std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao v) { return nfse::NaturezaOperacaoDescricao(v); }
  virtual std::string tpDedRedToStr(TtpDedRed v) { return nfse::tpDedRedToStr(v); }
  virtual TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) { return nfse::StrTotpDedRed(ok, s); }
  virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) {
    return nfse::StrToResponsavelRetencao(ok, s);
  }
  virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) {
    return nfse::StrToExigibilidadeISS(ok, s);
  }
  // The codes the provider writes (and the rest of the ones it reads).
#define QUINVO_NFSE_CONVERSOR(T, Stem)                                                            \
  virtual std::string Stem##ToStr(T v) { return nfse::Stem##ToStr(v); }                           \
  virtual T StrTo##Stem(bool& ok, std::string_view s) { return nfse::StrTo##Stem(ok, s); }
  virtual std::string SimNaoToStr(TnfseSimNao v) { return nfse::SimNaoToStr(v); }
  virtual std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) { return nfse::SituacaoTributariaToStr(v); }
  virtual std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
    return nfse::ResponsavelRetencaoToStr(v);
  }
  virtual std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS v) { return nfse::ExigibilidadeISSToStr(v); }
  virtual std::string TipoRPSToStr(TTipoRPS v) { return nfse::TipoRPSToStr(v); }
  virtual std::string StatusRPSToStr(TStatusRPS v) { return nfse::StatusRPSToStr(v); }
  QUINVO_NFSE_CONVERSOR(TnfseSimNaoOpc, SimNaoOpc)
  QUINVO_NFSE_CONVERSOR(TTipoPessoa, TipoPessoa)
  QUINVO_NFSE_CONVERSOR(TSituacaoTrib, SituacaoTrib)
  QUINVO_NFSE_CONVERSOR(TTipoTributacaoRPS, TipoTributacaoRPS)
  QUINVO_NFSE_CONVERSOR(TTributacao, Tributacao)
  QUINVO_NFSE_CONVERSOR(TTipoDeducao, TipoDeducao)
  QUINVO_NFSE_CONVERSOR(TDeducaoPor, DeducaoPor)
  QUINVO_NFSE_CONVERSOR(TnfseCondicaoPagamento, CondicaoPag)
#undef QUINVO_NFSE_CONVERSOR
};

using IFiscNFSeXProviderPtr = std::shared_ptr<IFiscNFSeXProvider>;

// The printer of the DANFSe a component is linked to (not owned). A null
// note prints every note of the component's list.
class IFiscNFSeX;

class IFiscNFSeXDANFSe {
 public:
  virtual ~IFiscNFSeXDANFSe() = default;
  virtual void ImprimirDANFSe(const TNFSe* nfse) = 0;
  virtual void ImprimirDANFSePDF(const TNFSe* nfse) = 0;
  virtual void ImprimirDANFSePDF(std::string& AStream, const TNFSe* nfse) = 0;
  // What the notes hand the printer before each print.
  virtual void DefinirProvedor(TnfseProvedor p) = 0;
  virtual void DefinirProducao(TnfseSimNao p) = 0;
  // The PDF file the last PDF print wrote.
  virtual std::string ArquivoPDF() const = 0;
  // The print's own link to its NFS-e component, kept by the component's
  // SetDANFSE.
  virtual IFiscNFSeX* ComponenteLigado() const { return nullptr; }
  virtual void LigarComponente(IFiscNFSeX*) {}
  // An NFS-e component of the same owner is being freed.
  virtual void ComponenteRemovido(IFiscNFSeX*) {}
};

// What the settings, the notes and the providers use of the component.
class IFiscNFSeX {
 public:
  virtual ~IFiscNFSeX() = default;
  virtual dfe::TFiscDFe& DFe() = 0;
  virtual TConfiguracoesNFSe& ConfiguracoesNFSe() = 0;
  virtual TNotasFiscais& NotasFiscais() = 0;
  virtual TWebServices& WebService() = 0;
  virtual IFiscNFSeXProvider* Provider() const = 0;
  virtual void SetProvider() = 0;
  virtual void LerCidades() = 0;
  virtual void SetStatus(TStatusFiscNFSe s) = 0;
  virtual std::string GetNumID(const TNFSe* n) = 0;
  // The identifier of a note in its NFS-e and RPS file names.
  std::string NumID(const TNFSe* n) { return GetNumID(n); }
  // The linked DANFSe printer, or none.
  virtual IFiscNFSeXDANFSe* DANFSE() const = 0;
  // The public address of an issued note from the provider's link pattern.
  virtual std::string LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                               const std::string& AChaveAcesso = {}, const std::string& AValorServico = {},
                               const std::string& AID = {}) = 0;
  // The integrity digest of a message, for the providers whose messages
  // carry one.
  virtual std::string GerarIntegridade(const std::string& AXML) = 0;
};

}  // namespace quinvo::nfse
