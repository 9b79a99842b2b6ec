#pragma once
// Siappa: four SOAP 1.1 procedures of "issqnwebev3v2" (issue, query,
// cancellation, token), each message inside the procedure element as it
// stands; every request carries the issuer's registration sequence, CNPJ,
// password, token and the execution option ("T" test, "D" real).
#include <memory>
#include <string>

#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

class TNFSeW_Siappa : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_Siappa : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode*) { return false; }

 private:
  void LerTomador(const dfe::TFiscXmlNode* r);
};

class TFiscNFSeXWebserviceSiappa : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override { return Chamar("ws_gera_nfse_token", m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar("ws_consulta_nfse_token", m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar("ws_cancela_nfse_token", m); }
  std::string GerarToken(const std::string&, const std::string& m) override { return Chamar("ws_gera_token", m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The token in use and the one a token answer brings never reach a copy.
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& procedimento, const std::string& m);
};

class TFiscNFSeProviderSiappa : public TOwnLayoutProviderDe<TNFSeW_Siappa, TNFSeR_Siappa> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSiappa"; }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  // "T" in homologation, "D" in production.
  std::string DadosOpcExecucao() const { return FConfigGeral.Ambiente == dfe::taHomologacao ? "T" : "D"; }
  // The procedure's messages: `lista` the entries, `prefixo` their fields' prefix.
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& prefixo) override;
  // LF for every line break, then each as "&#10;".
  std::string ConverterQuebraDeLinha(const std::string& xml, const std::string& substituto) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  void PrepararGerarToken(TNFSeGerarTokenResponse& r);
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r);
  // The issuer's part of the query and cancellation messages (prefix "ws_00N").
  std::string Prestador(const std::string& prefixo) const;
};

}  // namespace quinvo::nfse
