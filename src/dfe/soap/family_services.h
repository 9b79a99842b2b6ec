#pragma once
// What the SEFAZ services of the document families (NF-e, CT-e, MDF-e)
// share. Each shape is a template over the family's own service base, which
// brings the owner, the status and the endpoint lookup; the family's class
// keeps its own name and adds only what is its own.
#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/messages/cons_cad.h"
#include "dfe/messages/cons_reci.h"
#include "dfe/messages/dfe_messages.h"
#include "dfe/soap/dfe_web_service.h"
#include "dfe/states/uf_codes.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

// The trimmed content of the first non-empty element, of the names in that
// order, in a SOAP answer (names compared without case, any prefix); "" when
// none. One pass over the answer per name. An answer holding a DOCTYPE
// raises EFiscNFeException.
std::string ExtrairElementoSoap(std::string_view soap, const std::vector<std::string>& nomes);

// A date-time of a log text: day/month/year hours:minutes:seconds, "" when zero.
std::string LogDateTime(TDateTime d);
// A service version as the endpoint table and the messages write it: two
// decimals and a point.
std::string TwoDecimalVersion(double v);
// The status log lines, CR LF between them.
std::string ServiceStatusLogText(const std::string& versao, TFiscTipoAmbiente tpAmb, const std::string& verAplic,
                               int cStat, const std::string& xMotivo, int cUF, TDateTime dhRecbto, int TMed,
                               TDateTime dhRetorno, const std::string& xObs);

// ---- the family's service base ----
// What the CT-e and MDF-e service bases share over the SOAP base: the call's
// status, announced to the owner while the call runs (Idle after it), and
// its layout, whose endpoint and version come from the owner's table. TOwner
// gives SetStatus(TStatus), LerServicoDeParams(TLayout, double&,
// std::string&), LerVersaoDeParams(TLayout) and SSL(). The members are
// defined in family_web_service_impl.h: the family declares the
// specialisation extern beside its base and instantiates it in one source.
template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
class TFamilyWebService : public TDFeWebService {
 public:
  // The SOAP header and body elements of the family's messages.
  TFamilyWebService(TOwner& AOwner, const char* AHeaderElement, const char* ABodyElement);
  TStatus Status = Idle;
  TLayout Layout = FirstLayout;
  // The base clear, the idle status and the client certificate in use.
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // What each service's Clear begins with: the clear above, then its
  // status, layout and request and answer file names.
  void Preparar(TStatus AStatus, TLayout ALayout, const char* AEnvio, const char* AResposta);

  TOwner& FOwner;
};

// ---- generic sender ----
// Sends XMLEnvio to URLEnvio, as the caller gives it, with SoapActionEnvio;
// the answer (RetWS) is the content of the SOAP body. An empty URLEnvio stops
// the call with "URL não definida para: ..." before anything is sent.
template <class TBase>
class TGenericSenderBase : public TBase {
 public:
  using TBase::TBase;
  std::string XMLEnvio, URLEnvio, SoapActionEnvio;

 protected:
  // The version written in the SOAP header.
  virtual const std::string& SenderVersion() const = 0;

  void DefinirURL() override { this->URL = URLEnvio; }
  void DefinirServicoEAction() override {
    this->Servico = SoapActionEnvio;
    this->SoapAction = SoapActionEnvio;
  }
  void DefinirDadosMsg() override { this->DadosMsg = XMLEnvio; }
  bool TratarResposta() override {
    this->RetWS = ExtrairElementoSoap(this->RetornoWS, {"Body"});
    return true;
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + SenderVersion() + "</versaoDados>"; }
  std::string GerarMsgErro(const std::exception&) override {
    return "WebService: " + this->Servico + "\r\n- Inativo ou Inoperante tente novamente.";
  }
};

// A generic sender whose header version callers read but do not set: it is
// emptied by every Clear of the family's class (ClearSenderVersion).
template <class TBase>
class TVersionKeepingSenderBase : public TGenericSenderBase<TBase> {
 public:
  using TGenericSenderBase<TBase>::TGenericSenderBase;
  const std::string& Versao() const { return FVersao; }

 protected:
  const std::string& SenderVersion() const override { return FVersao; }
  void ClearSenderVersion() { FVersao.clear(); }

 private:
  std::string FVersao;
};

// ---- service status ----
// consStatServ and its answer; the family gives the endpoint, the SOAP names
// and the reading of its answer (ReadStatusAnswer for the shared answer form).
template <class TBase>
class TServiceStatusBase : public TBase {
 public:
  using TBase::TBase;
  std::string versao, verAplic, xMotivo, xObs;
  TFiscTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  TDateTime dhRecbto{}, dhRetorno{};

 protected:
  // The answer fields emptied; the environment and state given.
  void ClearStatusFields(TFiscTipoAmbiente amb, int uf) {
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = TMed = 0;
    dhRecbto = dhRetorno = TDateTime{};
    tpAmb = amb;
    cUF = uf;
  }
  // The request of the settings' environment (and state, when asked).
  void WriteStatusRequest(bool AGerarcUF, const std::string& AtagGrupoMsg, const std::string& ANameSpace) {
    TConsStatServ c(this->VersaoServico, AGerarcUF, AtagGrupoMsg, "xmlns=\"" + ANameSpace + "\"");
    c.tpAmb = this->FPConfiguracoes.WebServices().Ambiente;
    c.cUF = this->FPConfiguracoes.WebServices().UFCodigo();
    this->DadosMsg = c.GerarXML();
  }
  // Reads RetWS as retConsStatServ<group>: the fields, Msg and, when the
  // settings ask, the wait before a receipt query from the average time.
  void ReadStatusAnswer(const std::string& AtagGrupoMsg) {
    TRetConsStatServ r(AtagGrupoMsg);
    r.XmlRetorno = this->RetWS;
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    this->Msg = xMotivo + "\r\n" + xObs;
    auto& ws = this->FPConfiguracoes.WebServices();
    if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = static_cast<unsigned>(std::max(0, TMed)) * 1000u;
  }
  // The log lines, CR LF between them.
  std::string StatusLogText() const {
    return ServiceStatusLogText(versao, tpAmb, verAplic, cStat, xMotivo, cUF, dhRecbto, TMed, dhRetorno, xObs);
  }
  std::string GerarMsgLog() override { return StatusLogText() + "\r\n"; }
  std::string GerarMsgErro(const std::exception&) override {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
  }
};

// ---- receipt query ----
// consReci<group> of a batch's receipt and the fields of its answer; the
// family gives the endpoint, the SOAP names and what the protocols do.
template <class TBase>
class TReceiptQueryBase : public TBase {
 public:
  using TBase::TBase;
  std::string Recibo, versao, verAplic, xMotivo, xMsg;
  TFiscTipoAmbiente TpAmb = taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;

 protected:
  // The answer fields emptied; the environment and state given.
  void ClearReceiptFields(TFiscTipoAmbiente amb, int uf) {
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xMsg.clear();
    cStat = cMsg = 0;
    TpAmb = amb;
    cUF = uf;
  }
  void WriteReceiptRequest(const std::string& ANameSpace, const std::string& AtagGrupoMsg, TFiscTipoAmbiente amb,
                    const std::string& nRec) {
    TConsReciDFe c(this->VersaoServico, "xmlns=\"" + ANameSpace + "\"", AtagGrupoMsg);
    c.tpAmb = amb;
    c.nRec = nRec;
    this->DadosMsg = c.GerarXML();
  }
  void CopyReceiptAnswer(const TRetConsReciDFe& r) {
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    cUF = r.cUF;
    xMotivo = r.xMotivo;
    cMsg = r.cMsg;
    xMsg = r.xMsg;
    this->Msg = xMotivo;
  }
  // Waits AguardarConsultaRet, then queries while the answer says the batch
  // is in process (TratarResposta true), IntervaloTentativas (at least
  // 1000 ms) apart, up to Tentativas further queries (Tentativas in all
  // when AFirstCounts).
  void PollWhileInProcess(bool AFirstCounts) {
    auto& ws = this->FPConfiguracoes.WebServices();
    if (ws.AguardarConsultaRet > 0) EsperaConsultaRecibo()(ws.AguardarConsultaRet);
    int consultas = AFirstCounts ? 1 : 0;
    while (TBase::Executar() && consultas < ws.Tentativas()) {
      ++consultas;
      EsperaConsultaRecibo()(std::max(1000u, ws.IntervaloTentativas()));
    }
  }
};

// ---- situation query ----
// The answer fields of a document's situation query (consSit of its access
// key), whatever the family; the family gives the key, the endpoint and what
// the protocols and events of the answer do to its documents.
template <class TBase>
class TSituationQueryBase : public TBase {
 public:
  using TBase::TBase;
  bool ExtrairEventos = false;
  std::string Protocolo, XMotivo, versao, verAplic;
  TDateTime DhRecbto{};
  TFiscTipoAmbiente TpAmb = taHomologacao;
  int cStat = 0, cUF = 0;

 protected:
  // The answer fields emptied; the environment and state given.
  void ClearSituationFields(TFiscTipoAmbiente amb, int uf) {
    Protocolo.clear();
    XMotivo.clear();
    versao.clear();
    verAplic.clear();
    DhRecbto = TDateTime{};
    cStat = 0;
    TpAmb = amb;
    cUF = uf;
  }
  // The answer's version, environment, application, status, reason and
  // state; Msg the reason.
  template <class TRetConsSit>
  void CopySituationAnswer(const TRetConsSit& r) {
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    this->Msg = XMotivo;
  }
};

// ---- number voiding ----
// The request and answer fields of the voiding of a range of numbers
// (inutilização), whatever the family; the family gives the model, the
// justification's rules, the endpoint and the processed file.
template <class TBase>
class TNumberVoidingBase : public TBase {
 public:
  using TBase::TBase;
  std::string ID, Protocolo, CNPJ, versao, verAplic, xMotivo, NomeArquivo;
  int Serie = 0, Ano = 0, NumeroInicial = 0, NumeroFinal = 0, cStat = 0, cUF = 0;
  TFiscTipoAmbiente TpAmb = taHomologacao;
  TDateTime dhRecbto{};
  const std::string& Justificativa() const { return FJustificativa; }

 protected:
  // The answer fields emptied; the environment and state given.
  void ClearVoidingFields(TFiscTipoAmbiente amb, int uf) {
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    Protocolo.clear();
    cStat = 0;
    dhRecbto = TDateTime{};
    TpAmb = amb;
    cUF = uf;
  }
  // The answer's version, environment, application, status, reason, state,
  // receipt time and protocol; Msg the reason.
  template <class TRetInut>
  void CopyVoidingAnswer(const TRetInut& r) {
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    this->Msg = xMotivo;
  }

  std::string FJustificativa;
};

// ---- taxpayer registry ----
// ConsCad of a state's registry by IE, CNPJ or CPF. The family gives the
// layout version, the endpoint table's service name and whether its layout
// is the old one (the "2" services, no Mato Grosso wrapping).
template <class TBase>
class TRegistryQueryBase : public TBase {
 public:
  using TBase::TBase;
  std::string UF;
  const std::string& IE() const { return FIE; }
  const std::string& CNPJ() const { return FCNPJ; }
  const std::string& CPF() const { return FCPF; }
  // Setting one of the three to a value empties the other two.
  void SetIE(const std::string& v) {
    FIE = v;
    if (!v.empty()) FCNPJ.clear(), FCPF.clear();
  }
  void SetCNPJ(const std::string& v) {
    FCNPJ = v;
    if (!v.empty()) FIE.clear(), FCPF.clear();
  }
  void SetCPF(const std::string& v) {
    FCPF = v;
    if (!v.empty()) FIE.clear(), FCNPJ.clear();
  }
  std::string versao, verAplic, xMotivo;
  int cStat = 0, cUF = 0;
  TDateTime DhCons{};
  TRetConsCad RetConsCad;

 protected:
  virtual bool OldRegistryLayout() const = 0;
  virtual double RegistryLayoutVersion() const = 0;
  virtual std::string RegistryServiceName() const = 0;
  // The answer's result elements, in the order they are looked for.
  virtual std::vector<std::string> RegistryAnswerElements() const {
    return {"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"};
  }

  // The answer fields emptied; the state code of the settings.
  void ClearRegistryFields() {
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    DhCons = TDateTime{};
    cUF = this->FPConfiguracoes.WebServices().UFCodigo();
    RetConsCad = TRetConsCad();
  }
  // Mato Grosso above the old layout takes the request in its own body element.
  bool MatoGrossoBody() const { return !OldRegistryLayout() && text::UpperAscii(UF) == "MT"; }

  void InicializarServico() override {
    TBase::InicializarServico();
    FPreviousBody = this->BodyElement;
    if (MatoGrossoBody()) this->BodyElement = "consultaCadastro";
  }
  void FinalizarServico() override {
    TBase::FinalizarServico();
    if (!FPreviousBody.empty()) this->BodyElement = FPreviousBody;
  }
  void DefinirURL() override {
    if (UF.empty()) UF = this->FPConfiguracoes.WebServices().UF();
    double v = RegistryLayoutVersion();
    this->VersaoServico.clear();
    this->URL.clear();
    this->Servico.clear();
    this->SoapAction.clear();
    this->FPDFeOwner.LerServicoDeParams(this->FPDFeOwner.GetNomeModeloDFe(), UF,
                                        this->FPConfiguracoes.WebServices().Ambiente, RegistryServiceName(), v,
                                        this->URL, this->Servico, this->SoapAction);
    this->VersaoServico = TwoDecimalVersion(v);
  }
  // The registry is an NF-e service whatever the family.
  void DefinirServicoEAction() override {
    const std::string w = std::string(kRegistryNameSpace) + "/wsdl/";
    if (OldRegistryLayout()) {
      this->Servico = w + "CadConsultaCadastro2";
      this->SoapAction = this->Servico;
      return;
    }
    if (this->Servico.empty()) this->Servico = w + "CadConsultaCadastro4";
    if (this->SoapAction.empty()) this->SoapAction = this->Servico + "/consultaCadastro";
  }
  void DefinirDadosMsg() override {
    TConsCad w;
    w.UF = UF;
    w.IE = FIE;
    w.CNPJ = FCNPJ;
    w.CPF = FCPF;
    w.Versao = this->VersaoServico;
    this->DadosMsg = w.GerarXML();
    if (MatoGrossoBody()) this->DadosMsg = "<nfeDadosMsg>" + this->DadosMsg + "</nfeDadosMsg>";
  }
  std::string GerarUFSoap() override { return "<cUF>" + std::to_string(UFToCodigoUF(UF)) + "</cUF>"; }
  bool TratarResposta() override {
    this->RetWS = ExtrairElementoSoap(this->RetornoWS, RegistryAnswerElements());
    this->VerificarSemResposta();
    RetConsCad = TRetConsCad();
    RetConsCad.XmlRetorno = this->RetWS;
    RetConsCad.LerXML();
    versao = RetConsCad.versao;
    verAplic = RetConsCad.verAplic;
    cStat = RetConsCad.cStat;
    xMotivo = RetConsCad.xMotivo;
    DhCons = RetConsCad.dhCons;
    cUF = RetConsCad.cUF;
    this->Msg = xMotivo;
    return cStat == 111 || cStat == 112;
  }
  std::string GerarMsgLog() override {
    return "Versão Layout: " + versao + " \r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " +
           std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\nUF: " + CodigoUFToUF(cUF) +
           " \r\nConsulta: " + LogDateTime(DhCons) + " \r\n";
  }

 private:
  std::string FIE, FCNPJ, FCPF, FPreviousBody;
};

// ---- the service set ----
// The services every family's set holds. TServices names the family's
// types: Owner, its document List and its Events lot, and the classes
// Status, Reception, ReceiptPolling, Receipt, Query, Event, Distribution and
// Sender. The reception, receipt and query services get the owner's
// document list, the event service its event lot, the others the owner.
template <class TServices>
class TServiceSetBase {
 public:
  TServiceSetBase(typename TServices::Owner& AOwner, typename TServices::List& AList,
                  typename TServices::Events& AEvents)
      : StatusServico(AOwner),
        Enviar(AOwner, AList),
        Retorno(AOwner, AList),
        Recibo(AOwner, AList),
        Consulta(AOwner, AList),
        EnvEvento(AOwner, AEvents),
        DistribuicaoDFe(AOwner),
        EnvioWebService(AOwner) {}
  typename TServices::Status StatusServico;
  typename TServices::Reception Enviar;
  typename TServices::ReceiptPolling Retorno;
  typename TServices::Receipt Recibo;
  typename TServices::Query Consulta;
  typename TServices::Event EnvEvento;
  typename TServices::Distribution DistribuicaoDFe;
  typename TServices::Sender EnvioWebService;
};

}  // namespace quinvo::dfe
