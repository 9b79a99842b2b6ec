#pragma once
// SmarAPD 1.00: the "nfd" document of each RPS joined in "tbnfd", sent
// asynchronously over SOAP 1.1 as escaped text with the user's CPF and a
// password hash ("sil:nfdEntrada"); the batch queried by its receipt
// ("sil:nfdSaida"), the verification link ("sil:urlNfd") and the signed
// cancellation ("sil:nfdEntradaCancelar"). Answers hold "return" elements.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The namespace of the vendor's messages and SOAP bodies.
inline constexpr const char* kNameSpaceSmarAPD = "http://webservice.smarapd.com.br/";

// Base64 of the SHA-1 of the password upper-cased in Windows-1252.
std::string HashSenhaSmarAPD(const std::string& senha);

class TNFSeW_SmarAPD : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // "tbfatura" with a "fatura" per instalment; "tbservico" with a "servico"
  // per service item.
  dfe::TFiscXmlNodePtr GerarXMLTbFatura();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaFaturas();
  dfe::TFiscXmlNodePtr GerarXMLTbServico();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaServicos();
  std::vector<dfe::TFiscXmlNodePtr> GerarLista(const char* item, std::span<const dfe::grupo::TCampo> linhas, int total);
};

class TNFSeR_SmarAPD : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 private:
  void LerItens(const dfe::TFiscXmlNode* nota);
  void LerTbFatura(const dfe::TFiscXmlNode* raiz);
  void LerFaturas(const dfe::TFiscXmlNode* tbfatura);
  void LerTbServico(const dfe::TFiscXmlNode* raiz);
  void LerServicos(const dfe::TFiscXmlNode* tbservico);
};

class TFiscNFSeXWebserviceSmarAPD : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override;
  std::string ConsultarLote(const std::string&, const std::string& m) override;
  std::string ConsultarLinkNFSe(const std::string&, const std::string& m) override;
  std::string Cancelar(const std::string&, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string MontarIdentificacaoUsuario() const;
  std::string Chamar(const char* operacao, const std::string& conteudo, const std::string& m, bool usuario);
};

class TFiscNFSeProviderSmarAPD : public TOwnLayoutProviderDe<TNFSeW_SmarAPD, TNFSeR_SmarAPD> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSmarAPD"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override { return EnvolverPrimeiro(rps, "nfd"); }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // The answer's frame: X201, the "return" messages, then `ler` (the call
  // sets Sucesso from the errors afterwards).
  void TratarRetornoSmarAPD(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode*)>& ler);
};

}  // namespace quinvo::nfse
