#pragma once
// Governa (layouts 1.00 and 1.01): the flat "ts..." RPS of the vendor in
// "tcRps", the batch, the query by RPS and the cancellation as texts of the
// vendor's own identified by the municipal registration, the file-layout
// version and the access key, each escaped as the "pArquivoXML" parameter
// of a .NET SOAP operation.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_Governa : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  dfe::TFiscXmlNodePtr GerarInfRps();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaItens();
  dfe::TFiscXmlNodePtr GerarItensRps();
};

class TNFSeR_Governa : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 private:
  void LerItensRps(const dfe::TFiscXmlNode* inf);
};

class TFiscNFSeXWebserviceGoverna : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override {
    return Chamar("RecepcionarLoteRps", "tcRetornoLoteRps", m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("RecepcionarConsultaRPS", "tcRetornoConsultaRPS", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("RecepcionarLoteNotasCanceladas", "tcRetornoLoteCancelamento", m);
  }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The access key as the parameter carries it (escaped twice).
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& operacao, const char* resposta, const std::string& m);
};

class TFiscNFSeProviderGoverna : public TOwnLayoutProviderDe<TNFSeW_Governa, TNFSeR_Governa> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGoverna"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  // The .NET service namespace (ending in "/").
  std::string NameSpaceServico() const;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // tsCodCadBic, tsVrsArq and tsChvAcs, the values escaped.
  std::string Identificacao();
  std::string FpVersaoArquivo;
};

}  // namespace quinvo::nfse
