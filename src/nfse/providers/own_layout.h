#pragma once
// The providers whose messages are of the vendor's own layout: the steps
// every one of them shares (the batch of RPS joined for the vendor's send
// message, one preparing and one answer step per service, the message-list
// hook), the web-service creation with its two missing-address errors, and
// the factory of the classes of this group.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/provider/provider_base.h"
#include "nfse/provider/provider_proprio.h"

namespace quinvo::nfse {

// "Não informado a URL de Homologação/Produção, ..." raised when `url` is
// empty (the homologation text unless the provider is in production).
void ExigirUrl(const std::string& url, dfe::TFiscTipoAmbiente ambiente);

// An answer step's frame: "X201" for an empty answer, else the answer
// parsed and handed to `ler` with its root (null without one); any
// exception becomes "X999" "Erro de Conexão: " and its message.
void LerRespostaXml(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode* raiz)>& ler);

// The rows of an own layout: a grupo::TCampo each (field id "#1", no
// description), its value read from TLinhaCtx. tcStrOrig marks a text
// written raw (without the writer's clean-up); a row with taxa takes the
// writer's rate format.
struct TLinhaCtx {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  // The component's line-break mark of free texts and the provider's.
  std::string marcador, quebra;
  std::string Livre(const std::string& s) const;
};
constexpr dfe::grupo::TCampo Linha(dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, int oc,
                                   dfe::TFiscVariant (*valor)(const void*), bool taxa = false) {
  dfe::grupo::TCampo c{tipo, "#1", tag, static_cast<int16_t>(min), static_cast<int16_t>(max), static_cast<int8_t>(oc),
                       "", 0, valor, nullptr};
  c.taxa = taxa;
  return c;
}
#define QUINVO_LINHA(expr)                                  \
  [](const void* g) -> ::quinvo::dfe::TFiscVariant {        \
    const ::quinvo::nfse::TLinhaCtx& c = *static_cast<const ::quinvo::nfse::TLinhaCtx*>(g); \
    (void)c;                                                \
    return ::quinvo::dfe::TFiscVariant(expr);               \
  }
// The rows into pai through the writer's field operation.
void EscreverLinhas(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const TLinhaCtx& c, dfe::TFiscTipoCampo aliquota = dfe::tcDe2);

// Values of the vendors' answers and documents: a decimal with "." or ","
// (anything else 0), a whole number (else 0), a date "dd/mm/yyyy" with an
// optional time (else the zero date), a text with the provider's
// line-break mark turned into CR LF.
double DecimalLido(const dfe::TFiscXmlNode* n, std::string_view nome);
int InteiroLido(const dfe::TFiscXmlNode* n, std::string_view nome);
dfe::TDateTime DataDMALida(const std::string& texto);
std::string ComCRLF(const std::string& s, const std::string& quebra);

class TOwnLayoutProvider : public TFiscNFSeProviderProprio {
 public:
  using TFiscNFSeProviderProprio::TFiscNFSeProviderProprio;
  // The message list of an answer (root, response, list and item names);
  // nothing in the base.
  virtual void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                 const std::string& lista, const std::string& mensagem);

 protected:
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

  // The batch checks (X111, X002, X003, X005), then each RPS written,
  // signed when asked, stored and wrapped, and the joined text handed to
  // GerarMsgDadosEmitir.
  virtual void PrepararEmitir(TNFSeEmiteResponse& r);
  virtual std::string EnvolverRps(const std::string& rps) { return rps; }
  virtual void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p);
  virtual void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r);
  virtual void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r);
  virtual void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r);
  virtual void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r);
  virtual void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r);
  virtual void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r);
  virtual void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r);

  virtual void TratarRetornoEmitir(TNFSeEmiteResponse&) {}
  virtual void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {}
  virtual void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}
  virtual void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) {}
  virtual void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse&) {}
  virtual void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
  virtual void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse&) {}
  virtual void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {}

  // The line breaks of each RPS and of the joined message (removed here).
  virtual std::string AjustarQuebraDeLinha(const std::string& xml);

  // The web service W of a call on the method's address (see ExigirUrl).
  template <class W>
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDe(TMetodo m, const char* mime, const char* metodo = "POST") {
    const std::string url = GetWebServiceURL(m);
    ExigirUrl(url, FConfigGeral.Ambiente);
    return std::make_unique<W>(FAOwner, m, url, metodo, mime);
  }
  // The batch checks: X111 without a batch number (when asked), X002, X003
  // and, outside the unitary mode, X005 (when asked); true when none failed.
  bool ConferirLote(TNFSeEmiteResponse& r, bool numeroLote = true, bool minimo = true);
  // One RPS written, its text on one line under a UTF-8 declaration, signed
  // when asked (X801 and "" on failure), kept in the note and stored.
  std::string PrepararRpsProprio(TNotaFiscal& nota, bool assinar, TNFSeWebserviceResponse& r);
};

// Raises "Credenciais do emitente não são enviadas sem TLS (http://): <url>"
// for a plain-HTTP address unless the municipality's Params allow it
// ("PermitirHttp"): the calls that carry the issuer's credentials.
void ExigirTls(const std::string& url, IFiscNFSeX& owner);
// Each note's RPS file written anew with the secret (as typed, as the XML
// writer and as text-built messages escape it) masked: for layouts whose RPS
// carries a credential of the issuer.
void GravarRpsMascarados(IFiscNFSeX& owner, const std::string& segredo);

namespace provedores {
// A provider of a class of the own-layout group, configured; null for
// another class.
IFiscNFSeXProviderPtr CriarProvedorProprio(std::string_view classe, IFiscNFSeX& owner);
}  // namespace provedores

// ---- child groups among the rows, reader rows, elements cut from a text ---------
// A row's value over its group's own model x (of type T); the part p.expr of
// the parent's model p (of type T) that a child group's rows read.
#define QUINVO_LINHA_DE(T, expr) \
  [](const void* g) -> ::quinvo::dfe::TFiscVariant { const T& x = *static_cast<const T*>(g); return (expr); }
#define QUINVO_PARTE(T, expr) [](const void* g) -> const void* { return &(static_cast<const T*>(g)->expr); }
// The parent's model itself as a child group's part.
inline const void* MesmaParte(const void* g) { return g; }
template <const auto& Linhas, auto Parte>
inline constexpr dfe::grupo::TSubgrupo kParteLinhas{std::data(Linhas), std::size(Linhas), Parte, nullptr};
// A child group among the rows: its element tag, its rows Linhas over the
// part of the model that Parte gives; written when se gives true (always
// without se), its element even when no row of it is written.
template <const auto& Linhas, auto Parte>
constexpr dfe::grupo::TCampo LinhaGrupo(const char* tag, dfe::TFiscVariant (*se)(const void*) = nullptr) {
  dfe::grupo::TCampo c = Linha(dfe::tcStr, tag, 0, 0, 0, se);
  c.subgrupo = &kParteLinhas<Linhas, Parte>;
  return c;
}
// The rows over the model x into pai through the writer's field operation,
// each child group as its element; rates take taxa when given.
void EscreverArvore(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const void* x, const dfe::grupo::TTaxa* taxa = nullptr);

// A reader's row: the child tag's trimmed text into a text member, its
// decimal (DecimalLido) into a number member, its date (DataHora) into a
// date member (a missing child gives the empty value); or what the row sets
// itself from the group's element g and the tag t (see QUINVO_LIDO); or a
// child group (see LidoGrupo).
template <class T>
struct TLido {
  const char* tag;
  std::string T::*texto = nullptr;
  double T::*numero = nullptr;
  dfe::TDateTime T::*data = nullptr;
  void (*ler)(T& x, const dfe::TFiscXmlNode* g, const char* t) = nullptr;
  void (*grupo)(T& x, const dfe::TFiscXmlNode* e) = nullptr;
  bool limpar = false;
  constexpr TLido(const char* t, std::string T::*m) : tag(t), texto(m) {}
  constexpr TLido(const char* t, double T::*m) : tag(t), numero(m) {}
  constexpr TLido(const char* t, dfe::TDateTime T::*m) : tag(t), data(m) {}
  constexpr TLido(const char* t, void (*f)(T&, const dfe::TFiscXmlNode*, const char*)) : tag(t), ler(f) {}
  constexpr TLido(const char* t, void (*f)(T&, const dfe::TFiscXmlNode*), bool l) : tag(t), grupo(f), limpar(l) {}
};
#define QUINVO_LIDO(T, stmt) [](T& x, const ::quinvo::dfe::TFiscXmlNode* g, const char* t) { (void)g, (void)t; stmt; }
// The rows from the children of n into x, in table order.
template <class T, std::size_t N>
void LerLidos(const dfe::TFiscXmlNode* n, const TLido<T> (&linhas)[N], std::type_identity_t<T>& x) {
  for (const TLido<T>& l : linhas) {
    if (l.texto) x.*l.texto = Texto(n, l.tag);
    else if (l.numero) x.*l.numero = DecimalLido(n, l.tag);
    else if (l.data) x.*l.data = DataHora(n, l.tag);
    else if (l.ler) l.ler(x, n, l.tag);
    else if (const dfe::TFiscXmlNode* e = Filho(n, l.tag); e || l.limpar) l.grupo(x, e);
  }
}
// The model itself as a child group's part.
template <class T>
T& MesmoLido(T& x) {
  return x;
}
// A child group of the model T: its element tag, read by the rows Linhas
// into the part Parte(x) gives when the element is there; with Limpar a
// missing element reads as empty values, else it leaves the part as it is.
template <class T, auto Parte, const auto& Linhas, bool Limpar = false>
constexpr TLido<T> LidoGrupo(const char* tag) {
  return TLido<T>(tag, [](T& x, const dfe::TFiscXmlNode* e) { LerLidos(e, Linhas, Parte(x)); }, Limpar);
}
// The federal retentions of v (PIS, COFINS, INSS, IR, CSLL) and the note's
// total (the services less the conditional and unconditional discounts).
void SomarRetencoesETotal(TValores& v);
// The element tag holding the value escaped as XML text.
std::string ElementoTexto(const std::string& tag, const std::string& valor);
// The component's status idle again when the object ends (a call made
// outside the services' frame).
struct TOciosoAoFim {
  IFiscNFSeX& owner;
  ~TOciosoAoFim() { owner.SetStatus(stNFSeIdle); }
};
// The element children of pai named nome, in order (none for a null pai).
std::vector<const dfe::TFiscXmlNode*> FilhosNomeados(const dfe::TFiscXmlNode* pai, std::string_view nome);
// The first element nome of the text x (any prefix, any letter case), found
// by cutting the text: whole with its tags, or its content; "" when absent
// or not closed (the first closing tag of that name ends it).
std::string RecortarElemento(const std::string& x, const std::string& nome, bool inteiro);

}  // namespace quinvo::nfse
