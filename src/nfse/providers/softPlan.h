#pragma once
// SoftPlan: XML over REST. Each RPS is one signed "xmlProcessamentoNfpse"
// posted to "/processamento/notas/processa" (the substitute
// "xmlProcessamentoNfpseSubstituta"), the cancellation a signed
// "xmlCancelamentoNfpse"; queries are GETs on paths that carry their keys.
// Every call but the token's carries the bearer token of the component's
// last GerarToken, obtained by an OAuth password grant.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

class TNFSeW_SoftPlan : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // The processing document of a note, and of a note that replaces another.
  dfe::TFiscXmlNodePtr GerarXmlProcessamento(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarXmlSubstituta(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarDocumento(const char* raiz, const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarItensServico(const TLinhaCtx& c);
  dfe::TFiscXmlNodePtr GerarItemServico(const TLinhaCtx& c, const TItemServicoCollectionItem& i);
};

class TNFSeR_SoftPlan : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 private:
  void LerItensServico(const dfe::TFiscXmlNode* raiz);
};

// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosSoftPlan = servico_ws::GerarNFSe | servico_ws::Cancelar |
    servico_ws::SubstituirNFSe | servico_ws::GerarToken | servico_ws::ConsultarNFSe | servico_ws::ConsultarDFe;
class TFiscNFSeXWebserviceSoftPlan : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceRest, kServicosSoftPlan> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  // The token, the Basic key and the grant's percent-encoded values.
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& m) override;
};

class TFiscNFSeProviderSoftPlan : public TOwnLayoutProviderDe<TNFSeW_SoftPlan, TNFSeR_SoftPlan> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSoftPlan"; }
  void Configuracao() override;
  // The cancellation of a substitution goes unsigned inside it; the signing
  // switch of later cancellations is restored when it ends.
  void SubstituiNFSe() override;
  // The grant's values never stay in an error text.
  void GerarToken() override;
  // Basic key of the token call: Base64 of "client id:client secret" (Windows-1252).
  static std::string ChaveBasica(const std::string& id, const std::string& segredo);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override { TratarRetornoNota(r, "numeroSerie", &r.CodigoVerificacao); }
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
    TratarRetornoNota(r, "numeroSerie", &r.CodigoVerificacao);
  }
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;

 private:
  // The notes written, signed (doc and signed element `elemento`), stored and joined.
  bool MontarRps(TNFSeWebserviceResponse& r, const char* elemento, int maximo, bool assinar, bool substituicao);
  // `proprio`: the service's own verification-code field, given the answer's too.
  void TratarRetornoNota(TNFSeWebserviceResponse& r, const char* numero, std::string* proprio);
  // The answer's "message", an error.
  // The root's child named `mensagem` ("message"); no list element.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& lista, const std::string& mensagem) override;
  // The JSON error answer: one error, its code and description.
  void LerErroJson(const nlohmann::json& j, TNFSeWebserviceResponse& r);
  // The query's note: its fields into the response; its id for the download.
  long long LerNotaJson(const nlohmann::json& nota, TNFSeWebserviceResponse& r);
  // The note's XML by its id (the component's download), into the response.
  void BaixarXmlNota(TNFSeWebserviceResponse& r, long long id);
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);
  void PrepararConsultarDFe(TNFSeConsultarDFeResponse& r);
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r);
  // The path of a call, its body's type and its method (a POST of XML unless told).
  void Rota(const std::string& caminho, const char* mime = "application/xml", const char* metodo = "POST");
  // The returned note (the RPS of the answer's number) kept and stored.
  void GuardarNota(const TNFSeWebserviceResponse& r, const dfe::TFiscXmlNode* raiz);

  std::string FpPath, FpMethod = "POST", FpMimeType;
  bool FEmSubstituicao = false;
};

}  // namespace quinvo::nfse
