#pragma once
// Giap (1.00) and its followers Balker and Intertec: the note as a small
// "notaFiscal" document of the vendor's own, posted without SOAP with the
// issuer's authorization headers. The members of the family are rows
// (TMembroGiap) read by these classes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

// A member of the family: its class name, whether it writes Balker's
// layout (aoConsumidor, the tax reform's values, no CNAE), its codes of
// issRetido and their descriptions (not retained, retained), whether
// Sim/Não are "S"/"N", and the status reading of an answer under which a
// 401 adds one more error after the leader's reading, with or without its
// text (none: never).
struct TMembroGiap {
  std::string_view classe;
  bool balker;
  const char* naoRetido;
  const char* retido;
  const char* descNaoRetido;
  const char* descRetido;
  bool simNaoSN;
  int (*status401)(const dfe::TFiscXmlNode* base);
};
// The row of the class; the leader's for a class of no row.
const TMembroGiap& MembroGiap(std::string_view classe);

class TNFSeW_Giap : public TNFSeWClass {
 public:
  TNFSeW_Giap(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeWClass(n, p) {}
  bool GerarXml() override;
  // Two decimals for the rate, four with the parameter "Aliquota4Casas".
  void Configuracao() override;

 protected:
  virtual dfe::TFiscXmlNodePtr GerarDadosTomador();
  virtual dfe::TFiscXmlNodePtr GerarDetalheServico();
  virtual dfe::TFiscXmlNodePtr GerarItem();
  dfe::TFiscXmlNodePtr GerarDadosPrestador();
  dfe::TFiscXmlNodePtr GerarDadosServico();
};

using TNFSeW_Balker = TNFSeW_Giap;

class TNFSeR_Giap : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz) { return LerXmlNfse(raiz); }

 private:
  // The groups of the document, each from its element.
  void LerDadosPrestador(const dfe::TFiscXmlNode* g);
  void LerDadosServico(const dfe::TFiscXmlNode* g);
  void LerDadosTomador(const dfe::TFiscXmlNode* g);
  void LerDetalheServico(const dfe::TFiscXmlNode* g);
  void LerItem(const dfe::TFiscXmlNode* i);
};

using TNFSeR_Balker = TNFSeR_Giap;

// Posts the message as it is with "Authorization" (InscMun-WSChaveAutoriz)
// and "postman-token" (WSChaveAutoriz); plain-text answers become one
// message of a "notaFiscal".
// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosGiap = servico_ws::Recepcionar | servico_ws::ConsultarNFSePorRps |
    servico_ws::Cancelar;
class TFiscNFSeXWebserviceGiap : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceNoSoap, kServicosGiap> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};
using TFiscNFSeXWebserviceBalker = TFiscNFSeXWebserviceGiap;
using TFiscNFSeXWebserviceGiap101 = TFiscNFSeXWebserviceGiap;

namespace giap {
// The first "notaFiscal" of the document's root, else the root.
const dfe::TFiscXmlNode* NoBase(const dfe::TFiscXmlNode* raiz);
// What the answer steps of Giap and Giap 1.01 need of their provider.
struct TPassos {
  using Mensagens = std::function<void(const dfe::TFiscXmlNode*, TNFSeWebserviceResponse&)>;
  using Carregar = std::function<TNotaFiscal&(TNotaFiscal*, const std::string&)>;
  using Salvar = std::function<void(TNotaFiscal&)>;
  TPassos(IFiscNFSeX& o, IFiscNFSeXProvider& p, Mensagens m, Carregar c, Salvar s);
  IFiscNFSeX& owner;
  IFiscNFSeXProvider& provedor;
  Mensagens mensagens;
  Carregar carregar;
  Salvar salvar;
};
// The returned notes into the response and the component's notes.
void TratarEmitir(const TPassos& k, TNFSeEmiteResponse& r);
// "<consulta>" by verification code (X117 without one) and its answer.
void PrepararConsulta(IFiscNFSeX& owner, TNFSeConsultaNFSeporRpsResponse& r);
void TratarConsulta(const TPassos& k, TNFSeConsultaNFSeporRpsResponse& r, bool versao101);
// "<cancelaNota>" (X109, then X108) and its answer.
void PrepararCancela(TNFSeCancelaNFSeResponse& r);
void TratarCancela(const TPassos& k, TNFSeCancelaNFSeResponse& r);
}  // namespace giap

// Every member of the family: the row's name is the class name.
class TFiscNFSeProviderGiap : public TOwnLayoutProviderDe<TNFSeW_Giap, TNFSeR_Giap> {
 public:
  explicit TFiscNFSeProviderGiap(IFiscNFSeX& o, const TMembroGiap& m = MembroGiap({}))
      : TOwnLayoutProviderDe(o), FMembro(m) {}
  std::string NomeClasse() const override { return std::string(FMembro.classe); }
  // The row of a class of the family (see TProvedorMembro).
  static const auto& Membro(std::string_view classe) { return MembroGiap(classe); }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string SimNaoToStr(TnfseSimNao v) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string SimNaoDescricao(TnfseSimNao v) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) override;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  giap::TPassos Passos();

 private:
  const TMembroGiap& FMembro;
};

// A member's class that code names: the leader over its row.
inline constexpr char kClasseBalker[] = "TFiscNFSeProviderBalker";
using TFiscNFSeProviderBalker = TProvedorMembro<TFiscNFSeProviderGiap, kClasseBalker>;

// Giap 1.01: an ABRASF 1 batch (ns3/ns4, signed) over Giap's web service;
// its query and cancellation are Giap's; each returned note is stored as a
// "CompNfse" of its own writer.
class TNFSeW_Giap101 : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Giap101(TNFSe& n, IFiscNFSeXProvider& p);
  bool GerarXml() override;

 private:
  void Configuracao() override;
  // The stored note: "CompNfse" > "Nfse" > "InfNfse".
  void GerarXmlNfse();
  dfe::TFiscXmlNodePtr GerarNfse();
  dfe::TFiscXmlNodePtr GerarInfNfse();
  dfe::TFiscXmlNodePtr GerarPrestadorServico();
  dfe::TFiscXmlNodePtr GerarIdentificacaoPrestador();
  dfe::TFiscXmlNodePtr GerarEnderecoPrestador();
  dfe::TFiscXmlNodePtr GerarContatoPrestador();
  dfe::TFiscXmlNodePtr GerarOrgaoGerador();
};
using TNFSeR_Giap101 = TNFSeR_ABRASFv1;

class TFiscNFSeProviderGiap101 : public TFiscNFSeProviderABRASFv1 {
 public:
  using TFiscNFSeProviderABRASFv1::TFiscNFSeProviderABRASFv1;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiap101"; }
  void Configuracao() override;
  // Giap's message reading: a status other than 200 with its "messages".
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The query and the cancellation as Giap's; every answer read Giap's way.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

 private:
  giap::TPassos Passos();
  void TratarRetornoEmitir(TNFSeEmiteResponse& r);
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r);
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r);
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r);
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r);
  // The value of a message's attribute nome, else of its child nome ("" without either).
  static std::string LerCampoMensagem(const dfe::TFiscXmlNode* n, const char* nome);
};

}  // namespace quinvo::nfse
