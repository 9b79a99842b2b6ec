#pragma once
// Prescon: an rpc/encoded SOAP 1.1 service of string parameters, two of
// them JSON texts (the invoice and its cancellation). A token request, the
// next NFS-e number, the send, the cancellation, and the issued NFS-e as
// XML by a GET with its authentication code. The service answers with
// codes that the provider's table describes.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/json_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

class TNFSeW_Prescon : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // The base's settings, the service item written as digits without its
  // left zero.
  void Configuracao() override;
  bool GerarXml() override;

 private:
  // The invoice: an array of its one object.
  json_layout::Json GerarJSONNota();
};

class TNFSeR_Prescon : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);

 private:
  // The groups of a returned note, each from its element under the root.
  void LerDadosPrestador(const dfe::TFiscXmlNode* raiz);
  void LerDadosTomador(const dfe::TFiscXmlNode* raiz);
  void LerEnderecoServico(const dfe::TFiscXmlNode* raiz);
  void LerDetalhesServico(const dfe::TFiscXmlNode* raiz);
  void LerTotais(const dfe::TFiscXmlNode* raiz);
};

// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosPrescon = servico_ws::Recepcionar | servico_ws::ConsultarNFSePorFaixa |
    servico_ws::Cancelar | servico_ws::GerarToken;
class TFiscNFSeXWebservicePrescon : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosPrescon> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& m) override;
};

class TFiscNFSeProviderPrescon : public TOwnLayoutProviderDe<TNFSeW_Prescon, TNFSeR_Prescon, TJsonLayoutProvider> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderPrescon"; }
  void Configuracao() override;
  // The description of an answer code of the service ("" for an unknown one).
  std::string ObterDescricaoErro(const std::string& codigo) const;
  // The answer texts of the element `resposta` that are no success, as
  // errors coded with the text.
  // The answer element's name comes as the list; the item name ("retorno") is not used.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& resposta,
                           const std::string& mensagem) override;

 protected:
  std::string ConverterQuebraDeLinha(const std::string& xml, const std::string& substituto) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // The query by range: the provider's next NFS-e number.
  void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);

 private:
  // The answer's frame: X201, the answer wrapped and parsed, its messages,
  // then `ler` with the answer element (null: `falta` reported).
  void LerResposta(TNFSeWebserviceResponse& r, const char* elemento, const char* codigo, const char* falta,
                   const std::function<void(const std::string& retorno)>& ler);
};

}  // namespace quinvo::nfse
