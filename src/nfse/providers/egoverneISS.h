/*
 * Declares the writer, the reader, the SOAP 1.1 client and the provider of one municipal layout.
 * The provider takes the writer and the reader as template arguments of its base and makes its
 * client in CriarWebservice. Each service is split into a step that builds the request and a
 * TratarRetorno step that reads the answer, both working on the same response object. The client's
 * public calls differ in the operation name they hand to Chamar.
 */
#pragma once
// eGoverneISS: the note as the flat "NotaFiscal" data contract of a .NET
// SOAP service (its elements in alphabetical order, the taker and its
// address in contracts of their own), every call one "request" parameter
// carrying the issuer's authentication key.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_eGoverneISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  void Configuracao() override;

 private:
  // "Tomador" (null without the taker's document) and its address.
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
};

class TNFSeR_eGoverneISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // A note and an RPS of this layout, from their root.
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* r);

 private:
  void LerTomador(const dfe::TFiscXmlNode* r);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* tomador);
};

class TFiscNFSeXWebserviceeGoverneISS : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  // The first argument of these overrides is unnamed because it is not used: what reaches Chamar
  // is the operation name and the message m.
  std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar("RTC_EmitirNFELote", m); }
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("RTC_EmitirNFE", m); }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar("RTC_ConsultarLote", m); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("RTC_ConsultarNFE", m);
  }
  // This operation name has no "RTC_" prefix, unlike the four above, so the names cannot be built
  // from a common pattern.
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar("Cancelar", m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& op, const std::string& m);
};

class TFiscNFSeProvidereGoverneISS : public TOwnLayoutProviderDe<TNFSeW_eGoverneISS, TNFSeR_eGoverneISS> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProvidereGoverneISS"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& resultado,
                         const std::string&) override;

 protected:
  // The caller owns the client it gets back.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Chave() const;
  // The caller passes the names to look for, so one routine can serve answers that name these
  // parts differently.
  void LerNotas(TNFSeWebserviceResponse& r, const char* resultado, const char* lista, const char* item,
                const char* codigo, const char* link);
  // Belongs to the provider, not to a response: a value set in one call is still here in the next
  // one until it is overwritten.
  std::string FPCodigoLote;
};

}  // namespace quinvo::nfse
