#pragma once
// WebFisco (1.00 and 1.01) and its followers Facundo and FGMaiss: the RPS
// as the flat parameter list "EnvNfe" of an rpc SOAP 1.1 call, the query
// ("ConsultaNfe") and the cancellation ("CancelaNfe") built the same way,
// flat answers of vendor codes ("okk", "nfenumero" ...). The SOAPAction is
// a base of each vendor (ObterUrlSoapAction) and a path per call. The
// members of the family are rows (TMembroWebFisco) read by these classes.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_WebFisco : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};
// Both versions: the member row of the provider picks the list.
using TNFSeW_WebFisco101 = TNFSeW_WebFisco;

class TNFSeR_WebFisco : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
};
using TNFSeR_WebFisco101 = TNFSeR_WebFisco;

// A member of the family (the leader, its 1.01 form and the followers): its
// class name, its layout version and the host of the fixed base of its
// SOAPActions, "https://" + host + "/issqn/wservice/". The environment's
// SoapAction of the services table, when given, is the host of that base
// for the leaders and Facundo, FGMaiss; Sam and PriMax have web services of
// their own.
struct TMembroWebFisco {
  std::string_view classe;
  bool v101;
  const char* host;
};
// The row of the class; the leader's for a class of no row.
const TMembroWebFisco& MembroWebFisco(std::string_view classe);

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
  // The SOAPAction base: the environment's host of the services table, else
  // the fixed base of the provider's member row.
  virtual std::string ObterUrlSoapAction();
  std::string ObterSoapActionEnvio() const;

 protected:
  // "https://" + the host of the provider's member row + "/issqn/wservice/".
  std::string EnderecoFixo() const;
  // The password as the field writer puts it in the emission's text.
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& caminho, const std::string& m);
};
using TFiscNFSeXWebserviceWebFisco101 = TFiscNFSeXWebserviceWebFisco;

// Every member of the family: the row's version picks the writer and the
// settings of 1.01, the row's name is the class name.
class TFiscNFSeProviderWebFisco : public TOwnLayoutProviderDe<TNFSeW_WebFisco, TNFSeR_WebFisco> {
 public:
  explicit TFiscNFSeProviderWebFisco(IFiscNFSeX& o, const TMembroWebFisco& m = MembroWebFisco({}))
      : TOwnLayoutProviderDe(o), FMembro(m) {}
  std::string NomeClasse() const override { return std::string(FMembro.classe); }
  // The row of a class of the family (see TProvedorMembro).
  static const auto& Membro(std::string_view classe) { return MembroWebFisco(classe); }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // The query by NFS-e number, the one kind of query the vendor answers.
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  // The issuer's checks of every message (X130, X119, X120, X133).
  bool ConferirEmitente(TNFSeWebserviceResponse& r);
  // A request: its element, the credentials, then its parameters (name, value).
  using TParametroWebFisco = std::pair<const char*, std::string>;
  std::string Pedido(const char* raiz, std::initializer_list<TParametroWebFisco> parametros);
  // A query's answer into the response; the note only when it is "OK".
  void TratarConsulta(TNFSeWebserviceResponse& r, std::string* numeroRps, std::string* codigo);
  const TMembroWebFisco& FMembro;
};

// The 1.01 leader: the leader over its row (the followers of 1.01 over theirs).
inline constexpr char kClasseWebFisco101[] = "TFiscNFSeProviderWebFisco101";
class TFiscNFSeProviderWebFisco101 : public TFiscNFSeProviderWebFisco {
 public:
  explicit TFiscNFSeProviderWebFisco101(IFiscNFSeX& o, const TMembroWebFisco& m = MembroWebFisco(kClasseWebFisco101))
      : TFiscNFSeProviderWebFisco(o, m) {}
};

}  // namespace quinvo::nfse
