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

  // A group of the declaration: its element ("": what it writes goes to the
  // parent), when it is written (null: always), then in this order what the
  // writer adds, its rows and its child groups.
  struct TGrupo {
    const char* tag;
    std::span<const dfe::grupo::TCampo> linhas;
    std::span<const TGrupo> filhos = {};
    bool (*quando)(const TNFSe& n) = nullptr;
    void (*gancho)(TNFSeW_Centi202& w, dfe::TFiscXmlNode* e) = nullptr;
  };

 protected:
  dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override;

 private:
  void Linhas(dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas);
  void Grupos(dfe::TFiscXmlNode* pai, std::span<const TGrupo> grupos);
  void GerarParcelas(dfe::TFiscXmlNode* pai);
  static const TGrupo kFederalGrupo[], kServico[], kPrestador[], kCondicao[], kDeclaracao[];
};

class TNFSeR_Centi202 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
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
  // The entries of a send answer and the first of a query answer (the
  // response types carry their own verification code).
  void LerNotasEmitidas(TNFSeEmiteResponse& r, const std::vector<const dfe::TFiscXmlNode*>& lista);
  void LerNotaConsultada(TNFSeConsultaNFSeporRpsResponse& r, const dfe::TFiscXmlNode* comp);
};

}  // namespace quinvo::nfse
