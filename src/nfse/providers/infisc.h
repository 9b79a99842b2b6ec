#pragma once
// Infisc (1.00 and 1.01): the note as the vendor's "NFS-e" document, sent in
// an asynchronous "envioLote" over SOAP 1.1 under the vendor's namespace;
// the batch, the range or period and the key queries and the cancellation
// by key as small documents of the vendor's.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_answer_body.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The vendor's web-service namespace (its host supplied here).
inline constexpr const char* kNameSpaceInfisc = "http://ws.infisc.com.br/";

class TNFSeW_Infisc : public TNFSeWClass {
 public:
  TNFSeW_Infisc(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeWClass(n, p) {}
  bool GerarXml() override;
  void Configuracao() override { FPVersao = ve100; }

 protected:
  TVersaoNFSe FPVersao = ve100;
  // The base and the ISS of the items written so far, for the "total" group.
  double FPdTotBCISS = 0;
  double FPdTotISS = 0;
};

class TNFSeW_Infisc101 : public TNFSeW_Infisc {
 public:
  using TNFSeW_Infisc::TNFSeW_Infisc;
  void Configuracao() override { FPVersao = ve101; }
};

class TNFSeR_Infisc : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz) { return LerXmlNfse(raiz); }

 private:
  void LerEndereco(const dfe::TFiscXmlNode* n, TEndereco& e) const;
};

class TFiscNFSeXWebserviceInfisc : public TCorpoDecodificado<TFiscNFSeXWebserviceSoap11> {
 public:
  using TCorpoDecodificado::TCorpoDecodificado;
  std::string Recepcionar(const std::string&, const std::string& m) override;
  std::string ConsultarLote(const std::string&, const std::string& m) override;
  std::string ConsultarNFSePorChave(const std::string&, const std::string& m) override;
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override;
  std::string Cancelar(const std::string&, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Operar(const char* operacao, const char* resultado, const std::string& m);
};

class TFiscNFSeProviderInfisc : public TOwnLayoutProviderDe<TNFSeW_Infisc, TNFSeR_Infisc> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderInfisc"; }
  void Configuracao() override;
  // The messages of the list AListTag under the node (else of the node
  // itself), each AMessageTag child: alerts when the last batch query's
  // NFS-e was "100", else errors.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& AListTag, const std::string& AMessageTag) override;
  std::string SimNaoToStr(TnfseSimNao v) override { return v == snSim ? "S" : v == snNao ? "N" : ""; }
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // The base's choice by the query's kind: by key, by range or period, any
  // other refused.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r);
  void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r);
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // By the method the query was made with.
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // A request: its root element with the version attribute, the issuer's
  // CNPJ and then conteudo.
  std::string Pedido(const char* raiz, const std::string& conteudo) const;
  std::string Pedido(const char* raiz, const std::string& conteudo, const std::string& versao) const;
  // The version attribute of the requests: " " + AtribVerLote + "=\"" +
  // VersaoAtrib + "\"".
  std::string AtributoVersao() const;
  // The NFS-e entries of a range or key answer loaded into the component.
  void LerNotasRetornadas(TNFSeConsultaNFSeResponse& r);
  // The situation of the last NFS-e of the last batch query: "100" makes
  // the messages alerts.
  std::string FpSituacao;
};

class TFiscNFSeProviderInfisc101 : public TFiscNFSeProviderInfisc {
 public:
  using TFiscNFSeProviderInfisc::TFiscNFSeProviderInfisc;
  std::string NomeClasse() const override { return "TFiscNFSeProviderInfisc101"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
};

}  // namespace quinvo::nfse
