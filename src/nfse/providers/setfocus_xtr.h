#pragma once
// Setfocus and XTRTecnologia: JSON REST services of the "DadosNfse"
// layout (Bauhaus's answers and queries), each with its own request, its
// own headers and its own message list.
//  - Setfocus: {"gerarNfse": ...}, the access key and the environment's
//    token in headers, answers wrapped as {"JsonRetornado": ...}, the
//    NFS-e's XML packed in "XmlCompactado".
//  - XTRTecnologia: one flat object with the user and the token, the
//    authorisation key as "Authorization".
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/bauhaus.h"

namespace quinvo::nfse {

class TNFSeW_Setfocus : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // The request and its groups.
  json_layout::Json GerarJSONGerarNfse();
  json_layout::Json GerarJSONServico();
  json_layout::Json GerarJSONObras();
  json_layout::Json GerarJSONTomadorServico();
  json_layout::Json GerarJSONEndereco();
  json_layout::Json GerarJSONValorServico();
};

class TNFSeW_XTRTecnologia : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The homologation token the request carries in place of the access key.
  std::string TokenHomologacao;

 private:
  // The flat request and its list of items.
  json_layout::Json GerarJSONNota();
  json_layout::Json GerarJSONItens();
};

// eISS's reading with the RPS's date set as the note's too.
class TNFSeR_Setfocus : public TNFSeR_Bauhaus {
 public:
  TNFSeR_Setfocus(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeR_Bauhaus(n, p) { FLeiauteEISS = true; }
};

// eISS's reading without the service's description.
class TNFSeR_XTRTecnologia : public TNFSeR_Bauhaus {
 public:
  TNFSeR_XTRTecnologia(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeR_Bauhaus(n, p) {
    FDataSoDoRps = FSemDescricaoServico = FLeiauteEISS = true;
  }
};

class TFiscNFSeXWebserviceSetfocus : public TFiscNFSeXWebserviceBauhaus {
 public:
  using TFiscNFSeXWebserviceBauhaus::TFiscNFSeXWebserviceBauhaus;

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TFiscNFSeXWebserviceXTRTecnologia : public TFiscNFSeXWebserviceBauhaus {
 public:
  using TFiscNFSeXWebserviceBauhaus::TFiscNFSeXWebserviceBauhaus;
  // Bauhaus's calls but the substitution, which this vendor has not.
  std::string SubstituirNFSe(const std::string& c, const std::string& m) override {
    return TFiscNFSeXWebserviceRest::SubstituirNFSe(c, m);
  }

 protected:
  std::vector<std::string> FormasCredenciais() const override;
};

class TFiscNFSeProviderSetfocus : public TFiscNFSeProviderBauhaus {
 public:
  using TFiscNFSeProviderBauhaus::TFiscNFSeProviderBauhaus;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSetfocus"; }
  void Configuracao() override;

 protected:
  void LerErros(const json_layout::Json& j, TNFSeWebserviceResponse& r) override;
  const json_layout::Json& Raiz(const json_layout::Json& j) const override;
  bool Embrulhado() const override { return true; }
  std::string CaminhoEmissao() const override { return "/setfocus/integracao/nfse/gerar/rps"; }
  bool AnexoSemCabecalho() const override { return true; }
  bool KeepsAnswerWithoutData() const override { return true; }
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The messages of "JsonRetornado": its list "erros", or itself.
  void LerErrosJson(const json_layout::Json& j, TNFSeWebserviceResponse& r);

 private:
  static void ProcessarErros(const json_layout::Json& o, TNFSeWebserviceResponse& r);
  static void ProcessarListaErros(const json_layout::Json& l, TNFSeWebserviceResponse& r);
  static void ProcessarErro(const json_layout::Json& e, TNFSeWebserviceResponse& r);
};

class TFiscNFSeProviderXTRTecnologia : public TFiscNFSeProviderBauhaus {
 public:
  using TFiscNFSeProviderBauhaus::TFiscNFSeProviderBauhaus;
  std::string NomeClasse() const override { return "TFiscNFSeProviderXTRTecnologia"; }
  void Configuracao() override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  // The homologation token: the municipality's or provider's parameter
  // "TokenHomologacao" (no built-in value).
  std::string TokenHomologacao() const;

 protected:
  void LerErros(const json_layout::Json& j, TNFSeWebserviceResponse& r) override;
  // The trimmed "message" as the code, the trimmed "dados" its text.
  void LerErrosJson(const json_layout::Json& j, TNFSeWebserviceResponse& r);
  bool LeAnexo() const override { return false; }
  bool KeepsAnswerWithoutData() const override { return true; }
  std::vector<std::string> SegredosDoDocumento() const override;
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // No substitution: the own layout's refusal.
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override { TJsonLayoutProvider::PrepararSubstituiNFSe(r); }
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override {
    TJsonLayoutProvider::TratarRetornoSubstituiNFSe(r);
  }
};

}  // namespace quinvo::nfse
