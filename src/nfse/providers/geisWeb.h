#pragma once
// GeisWeb (layouts 1.00 and 1.01): a synchronous batch of signed "Rps" of
// the vendor's own vocabulary in "EnviaLoteRps", the batch query, the
// query by number, range or period, the PDF link and the cancellation, each
// escaped inside an rpc operation of the "geis" namespace.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_GeisWeb : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override;
  dfe::TFiscXmlNodePtr GerarXMLValoresIBSCBS(const Tvalorestrib& v) override;
  dfe::TFiscXmlNodePtr GerarXMLgIBSCBS(const TgIBSCBS& g) override;
  dfe::TFiscXmlNodePtr GerarXMLgTribRegular(const TgTribRegular& t) override;
};

class TNFSeR_GeisWeb : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  void LerXMLIBSCBS(const dfe::TFiscXmlNode* n, TIBSCBSDPS& g) override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n);
};

class TFiscNFSeXWebserviceGeisWeb : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
    return Chamar("geis:EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRpsResposta", m);
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Chamar("geis:ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps", "ConsultaLoteRpsResposta", m);
  }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("geis:ConsultaNfseRequest", "ConsultaNfse", "ConsultaNfse", "ConsultaNfseResposta", m);
  }
  std::string ConsultarLinkNFSe(const std::string&, const std::string& m) override {
    return Chamar("geis:GeraPDFNFSeRequest", "GeraPDFNFSe", "GeraPDFNFSe", "GeraPDFNFSeResposta", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("geis:CancelaNfse", "CancelaNfse", "CancelaNfse", "CancelaNfseResposta", m);
  }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  // The provider parameter "AliasCidade".
  std::string ObterAliasCidade() const;
  // The service address of the environment and layout in use.
  std::string Servico() const;
  // xmlns:geis= and the service address; the address and "#".
  std::string MontarNameSpace() const;
  std::string MontarSoapAction() const;
  std::string Chamar(const char* operacao, const char* interno, const char* acao, const char* resposta,
                     const std::string& m);
};

class TFiscNFSeProviderGeisWeb : public TOwnLayoutProviderDe<TNFSeW_GeisWeb, TNFSeR_GeisWeb> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGeisWeb"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) override;
  // The vendor's web host, of its domain word.
  std::string Host() const;
  // The batch namespace of a layout version.
  std::string NameSpaceLote(TVersaoNFSe v) const;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Cnpj();
  std::string Pedido(const char* raiz, const char* grupo, const std::string& corpo);
  // An answer's frame: its messages, then `ler`, then each `elemento` (when
  // named) into its note, the error `codigo` `mensagem` when there is none.
  void Responder(TNFSeWebserviceResponse& r, const char* elemento, const char* codigo, const char* mensagem,
                 const std::function<void(const dfe::TFiscXmlNode*)>& ler = {});
  // Each "Nfse" (or "Rps") of the answer into its note; false for none.
  bool CarregarNotas(const dfe::TFiscXmlNode* raiz, const char* elemento, TNFSeWebserviceResponse* r);
  // The vendor's domain word.
  std::string FpURL;
};

}  // namespace quinvo::nfse
