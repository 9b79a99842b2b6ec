#pragma once
// Centi 2.02: the ABRASF 2 declaration with the vendor's own Servico,
// Valores and Prestador groups and its payment, work and property groups;
// one RPS per request, signed in the exclusive canonical form, posted as
// the JSON of the message with the issuer's user and password; the
// vendor's answers read here.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/provider/webservice.h"

namespace quinvo::nfse {

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Centi202(TNFSe& n, IFiscNFSeXProvider& p);
  bool GerarXml() override;

 protected:
  dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override;
  dfe::TFiscXmlNodePtr GerarServico() override;

 private:
  // The rows into pai; a new element tag of pai with the rows in it.
  void Linhas(dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas);
  dfe::TFiscXmlNode* Grupo(dfe::TFiscXmlNode* pai, const char* tag, std::span<const dfe::grupo::TCampo> linhas = {});
  dfe::TFiscXmlNodePtr GerarPrestadorCenti();
  void GerarCondicaoPagamento(dfe::TFiscXmlNode* pai);
};

class TNFSeR_Centi202 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The groups the reading rows hand over (each does nothing without its
  // element).
  void LerValoresNfse(const dfe::TFiscXmlNode* n);
  void LerServico(const dfe::TFiscXmlNode* n);
  void LerPrestador(const dfe::TFiscXmlNode* n);
  void LerEndereco(const dfe::TFiscXmlNode* e, TEndereco& d, bool comPais);
};

class TFiscNFSeXWebserviceCenti202 : public TFiscNFSeXWebserviceRest2 {
 public:
  using TFiscNFSeXWebserviceRest2::TFiscNFSeXWebserviceRest2;
  // "Homologacao" in homologation, else empty.
  std::string Operacao() const;
  // The action text of a service ("GerarNfse", ...): the .NET service
  // namespace, "/IServiceNfse/", the service and Operacao.
  std::string Acao(const char* servico) const;
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    return Chamar("GerarNfse", "GerarNfseResposta", m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Chamar("ConsultarNfseRps", "ConsultarNfseRpsResposta", m);
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Chamar("CancelarNfse", "CancelarNfseResposta", m);
  }

 private:
  std::string Chamar(const char* servico, const char* resposta, const std::string& m);
};

class TFiscNFSeProviderCenti202 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderCenti202"; }
  void Configuracao() override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) override;
  // The vendor's schema namespace ("<host>/files/nfse.xsd").
  std::string NameSpaceCenti() const;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

 private:
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r);
  // The entries of a send answer and the first of a query answer.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r, const std::vector<const dfe::TFiscXmlNode*>& lista);
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, const dfe::TFiscXmlNode* comp);
};

}  // namespace quinvo::nfse
