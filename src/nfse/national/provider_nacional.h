#pragma once
// The provider of the national NFS-e system: one signed DPS, packed in JSON,
// to the national REST API, which answers with the NFS-e packed the same
// way; events, queries of a DPS, of an NFS-e by key, the DF-e distribution
// and the DANFSe over the same API.
#include <string>
#include <vector>

#include "nfse/provider/provider_proprio.h"
#include "nfse/provider/webservice.h"
#include "nlohmann/json_fwd.hpp"

namespace quinvo::nfse {

// The national namespace of the DPS, NFS-e and event documents.
inline constexpr const char* kNameSpaceNFSeNacional = "http://www.sped.fazenda.gov.br/nfse";

class TFiscNFSeXWebservicePadraoNacional : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string GerarNFSe(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string EnviarEvento(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarNFSePorChave(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarEvento(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarDFe(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ConsultarParam(const std::string& c, const std::string& m) override { return Chamar(m); }
  std::string ObterDANFSE(const std::string& c, const std::string& m) override { return Chamar(m); }

 protected:
  // A PDF or JSON passes; anything else becomes one error E9999 whose
  // description is the whole answer.
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& m) {
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }
};

class TFiscNFSeProviderPadraoNacional : public TFiscNFSeProviderProprio {
 public:
  using TFiscNFSeProviderProprio::TFiscNFSeProviderProprio;
  std::string NomeClasse() const override { return "TFiscNFSeProviderPadraoNacional"; }
  void Configuracao() override;
  std::string GetSchemaPath() override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;
  // The codes of the line above read back ("" and unknown: retNenhum, ok false).
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) override;
  // The layout version of the current environment ("1.02" under NT 009.1.02).
  std::string VersaoXMLAmbiente();

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override;
  // The error and alert lists of a JSON answer.
  virtual void LerMensagensJson(const nlohmann::json& j, TNFSeWebserviceResponse& r);
  // The same lists, under the name the vendors' variants of this API read
  // them by.
  void LerErrosJson(const nlohmann::json& j, TNFSeWebserviceResponse& r) { LerMensagensJson(j, r); }
  // One entry of those lists: its code, description and complement.
  virtual void LerMensagemJson(const nlohmann::json& o, std::string& codigo, std::string& descricao,
                               std::string& complemento);

  std::string FPath, FMethod = "POST", FChave;
  // The path of the query of a DPS by its identifier.
  std::string FPathDps = "/dps/";
  int FpTipoConsultaEvento = 1;

 private:
  void PrepararEmitir(TNFSeEmiteResponse& r);
  // The path of the municipal parameters asked for.
  void PrepararConsultarParam(TNFSeConsultarParamResponse& c);
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r);
  // The path of the events asked for: one event, one type, or all.
  void PrepararConsultarEvento(TNFSeConsultarEventoResponse& c);
  void TratarRetornoEmitir(TNFSeEmiteResponse& r, const nlohmann::json& j);
  // An authorised event document into the response's event fields (and,
  // for the event answers, the document and the note's situation).
  void TratarRetornoEvento(TNFSeWebserviceResponse& r, const std::string& xml, bool situacao = true);
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r, const nlohmann::json& j);
  // The municipal parameters of the answer as labelled text lines.
  void TratarRetornoConsultarParam(TNFSeConsultarParamResponse& r, const nlohmann::json& j);
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r, const nlohmann::json& j);
  void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& r, const nlohmann::json& j);
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r);
};

// The escaped angle brackets of an answer document as square brackets.
std::string TrocarMenorMaiorPorColchetes(std::string s);

}  // namespace quinvo::nfse
