#pragma once
// TFiscCTe: the CT-e component. It owns the CT-e settings, the list of CT-e
// (Conhecimentos), the event lot and the SEFAZ services, links to a DACTE
// print component, and offers the operations that send CT-e and events.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/codes/cte_conversions.h"
#include "cte/config/configuracoes_cte.h"
#include "cte/events/event_cte.h"
#include "cte/model/cte_classes.h"
#include "dfe/component/fisc_dfe.h"
#include "dfe/messages/dfe_messages.h"
#include "dfe/soap/dfe_web_service.h"
#include "dfe/soap/family_services.h"
#include "nfe/distribution/ret_dist_dfe.h"
#include "nfe/documents/inut_dfe.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"

namespace quinvo::cte {

class EFiscCTeException : public dfe::EFiscDFeException {
 public:
  using dfe::EFiscDFeException::EFiscDFeException;
};

class TFiscCTe;
class Conhecimento;
class TCTeXmlReader;

// Check digit of the first 35 characters of a contingency data key; false
// for a text of any other length.
bool DigitoChaveContingencia(std::string_view AChave, int& Digito);

// The DACTE print base. It prints nothing: each operation raises naming
// itself until a print layout derived from it implements it.
class TFiscCTeDACTEClass : public TComponent {
 public:
  explicit TFiscCTeDACTEClass(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  ~TFiscCTeDACTEClass() override;
  TFiscCTe* FiscCTE() const { return FFiscCTe; }
  // Only a TFiscCTe (or nothing): a plain "DACTE deve ser do tipo TFiscCTE".
  void SetFiscCTE(TComponent* Value);
  // Set by the callers; a new CT-e of the list takes it as its ide.tpImp.
  dfe::TFiscTipoImpressao TipoDACTE = dfe::tiSemGeracao;
  // With no CT-e given, every CT-e of the linked component.
  virtual void ImprimirDACTe(Conhecimento* CTe = nullptr);
  virtual void ImprimirDACTePDF(Conhecimento* CTe = nullptr);
  virtual void ImprimirDACTePDF(std::string& AStream, Conhecimento* CTe = nullptr);
  virtual void ImprimirEVENTO(Conhecimento* CTe = nullptr);
  virtual void ImprimirEVENTOPDF(Conhecimento* CTe = nullptr);
  virtual void ImprimirEVENTOPDF(std::string& AStream, Conhecimento* CTe = nullptr);
  virtual void ImprimirINUTILIZACAO(Conhecimento* CTe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(Conhecimento* CTe = nullptr);
  // The folder the PDF files go to (none in the base).
  virtual std::string PathPDF() { return {}; }
  std::string ArquivoPDF;

 private:
  TFiscCTe* FFiscCTe = nullptr;
};

// One CT-e of the list: its model, writer and reader, and its XML texts.
class Conhecimento {
 public:
  explicit Conhecimento(TFiscCTe& AOwner);
  ~Conhecimento();
  Conhecimento(const Conhecimento&) = delete;
  Conhecimento& operator=(const Conhecimento&) = delete;
  TCTe& CTe() { return FCTe; }
  const TCTe& CTe() const { return FCTe; }
  // The key without its prefix.
  std::string NumID() const;
  std::string XMLOriginal, NomeArq, Alertas, ErroValidacao, ErroValidacaoCompleto;
  // The signed XML: read, it signs the item first when it is still empty.
  const std::string& XMLAssinado();
  void SetXMLAssinado(std::string Value) { FXMLAssinado = std::move(Value); }
  // XMLOriginal; written, the text is read into the item (LerXML).
  const std::string& XML() const { return XMLOriginal; }
  void SetXML(const std::string& Value) { LerXML(Value); }
  // Keeps a text as XMLOriginal: UTF-8 under a declaration naming UTF-8;
  // XMLAssinado is the same text when it carries a signature, else empty.
  void DefinirXMLOriginal(const std::string& xml);
  // The component's predicates over the protocol status.
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  int cStat() const { return FCTe.procCTe.cStat; }
  const std::string& Msg() const { return FCTe.procCTe.xMotivo; }
  // The full file name: the given name (its own folder when it has one), in
  // the given folder or else the settings' CT-e folder.
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = {}, std::string PathArquivo = {}) const;
  // The XML of the model (alerts in Alertas).
  std::string GerarXML();
  // Signs the document and keeps the signature in the model.
  void Assinar();
  // The document element must be there; then the modal group against the
  // modal's schema and the document against its service's; a failure sets ErroValidacao (the CT-e's number and its
  // alerts) and ErroValidacaoCompleto (with the validator's text) and raises
  // one of them as ExibirErroSchema says.
  bool Validar();
  // Verifies the signature of the signed text (signing first when there is
  // none); the complaint in ErroValidacao.
  bool VerificarAssinatura();
  // Keeps a CT-e text (bare or processed) as XMLOriginal, then reads that
  // text into the model through the item's own reader.
  bool LerXML(const std::string& AXML);
  // The local rejection rules over the model as it stands; the failures in
  // ErroRegrasdeNegocios.
  bool ValidarRegrasdeNegocios();
  std::string ErroRegrasdeNegocios;
  std::string CalcularNomeArquivo() const { return NumID() + "-cte.xml"; }
  // Writes XMLOriginal (atomically) into the CT-e folder or the given one.
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  // Empties the stream and writes the XML into it (generated first when
  // there is none).
  bool GravarStream(std::string& AStream);
  std::string NomeArqPDF;
  // The XML as "<key>-cte.xml" and, when asked and a DACTE is linked, its
  // PDF; the PDF file is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   bool EnviaPDF = true, const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                   const TStrings* sReplyTo = nullptr, bool ManterPDFSalvo = true, const TStrings* sBCC = nullptr);
  // This CT-e through the linked DACTE ("Componente DACTE não associado."
  // without one); the stream form empties the stream first.
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  // Takes the document, its texts and file names from another item; the
  // owner stays this item's.
  void Assign(const Conhecimento& Source);

 private:
  TFiscCTe& FOwner;
  TCTe FCTe;
  std::string FXMLAssinado;
  // Bound to FCTe; serves every read of this item.
  std::unique_ptr<TCTeXmlReader> FCTeR;
};

// consSitCTe: the situation of one CT-e.
struct TConsSitCTe {
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string chCTe, Versao = "4.00";
  std::string GerarXML() const;
  // The key without its prefix + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

class TConhecimentos {
 public:
  explicit TConhecimentos(TFiscCTe& AOwner) : FOwner(AOwner) {}
  // A new CT-e preset from the settings.
  Conhecimento& Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  Conhecimento& Items(int i);
  // A new CT-e preset from the settings, placed at Index (0 to Count).
  Conhecimento& Insert(int Index);
  // The content of Value over the item at Index.
  void SetItem(int Index, const Conhecimento& Value);
  TFiscCTe& FiscCTe() const { return FOwner; }
  void Clear() { FItems.clear(); }
  // Every CT-e of the component at once through the linked DACTE
  // ("Componente DACTE não associado." without one).
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  // Each CT-e of a text (bare or in its processing envelope; the kind of
  // the first one is taken for all) becomes a new item; true when the list
  // holds any. The file and stream forms take bytes: UTF-8 when the text
  // declares it or reads as UTF-8, else the Windows code page. LoadFromFile
  // sets NomeArq of the items it added.
  bool LoadFromString(const std::string& AXMLString, bool AGerarCTe = false);
  bool LoadFromStream(const std::string& AStream, bool AGerarCTe = false);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe = false);
  // Writes every item, while the writes succeed, under the name and in the
  // folder of PathNomeArquivo (each item's own name when it names none).
  bool GravarXML(const std::string& PathNomeArquivo = {});
  void GerarCTe();
  void Assinar();
  // Raises "Falha na validação dos dados do CTe ..." naming the first failure.
  void Validar();
  // True when every CT-e's signature verifies; each failure and a line break
  // in Erros ("Nenhum CTe carregado" and false for an empty list).
  bool VerificarAssinatura(std::string& Erros);
  // True when every CT-e passes; the failures of each, a line each, in Erros.
  bool ValidarRegrasdeNegocios(std::string& Erros);

 private:
  TFiscCTe& FOwner;
  std::vector<std::unique_ptr<Conhecimento>> FItems;
};

using TCTeFamilyWebService =
    dfe::TFamilyWebService<TFiscCTe, TStatusFiscCTe, stCTeIdle, TLayOutCTe, LayCTeStatusServico>;
}  // namespace quinvo::cte
extern template class quinvo::dfe::TFamilyWebService<quinvo::cte::TFiscCTe, quinvo::cte::TStatusFiscCTe,
                                                     quinvo::cte::stCTeIdle, quinvo::cte::TLayOutCTe,
                                                     quinvo::cte::LayCTeStatusServico>;
namespace quinvo::cte {

class TCTeWebService : public TCTeFamilyWebService {
 public:
  explicit TCTeWebService(TFiscCTe& AOwner);
  std::string ClassName() const override { return "TCTeWebService"; }

 protected:
  bool V4() const;
  // The model, the state part of the endpoint section and the layout
  // version of a call that carries the listed CT-e (the first one; the
  // settings when the list is empty). A CT-e of another environment than
  // the settings' is refused.
  void AlvoDaLista(TConhecimentos& lista, TModeloCTe& modelo, std::string& uf, double& versao);
  TConfiguracoesCTe& FPConfiguracoesCTe;
};

class TCTeStatusServico : public dfe::TServiceStatusBase<TCTeWebService> {
 public:
  using TServiceStatusBase::TServiceStatusBase;
  std::string ClassName() const override { return "TCTeStatusServico"; }
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

class TCTeRecepcao : public TCTeWebService {
 public:
  TCTeRecepcao(TFiscCTe& AOwner, TConhecimentos& AConhecimentos);
  std::string ClassName() const override { return "TCTeRecepcao"; }
  std::string Lote, Recibo, versao, verAplic, xMotivo, Protocolo, MsgUnZip;
  bool Sincrono = true;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  TDateTime dhRecbto{};
  TRetConsSitCTe CTeRetornoSincrono;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string GerarMsgLog() override;

 private:
  TConhecimentos& FConhecimentos;
  TModeloCTe FModelo = moCTe;
};

// One consReciCTe query: what the polling service and the single query share.
class TCTeConsultaReciboBase : public dfe::TReceiptQueryBase<TCTeWebService> {
 public:
  TCTeConsultaReciboBase(TFiscCTe& AOwner, TConhecimentos& AConhecimentos);
  nfe::TRetConsReciDFe CTeRetorno{"CTe"};

 protected:
  // The answer fields emptied, a fresh answer reader.
  void LimparConsulta(TStatusFiscCTe status);
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void LerResposta();
  std::string MsgLogBase() const;
  TConhecimentos& FConhecimentos;
};

// The receipt query after a batch reception: waits, polls while the batch is
// in process and puts the protocols into the listed CT-e.
class TCTeRetRecepcao : public TCTeConsultaReciboBase {
 public:
  using TCTeConsultaReciboBase::TCTeConsultaReciboBase;
  std::string ClassName() const override { return "TCTeRetRecepcao"; }
  std::string Protocolo, ChaveCTe;
  bool Executar() override;
  void Clear() override;

 protected:
  bool TratarResposta() override;
  void FinalizarServico() override {}
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override { return text::Trim(Recibo, " "); }

 private:
  bool AplicarProtocolos();
};

// One receipt query on its own: reads the answer, changes no CT-e.
class TCTeRecibo : public TCTeConsultaReciboBase {
 public:
  using TCTeConsultaReciboBase::TCTeConsultaReciboBase;
  std::string ClassName() const override { return "TCTeRecibo"; }
  void Clear() override;

 protected:
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
};

// The situation of one CT-e by its key; a listed CT-e with that key gets
// the protocol, its processed XML and files.
class TCTeConsulta : public dfe::TSituationQueryBase<TCTeWebService> {
 public:
  TCTeConsulta(TFiscCTe& AOwner, TConhecimentos& AConhecimentos);
  std::string ClassName() const override { return "TCTeConsulta"; }
  const std::string& CTeChave() const { return FCTeChave; }
  // The key without its prefix; "Chave \"<value>\" inválida." otherwise.
  void SetCTeChave(const std::string& v);
  std::string RetCTeDFe;
  nfe::TProcDFe protCTe;
  TRetCancCTe retCancCTe;
  TRetEventoCTeCollection procEventoCTe;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string GerarUFSoap() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override { return FCTeChave; }

 private:
  void SalvarEventos();
  TConhecimentos& FConhecimentos;
  std::string FCTeChave;
};

// Voiding of a range of numbers (layouts below 4.00).
class TCTeInutilizacao : public dfe::TNumberVoidingBase<TCTeWebService> {
 public:
  using TNumberVoidingBase::TNumberVoidingBase;
  std::string ClassName() const override { return "TCTeInutilizacao"; }
  int Modelo = 57;
  // Trimmed; empty or shorter than 15 characters is refused.
  void SetJustificativa(const std::string& v);
  std::string XML_procInutCTe;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override;
};

// A state's taxpayer registry, through the registry service of the CT-e
// endpoint table.
class TCTeConsultaCadastro : public dfe::TRegistryQueryBase<TCTeWebService> {
 public:
  using TRegistryQueryBase::TRegistryQueryBase;
  std::string ClassName() const override { return "TCTeConsultaCadastro"; }
  void Clear() override;

 protected:
  bool OldRegistryLayout() const override { return FPConfiguracoesCTe.Geral().VersaoDF == ve200; }
  double RegistryLayoutVersion() const override { return VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF); }
  std::string RegistryServiceName() const override { return LayOutToServico(LayCTeCadastro); }
  std::vector<std::string> RegistryAnswerElements() const override {
    return {"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"};
  }
  void DefinirEnvelopeSoap() override;
  // An integrator gets the service version and the registry method's name.
  void DefinirParamsIntegrador() override;
};

// A request the caller built, sent to the address the caller gives.
class TCTeEnvioWebService : public dfe::TVersionKeepingSenderBase<TCTeWebService> {
 public:
  using TVersionKeepingSenderBase::TVersionKeepingSenderBase;
  std::string ClassName() const override { return "TCTeEnvioWebService"; }
  void Clear() override;
};

// Sends the events of the component's lot, one call each.
class TCTeEnvEvento : public TCTeWebService {
 public:
  TCTeEnvEvento(TFiscCTe& AOwner, TEventoCTe& AEvento);
  std::string ClassName() const override { return "TCTeEnvEvento"; }
  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  // The event's environment when the endpoint is chosen, then the answer's.
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  TRetEventoCTe EventoRetorno;
  // Every event of the lot in its own call; false at the first refusal.
  bool Executar() override;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirEnvelopeSoap() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string GerarMsgLog() override;

 private:
  std::string DocumentoProcessado() const;
  TEventoCTe& FEvento;
  int FAtual = 0;
};

// The documents addressed to a party, from the national environment.
class TDistribuicaoDFe : public TCTeWebService {
 public:
  explicit TDistribuicaoDFe(TFiscCTe& AOwner);
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  int cUFAutor = 0;
  std::string CNPJCPF, ultNSU, NSU, chCTe;
  std::string NomeArq;
  std::vector<std::string> ListaArqs;
  std::unique_ptr<nfe::TRetDistDFeInt> retDistDFeInt;
  void Clear() override;
  // The file name of a document: digits of the key (44) or of the event's
  // identifier only; empty for anything else.
  static std::string NomeDocumento(const nfe::TdocZipCollectionItem& item);

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarMsgErro(const std::exception&) override;
};

// The CT-e classes of the service set.
struct TCTeServices {
  using Owner = TFiscCTe;
  using List = TConhecimentos;
  using Events = TEventoCTe;
  using Status = TCTeStatusServico;
  using Reception = TCTeRecepcao;
  using ReceiptPolling = TCTeRetRecepcao;
  using Receipt = TCTeRecibo;
  using Query = TCTeConsulta;
  using Event = TCTeEnvEvento;
  using Distribution = TDistribuicaoDFe;
  using Sender = TCTeEnvioWebService;
};

class TWebServices : public dfe::TServiceSetBase<TCTeServices> {
 public:
  explicit TWebServices(TFiscCTe& AOwner);
  TCTeInutilizacao Inutilizacao;
  TCTeConsultaCadastro ConsultaCadastro;
  // The reception and, for a batch answered with a receipt, the receipt
  // query; a refusal of either is reported through the component.
  bool Envia(const std::string& ALote, bool ASincrono);
  bool Envia(int64_t ALote, bool ASincrono) { return Envia(std::to_string(ALote), ASincrono); }
  bool EnviaOS(const std::string& ALote);
  bool EnviaOS(int64_t ALote) { return EnviaOS(std::to_string(ALote)); }
  void Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);

 private:
  TFiscCTe& FOwner;
};

class TFiscCTe : public dfe::TFiscDFe {
 public:
  explicit TFiscCTe(TComponent* AOwner = nullptr);
  ~TFiscCTe() override;
  TConfiguracoesCTe& Configuracoes() { return static_cast<TConfiguracoesCTe&>(dfe::TFiscDFe::Configuracoes()); }
  TConhecimentos& Conhecimentos() { return FConhecimentos; }
  TEventoCTe& EventoCTe() { return FEventoCTe; }
  // A voiding request offered to callers (the component's own voiding does
  // not use it).
  nfe::TinutDFe& InutCTe() { return FInutCTe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusFiscCTe Status() const { return FStatus; }
  void SetStatus(TStatusFiscCTe s);
  TFiscCTeDACTEClass* DACTE() const { return FDACTE; }
  void SetDACTE(TFiscCTeDACTEClass* v);

  std::string GetNomeModeloDFe() override { return ModeloCTeToPrefixo(Configuracoes().Geral().ModeloDF()); }
  std::string GetNameSpaceURI() override;
  std::string NomeServicoToNomeSchema(const std::string& NomeServico) override;
  // The endpoint of a service for the settings' model, environment and the
  // state part of the emission form (UFDoServico).
  void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL);
  // The version of a service the endpoint table holds for the settings'
  // model, state and environment, as "0.00".
  std::string LerVersaoDeParams(TLayOutCTe LayOutServico);
  using dfe::TFiscDFe::LerVersaoDeParams;
  // The state part of an endpoint section for the settings' emission form:
  // a contingency authority, or the settings' state.
  std::string UFDoServico();
  void LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                          std::string& URL);
  void LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                          std::string& URL, dfe::TFiscTipoAmbiente Ambiente);
  // The schema of a document, voiding or event text (by the settings'
  // model and the event's type); schErro for anything else.
  TSchemaCTe IdentificaSchema(const std::string& AXML);
  // The schema of the modal group inside infModal; schErro when none.
  TSchemaCTe IdentificaSchemaModal(const std::string& AXML);
  // Event details carry no schema of their own here: always schErro.
  TSchemaCTe IdentificaSchemaEvento(const std::string& AXML);
  // The schema file of a service's request: the exact version in the schema
  // folder or the highest below it; empty for a layout with no schema.
  std::string GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
  // The schema folder + name + "_v" + version ("0.00") + ".xsd"; empty for
  // version 0.
  std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
  std::string GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico);
  // The QR-code text printed on the DACTE: the state's QR-code address with the
  // key and the environment, signed with the certificate in contingency forms.
  std::string GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, dfe::TFiscTipoEmissao TipoEmissao,
                           const std::string& AChaveCTe, double Versao);
  std::string GetURLQRCode(const TCTe& FCTe);
  // The state's CT-e consultation page ("URL-ConsultaCTe" of the endpoint
  // table); Versao is not used.
  std::string GetURLConsulta(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double Versao = 0);
  // The 36-character data key printed on a contingency DACTE: taker's
  // state, emission indicator, taker's document, service value, ICMS
  // indicators, day of issue and check digit. A taker the CT-e does not
  // name (none of sender, dispatcher, receiver or recipient, and no other
  // taker) leaves the key without a check digit: refused.
  static std::string GerarChaveContingencia(const TCTe& FCTe);

  static bool cStatConfirmado(int c) { return c == 100 || c == 150; }
  static bool cStatProcessado(int c) { return c == 100 || c == 150; }
  static bool cStatCancelado(int c) { return c == 101 || c == 151 || c == 155; }

  bool Enviar(const std::string& ALote, bool Imprimir = false, bool ASincrono = true);
  bool Enviar(int64_t ALote, bool Imprimir = false, bool ASincrono = true) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
  }
  // The situation of the key (the list emptied first) or of every listed CT-e.
  bool Consultar(const std::string& AChave = {}, bool AExtrairEventos = false);
  // Queries each listed CT-e and sends its cancellation with the protocol found.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  bool EnviarEvento(int64_t idLote);
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr, std::istream* StreamCTe = nullptr,
                   const std::string& NomeArq = {}, const TStrings* sReplyTo = nullptr,
                   const TStrings* sBCC = nullptr) override;
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  // Both NSU forms at once; a key is not asked by the authority yet: reported
  // and false.
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = {});
  bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchCTe);
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                  int ANumInicial, int ANumFinal);
  // Mails the event lot's XML as "<event Id>-procEventoCTe.xml" with the
  // event's PDF from the DACTE (required) among the attachments.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                         const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                         const TStrings* sReplyTo = nullptr);
  // The processed event as filed: the signed event the service sent (with
  // its answer when one came back) inside procEventoCTe; empty for an event
  // not signed yet.
  std::string ProcEventoCTe(const TInfEventoCollectionItem& item);
  // Empties the stream and writes the event lot's XML into it (generated
  // first when there is none).
  bool GravarStream(std::string& AStream);
  void Imprimir();
  // The DACTE's event and voiding prints, with no CT-e given; without a
  // DACTE: "Componente DACTE não associado.".
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

 private:
  TConhecimentos FConhecimentos;
  TEventoCTe FEventoCTe;
  nfe::TinutDFe FInutCTe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusFiscCTe FStatus = stCTeIdle;
  TFiscCTeDACTEClass& DACTEAssociado();
  TFiscCTeDACTEClass* FDACTE = nullptr;
  int FFreeNotice = 0;
};

}  // namespace quinvo::cte
