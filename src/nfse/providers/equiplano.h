#pragma once
// Equiplano: an asynchronous batch of "rps" of the vendor's own vocabulary
// in "es:enviarLoteRpsEnvio", the batch status and batch queries, the
// queries by RPS and by number and the cancellation, every message signed
// and escaped inside an operation of the "ser" namespace.
#include <memory>
#include <string>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The vendor's message and service namespaces.
inline constexpr const char* kNameSpaceEquiplano = "http://www.equiplano.com.br/esnfs";
inline constexpr const char* kNameSpaceServicoEquiplano = "http://services.enfsws.es";

class TNFSeW_Equiplano : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_Equiplano : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n);
};

class TFiscNFSeXWebserviceEquiplano : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& c, const std::string& m) override {
    return Chamar("esRecepcionarLoteRps", c, "esEnviarLoteRpsResposta", m);
  }
  std::string ConsultarSituacao(const std::string& c, const std::string& m) override {
    return Chamar("esConsultarSituacaoLoteRps", c, "esConsultarSituacaoLoteRpsResposta", m);
  }
  std::string ConsultarLote(const std::string& c, const std::string& m) override {
    return Chamar("esConsultarLoteRps", c, "esConsultarLoteRpsResposta", m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("esConsultarNfsePorRps", "1", "esConsultarNfsePorRpsResposta", m);
  }
  std::string ConsultarNFSe(const std::string& c, const std::string& m) override {
    return Chamar("esConsultarNfse", c, "esConsultarNfseResposta", m);
  }
  std::string Cancelar(const std::string& c, const std::string& m) override {
    return Chamar("esCancelarNfse", c, "esCancelarNfseResposta", m);
  }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const char* operacao, const std::string& versao, const char* resposta, const std::string& m);
};

class TFiscNFSeProviderEquiplano : public TOwnLayoutProviderDe<TNFSeW_Equiplano, TNFSeR_Equiplano> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderEquiplano"; }
  void Configuracao() override;
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) override;
  // The answers' error list: each item of the list element (or of the node
  // itself) with its code and text.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Prestador();
  std::string Lote(const char* raiz, TNFSeWebserviceResponse& r, const std::string& protocolo);
  // The answer's root with its message list read; null when there is none.
  void Ler(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode*)>& f);
  // The first note with that RPS number (only the component's last one
  // when asked) stored as the composed document of a returned element.
  void Guardar(const std::string& rps, const std::string& resposta, bool ultima);
  // The stored note: the returned note's own elements and the RPS's.
  static std::string MontarXmlNfse(const std::string& rps, const std::string& resposta);
  std::string FpCodigoCidade;
};

}  // namespace quinvo::nfse
