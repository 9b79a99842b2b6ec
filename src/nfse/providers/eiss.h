#pragma once
// eISS: a JSON REST service. A batch of RPS goes as the Base64 text of
// {"Notas":[...]} with the bearer token of the component's last token
// request; the token request sends the access key.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/bauhaus.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_eISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // The note's object, its taker and its items.
  json_layout::Json GerarJSONNotaFiscal();
  json_layout::Json GerarJSONTomador();
  json_layout::Json GerarJSONItens();
};

// The layout's eISS reading, with the RPS's date kept as the RPS's only
// (the INI form is the layout's, with its eISS switches).
class TNFSeR_eISS : public TNFSeR_Bauhaus {
 public:
  TNFSeR_eISS(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeR_Bauhaus(n, p) { FDataSoDoRps = FLeiauteEISS = true; }
  bool LerXml() override;
  // The NFS-e ("DadosNfse") and the RPS ("DadosNota") of the text with its
  // accents removed; false without the object.
  bool LerJsonNfse(const std::string& t);
  bool LerJsonRps(const std::string& t);

 private:
  // The routines over the note's object o (on the layout's tables, in
  // bauhaus.cpp).
  void LerDadosServico(const json_layout::Json& o, bool nfse);
  void LerCancelamento(const json_layout::Json& o);
  void LerPrestador(const json_layout::Json& o);
  void LerPrestadorRps(const json_layout::Json& o);
  void LerTomador(const json_layout::Json& o);
  void LerIdentificacaoRps(const json_layout::Json& o);
  void LerServicos(const json_layout::Json& o);
  void LerEndereco(const json_layout::Json& o, TEndereco& e);
  void LerContato(const json_layout::Json& o, TContato& c);
};

class TFiscNFSeXWebserviceeISS : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string Recepcionar(const std::string&, const std::string& m) override;
  std::string GerarToken(const std::string&, const std::string& m) override;

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  TMetodo FpMetodo = tmRecepcionar;
};

class TFiscNFSeProvidereISS : public TOwnLayoutProviderDe<TNFSeW_eISS, TNFSeR_eISS, TJsonLayoutProvider> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProvidereISS"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  std::string EnvolverRps(const std::string& rps) override { return rps + ","; }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);

 private:
  std::string FpPath, FpMethod = "POST", FpMimeType = "application/json";
};

}  // namespace quinvo::nfse
