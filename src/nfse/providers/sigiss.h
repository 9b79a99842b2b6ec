#pragma once
// SigISS: one RPS per SOAP 1.1 call in the RPC style. The SOAPAction is the
// municipality's namespace, "#" and the operation (GerarNota,
// ConsultarNotaPrestador / ConsultarNfseServicoPrestado, CancelarNota); the
// body is a flat snake_case document in "urn:sigiss_ws". Layouts 1.00, 1.01
// and 1.03 are one provider, writer and reader: a row of sigiss.cpp a
// version (its class name, its messages and switches) and one writer table
// whose rows say which versions have them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

// The password as the XML writer puts it in element text: "&", "<" and ">"
// escaped, quotes as they are.
std::string SenhaComoTexto(const std::string& senha);

// A query or cancellation document of one layout: the versions of its
// checks, the namespace it declares and its text, where {name} stands for a
// value, escaped ({ns} the namespace, {ccm} {cnpj} {cpf} {senha} the
// issuer's, {nota} {codigo} {motivo} {email} the request's).
struct TPedidoSigISS {
  uint8_t versao;
  const char* nameSpace;
  const char* documento;
};

class TNFSeW_SigISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The 1.03 document (its writer's class sets it).
  bool V103 = false;

 private:
  // The document's one group, its rows by the version.
  dfe::TFiscXmlNodePtr GerarDescricaoRps();
};

// 1.01's document is 1.00's; 1.03's has its own rows.
class TNFSeW_SigISS101 : public TNFSeW_SigISS {
 public:
  using TNFSeW_SigISS::TNFSeW_SigISS;
};
class TNFSeW_SigISS103 : public TNFSeW_SigISS {
 public:
  TNFSeW_SigISS103(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_SigISS(n, p) { V103 = true; }
};

class TNFSeR_SigISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

 private:
  // The documents by kind, from the root LerXml found (ANode); true when
  // read.
  bool LerXmlRps(const dfe::TFiscXmlNode* ANode);
  void LerDadosPrestador(const dfe::TFiscXmlNode* ANode);
  void LerDescricaoRps(const dfe::TFiscXmlNode* ANode);
  bool LerXmlNfse(const dfe::TFiscXmlNode* ANode);
  bool LerXmlEspelho(const dfe::TFiscXmlNode* ANode);
  // The name of the municipality of the address's code (and its state
  // when the address has none).
  void Municipio(TEndereco& e);
};

class TNFSeR_SigISS101 : public TNFSeR_SigISS {
 public:
  using TNFSeR_SigISS::TNFSeR_SigISS;
};
class TNFSeR_SigISS103 : public TNFSeR_SigISS {
 public:
  using TNFSeR_SigISS::TNFSeR_SigISS;
};

class TFiscNFSeXWebserviceSigISS : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("#GerarNota", m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("#ConsultarNotaPrestador", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar("#CancelarNota", m); }
  // The query's operation (1.03 has its own).

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The password as a document's text carries it (quotes left as they are).
  std::vector<std::string> FormasCredenciais() const override;
  // The call of the operation: its SOAPAction the namespace of the
  // environment's SOAPAction setting and the operation.
  std::string Chamar(const char* operacao, const std::string& m);
  // The namespace of the environment's SOAPAction setting.
  std::string ObterSoapAction() const;
};

// 1.03 queries the services rendered.
class TFiscNFSeXWebserviceSigISS103 : public TFiscNFSeXWebserviceSigISS {
 public:
  using TFiscNFSeXWebserviceSigISS::TFiscNFSeXWebserviceSigISS;
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("#ConsultarNfseServicoPrestado", m);
  }
};

class TFiscNFSeProviderSigISS : public TOwnLayoutProvider {
 public:
  // The provider of the version row of `classe` (the first row's for a
  // class of none).
  TFiscNFSeProviderSigISS(IFiscNFSeX& owner, std::string_view classe);
  std::string NomeClasse() const override { return FClasse; }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  // The answer's messages (root, response, list tag, item tag): errors, or
  // alerts where the server reports success.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& AListTag, const std::string& AMessageTag) override;
  // The server's xsi:type and SOAP-ENC decorations out, "&" escaped.
  static std::string LimparRetorno(const std::string& s);
  // The namespace of the 1.03 query and cancellation documents.
  static constexpr const char* kNameSpace103 = "https://issonline.sigiss.com.br/ws/v1_03";

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The message is the RPS itself; the RPS files written for the records
  // keep the password masked.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override { TratarRetornoNota(r, true); }
  // The query by NFS-e number (the other kinds are the base's).
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override { TratarRetornoNota(r, false); }

  // The query's or the cancellation's request: its checks (false at the
  // first that fails, its error added), then its document.
  bool Pedido(TNFSeWebserviceResponse& r, const TPedidoSigISS& pedido, bool cancelamento, const std::string& nota,
              const TInfCancelamento& k);
  // Issue and cancellation answers: messages, RetornoNota.
  void TratarRetornoNota(TNFSeWebserviceResponse& r, bool emissao);
  // The answer cleaned (LimparRetorno) into the response, then read as XML.
  void LerRetornoLimpo(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode*)>& ler);

 private:
  std::string FClasse;
};
// 1.01 and 1.03: their own documents (the query and cancellation requests
// are their version rows').
class TFiscNFSeProviderSigISS101 : public TFiscNFSeProviderSigISS {
 public:
  using TFiscNFSeProviderSigISS::TFiscNFSeProviderSigISS;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};
class TFiscNFSeProviderSigISS103 : public TFiscNFSeProviderSigISS {
 public:
  using TFiscNFSeProviderSigISS::TFiscNFSeProviderSigISS;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
};

// A provider of the SigISS version of `classe`, configured (P: the class or
// a class over it).
template <class P = TFiscNFSeProviderSigISS>
IFiscNFSeXProviderPtr CriarSigISS(IFiscNFSeX& owner, std::string_view classe) {
  auto p = std::make_shared<P>(owner, classe);
  p->Configuracao();
  return p;
}

}  // namespace quinvo::nfse
