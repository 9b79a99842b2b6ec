#pragma once
// CTA 2.00 and CTAConsult. CTA: the Rps of five service blocks in an
// RpsNfse batch and the cancellation, each authenticated by a security key
// derived from the CNPJ, the access key and the moment, posted as the one
// file part of a multipart form. CTAConsult: the nfse document with TOM
// municipality codes in nfseLote and the cancellation, escaped in the two
// arguments of the wsn:executar operation with the header message.
// CTA's classes live in cta.cpp, CTAConsult's in ctaConsult.cpp.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// Shared by the two layouts: a whole number as they write it (the value
// when it has no fraction, else 0); a moment "yyyy-mm-ddThh:nn:ss"; the
// vendors' answers, a parseable XML text as it is (the parser decodes its
// entities once) and a plain text as the one message of a list "a".
long long InteiroCTA(double v);
std::string MomentoCTA(dfe::TDateTime d);
std::string RespostaOuMensagemCTA(const std::string& s);

class TNFSeW_CTA200 : public TNFSeWClass {
 public:
  // The item code's form is the base writer's setting (the provider's
  // parameters).
  TNFSeW_CTA200(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  bool GerarXml() override;

  // The sum of the item totals of the five service blocks.
  double FpValorTotalDosServicos = 0;

 private:
  dfe::TFiscXmlNodePtr Grupo(const std::string& tag, std::span<const dfe::grupo::TCampo> campos);
  dfe::TFiscXmlNodePtr GerarIdentificacaoRps();
  std::vector<dfe::TFiscXmlNodePtr> GerarServicos();
  dfe::TFiscXmlNodePtr GerarValores();
  dfe::TFiscXmlNodePtr GerarInformacoes();
  dfe::TFiscXmlNodePtr GerarValoresRetencoes();
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
};

// The vendors' documents are kept as text in the note; nothing is mapped.
class TNFSeR_CTA200 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
};

class TNFSeR_CTAConsult : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
};

class TNFSeW_CTAConsult : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  TLinhaCtx Contexto() const;
  void Campos(dfe::TFiscXmlNode* g, std::span<const dfe::grupo::TCampo> campos, const void* contexto);
  // A party: its kind and CPF or CNPJ (by the document's length), then
  // the fields before its address, the address and the fields after it.
  void Pessoa(dfe::TFiscXmlNode* g, const std::string& doc, dfe::TFiscXmlNodePtr endereco,
              std::span<const dfe::grupo::TCampo> antes, std::span<const dfe::grupo::TCampo> depois,
              const void* contexto);
  dfe::TFiscXmlNodePtr Endereco(const TEndereco& e);
  // `total` elements `tag` numbered in their nItem attribute, each filled
  // by `campos`; more than 99 is alerted.
  void Lista(dfe::TFiscXmlNode* pai, const char* tag, int total,
             const std::function<void(dfe::TFiscXmlNode*, int)>& campos);
  dfe::TFiscXmlNodePtr GerarPrestador();
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarIntermediador();
  dfe::TFiscXmlNodePtr GerarAtividadeExecutada();
  dfe::TFiscXmlNodePtr GerarDeducoes();
  dfe::TFiscXmlNodePtr GerarDetalhamentoNota();
  dfe::TFiscXmlNodePtr GerarEnderecoPrestador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoIntermediador();
  dfe::TFiscXmlNodePtr GerarLocalPrestacao();
  dfe::TFiscXmlNodePtr GerarItensServico();
  void GerarListaItensServico(dfe::TFiscXmlNode* itensServico);
  dfe::TFiscXmlNodePtr GerarTotais();
  dfe::TFiscXmlNodePtr GerarImpostosFederais();
  void GerarListaImpostos(dfe::TFiscXmlNode* impostosFederais);
};

class TFiscNFSeXWebserviceCTA200 : public TFiscNFSeXWebserviceMulti2 {
 public:
  using TFiscNFSeXWebserviceMulti2::TFiscNFSeXWebserviceMulti2;
  std::string Recepcionar(const std::string&, const std::string& m) override { return Postar(m, "Informacoes"); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Postar(m, "GerarNfseResposta"); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The security key the message carries (derived from the access key).
  std::vector<std::string> FormasCredenciais() const override;

 private:
  // The message as the form's one file part, over TLS only; the answer's
  // element `resposta`.
  std::string Postar(const std::string& m, const char* resposta);
};

class TFiscNFSeXWebserviceCTAConsult : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string& cabecalho, const std::string& m) override;
  std::string Cancelar(const std::string& cabecalho, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::vector<std::string> FormasCredenciais() const override;

 private:
  std::string Chamar(const std::string& cabecalho, const std::string& m, const char* resposta);
};

class TFiscNFSeProviderCTA200 : public TOwnLayoutProviderDe<TNFSeW_CTA200, TNFSeR_CTA200> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderCTA200"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) override;
  // Base64 of the lower-case hexadecimal SHA-256 (sending) or of the raw
  // SHA-1 (cancelling) of CNPJ + access key + moment, in Windows-1252.
  static std::string ChaveSeguranca(const std::string& cnpj, const std::string& chave, const std::string& momento,
                                    bool cancelamento);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string GetIdLote(const std::string& lote) const override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Cabecalho(bool cancelamento);
  // A returned note (e) loaded into its note, found by RPS (else by the
  // NFS-e number of r), and saved.
  void GuardarNota(const dfe::TFiscXmlNode* e, const std::string& rps, const TNFSeWebserviceResponse& r);
};

class TFiscNFSeProviderCTAConsult : public TOwnLayoutProviderDe<TNFSeW_CTAConsult, TNFSeR_CTAConsult> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderCTAConsult"; }
  void Configuracao() override;
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  std::string TributacaoToStr(TTributacao v) override;
  TTributacao StrToTributacao(bool& ok, std::string_view s) override;
  std::string TributacaoDescricao(TTributacao v) override;
  // The vendor's message and service namespaces.
  std::string NameSpaceMensagem() const;
  std::string NameSpaceServico() const;

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  std::string EnvolverRps(const std::string& rps) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  // A message of the vendor: the municipality's TOM code, the moment, the
  // fields `antes`, the token, the fields `depois`.
  std::string Pedido(const char* tag, dfe::TDateTime momento, const std::string& antes, const std::string& depois);
  // The header message of the environment the component is set to now.
  std::string Cabecalho() const;
};

}  // namespace quinvo::nfse
