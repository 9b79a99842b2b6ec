#pragma once
// ISSCambe: one RPS a call as a declaracaoPrestacaoServico document inside
// GeracaoNFSeRequest, the queries by range or period, SOAP 1.1 with an
// authentication header; the answers carry the NFS-e mirror (EspelhoXML).
#include <span>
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
  // The authentication header (the Cabecalho property) of the issuer's
  // settings, built each time it is read (values escaped).
  std::string GetCabecalho() const;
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
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& AListTag, const std::string& AMessageTag) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The RPS document unchanged.
  std::string EnvolverRps(const std::string& rps) override;
  // The message is the RPS document as the base step leaves it.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  // The send's answer: messages, number, link and the mirror.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The queries by a range of numbers and by a period go to
  // PrepararConsultaNFSeporFaixa; the others as the base does.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // The query's answer, read as the send's.
  void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;

 private:
  void LerResposta(TNFSeWebserviceResponse& r);
};

class TNFSeW_ISSCambe : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // The base defaults, then CR LF as the options' line break and the
  // spaces kept.
  void Configuracao() override;
  bool GerarXml() override;

 protected:
  // Each group of the declaration, field by field.
  dfe::TFiscXmlNodePtr GerarRPS();
  dfe::TFiscXmlNodePtr GerarDadosPrestador();
  dfe::TFiscXmlNodePtr GerarDadosTomador();
  dfe::TFiscXmlNodePtr GerarDemaisDados();

 private:
  dfe::TFiscXmlNodePtr GerarGrupo(const char* tag, std::span<const dfe::grupo::TCampo> linhas);
};

class TNFSeR_ISSCambe : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The NFS-e of the answer's mirror; a missing level reads nothing.
  bool LerXmlNfse(const dfe::TFiscXmlNode* ANode);
  // Nothing is read from an RPS.
  bool LerXmlRps(const dfe::TFiscXmlNode* ANode);

 protected:
  // Each group reader takes the node that holds its group; a missing group
  // is skipped.
  void LerIdentificacaoNFSe(const dfe::TFiscXmlNode* ANode);
  void LerCompetencia(const dfe::TFiscXmlNode* ANode);
  void LerSubstituicaoNFSe(const dfe::TFiscXmlNode* ANode);
  void LerDadosNFSe(const dfe::TFiscXmlNode* ANode);
  void LerDadosPrestador(const dfe::TFiscXmlNode* ANode);
  void LerDadosTomador(const dfe::TFiscXmlNode* ANode);
  void LerDemaisDados(const dfe::TFiscXmlNode* ANode);

 private:
  void LerGrupo(const dfe::TFiscXmlNode* grupo, std::span<const TLinhaLida> linhas);
};

}  // namespace quinvo::nfse
