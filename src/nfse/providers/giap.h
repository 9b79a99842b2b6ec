#pragma once
// Giap (1.00) and its follower Balker: the note as a small "notaFiscal"
// document of the vendor's own, posted without SOAP with the issuer's
// authorization headers. Later providers derive
// from these classes: their virtual steps stay as they are.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

class TNFSeW_Giap : public TNFSeWClass {
 public:
  TNFSeW_Giap(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeWClass(n, p) {}
  bool GerarXml() override;
  // Two decimals for the rate, four with the parameter "Aliquota4Casas".
  virtual void Configuracao();

 protected:
  virtual dfe::TFiscXmlNodePtr GerarDadosTomador();
  virtual dfe::TFiscXmlNodePtr GerarDetalheServico();
  virtual dfe::TFiscXmlNodePtr GerarItem();
  dfe::TFiscXmlNodePtr GerarDadosPrestador();
  dfe::TFiscXmlNodePtr GerarDadosServico();
  dfe::TFiscTipoCampo FormatoAliq = dfe::tcDe2;
};

class TNFSeW_Balker : public TNFSeW_Giap {
 public:
  using TNFSeW_Giap::TNFSeW_Giap;

 protected:
  dfe::TFiscXmlNodePtr GerarDadosTomador() override;
  dfe::TFiscXmlNodePtr GerarDetalheServico() override;
  dfe::TFiscXmlNodePtr GerarItem() override;
};

class TNFSeR_Giap : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz) { return LerXmlNfse(raiz); }
};

class TNFSeR_Balker : public TNFSeR_Giap {
 public:
  using TNFSeR_Giap::TNFSeR_Giap;
};

// Posts the message as it is with "Authorization" (InscMun-WSChaveAutoriz)
// and "postman-token" (WSChaveAutoriz); plain-text answers become one
// message of a "notaFiscal".
class TFiscNFSeXWebserviceGiap : public TFiscNFSeXWebserviceNoSoap {
 public:
  using TFiscNFSeXWebserviceNoSoap::TFiscNFSeXWebserviceNoSoap;
  std::string Recepcionar(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string Cancelar(const std::string& c, const std::string& m) override { return Chamar(m); }

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& m) {
    MsgOrig = m;
    return Executar({}, m, {}, {});
  }
};
using TFiscNFSeXWebserviceBalker = TFiscNFSeXWebserviceGiap;

class TFiscNFSeProviderGiap : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiap"; }
  void Configuracao() override;
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

class TFiscNFSeProviderBalker : public TFiscNFSeProviderGiap {
 public:
  using TFiscNFSeProviderGiap::TFiscNFSeProviderGiap;
  std::string NomeClasse() const override { return "TFiscNFSeProviderBalker"; }
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string SimNaoToStr(TnfseSimNao v) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string SimNaoDescricao(TnfseSimNao v) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
};

}  // namespace quinvo::nfse
