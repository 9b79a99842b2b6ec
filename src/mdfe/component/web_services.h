#pragma once
// The MDF-e SEFAZ services over the framework's SOAP base: the synchronous
// reception of one manifest, the situation query and the event reception,
// and the set that the component owns.
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/soap/dfe_web_service.h"
#include "dfe/soap/family_services.h"
#include "mdfe/answers/ret_cons_sit.h"
#include "mdfe/codes/conversions.h"
#include "mdfe/events/event_mdfe.h"
#include "nfe/distribution/ret_dist_dfe.h"
#include "nfe/services/web_services.h"

namespace quinvo::mdfe {

class TFiscMDFe;
class TManifestos;

using TMDFeFamilyWebService =
    dfe::TFamilyWebService<TFiscMDFe, TStatusFiscMDFe, stMDFeIdle, TLayOutMDFe, LayMDFeStatusServico>;
}  // namespace quinvo::mdfe
extern template class quinvo::dfe::TFamilyWebService<quinvo::mdfe::TFiscMDFe, quinvo::mdfe::TStatusFiscMDFe,
                                                     quinvo::mdfe::stMDFeIdle, quinvo::mdfe::TLayOutMDFe,
                                                     quinvo::mdfe::LayMDFeStatusServico>;
namespace quinvo::mdfe {

class TMDFeWebService : public TMDFeFamilyWebService {
 public:
  explicit TMDFeWebService(TFiscMDFe& AOwner);
  std::string ClassName() const override { return "TMDFeWebService"; }

 protected:
  // SOAP names: the service namespace is the MDF-e namespace + "/wsdl/" +
  // the SOAP service name; the action adds its suffix.
  void DefinirNomes(const std::string& servico, const std::string& acao);
  std::string Resposta(const std::vector<std::string>& nomes) const;
};

// Service status of the configured state's authority.
class TMDFeStatusServico : public dfe::TServiceStatusBase<TMDFeWebService> {
 public:
  using TServiceStatusBase::TServiceStatusBase;
  std::string ClassName() const override { return "TMDFeStatusServico"; }
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

// Reception of one signed manifest, compressed and encoded; the answer is a
// situation answer whose protocol goes into the manifest.
class TMDFeRecepcao : public TMDFeWebService {
 public:
  TMDFeRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos);
  std::string ClassName() const override { return "TMDFeRecepcao"; }
  std::string Lote, Recibo, versao, verAplic, xMotivo, Protocolo, MsgUnZip;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TDateTime dhRecbto{};
  bool Sincrono = true;
  TVersaoMDFe VersaoDF = ve300;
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
  TManifestos& FManifestos;
  std::unique_ptr<TRetConsSitMDFe> FRetorno;
};

// Receipt query of an asynchronous sending: waits, polls while the batch is
// in process (up to Tentativas calls) and puts the protocols into the
// loaded manifests.
class TMDFeRetRecepcao : public dfe::TReceiptQueryBase<TMDFeWebService> {
 public:
  TMDFeRetRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos);
  std::string ClassName() const override { return "TMDFeRetRecepcao"; }
  std::string Protocolo, ChaveMDFe;
  // The answer of the last poll (cStat 105: still in process) and its reader.
  int cStatLote = 0;
  nfe::TRetConsReciDFe MDFeRetorno{"MDFe"};
  TVersaoMDFe VersaoDF = ve300;
  bool Executar() override;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void FinalizarServico() override {}
  std::string GerarPrefixoArquivo() override { return Recibo; }
  std::string GerarMsgLog() override { return LogRecibo(true); }
  // The answer's lines, the receipt's message lines when asked.
  std::string LogRecibo(bool comMensagem) const;
  // The outputs emptied and a new answer reader.
  void LimparConsulta(TStatusFiscMDFe status);

 private:
  bool TratarProtocolos();
  TManifestos& FManifestos;
};

// One receipt query on its own: reads the answer, changes no manifest.
class TMDFeRecibo : public TMDFeRetRecepcao {
 public:
  using TMDFeRetRecepcao::TMDFeRetRecepcao;
  std::string ClassName() const override { return "TMDFeRecibo"; }
  bool Executar() override { return TMDFeWebService::Executar(); }
  void Clear() override;

 protected:
  bool TratarResposta() override;
  void FinalizarServico() override { TMDFeWebService::FinalizarServico(); }
  std::string GerarPrefixoArquivo() override { return TMDFeWebService::GerarPrefixoArquivo(); }
  std::string GerarMsgLog() override { return LogRecibo(false); }
};

class TMDFeConsulta : public dfe::TSituationQueryBase<TMDFeWebService> {
 public:
  TMDFeConsulta(TFiscMDFe& AOwner, TManifestos& AManifestos);
  std::string ClassName() const override { return "TMDFeConsulta"; }
  // The key of the query: a new value must be a valid key (EFiscMDFeException
  // "Chave "<value>" inválida." otherwise) and is kept in its digit form.
  const std::string& MDFeChave() const { return FMDFeChave; }
  void SetMDFeChave(const std::string& valor);
  // The manifest with its events (MDFeDFe) when the answer brings events.
  std::string RetMDFeDFe;
  // The answer's protocol, events and infrastructure protocol of the last call.
  nfe::TProcDFe protMDFe;
  TRetEventoMDFeCollection procEventoMDFe;
  TProcInfraSA procInfraSA;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string GerarUFSoap() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;

 private:
  // The processed events of the answer, each in its event folder.
  void SalvarEventos(const TRetConsSitMDFe& r);
  TManifestos& FManifestos;
  std::string FMDFeChave;
};

class TMDFeEnvEvento : public TMDFeWebService {
 public:
  TMDFeEnvEvento(TFiscMDFe& AOwner, TEventoMDFe& AEvento);
  std::string ClassName() const override { return "TMDFeEnvEvento"; }
  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  TRetEventoMDFe EventoRetorno;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override { return std::to_string(idLote); }

 private:
  TEventoMDFe& FEvento;
  std::string FCNPJ;
};

// The manifests of an issuer not yet closed.
class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
 public:
  using TMDFeWebService::TMDFeWebService;
  std::string ClassName() const override { return "TMDFeConsultaMDFeNaoEnc"; }
  std::string CNPJCPF, versao, verAplic, xMotivo;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TRetInfMDFeCollection InfMDFe;
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarMsgErro(const std::exception&) override;
};

// Documents of interest by NSU (distDFeInt): the processed manifests and
// events found are filed in the download folders.
class TDistribuicaoDFe : public TMDFeWebService {
 public:
  explicit TDistribuicaoDFe(TFiscMDFe& AOwner);
  ~TDistribuicaoDFe() override;
  std::string ClassName() const override { return "TDistribuicaoDFe"; }
  std::string CNPJCPF, ultNSU, NSU, chMDFe, NomeArq;
  std::vector<std::string> ListaArqs;
  std::unique_ptr<nfe::TRetDistDFeInt> retDistDFeInt;
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarMsgErro(const std::exception&) override;
};

// A request the caller built, sent only to an address of the MDF-e endpoint
// table.
class TMDFeEnvioWebService : public dfe::TVersionKeepingSenderBase<TMDFeWebService> {
 public:
  using TVersionKeepingSenderBase::TVersionKeepingSenderBase;
  std::string ClassName() const override { return "TMDFeEnvioWebService"; }
  void Clear() override;
};

// The MDF-e classes of the service set.
struct TMDFeServices {
  using Owner = TFiscMDFe;
  using List = TManifestos;
  using Events = TEventoMDFe;
  using Status = TMDFeStatusServico;
  using Reception = TMDFeRecepcao;
  using ReceiptPolling = TMDFeRetRecepcao;
  using Receipt = TMDFeRecibo;
  using Query = TMDFeConsulta;
  using Event = TMDFeEnvEvento;
  using Distribution = TDistribuicaoDFe;
  using Sender = TMDFeEnvioWebService;
};

class TWebServices : public dfe::TServiceSetBase<TMDFeServices> {
 public:
  explicit TWebServices(TFiscMDFe& AOwner);
  TFiscMDFe& FiscMDFe() { return FOwner; }
  TMDFeConsultaMDFeNaoEnc ConsMDFeNaoEnc;
  // The reception (always synchronous); false when the manifest was not
  // authorised.
  bool Envia(const std::string& ALote, bool ASincrono = true);
  // False (after the refusal is reported) when the query failed.
  bool ConsultaMDFeNaoEnc(const std::string& ACNPJCPF);

 private:
  TFiscMDFe& FOwner;
};

}  // namespace quinvo::mdfe
