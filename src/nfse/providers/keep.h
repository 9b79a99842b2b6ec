#pragma once
// Keep: a JSON REST service with a bearer token. One NFS-e per call: the
// taker registered first ("/tomadores"), then the service ("/nfse"); the
// cancellation by the note's access key.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/providers/json_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_Keep : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // The taker's object and the service's, built group by group in the
  // order of its members.
  json_layout::Json GerarJSONTomador();
  json_layout::Json GerarJSONDps();
  void GerarJSONDadosGerais(json_layout::Json& dps);
  void GerarJSONLocalidades(json_layout::Json& dps);
  void GerarJSONTributacao(json_layout::Json& dps);
  void GerarJSONBeneficioRps(json_layout::Json& dps);
  void GerarJSONComExtLocacao(json_layout::Json& dps);
  void GerarJSONObraEvento(json_layout::Json& dps);
  void GerarJSONEnderecoServico(json_layout::Json& dps);
  void GerarJSONDescricao(json_layout::Json& dps);
  void GerarJSONDeducoes(json_layout::Json& dps);
  void GerarGrupo(json_layout::Json& dps, std::span<const json_layout::TMembro> grupo);
};

class TNFSeR_Keep : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

 private:
  void LerJSONTomador(const json_layout::Json& o);
  void LerJSONDps(const json_layout::Json& o);
  void LerJSONNfse(const json_layout::Json& o);
  void LerJSONDeducoes(const json_layout::Json& o);
  // The values derived after the service's: the withholding, the federal
  // retentions, the net and the total.
  void LerJSONValores();
};

class TFiscNFSeXWebserviceKeep : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string GerarToken(const std::string&, const std::string& m) override;
  std::string GerarNFSe(const std::string&, const std::string& m) override;
  std::string Cancelar(const std::string&, const std::string& m) override;
  // The taker to register before the issue and the registration's URL.
  std::string FTomador, FURLTomador;
  // A JSON answer whose "codigo" is 200 or 204.
  static bool RetornoOk(const std::string& resposta);

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  // The municipality parameter "AliasCidade", else the access key.
  std::string ObterEntidade() const;
  // The method of the call in progress, set by each service.
  TMetodo FpMetodo = tmGerar;
};

class TFiscNFSeProviderKeep : public TOwnLayoutProviderDe<TNFSeW_Keep, TNFSeR_Keep, TJsonLayoutProvider> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderKeep"; }
  void Configuracao() override;
  // The answer's error (none without "codigo" and "message", none for 200
  // and 204; 201 and 202 clear the stored token).
  void TratarErros(const json_layout::Json& j, TNFSeWebserviceResponse& r);
  // The component's token response, which the provider keeps up.
  TNFSeGerarTokenResponse& GerarTokenResponse();

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);

 private:
  // A missing or expired token renewed; false (errors in r) when none.
  bool VerificarToken(TNFSeWebserviceResponse& r);
  // The answer's frame: its errors (TratarErros), else ler; Sucesso when
  // there is none.
  void LerRespostaKeep(TNFSeWebserviceResponse& r, const std::function<void(const json_layout::Json&)>& ler);
  // The path and the HTTP method of the next call, and the taker to
  // register before the issue.
  std::string FpPath, FpMethod, FpTomador;
};

}  // namespace quinvo::nfse
