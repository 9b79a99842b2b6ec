#pragma once
// Agili: the RPS as an "InfDeclaracaoPrestacaoServico" of the vendor's own
// layout (1.00), every message plain XML posted without SOAP, each holding
// the municipality's CNPJ ("UnidadeGestora") and the issuer's key
// ("ChaveDigital"); the note also travels as INI text.
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

class TNFSeW_Agili : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The municipality's parameters of the document: the name of 1.00's
  // activity element ("NomeTagAtividadeEconomica", the CNAE's by default)
  // and the occurrences (1, or -1 when "NaoGerarTag" names them) of the
  // service items' "CodigoCnae" and "ItemLei116".
  void Configuracao() override;
  std::string FpAtividadeEconomica;
  int FpNrOcorrCodigoCnae = 1, FpNrOcorrItemLei116 = 1;
  // Seven digits as "99.9.9-9.99", anything else its digits.
  static std::string FormatarCnae(const std::string& cnae);
  // The digits as a number, "." before the last two: 0107 -> 1.07, 7 -> 7.
  static std::string FormatarItemLei116(const std::string& codigo);
};

class TNFSeR_Agili : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerIni() override;
  // "ItemLei116" as the service list knows it: 1401 -> 14.01, 107 -> 01.07,
  // 7 -> 07.01.
  static std::string NormatizarItemLei116(const std::string& codigo);

 private:
  // The last service item's CNAE and list item (normalised) read, and the
  // kind of note the INI text names.
  std::string FpCodCNAE, FpCodLCServ, FpTipoXML;
};

// Every service posted as it is with an empty SOAPAction; an answer that is
// no XML arrives as the text of an element "a".
// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosAgili = servico_ws::Recepcionar | servico_ws::GerarNFSe |
    servico_ws::ConsultarLote | servico_ws::ConsultarNFSePorRps | servico_ws::ConsultarNFSePorFaixa |
    servico_ws::Cancelar | servico_ws::SubstituirNFSe;
class TFiscNFSeXWebserviceAgili : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceNoSoap, kServicosAgili> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

// A request of the vendor and its answer as a row (see agili.cpp).
struct TPedidoAgili;

class TFiscNFSeProviderAgili : public TOwnLayoutProviderDe<TNFSeW_Agili, TNFSeR_Agili> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderAgili"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) override;
  // rtNenhum has no code: EFiscException.
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS v) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) override;

 protected:
  TCodigosProprios CodigosProprios() const override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

 private:
  // The request p of the values (its checks first) in its root, which
  // declares the namespace of its element: false, with the error, when a
  // value it requires is empty.
  bool Pedir(TNFSeWebserviceResponse& r, const TPedidoAgili& p, std::vector<std::string> valores,
             const std::string& xml = {});
  // The RPS files written with the issuer's key masked.
  void GravarRpsSemChave();
  // One returned "Nfse" into the component (its RPS number into numeroRps):
  // 0 stored, 1 the reading of the list ends (no declaration or no RPS), 2
  // no RPS identification.
  int GuardarNota(const dfe::TFiscXmlNode* nfse, std::string* numeroRps = nullptr);
  void GuardarLista(TNFSeWebserviceResponse& r, const dfe::TFiscXmlNode* lista, std::string* numeroRps = nullptr);
  // The answer of the request a: its messages, its elements as a says, its
  // notes stored, then depois with its root; a text or an HTML page is one
  // error.
  void LerResposta(TNFSeWebserviceResponse& r, const TPedidoAgili& a, std::string* numeroRps = nullptr,
                   const std::function<void(const dfe::TFiscXmlNode*)>& depois = {});
};

}  // namespace quinvo::nfse
