/*
 * Public methods take plain arguments, place them in the request part of a response object held by
 * FWebService, and run the service on FProvider. The provider works back through the IFiscNFSeX
 * side of the same object, so both share one set of settings, notes and responses. The settings
 * must have led to a provider before an operation runs, otherwise the call raises. Since there is
 * one response per service, a further call to a service reuses the object the last call filled, so
 * read a result before asking again.
 */
#pragma once
// TFiscNFSeX: the NFS-e component. Owns the settings, the list of notes and
// one response per service; holds the provider the settings chose and hands
// every operation to it after filling the matching response with the
// caller's arguments. Service failures are read from the responses; set-up
// faults (no provider) raise EFiscNFSeException.
#include <functional>
#include <memory>
#include <string>

#include "dfe/component/fisc_dfe.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/interfaces.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/nfse_params.h"
#include "nfse/model/nfse_responses.h"

namespace quinvo::nfse {

// Two bases with two audiences: the DF-e base brings the settings and the mailing, while
// IFiscNFSeX is the view that providers get as their owner.
class TFiscNFSeX : public dfe::TFiscDFe, public IFiscNFSeX {
 public:
  explicit TFiscNFSeX(TComponent* AOwner = nullptr);
  ~TFiscNFSeX() override;

  // IFiscNFSeX
  dfe::TFiscDFe& DFe() override { return *this; }
  // Goes through the typed accessor below, so the interface and direct callers reach the same
  // settings object.
  TConfiguracoesNFSe& ConfiguracoesNFSe() override { return Configuracoes(); }
  TNotasFiscais& NotasFiscais() override { return *FNotasFiscais; }
  TWebServices& WebService() override { return *FWebService; }
  // Null as long as the settings have led to no provider; the component keeps ownership, so the
  // pointer must not outlive a change of provider.
  IFiscNFSeXProvider* Provider() const override { return FProvider.get(); }
  void SetProvider() override;
  void LerCidades() override { LerParamsIni(false); }
  // OnStatusChange handlers read the new value through Status(), so the field has to be set before
  // they are told.
  void SetStatus(TStatusFiscNFSe s) override;
  // An issued note gives its ID without the leading "NFS"; one not issued gives RPS number and
  // series, so "15" and "A" make "15A". With NomeLongoNFSe on, the name is built from state, year
  // and month, issuer document, model and number. A null note raises EFiscNFSeException.
  std::string GetNumID(const TNFSe* ANFSe) override;

  // Hides the base accessor of the same name to return the NFS-e type. The static_cast makes no
  // check at run time, so the base must hold a TConfiguracoesNFSe.
  TConfiguracoesNFSe& Configuracoes() {
    return static_cast<TConfiguracoesNFSe&>(dfe::TFiscDFe::Configuracoes());
  }
  TStatusFiscNFSe Status() const { return FStatus; }
  IFiscNFSeXDANFSe* DANFSE() const override { return FDANFSE; }
  // Links a print the caller owns. Pass nullptr before a print that is not a component goes away,
  // since the link is a raw pointer.
  void SetDANFSE(IFiscNFSeXDANFSe* v);
  std::string GetNomeModeloDFe() override { return "NFSe"; }
  std::string GetNameSpaceURI() override { return {}; }
  // Sends through the base with the status at stNFSeEmail, back to idle
  // also when the sending fails.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                   const std::string& NomeArq = {}, const TStrings* sReplyTo = nullptr,
                   const TStrings* sBCC = nullptr) override;

  // Pause of the follow-up queries of Emitir, in milliseconds (a test hands
  // in a clock of its own).
  std::function<void(unsigned ms)> Aguardar;

  void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPropria = false);

  void GerarLote(const std::string& aLote, int aqMaxRps = 50, TmodoEnvio aModoEnvio = meAutomatico);
  // An asynchronous batch accepted without errors is followed up: the situation is polled, with
  // pauses through Aguardar, then the batch is queried by the protocol received. A synchronous
  // issue or one with errors ends after the single call. With aImprimir, the notes marked
  // Confirmada go to the linked print.
  void Emitir(const std::string& aLote, TmodoEnvio aModoEnvio = meAutomatico, bool aImprimir = true);
  void ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote = {});
  void ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote = {});
  void ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie, const std::string& ATipo,
                           const std::string& ACodVerificacao = {}, const std::string& ACNPJTomador = {},
                           const std::string& ANumLote = {});
  void ConsultarDPSPorChave(const std::string& aChave);
  void ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie);
  void ConsultarNFSe();
  void ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe);
  void ConsultarNFSePorChave(const std::string& aChave);
  void ConsultarNFSePorNumero(const std::string& aNumero, int aPagina = 1);
  void ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal, int aPagina = 1);
  void ConsultarNFSePorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal, int aPagina = 1,
                               const std::string& aNumeroLote = {}, TtpPeriodo aTipoPeriodo = tpEmissao);
  // The number is used as both ends of the range, so "77" asks for 77 to 77. Mind the argument
  // order in this family: here the page precedes the dates, while the queries by period take the
  // dates first.
  void ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                             dfe::TDateTime aDataInicial = {}, dfe::TDateTime aDataFinal = {},
                                             TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                                              int aPagina = 1, TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun, int aPagina = 1,
                                              dfe::TDateTime aDataInicial = {}, dfe::TDateTime aDataFinal = {},
                                              TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                    int aPagina = 1, dfe::TDateTime aDataInicial = {},
                                                    dfe::TDateTime aDataFinal = {},
                                                    TtpPeriodo aTipoPeriodo = tpEmissao);
  // The "tomado" queries mirror the "prestado" ones and differ in the query type, tcServicoTomado
  // instead of tcServicoPrestado. The name's ending decides which party's CNPJ and registration
  // fields are filled.
  void ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                           dfe::TDateTime aDataInicial = {}, dfe::TDateTime aDataFinal = {},
                                           TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorPeriodo(dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal, int aPagina = 1,
                                            TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ, const std::string& aInscMun, int aPagina = 1,
                                              dfe::TDateTime aDataInicial = {}, dfe::TDateTime aDataFinal = {},
                                              TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun, int aPagina = 1,
                                            dfe::TDateTime aDataInicial = {}, dfe::TDateTime aDataFinal = {},
                                            TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                  int aPagina = 1, dfe::TDateTime aDataInicial = {},
                                                  dfe::TDateTime aDataFinal = {},
                                                  TtpPeriodo aTipoPeriodo = tpEmissao);
  void ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe);
  // The argument is not const because the call completes it: the municipality code from the
  // settings is written into the caller's object. A query of the note by number follows, also when
  // the service refused the cancellation.
  void CancelarNFSe(TInfCancelamento& aInfCancelamento);
  void SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe,
                      const std::string& ACodCancelamento, const std::string& AMotCancelamento = {},
                      const std::string& ANumLote = {}, const std::string& ACodVerificacao = {},
                      const std::string& ANumNFSeSub = {});
  void SubstituirNFSe(TInfCancelamento& aInfCancelamento);
  void GerarToken();
  void ConsultarSeqRps();
  void ObterDANFSE(const std::string& aChave);
  void EnviarEvento(const TInfEvento& aInfEvento);
  // Without an event type the response holds teNenhum and sequence 0.
  void ConsultarEvento(const std::string& aChave);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento);
  // A sequence of 0 is sent on as 1, so an explicit 0 differs from leaving the argument out.
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq);
  void ConsultarDFe(const std::string& aCNPJ, int aNSU);
  void ConsultarDFe(int aNSU);
  // A query by key sets the response's NSU to -1, which keeps it apart from a query that starts at
  // NSU 0.
  void ConsultarDFe(const std::string& aChave);
  // A municipality of 0 stands for the one in the settings.
  void ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico = {},
                           dfe::TDateTime ACompetencia = {}, const std::string& ANumeroBeneficio = {},
                           int ACodigoMunicipio = 0);
  std::string LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                       const std::string& AChaveAcesso = {}, const std::string& AValorServico = {},
                       const std::string& AID = {}) override;
  // SHA-512 (lower-case hex) of the XML's printable ASCII plus the access key.
  std::string GerarIntegridade(const std::string& AXML) override;

 private:
  // Gives operations a reference they can use without a null test, by raising EFiscNFSeException
  // when FProvider is empty.
  IFiscNFSeXProvider& ProvedorOuErro();
  void Esperar(unsigned ms);
  // The callback sets the fields that differ between query kinds. Values of an earlier query must
  // be gone before it runs, or a tomador's CNPJ from the last call would narrow this one.
  void ConsultarNFSePorTipo(TtpConsulta tipo, const std::function<void(TInfConsultaNFSe&)>& preencher);
  void ConsultarServico(TtpConsulta tipo, int aPagina, dfe::TDateTime aDataInicial, dfe::TDateTime aDataFinal,
                        TtpPeriodo aTipoPeriodo, const std::function<void(TInfConsultaNFSe&)>& preencher);

  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::unique_ptr<TWebServices> FWebService;
  // Declared after the notes and the responses, so member destruction, which runs in reverse
  // order, releases the provider while both still exist.
  IFiscNFSeXProviderPtr FProvider;
  TStatusFiscNFSe FStatus = stNFSeIdle;
  // Not owned; null means that no print is linked.
  IFiscNFSeXDANFSe* FDANFSE = nullptr;
  // The print as a component, so that its freeing clears the link.
  TComponent* FDANFSEComponente = nullptr;
  int FAvisoDANFSE = 0;
};

}  // namespace quinvo::nfse
