#pragma once
// São Paulo's own NFS-e layout: "Pedido" documents signed whole (empty
// reference URI), sent as escaped text in MensagemXML of a SOAP 1.1 call;
// each RPS carries the RSA-SHA1 signature of a fixed-width text of its key
// data. Layout versions 1 and 2 (the latter with the IBS/CBS data).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "nfse/provider/provider_base.h"
#include "nfse/provider/provider_proprio.h"
#include "nfse/provider/webservice.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_answer_body.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The municipality's NFS-e namespace when the services table names none.
inline constexpr const char* kNameSpaceISSSaoPaulo = "http://www.prefeitura.sp.gov.br/nfe";
// The version-2 production endpoint when the municipality's section of the
// services table names none ("ProRecepcionarVersao2=<url>").
inline constexpr const char* kURLVersao2ISSSaoPaulo = "https://nfews.prefeitura.sp.gov.br/lotenfe.asmx";

namespace saopaulo {
// The fixed-width text signed for an RPS ("1" or "2": the layout version).
std::string TextoAssinaturaRps(const TNFSe& n, const std::string& versao, IFiscNFSeXProvider& p);
// The fixed-width text signed for a cancellation (registration and number).
std::string TextoAssinaturaCancelamento(const std::string& inscricao, const std::string& numero);
// The rate as the fraction the RPS carries (5 and 0.05 give "0.05").
std::string Aliquota(double aliquota);
}  // namespace saopaulo

// The answer: the body's content, its entities decoded, without the declaration.
class TFiscNFSeXWebserviceISSSaoPaulo : public TCorpoDecodificado<TFiscNFSeXWebserviceSoap11> {
 public:
  using TCorpoDecodificado::TCorpoDecodificado;
  std::string NameSpace = kNameSpaceISSSaoPaulo;
  std::string Recepcionar(const std::string& c, const std::string& m) override { return Operar(tmRecepcionar, c, m); }
  std::string RecepcionarSincrono(const std::string& c, const std::string& m) override {
    return Operar(tmRecepcionarSincrono, c, m);
  }
  std::string TesteEnvio(const std::string& c, const std::string& m) override { return Operar(tmTeste, c, m); }
  std::string GerarNFSe(const std::string& c, const std::string& m) override { return Operar(tmGerar, c, m); }
  std::string ConsultarSituacao(const std::string& c, const std::string& m) override {
    return Operar(tmConsultarSituacao, c, m);
  }
  std::string ConsultarLote(const std::string& c, const std::string& m) override { return Operar(tmConsultarLote, c, m); }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override {
    return Operar(tmConsultarNFSePorRps, c, m);
  }
  std::string ConsultarNFSe(const std::string& c, const std::string& m) override { return Operar(tmConsultarNFSe, c, m); }
  std::string ConsultarNFSeServicoPrestado(const std::string& c, const std::string& m) override {
    return Operar(tmConsultarNFSeServicoPrestado, c, m);
  }
  std::string ConsultarNFSeServicoTomado(const std::string& c, const std::string& m) override {
    return Operar(tmConsultarNFSeServicoTomado, c, m);
  }
  std::string Cancelar(const std::string& c, const std::string& m) override { return Operar(tmCancelarNFSe, c, m); }

 protected:
  // The request document is escaped text here: nothing to sign again in place.
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;

 private:
  std::string Operar(TMetodo m, const std::string& cabecalho, const std::string& msg);
};

class TNFSeW_ISSSaoPaulo : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The shared tax-reform group, then imovelobra, cPaisResult and gPgtoVinc.
  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override;
  // NaoNIF in place of cNaoNIF.
  dfe::TFiscXmlNodePtr GerarXMLDestinatario(const TDadosdaPessoa& d) override;
  // imovelobra: the CIB, else the work's code, else the property address.
  dfe::TFiscXmlNodePtr GerarXMLImovel(const TDadosimovel& i) override;
  // tpReeRepRes as an integer (1, 99).
  std::vector<dfe::TFiscXmlNodePtr> GerarXMLDocumentos() override;
  // cClassTrib and gTribRegular only: no CST, cCredPres or gDif.
  dfe::TFiscXmlNodePtr GerarXMLgIBSCBS(const TgIBSCBS& g) override;

  // The RPS's groups: its key, the taker's document or NIF (null when the
  // taker has neither), its address (always) and the intermediary's
  // document (null without one).
  dfe::TFiscXmlNodePtr GerarChaveRPS();
  dfe::TFiscXmlNodePtr GerarCPFCNPJTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  dfe::TFiscXmlNodePtr GerarCPFCNPJIntermediario();

 private:
  void Configuracao() override;
  // The rows into pai, read from the note and this writer's options.
  void EscreverLinhasSP(dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas);
  // The occurrence of the federal retentions: optional (0) in version 1,
  // required (1) in version 2.
  int FNrOcorr = 0;
};

class TNFSeR_ISSSaoPaulo : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The shared tax-reform group, then imovelobra, cPaisResult and gPgtoVinc.
  void LerXMLIBSCBS(const dfe::TFiscXmlNode* n, TIBSCBSDPS& g) override;
  void LerXMLDestinatario(const dfe::TFiscXmlNode* n, TDadosdaPessoa& d) override;
  // imovelobra (cObra into the document's civil-construction data).
  void LerXMLImovel(const dfe::TFiscXmlNode* n, TDadosimovel& i) override;
  // The integer tpReeRepRes São Paulo writes (1, 99) read as its code.
  void LerXMLgReeRepRes(const dfe::TFiscXmlNode* n, TgReeRepRes& g) override;
  // cClassTrib and gTribRegular only.
  void LerXMLgIBSCBS(const dfe::TFiscXmlNode* n, TgIBSCBS& g) override;
  // The root of an issued note ("NFe") or of an RPS into the document.
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n);
  // The groups of both documents; a null group reads nothing.
  void LerChaveNFe(const dfe::TFiscXmlNode* n);
  void LerChaveRPS(const dfe::TFiscXmlNode* n);
  void LerCPFCNPJPrestador(const dfe::TFiscXmlNode* n);
  void LerCPFCNPJTomador(const dfe::TFiscXmlNode* n);
  void LerCPFCNPJIntermediario(const dfe::TFiscXmlNode* n);
  void LerEnderecoPrestador(const dfe::TFiscXmlNode* n);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* n);
  void LerRetornoComplementarIBSCBS(const dfe::TFiscXmlNode* n);

 private:
  // The rows of a group over the node n (null: nothing).
  void LerGrupo(const dfe::TFiscXmlNode* n, std::span<const TLinhaLida> linhas);
};

class TFiscNFSeProviderISSSaoPaulo : public TOwnLayoutProviderDe<TNFSeW_ISSSaoPaulo, TNFSeR_ISSSaoPaulo> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSSaoPaulo"; }
  void Configuracao() override;
  void AlteraVersao(TVersaoNFSe v) override;
  bool SuportaVersao(TVersaoNFSe v) override { return v == ve100 || v == ve200; }
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) override;
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
  const std::string& VersaoDFe() const { return FPVersaoDFe; }
  // Fills the note's Assinatura with the signature of its RPS text.
  void GerarAssinaturaRps(TNotaFiscal& nota);
  // The municipality's errors (the root's children named AName) and its
  // alerts with a description.
  using TOwnLayoutProvider::LerMensagensRetorno;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& AName);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // By the query's kind: the two period queries, else the query by number.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // By the method the query was made with.
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);

 private:
  // A request document (the message's document element): its header (the
  // version, the sender and cabecalho) and what follows it.
  std::string Pedido(const TDocElement& e, const std::string& cabecalho, const std::string& resto);
  // A query's or the cancellation's request from the service's row: its
  // checks (the first failing one stops), header and detail.
  bool PrepararPedido(TMetodo m, TNFSeWebserviceResponse& r, const TInfCancelamento& k);
  // Every answer's frame: the messages, Sucesso, the header's Situacao, then
  // ler with the root and the header (null without one).
  void LerRetorno(TNFSeWebserviceResponse& r, bool recusa,
                  const std::function<void(const dfe::TFiscXmlNode* raiz, const dfe::TFiscXmlNode* cab)>& ler = {});
  // The notes of a query's answer loaded into the component.
  void LerNotasRetornadas(TNFSeWebserviceResponse& r);
  std::string NameSpace() const;
  void ConfigurarSchemas();
  void ConfigurarMsgDados();
  // The NumeroNFe of the node's ChaveNFe and the NumeroRPS of its ChaveRPS
  // (empty without the node or the group).
  static std::string ObterNumeroNFe(const dfe::TFiscXmlNode* n);
  static std::string ObterNumeroRps(const dfe::TFiscXmlNode* n);
  std::string FPVersaoDFe = "1";
};

}  // namespace quinvo::nfse
