#pragma once
// EL (1.00): the "Rps" document of the vendor's own, sent as a "LoteRps"
// inside a login session (the issuer's password opens it, the hash it
// answers goes with the batch and closes it); the queries and the
// cancellation are single SOAP calls.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

class TNFSeW_EL : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The base's settings, then the item code as it is
  // ("NaoFormatarItemServico": dotted, one leading zero dropped) and the
  // rate divided by 100 unless "NaoDividir100".
  void Configuracao() override;

 private:
  // The document's groups, in its order ("IntermediarioServico" and
  // "RpsSubstituido" null when not written).
  dfe::TFiscXmlNodePtr GerarIdentificacaoRps();
  dfe::TFiscXmlNodePtr GerarDadosPrestador();
  dfe::TFiscXmlNodePtr GerarIdentificacaoPrestador();
  dfe::TFiscXmlNodePtr GerarEnderecoPrestador();
  dfe::TFiscXmlNodePtr GerarContatoPrestador();
  dfe::TFiscXmlNodePtr GerarDadosTomador();
  dfe::TFiscXmlNodePtr GerarIdentificacaoTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  dfe::TFiscXmlNodePtr GerarContatoTomador();
  dfe::TFiscXmlNodePtr GerarIntermediarioServico();
  // "Servicos" holding the "Servico" elements of GerarServico, one per item
  // (more than 50 alerted).
  dfe::TFiscXmlNodePtr GerarServicos();
  std::vector<dfe::TFiscXmlNodePtr> GerarServico();
  dfe::TFiscXmlNodePtr GerarValores();
  dfe::TFiscXmlNodePtr GerarRpsSubstituido();
  // The note and its provider as the rows read them.
  TLinhaCtx Contexto() const;
  // The element tag holding the rows over x.
  dfe::TFiscXmlNodePtr Grupo(const char* tag, std::span<const dfe::grupo::TCampo> linhas, const void* x);
};

class TNFSeR_EL : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The vendor's NFS-e and an RPS of this layout, from their root.
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 private:
  // Each group among the children of the node given; a missing one reads
  // as empty values ("IdentificacaoNfse" apart: read only when there).
  void LerIdentificacaoNfse(const dfe::TFiscXmlNode* nota);
  void LerIdentificacaoRps(const dfe::TFiscXmlNode* no);
  void LerDadosPrestador(const dfe::TFiscXmlNode* no);
  void LerIdentificacaoPrestador(const dfe::TFiscXmlNode* no);
  void LerEnderecoPrestador(const dfe::TFiscXmlNode* no);
  void LerContatoPrestador(const dfe::TFiscXmlNode* no);
  void LerDadosTomador(const dfe::TFiscXmlNode* no);
  void LerIdentificacaoTomador(const dfe::TFiscXmlNode* no);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* no);
  void LerContatoTomador(const dfe::TFiscXmlNode* no);
  void LerServicos(const dfe::TFiscXmlNode* nota);
  // With the base, the federal retentions and the total worked out.
  void LerValores(const dfe::TFiscXmlNode* no);
  void LerObservacao(const dfe::TFiscXmlNode* nota);
};

// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosEL = servico_ws::Recepcionar | servico_ws::ConsultarSituacao |
    servico_ws::ConsultarLote | servico_ws::ConsultarNFSePorRps | servico_ws::ConsultarNFSe | servico_ws::Cancelar;
class TFiscNFSeXWebserviceEL : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosEL> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string AbrirSessao(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string FecharSessao(const std::string&, const std::string& m) override { return Chamar(m); }

 protected:
  // The body's content with its entities decoded and without declaration.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TFiscNFSeProviderEL : public TOwnLayoutProviderDe<TNFSeW_EL, TNFSeR_EL> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderEL"; }
  void Configuracao() override;
  // The batch inside a session: opened, sent when a hash came back, closed.
  void Emite() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;

  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) override;
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) override;

  // The session around a batch: opened with the issuer's password (its
  // hash kept in FPHash) and closed with that hash; each the Sucesso of its
  // own response. What the user is to see goes to the emission response.
  bool AbrirSessao(const std::string& lote);
  bool FecharSessao(const std::string& lote);
  // The NFS-e stored for a note: the RPS's parts around the vendor's
  // number, identifier and RPS number.
  static std::string GerarXmlNota(const std::string& rps, const std::string& nota);
  const std::string& Hash() const { return FPHash; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararAbrirSessao(TNFSeAbreSessaoResponse& r);
  void TratarRetornoAbrirSessao(TNFSeAbreSessaoResponse& r);
  void PrepararFecharSessao(TNFSeFechaSessaoResponse& r);
  void TratarRetornoFecharSessao(TNFSeFechaSessaoResponse& r);

 private:
  // One session call: its preparation (what it refuses goes to the emission
  // response), the web service's method m, the reading of its answer.
  bool Sessao(TNFSeWebserviceResponse& s, TMetodo m, TStatusFiscNFSe status, const std::function<void()>& preparar,
              const std::function<void()>& tratar);
  // A session call's answer: its messages into r, then `ler` on its root
  // with the errors meant for the emission response (where they all go).
  using TLerSessao = std::function<void(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& emite)>;
  void LerSessao(TNFSeWebserviceResponse& r, const TLerSessao& ler);
  std::string Emissor() const;
  // An answer: its messages, then `ler` on its return element (null
  // without one; "X999" instead when the element is exigido).
  using TLerRetorno = std::function<void(const dfe::TFiscXmlNode*)>;
  void LerRetorno(TNFSeWebserviceResponse& r, const TLerRetorno& ler, bool exigido = false);
  // The note whose RPS number is rps takes the returned note element.
  bool AtualizarNota(const std::string& rps, const std::string& xmlNota, TNotaFiscal* nota = nullptr);
  // A note's answer (by RPS: its "nfeRpsNotaFiscal"); its RPS number.
  std::string LerNota(TNFSeWebserviceResponse& r, bool porRps, bool atualizar);
  // The hash identifier of the open session, from the opening's answer.
  std::string FPHash;
};

}  // namespace quinvo::nfse
