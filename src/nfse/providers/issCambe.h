#pragma once
// ISSCambe: one RPS a call as a declaracaoPrestacaoServico document inside
// GeracaoNFSeRequest, the queries by range or period, SOAP 1.1 with an
// authentication header; the answers carry the NFS-e mirror (EspelhoXML).
#include <string>

#include "nfse/provider/provider_base.h"
#include "nfse/provider/provider_proprio.h"
#include "nfse/provider/webservice.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

// The municipality's NFS-e host when the services table names no namespace.
inline constexpr const char* kHostISSCambe = "https://nfse.cambe.pr.gov.br";

class TFiscNFSeXWebserviceISSCambe : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Host = kHostISSCambe;
  // The authentication header of the issuer's settings (values escaped).
  std::string Cabecalho() const;
  std::string GerarNFSe(const std::string& c, const std::string& m) override;
  std::string ConsultarNFSePorFaixa(const std::string& c, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Operar(const char* elemento, const std::string& msg);
};

class TFiscNFSeProviderISSCambe : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSCambe"; }
  void Configuracao() override;
  std::string TipoPessoaToStr(TTipoPessoa v) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, std::string_view s) override;
  std::string SituacaoTribToStr(TSituacaoTrib v) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, std::string_view s) override;
  // The messages with text of the answer's list, as errors.
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The message is the RPS document as the base step leaves it.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The queries by a range of numbers and by a period; the others refused.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

 private:
  // The send's and the query's answer: messages, number, link and the mirror.
  void LerResposta(TNFSeWebserviceResponse& r);
};

class TNFSeW_ISSCambe : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_ISSCambe : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

 private:
  void LerXmlNfse(const dfe::TFiscXmlNode* n);
};

}  // namespace quinvo::nfse
