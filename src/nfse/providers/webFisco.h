#pragma once
// WebFisco (1.00 and 1.01) and its followers Facundo and FGMaiss: the RPS
// as the flat parameter list "EnvNfe" of an rpc SOAP 1.1 call, the query
// ("ConsultaNfe") and the cancellation ("CancelaNfe") built the same way,
// flat answers of vendor codes ("okk", "nfenumero" ...). The SOAPAction is
// a base of each vendor (ObterUrlSoapAction) and a path per call. Later
// providers derive from these classes: their virtual steps stay as they are.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

class TNFSeW_WebFisco : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};
class TNFSeW_WebFisco101 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_WebFisco : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
};
class TNFSeR_WebFisco101 : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};

class TFiscNFSeXWebserviceWebFisco : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("wsnfeconsultaxml.php/ConsultaNfe", m);
  }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("wsnfeconsultaxml.php/ConsultaNfe", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("wsnfecancela.php/CancelaNfe", m);
  }
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar(ObterSoapActionEnvio(), m); }
  // The SOAPAction base: "https://" + the vendor's host + "/issqn/wservice/";
  // the host is the environment's SoapAction setting when given.
  virtual std::string ObterUrlSoapAction();
  std::string ObterSoapActionEnvio() const;

 protected:
  // The password as the field writer puts it in the emission's text.
  std::vector<std::string> FormasCredenciais() const override;
  // The vendor's host when the municipality names none.
  virtual const char* HostPadrao() const { return "www.webfiscotecnologia.com.br"; }

 private:
  std::string Chamar(const std::string& caminho, const std::string& m);
};
using TFiscNFSeXWebserviceWebFisco101 = TFiscNFSeXWebserviceWebFisco;

class TFiscNFSeXWebserviceFacundo : public TFiscNFSeXWebserviceWebFisco {
 public:
  using TFiscNFSeXWebserviceWebFisco::TFiscNFSeXWebserviceWebFisco;

 protected:
  const char* HostPadrao() const override { return "www.facundo.com.br"; }
};
using TFiscNFSeXWebserviceFacundo101 = TFiscNFSeXWebserviceFacundo;

class TFiscNFSeXWebserviceFGMaiss : public TFiscNFSeXWebserviceWebFisco {
 public:
  using TFiscNFSeXWebserviceWebFisco::TFiscNFSeXWebserviceWebFisco;

 protected:
  const char* HostPadrao() const override { return "www.fgmaiss.com.br:443"; }
};
using TFiscNFSeXWebserviceFGMaiss101 = TFiscNFSeXWebserviceFGMaiss;

class TFiscNFSeProviderWebFisco : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;
  std::string NomeClasse() const override { return "TFiscNFSeProviderWebFisco"; }
  void Configuracao() override;
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // The issuer's checks of every message (X130, X119, X120, X133).
  bool ConferirEmitente(TNFSeWebserviceResponse& r);
  std::string Credenciais();
  // A query's answer into the response; the note only when it is "OK".
  void TratarConsulta(TNFSeWebserviceResponse& r, std::string* numeroRps, std::string* codigo);
};

class TFiscNFSeProviderWebFisco101 : public TFiscNFSeProviderWebFisco {
 public:
  using TFiscNFSeProviderWebFisco::TFiscNFSeProviderWebFisco;
  std::string NomeClasse() const override { return "TFiscNFSeProviderWebFisco101"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
};

// A follower: the leader B's settings, messages and layouts; its own web
// service W (the SOAPAction base).
template <class B, class W>
class TFiscNFSeProviderWebFiscoSeguidor : public B {
 public:
  TFiscNFSeProviderWebFiscoSeguidor(IFiscNFSeX& o, const char* nome) : B(o), FNome(nome) {}
  std::string NomeClasse() const override { return FNome; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    return this->template CriarWebserviceDe<W>(m, "text/xml");
  }

 private:
  const char* FNome;
};

// The factories of the followers (rows of the group's catalogue).
IFiscNFSeXProviderPtr CriarFacundo(IFiscNFSeX& o);
IFiscNFSeXProviderPtr CriarFacundo101(IFiscNFSeX& o);
IFiscNFSeXProviderPtr CriarFGMaiss(IFiscNFSeX& o);
IFiscNFSeXProviderPtr CriarFGMaiss101(IFiscNFSeX& o);

}  // namespace quinvo::nfse
