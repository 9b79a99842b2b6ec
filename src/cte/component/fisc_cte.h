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
#include "nfe/distribution/ret_dist_dfe.h"

namespace quinvo::cte {

class EFiscCTeException : public dfe::EFiscDFeException {
 public:
  using dfe::EFiscDFeException::EFiscDFeException;
};

class TFiscCTe;
class Conhecimento;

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
  // Only a TFiscCTe (or nothing): "DACTE deve ser do tipo TFiscCTE".
  void SetFiscCTE(TComponent* Value);
  dfe::TFiscTipoImpressao TipoDACTE = dfe::tiRetrato;
  // With no CT-e given, every CT-e of the linked component.
  virtual void ImprimirDACTe(Conhecimento* CTe = nullptr);
  virtual void ImprimirDACTePDF(Conhecimento* CTe = nullptr);
  virtual void ImprimirDACTePDF(std::string& AStream, Conhecimento* CTe = nullptr);
  virtual void ImprimirEVENTO(Conhecimento* CTe = nullptr);
  virtual void ImprimirEVENTOPDF(Conhecimento* CTe = nullptr);
  virtual void ImprimirINUTILIZACAO(Conhecimento* CTe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(Conhecimento* CTe = nullptr);
  std::string ArquivoPDF;

 private:
  TFiscCTe* FFiscCTe = nullptr;
};

// One CT-e of the list: its model, writer and reader, and its XML texts.
class Conhecimento {
 public:
  explicit Conhecimento(TFiscCTe& AOwner);
  TCTe& CTe() { return FCTe; }
  const TCTe& CTe() const { return FCTe; }
  // The key without its prefix.
  std::string NumID() const;
  std::string XMLOriginal, XMLAssinado, NomeArq, Alertas, ErroValidacao;
  bool Confirmado() const { return FCTe.procCTe.cStat == 100 || FCTe.procCTe.cStat == 150; }
  // The XML of the model (alerts in Alertas).
  std::string GerarXML();
  // Signs the document and keeps the signature in the model.
  void Assinar();
  // The signed document against its schema and its modal group against the
  // modal's schema; the complaint in ErroValidacao.
  bool Validar();
  // Reads a CT-e text (bare or processed) into the model.
  bool LerXML(const std::string& AXML);
  std::string CalcularNomeArquivo() const { return NumID() + "-cte.xml"; }
  // Writes XMLOriginal (atomically) into the CT-e folder or the given one.
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  // Empties the stream and writes the XML into it (generated first when
  // there is none).
  bool GravarStream(std::string& AStream);
  std::string NomeArqPDF;

 private:
  TFiscCTe& FOwner;
  TCTe FCTe;
};

class TConhecimentos {
 public:
  explicit TConhecimentos(TFiscCTe& AOwner) : FOwner(AOwner) {}
  // A new CT-e preset from the settings.
  Conhecimento& Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  Conhecimento& Items(int i);
  void Clear() { FItems.clear(); }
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

 private:
  TFiscCTe& FOwner;
  std::vector<std::unique_ptr<Conhecimento>> FItems;
};

class TCTeWebService : public dfe::TDFeWebService {
 public:
  explicit TCTeWebService(TFiscCTe& AOwner);
  std::string ClassName() const override { return "TCTeWebService"; }
  TStatusFiscCTe Status = stCTeIdle;
  TLayOutCTe Layout = LayCTeStatusServico;
  void Clear() override;
  bool Executar() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  std::string GerarVersaoDadosSoap() override;
  bool V4() const;
  // Reports a refusal through the component and stops the call even when
  // the log handler marks the report handled.
  [[noreturn]] void Recusar(const std::string& msg);
  TFiscCTe& FOwner;
  TConfiguracoesCTe& FPConfiguracoesCTe;
};

class TCTeStatusServico : public TCTeWebService {
 public:
  using TCTeWebService::TCTeWebService;
  std::string ClassName() const override { return "TCTeStatusServico"; }
  std::string versao, verAplic, xMotivo, xObs;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0;
  TDateTime dhRecbto{}, dhRetorno{};
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarMsgErro(const std::exception&) override;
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

 private:
  TConhecimentos& FConhecimentos;
  TModeloCTe FModelo = moCTe;
};

// Sends the events of the component's lot, one call each.
class TCTeEnvEvento : public TCTeWebService {
 public:
  TCTeEnvEvento(TFiscCTe& AOwner, TEventoCTe& AEvento);
  std::string ClassName() const override { return "TCTeEnvEvento"; }
  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TRetEventoCTe EventoRetorno;
  // Every event of the lot in its own call; false at the first refusal.
  bool Executar() override;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;

 private:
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
  std::string GerarPrefixoArquivo() override;
};

class TWebServices {
 public:
  explicit TWebServices(TFiscCTe& AOwner);
  TCTeStatusServico StatusServico;
  TCTeRecepcao Enviar;
  TCTeEnvEvento EnvEvento;
  TDistribuicaoDFe DistribuicaoDFe;
};

class TFiscCTe : public dfe::TFiscDFe {
 public:
  explicit TFiscCTe(TComponent* AOwner = nullptr);
  ~TFiscCTe() override;
  TConfiguracoesCTe& Configuracoes() { return static_cast<TConfiguracoesCTe&>(dfe::TFiscDFe::Configuracoes()); }
  TConhecimentos& Conhecimentos() { return FConhecimentos; }
  TEventoCTe& EventoCTe() { return FEventoCTe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusFiscCTe Status() const { return FStatus; }
  void SetStatus(TStatusFiscCTe s);
  TFiscCTeDACTEClass* DACTE() const { return FDACTE; }
  void SetDACTE(TFiscCTeDACTEClass* v);

  std::string GetNomeModeloDFe() override { return ModeloCTeToPrefixo(Configuracoes().Geral().ModeloDF()); }
  std::string GetNameSpaceURI() override;
  std::string NomeServicoToNomeSchema(const std::string& NomeServico) override;
  void LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                          std::string& URL);
  // The schema file of a schema kind in the settings' schema folder.
  std::string ArquivoSchema(TSchemaCTe schema);
  // The QR-code text printed on the DACTE: the state's QR-code address with the
  // key and the environment, signed with the certificate in contingency forms.
  std::string GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, dfe::TFiscTipoEmissao TipoEmissao,
                           const std::string& AChaveCTe, double Versao);
  std::string GetURLQRCode(const TCTe& FCTe);
  // The 36-character data key printed on a contingency DACTE: taker's
  // state, emission indicator, taker's document, service value, ICMS
  // indicators, day of issue and check digit. A taker the CT-e does not
  // name (none of sender, dispatcher, receiver or recipient, and no other
  // taker) leaves the key without a check digit: refused.
  std::string GerarChaveContingencia(const TCTe& FCTe);

  bool Enviar(const std::string& ALote, bool Imprimir = false, bool ASincrono = true);
  bool EnviarEvento(int64_t idLote);
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                  int ANumInicial, int ANumFinal);
  void Imprimir();
  void ImprimirEvento();

 private:
  TConhecimentos FConhecimentos;
  TEventoCTe FEventoCTe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusFiscCTe FStatus = stCTeIdle;
  TFiscCTeDACTEClass* FDACTE = nullptr;
  int FFreeNotice = 0;
};

}  // namespace quinvo::cte
