#pragma once
// The SEFAZ services of the NF-e component. Each service is one SOAP call
// run by the framework's Executar; TWebServices holds one of each.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/soap/dfe_web_service.h"
#include "dfe/soap/family_services.h"
#include "nfe/documents/configuracoes_nfe.h"
#include "nfe/documents/fisc_nfe_owner.h"
#include "nfe/documents/inut_dfe.h"
#include "nfe/documents/notas_fiscais.h"
#include "nfe/distribution/ret_dist_dfe.h"
#include "nfe/events/event_nfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/model/proc_dfe.h"

namespace quinvo::nfe {

class TNFeWebService : public dfe::TDFeWebService {
 public:
  explicit TNFeWebService(IFiscNFe& AOwner);
  std::string ClassName() const override { return "TNFeWebService"; }
  TStatusFiscNFe Status = TStatusFiscNFe::stIdle;
  TLayOut Layout = TLayOut::LayNfeStatusServico;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // The content of the first non-empty element of the names in the answer.
  std::string ExtrairResposta(const std::vector<std::string>& nomes) const;
  TModeloDF ModeloDFDaChave(const std::string& chave) const;
  // Layout 3.10 NF-e of normal issue in the state of code 29, whose older
  // services keep names of their own.
  bool ServicoAntigoBA(TModeloDF modelo) const;
  std::string Versao2(double v) const;

  IFiscNFe& FOwner;
  TConfiguracoesNFe& FPConfiguracoesNFe;
  std::string FOldHeaderElement;
  dfe::TSSLType FOldSSLType{};
};

// ---- status ----
class TNFeStatusServico : public dfe::TServiceStatusBase<TNFeWebService> {
 public:
  using TServiceStatusBase::TServiceStatusBase;
  std::string ClassName() const override { return "TNFeStatusServico"; }
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override { return StatusLogText(); }
  std::string GerarMsgErro(const std::exception&) override;
};

// ---- protocol query answer (also the synchronous authorisation answer) ----
struct TRetCancNFe {
  std::string versao, chNFE, verAplic, nProt, xMotivo;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  TDateTime dhRecbto{};
  int cStat = 0, cUF = 0;
};

class TRetConsSitNFe {
 public:
  explicit TRetConsSitNFe(const std::string& Versao);
  std::string XmlRetorno;
  std::string versao, verAplic, xMotivo, chNfe, nRec, XMLprotNFe;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TDateTime dhRecbto{};
  TProcDFe protNFe;
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;
  bool LerXml();
};

// ---- authorisation ----
class TNFeRecepcao : public TNFeWebService {
 public:
  TNFeRecepcao(IFiscNFe& AOwner, TNotasFiscais& ANotas);
  std::string ClassName() const override { return "TNFeRecepcao"; }
  std::string Lote, Recibo, versao, verAplic, xMotivo, Protocolo;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  TDateTime dhRecbto{};
  bool Sincrono = false, Zipado = false;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override;

 private:
  TNotasFiscais& FNotasFiscais;
  double FVersaoDF = 4.0;
  // The readers of the synchronous and of the batch answer, made again by Clear.
  std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
  std::unique_ptr<dfe::TretEnvDFe> FNFeRetorno;
};

// ---- receipt query ----
using dfe::DigitosRecibo;
using dfe::EsperaConsultaRecibo;
using dfe::TConsReciDFe;
using dfe::TProtDFeCollectionItem;
using dfe::TProtDFeItem;
using dfe::TRetConsReciDFe;

// One consReciNFe query: what the polling service and the single query share.
class TNFeConsultaReciboBase : public dfe::TReceiptQueryBase<TNFeWebService> {
 public:
  TNFeConsultaReciboBase(IFiscNFe& AOwner, TNotasFiscais& ANotas);
  TRetConsReciDFe NFeRetorno;

 protected:
  // Resets the result fields and the answer reader.
  void LimparConsulta();
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // Reads the answer into NFeRetorno and copies its fields.
  void LerResposta();
  std::string ReciboAparado() const;

  TNotasFiscais& FNotasFiscais;
  double FVersaoDF = 4.0;
};

// Waits, polls a receipt and attaches the protocols to the loaded documents.
class TNFeRetRecepcao : public TNFeConsultaReciboBase {
 public:
  using TNFeConsultaReciboBase::TNFeConsultaReciboBase;
  std::string ClassName() const override { return "TNFeRetRecepcao"; }
  std::string Protocolo, ChaveNFe;
  bool Executar() override;
  void Clear() override;

 protected:
  bool TratarResposta() override;
  void FinalizarServico() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override;

 private:
  bool TratarRespostaFinal();
};

// One receipt query; reads the answer and attaches nothing.
class TNFeRecibo : public TNFeConsultaReciboBase {
 public:
  using TNFeConsultaReciboBase::TNFeConsultaReciboBase;
  std::string ClassName() const override { return "TNFeRecibo"; }
  void Clear() override;

 protected:
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
};

// ---- protocol query ----
class TNFeConsulta : public dfe::TSituationQueryBase<TNFeWebService> {
 public:
  TNFeConsulta(IFiscNFe& AOwner, TNotasFiscais& ANotas);
  std::string ClassName() const override { return "TNFeConsulta"; }
  const std::string& NFeChave() const { return FNFeChave; }
  void SetNFeChave(const std::string& v);
  std::string RetNFeDFe;
  TProcDFe protNFe;
  TRetCancNFe retCancNFe;
  // The events registered for the document, as the last answer listed them.
  TRetEventoNFeCollection procEventoNFe;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarUFSoap() override;
  std::string GerarPrefixoArquivo() override;

 private:
  void SalvarEventos(std::string bloco, const std::string& versaoEventos);
  TNotasFiscais& FNotasFiscais;
  std::string FNFeChave;
};

// ---- number voiding ----
class TNFeInutilizacao : public dfe::TNumberVoidingBase<TNFeWebService> {
 public:
  using TNumberVoidingBase::TNumberVoidingBase;
  std::string ClassName() const override { return "TNFeInutilizacao"; }
  std::string XML_ProcInutNFe;
  int Modelo = 55;
  void SetJustificativa(const std::string& v);
  void Clear() override;
  // The request Id and text for the given values (no signature).
  static std::string GerarId(int cUF, int ano, const std::string& doc, int modelo, int serie, int ini, int fin);

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override;
};

// ---- events ----
class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(IFiscNFe& AOwner, TEventoNFe& AEvento);
  std::string ClassName() const override { return "TNFeEnvEvento"; }
  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override { return std::to_string(idLote); }

 private:
  TEventoNFe& FEvento;
  std::unique_ptr<TRetEventoNFe> FEventoRetorno;
  std::string FCNPJ, FIE;
};

// ---- taxpayer registry ----
using dfe::TConsCad;
using dfe::TInfCadCollection;
using dfe::TInfCadCollectionItem;
using dfe::TRetConsCad;

class TNFeConsultaCadastro : public dfe::TRegistryQueryBase<TNFeWebService> {
 public:
  using TRegistryQueryBase::TRegistryQueryBase;
  std::string ClassName() const override { return "TNFeConsultaCadastro"; }
  void Clear() override;

 protected:
  bool OldRegistryLayout() const override;
  double RegistryLayoutVersion() const override;
  std::string RegistryServiceName() const override { return "NfeConsultaCadastro"; }
};

// ---- distribution ----

class TDistribuicaoDFe : public TNFeWebService {
 public:
  using TNFeWebService::TNFeWebService;
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  int cUFAutor = 0;
  std::string CNPJCPF, ultNSU, NSU, chNFe, NomeArq;
  // Cap of one answer's documents unpacked together (kept across Clear).
  size_t MaxUnpackedBytes = kDefaultMaxUnpackedBytes;
  std::vector<std::string> ListaArqs;
  TRetDistDFeInt& retDistDFeInt() { return *FRet; }
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarMsgErro(const std::exception&) override;

 private:
  // The name the service files a document under; empty for a schema it
  // does not file.
  static std::string NomeDoDocumento(const TdocZipCollectionItem& it);
  // The folder the service files a document in (the reader's own folders
  // stand while nothing is filed).
  std::string GerarPathDistribuicao(const TdocZipCollectionItem& it) const;
  std::unique_ptr<TRetDistDFeInt> FRet;
};

// ---- generic sender ----
// Sends XMLEnvio to URLEnvio, as the caller gives it, with SoapActionEnvio;
// the answer (RetWS) is the content of the SOAP body.
class TNFeEnvioWebService : public dfe::TGenericSenderBase<TNFeWebService> {
 public:
  using TGenericSenderBase::TGenericSenderBase;
  std::string ClassName() const override { return "TNFeEnvioWebService"; }
  std::string Versao;
  void Clear() override;

 protected:
  void InicializarServico() override;
  bool TratarResposta() override;
  const std::string& SenderVersion() const override { return Versao; }
};

// The services of the component, created in the order below and freed in the
// same order.
class TWebServices {
 public:
  explicit TWebServices(IFiscNFe& AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;
  IFiscNFe& FiscNFe;

 private:
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  std::unique_ptr<TNFeInutilizacao> FInutilizacao;
  std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;

 public:
  TNFeStatusServico& StatusServico;
  TNFeRecepcao& Enviar;
  TNFeRetRecepcao& Retorno;
  TNFeRecibo& Recibo;
  TNFeConsulta& Consulta;
  TNFeInutilizacao& Inutilizacao;
  TNFeConsultaCadastro& ConsultaCadastro;
  TNFeEnvEvento& EnvEvento;
  TDistribuicaoDFe& DistribuicaoDFe;
  TNFeEnvioWebService& EnvioWebService;

  bool Envia(const std::string& ALote, bool ASincrono, bool AZipado);
  bool Envia(int ALote, bool ASincrono, bool AZipado) { return Envia(std::to_string(ALote), ASincrono, AZipado); }
  void Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);
};

// Builds the service set of a component.
std::unique_ptr<TWebServices> CriarWebServices(IFiscNFe& AOwner);

// Shared helpers of the services.
std::string FormatarDataHora(TDateTime d);
std::string SemDeclaracaoXml(std::string x);
// Milliseconds to wait for an answer's average time tMed (seconds × 1000):
// 0 for none or a negative one, and no more than the wait setting holds.
unsigned WaitFromAverageTime(int tMed);
using dfe::ExtrairElementoSoap;
// The loaded document of a key (with or without its prefix), or none.
NotaFiscal* DocumentoDaChave(TNotasFiscais& notas, const std::string& chave);
// Stores the nfeProc wrapper of a document as its XML and files it.
void AnexarProtocolo(IFiscNFe& owner, NotaFiscal& nota, const std::string& versao, const std::string& protXml);

}  // namespace quinvo::nfe
