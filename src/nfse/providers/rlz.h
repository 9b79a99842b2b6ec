#pragma once
// RLZ: one RPS ("nota") per SOAP 1.1 call of "urn:server.issqn", the document
// escaped as the text of "params" ("gravaNotaXML"); the notes of a month by
// "listarNotasXML". RLZ 2.03 is a provider row (rlz.inc); its national API
// the national classes with the vendor's schema folder.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_RLZ : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // "servicos" with a "servico" per item (GerarServico).
  dfe::TFiscXmlNodePtr GerarServicos();
  dfe::TFiscXmlNodePtr GerarServico(const TItemServicoCollectionItem& i);
  dfe::TFiscXmlNodePtr GerarTomador(const TLinhaCtx& c);
};

class TNFSeR_RLZ : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);

 private:
  void LerServicos(const dfe::TFiscXmlNode* raiz);
  void LerPrestador(const dfe::TFiscXmlNode* r);
  void LerTomador(const dfe::TFiscXmlNode* r);
  void LerPessoa(const dfe::TFiscXmlNode* raiz, const char* tag, std::string& razao, std::string& im,
                 std::string& cpfCnpj, TEndereco& e);
};

class TFiscNFSeXWebserviceRLZ : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("gravaNotaXML", m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar("listarNotasXML", m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const char* operacao, const std::string& m);
};

class TFiscNFSeProviderRLZ : public TOwnLayoutProviderDe<TNFSeW_RLZ, TNFSeR_RLZ> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderRLZ"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
};

}  // namespace quinvo::nfse
