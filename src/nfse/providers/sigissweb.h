#pragma once
// SigISSWeb: a REST service. A JSON login answers a bearer token; the note
// operations exchange the flat "notafiscal" XML document with that token
// as the Authorization header (issue by POST, query by RPS and cancellation
// by GET with their data in the path).
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_SigISSWeb : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_SigISSWeb : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* ANode);
  bool LerXmlRps(const dfe::TFiscXmlNode* ANode);
  // The RPS's works and intermediary.
  void LerConstrucaoCivil(const dfe::TFiscXmlNode* ANode);
  void LerIntermediario(const dfe::TFiscXmlNode* ANode);

 private:
  void LerComum(const dfe::TFiscXmlNode* raiz);
};

class TFiscNFSeXWebserviceSigISSWeb : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string GerarToken(const std::string&, const std::string& m) override { return Chamar(false, m); }
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar(true, m); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Chamar(true, m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar(true, m); }

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  // Its reader finds no message in a server's error page: refused, never a success.
  bool RecusaPaginaHtml() const override { return true; }
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The password as the login's JSON carries it, the stored token and the
  // token a login answer brings: masked in the copies.
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(bool comToken, const std::string& m);
  bool FAjustaSetHeader = false;
};

class TFiscNFSeProviderSigISSWeb : public TOwnLayoutProviderDe<TNFSeW_SigISSWeb, TNFSeR_SigISSWeb> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSigISSWeb"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string TributacaoToStr(TTributacao v) override;
  TTributacao StrToTributacao(bool& ok, std::string_view s) override;
  std::string TributacaoDescricao(TTributacao v) override;
  // The content of the first "descricao" element of a text (any letter
  // case or prefix); empty without one.
  static std::string Descricao(const std::string& texto);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);

 private:
  // The note of an issue or query answer: its identification into the
  // response, then, without errors, the answer stored as the note's NFS-e.
  void TratarNota(TNFSeWebserviceResponse& r, std::string& codigo, std::string& numeroRps, std::string& serieRps,
                  TNFSeCancelamento* cancelamento);
  std::string FpPath, FpMethod = "POST", FpMimeType = "application/json";
  // The path, method and content type of the next call.
  void Chamada(std::string caminho, const char* metodo, const char* mime);
};

}  // namespace quinvo::nfse
