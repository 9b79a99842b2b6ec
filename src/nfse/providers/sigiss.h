#pragma once
// SigISS: one RPS per SOAP 1.1 call in the RPC style. The SOAPAction is the
// municipality's namespace, "#" and the operation (GerarNota,
// ConsultarNotaPrestador / ConsultarNfseServicoPrestado, CancelarNota); the
// body is a flat snake_case document in "urn:sigiss_ws". Layouts 1.00 and
// 1.01 share one writer table; 1.03 is the same table with its own switches.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

// The password as the XML writer puts it in element text: "&", "<" and ">"
// escaped, quotes as they are.
std::string SenhaComoTexto(const std::string& senha);

class TNFSeW_SigISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // Layout 1.03: the credentials' cpf and the rate, the place of service,
  // the RPS identification for every kind of RPS.
  virtual bool Layout103() const { return false; }
  dfe::TFiscXmlNodePtr GerarDescricaoRps();
};
class TNFSeW_SigISS101 : public TNFSeW_SigISS {
 public:
  using TNFSeW_SigISS::TNFSeW_SigISS;
};
class TNFSeW_SigISS103 : public TNFSeW_SigISS {
 public:
  using TNFSeW_SigISS::TNFSeW_SigISS;

 protected:
  bool Layout103() const override { return true; }
};

class TNFSeR_SigISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlEspelho(const dfe::TFiscXmlNode* raiz);

 private:
  void LerDadosPrestador(const dfe::TFiscXmlNode* raiz);
  void LerDescricaoRps(const dfe::TFiscXmlNode* raiz);
  std::string ComCRLF(const std::string& s) const;
  void Municipio(TEndereco& e);
};

class TFiscNFSeXWebserviceSigISS : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("#GerarNota", m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("#ConsultarNotaPrestador", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar("#CancelarNota", m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The password as a document's text carries it (quotes left as they are).
  std::vector<std::string> FormasCredenciais() const override;
  // The namespace of the environment's SOAPAction setting.
  std::string ObterSoapAction() const;
  std::string Chamar(const char* operacao, const std::string& m);
};
class TFiscNFSeXWebserviceSigISS103 : public TFiscNFSeXWebserviceSigISS {
 public:
  using TFiscNFSeXWebserviceSigISS::TFiscNFSeXWebserviceSigISS;
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Chamar("#ConsultarNfseServicoPrestado", m);
  }
};

class TFiscNFSeProviderSigISS : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSigISS"; }
  void Configuracao() override;
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  // The server's xsi:type and SOAP-ENC decorations out, "&" escaped.
  static std::string LimparRetorno(const std::string& s);

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The message is the RPS itself; the RPS files written for the records
  // keep the password masked.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  virtual void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r);
  // The credentials of the messages, trimmed (not escaped: the layout
  // inserts values as they stand, so a value with markup is escaped here).
  std::string Credencial(const std::string& v) const;
  std::string DadosPrestador() const;
  // Issue and cancellation answers: messages, RetornoNota.
  void TratarRetornoNota(TNFSeWebserviceResponse& r, bool emissao);
};

class TFiscNFSeProviderSigISS101 : public TFiscNFSeProviderSigISS {
 public:
  using TFiscNFSeProviderSigISS::TFiscNFSeProviderSigISS;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSigISS101"; }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

class TFiscNFSeProviderSigISS103 : public TFiscNFSeProviderSigISS {
 public:
  using TFiscNFSeProviderSigISS::TFiscNFSeProviderSigISS;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSigISS103"; }
  // The namespace of the 1.03 query and cancellation documents.
  static constexpr const char* kNameSpace103 = "https://issonline.sigiss.com.br/ws/v1_03";

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
};

}  // namespace quinvo::nfse
