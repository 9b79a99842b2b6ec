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
#include "nfse/providers/own_layout.h"
#include "nfse/provider/webservice.h"

namespace quinvo::nfse {

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Centi202(TNFSe& n, IFiscNFSeXProvider& p);
  void Configuracao() override;

 protected:
  dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override;
  dfe::TFiscXmlNodePtr GerarServico() override;
  dfe::TFiscXmlNodePtr GerarValores();
  dfe::TFiscXmlNodePtr GerarPrestador() override;

 private:
  void Linhas(dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas);
  dfe::TFiscXmlNodePtr GerarCondicaoPagamento();
  std::vector<dfe::TFiscXmlNodePtr> GerarParcelas();
  dfe::TFiscXmlNodePtr GerarDadosImovel();
  dfe::TFiscXmlNodePtr GerarDadosObra();
};

class TNFSeR_Centi202 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // An NFS-e from the root's Nfse (else the root); an RPS from the root.
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 protected:
  // The dates of a node: its Competencia as a date, its DataEmissao as a
  // moment (the RPS's and the note's).
  virtual dfe::TDateTime LerCompetencia(const dfe::TFiscXmlNode* n);
  virtual dfe::TDateTime LerDataEmissaoRps(const dfe::TFiscXmlNode* n);
  virtual dfe::TDateTime LerDataEmissao(const dfe::TFiscXmlNode* n);

 private:
  // Each group reader takes the parent node and reads its group element;
  // nothing without either.
  void Ler(const dfe::TFiscXmlNode* n, std::span<const TLinhaLida> linhas);
  void LerInfNfse(const dfe::TFiscXmlNode* pai);
  void LerValoresNfse(const dfe::TFiscXmlNode* pai);
  void LerDeclaracaoPrestacaoServico(const dfe::TFiscXmlNode* pai);
  void LerInfDeclaracaoPrestacaoServico(const dfe::TFiscXmlNode* pai);
  void LerRps(const dfe::TFiscXmlNode* pai);
  void LerIdentificacaoRps(const dfe::TFiscXmlNode* pai);
  void LerRpsSubstituido(const dfe::TFiscXmlNode* pai);
  void LerServico(const dfe::TFiscXmlNode* pai);
  void LerValores(const dfe::TFiscXmlNode* pai);
  void LerPrestador(const dfe::TFiscXmlNode* pai);
  void LerIdentificacaoPrestador(const dfe::TFiscXmlNode* pai);
  void LerEnderecoPrestador(const dfe::TFiscXmlNode* pai, const char* tag);
  void LerContatoPrestador(const dfe::TFiscXmlNode* pai);
  void LerTomador(const dfe::TFiscXmlNode* pai);
  void LerIdentificacaoTomador(const dfe::TFiscXmlNode* pai);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* pai);
  void LerContatoTomador(const dfe::TFiscXmlNode* pai);
  void LerIntermediario(const dfe::TFiscXmlNode* pai);
  void LerConstrucaoCivil(const dfe::TFiscXmlNode* pai);
  void LerDadosNotaNacional(const dfe::TFiscXmlNode* pai);
  static const TLinhaLida kInfNfse[], kValoresNfse[], kDadosNotaNacional[], kConstrucaoLida[], kRpsLido[],
      kValoresLidos[], kServicoLido[], kIdTomador[], kTomador[], kIntermediarioLido[], kPrestadorLido[],
      kDeclaracao[];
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

  void PrepararEmitir(TNFSeEmiteResponse& r);
  void TratarRetornoEmitir(TNFSeEmiteResponse& r);
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r);
  // The vendor's request around the verification code the ABRASF
  // preparation checked and wrote.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r);

 private:
  // The entries of a send answer and the first of a query answer (the
  // response types carry their own verification code).
  void LerNotasEmitidas(TNFSeEmiteResponse& r, const std::vector<const dfe::TFiscXmlNode*>& lista);
  void LerNotaConsultada(TNFSeConsultaNFSeporRpsResponse& r, const dfe::TFiscXmlNode* comp);
};

}  // namespace quinvo::nfse
